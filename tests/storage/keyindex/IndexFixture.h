#pragma once

#include "storage/keyindex/KeyIndex.h"
#include "support/DatabaseFiles.h"

#include <vector>

namespace qv {

void PrintTo(const IndexItem& item, std::ostream* out);

/// Four compared bytes and a serial; and eight compared bytes without one.
inline constexpr IndexKind kSerialIndex = IndexKind::ScheduleDate;
inline constexpr IndexKind kUniqueIndex = IndexKind::ListOrder;

/// The value big-endian, and the serial where kSerialIndex has it.
IndexKey Key(std::uint32_t value, std::uint32_t serial = 0);

/// An index as its records have it, read without the code under test.
struct StoredIndex {
    std::vector<IndexItem> items;
    std::vector<int> leafSizes;  ///< of the root, when that is the only page
    std::vector<RecordId> separators;
    int pageCount = 0;

    bool operator==(const StoredIndex&) const = default;
};

/// Fails the test where the counts, the leaf sizes or the leaf map disagree with the pages.
StoredIndex InspectIndex(TDatabase& database, IndexKind index);

/// The same files through other handles, with locks and a cache of its own.
struct Workstation {
    explicit Workstation(const std::string& path);

    TDatabase database;
    TKeyIndex keys{database};
};

class TKeyIndexTest : public TDatabaseFilesTest {
protected:
    void SetUp() override;
    void TearDown() override { gCurrentSearch = nullptr; }

    /// Gives each entry from `first` to `last` the key of ten times its number. Filled from 1 up, an index
    /// has the multiples of 255 in its root.
    void Fill(IndexKind index, RecordId first, RecordId last);

    /// Makes these entries the current search.
    void Show(const std::vector<RecordId>& entries);

    /// The entries of the current index from its first key on.
    std::vector<RecordId> Walk(Skip skip);

    Bytes Stored(RecordId record);

    TKeyIndex keys_{database_};
    SearchResult search_;
};

/// The entry, or 0 for a failure.
inline RecordId EntryOf(const std::optional<IndexItem>& item)
{
    return item ? item->entry : 0;
}

/// Why an operation failed, or Error::None when it did not. Clears ErrorCode for the next.
Error FailureOf(const auto& result)
{
    const Error error = std::exchange(ErrorCode, Error::None);
    return result ? Error::None : error;
}

}  // namespace qv
