#pragma once

#include "storage/FixedText.h"
#include "storage/storfmgr/Database.h"

#include <optional>
#include <string_view>
#include <vector>

namespace qv {

/// The directory's record in the word mapper. Its lock is the lock of the whole word index.
inline constexpr RecordId kWordDirectoryRecord = 1;

inline constexpr std::size_t kMaxWordPages = 6511;

/// Stands for one page of the word index file.
class WordDirectoryEntry {
public:
    static constexpr std::size_t kStoredSize = 5;
    static constexpr std::size_t kKeyLength = 3;

    WordDirectoryEntry() = default;
    WordDirectoryEntry(std::size_t page, std::size_t usedBytes, std::string_view firstWord);

    std::size_t Page() const { return pageAndFill_ & ((1U << kFillShift) - 1); }

    /// The first characters of the page's first word.
    std::string_view Key() const { return key_.View(); }

    bool operator==(const WordDirectoryEntry&) const = default;
    void Fields(auto& io) { io(pageAndFill_, key_); }

private:
    static constexpr int kFillShift = 14;

    std::uint16_t pageAndFill_ = 0;
    PaddedText<kKeyLength> key_;
};

/// The pages in the order of their words.
using WordDirectory = std::vector<WordDirectoryEntry>;

/// Writes the empty word directory of a new database.
[[nodiscard]] bool WordIndexCreate(TDatabase& database);

/// The caller holds the record's lock. A length that does not match the count is Error::ReadFailed; keys out
/// of order, or pages that are not each named once, are Error::FileCorrupted.
std::optional<WordDirectory> ReadWordDirectory(TDatabase& database);

[[nodiscard]] bool WriteWordDirectory(TDatabase& database, const WordDirectory& directory);
[[nodiscard]] bool WriteWordDirectoryEntry(TDatabase& database, std::size_t position,
                                           WordDirectoryEntry entry);

}  // namespace qv
