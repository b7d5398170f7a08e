#pragma once

#include "platform/Bytes.h"
#include "storage/storfmgr/RecordTypes.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct IndexedWord {
    RecordId entrySet = 0;  ///< the record, in the word mapper, of the entries that contain the word
    std::string word;
};

/// One page of the word index file: some words in ascending order of their bytes.
class WordPage {
public:
    static constexpr std::size_t kStoredSize = 2048;
    static constexpr std::size_t kMaxWords = 255;

    /// Error::FileCorrupted unless the header agrees with the words, and these are in order and name records
    /// that can be entry sets.
    static std::optional<WordPage> FromImage(ByteView image);
    Bytes Image() const;

    std::span<const IndexedWord> Words() const { return words_; }

    /// The words that do not sort before this one.
    std::span<const IndexedWord> WordsFrom(std::string_view word) const;

    /// Empty for an empty page.
    std::string_view FirstWord() const;
    std::size_t UsedBytes() const;

    /// Adds a word, or gives one that is there another set. False when there is no room.
    [[nodiscard]] bool Put(const IndexedWord& word);

    /// Keeps so many words, and gives a page of the rest.
    WordPage SplitAfter(std::size_t count);

private:
    std::vector<IndexedWord> words_;
};

}  // namespace qv
