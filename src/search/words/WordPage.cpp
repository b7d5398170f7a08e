/*
 * Converts a page of the word index between its fixed-size stored image and a sorted list of
 * words, and edits that list. The header is not kept in memory: HeaderOf derives it from the
 * words, both to write an image and to check one that was read. Searching and inserting rely on
 * strictly ascending words, which FromImage verifies and Put preserves.
 */
#include "search/words/WordPage.h"

#include "entries/words/WordList.h"
#include "search/words/WordDirectory.h"
#include "storage/Error.h"
#include "storage/Layout.h"
#include "storage/Text.h"

#include <algorithm>

namespace qv {
namespace {

struct WordPageHeader {
    static constexpr std::size_t kStoredSize = 4;

    // Where the last word's record starts. A page without words has its end there, right behind
    // the header: offset 4, length 0, count 0.
    std::uint16_t lastOffset = kStoredSize;
    std::uint8_t lastLength = 0;
    std::uint8_t count = 0;

    bool operator==(const WordPageHeader&) const = default;
    void Fields(auto& io) { io(lastOffset, lastLength, count); }
};

constexpr char kEndOfWord = '\0';

std::size_t StoredLength(std::string_view word)
{
    return sizeof(IndexedWord::entrySet) + word.size() + sizeof(kEndOfWord);
}

WordPageHeader HeaderOf(const WordPage& page)
{
    const auto words = page.Words();
    const std::size_t lastLength = words.empty() ? 0 : StoredLength(words.back().word);
    // With 40 bytes in use and a last record of 9, the last record starts at 31.
    return {static_cast<std::uint16_t>(page.UsedBytes() - lastLength), static_cast<std::uint8_t>(lastLength),
            static_cast<std::uint8_t>(words.size())};
}

}  // namespace

std::optional<WordPage> WordPage::FromImage(ByteView image)
{
    TByteReader read(image);
    WordPageHeader header;
    read(header);

    WordPage page;
    page.words_.reserve(header.count);
    std::string_view previous;
    for (int i = 0; i < header.count; ++i) {
        RecordId entrySet = 0;
        read(entrySet);
        const std::string_view word = UpToNul(AsText(read.Rest()));
        read.Take(word.size() + sizeof(kEndOfWord));
        // Since `previous` starts out empty, the comparison refuses an empty first word as well as
        // duplicates and words out of order.
        if (!read || entrySet <= kWordDirectoryRecord || word <= previous || word.size() > kMaxWordLength)
            return Fail(Error::FileCorrupted);
        page.words_.push_back({entrySet, std::string(word)});
        previous = word;
    }
    if (header != HeaderOf(page))
        return Fail(Error::FileCorrupted);
    return page;
}

Bytes WordPage::Image() const
{
    Bytes image;
    image.reserve(kStoredSize);
    TByteWriter write(image);
    write(HeaderOf(*this));
    for (const auto& [entrySet, word] : words_)
        write(entrySet, word, kEndOfWord);
    // The image has to fill its page whatever the words take up, as pages are found by multiplying
    // their number by this size.
    image.resize(kStoredSize);
    return image;
}

std::span<const IndexedWord> WordPage::WordsFrom(std::string_view word) const
{
    return {std::ranges::lower_bound(words_, word, {}, &IndexedWord::word), words_.end()};
}

std::string_view WordPage::FirstWord() const
{
    return words_.empty() ? std::string_view() : words_.front().word;
}

std::size_t WordPage::UsedBytes() const
{
    std::size_t used = WordPageHeader::kStoredSize;
    for (const IndexedWord& entry : words_)
        used += StoredLength(entry.word);
    return used;
}

bool WordPage::Put(const IndexedWord& word)
{
    // WordsFrom gives a read-only view, so the place is counted back from the end: with 5 words of
    // which 2 do not sort before the new one, it is index 3.
    const auto place = words_.end() - std::ssize(WordsFrom(word.word));
    if (place != words_.end() && place->word == word.word) {
        place->entrySet = word.entrySet;
        return true;
    }
    // Both limits apply: the header counts words in one byte, and the records must fit the page.
    // Giving a present word another set needs no room, so that works on a full page too.
    if (words_.size() >= kMaxWords || UsedBytes() + StoredLength(word.word) > kStoredSize)
        return false;
    words_.insert(place, word);
    return true;
}

WordPage WordPage::SplitAfter(std::size_t count)
{
    const auto moved = Words().subspan(count);
    WordPage rest;
    // The view points into words_, so the copy has to be made before the list is cut. The count
    // must not exceed the number of words.
    rest.words_.assign(moved.begin(), moved.end());
    words_.resize(count);
    return rest;
}

}  // namespace qv
