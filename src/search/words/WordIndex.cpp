#include "search/words/WordIndex.h"

#include "entries/words/WordList.h"
#include "search/words/WordIndexLock.h"
#include "storage/Compression.h"
#include "storage/Messages.h"
#include "storage/Text.h"
#include "storage/storfmgr/RecordBuffer.h"

#include <algorithm>

// A word belongs to the last page that does not start after it. Nothing goes by a page's last word, which is
// what makes splitting safe: the new page is written, then named in the directory, and only then are its
// words cut from the old one. If that last write never happens, they are leftovers that no lookup depends on.

namespace qv {
namespace {

namespace location {
constexpr int kWriteDirectory = 841;
}  // namespace location

std::string_view KeyOf(std::string_view word)
{
    return word.substr(0, WordDirectoryEntry::kKeyLength);
}

Failure ReportDirectoryFailure()
{
    return ReportFailure(kDataIntegrityError, location::kWriteDirectory, Module::WordIndex);
}

}  // namespace

TWordIndex::TWordIndex(TDatabaseSession& session, WordIndexMode mode) : database_(session.engine), mode_(mode)
{
    if (!Open(session)) {
        const TKeepError keep;
        Close();
    }
}

TWordIndex::~TWordIndex()
{
    const TKeepError keep;
    Close();
}

bool TWordIndex::Open(TDatabaseSession& session)
{
    if (database_.Descriptor(Mapper::Word).file == FileHandle::Closed)
        return Fail(Error::RecordNotFound);
    if (GetRecordLockState(database_, Mapper::Word, kWordDirectoryRecord) != LockType::None)
        return Fail(Error::InternalCorruption);

    const bool searching = mode_ == WordIndexMode::Search;
    locked_ = searching ? WordIndexLockForSearch(session)
                        : LockRecord(database_, Mapper::Word, kWordDirectoryRecord, LockType::Write);
    auto directory = locked_ ? ReadWordDirectory(database_) : std::nullopt;
    if (!directory)
        return false;
    directory_ = std::move(*directory);
    return file_.Open(database_.path, searching ? OpenMode::ReadWrite : OpenMode::OpenOrCreate);
}

bool TWordIndex::Close()
{
    const bool flushed = file_.Close();
    if (std::exchange(locked_, false))
        UnlockRecordIfHeld(database_, Mapper::Word, kWordDirectoryRecord);
    return flushed;
}

const WordPage* TWordIndex::ReadPage(std::size_t position)
{
    const WordPage* page = file_.Read(directory_[position].Page());
    if (page != nullptr && position > 0 && page->Words().empty()) {
        ErrorCode = Error::FileCorrupted;
        return nullptr;
    }
    return page;
}

std::optional<std::size_t> TWordIndex::FindPosition(std::string_view word)
{
    // Only among pages with the word's own key does it take the pages themselves to decide.
    const auto positionOf = [&](auto entry) { return static_cast<std::size_t>(entry - directory_.begin()); };
    auto low = positionOf(std::ranges::lower_bound(directory_, KeyOf(word), {}, &WordDirectoryEntry::Key));
    auto high = positionOf(std::ranges::upper_bound(directory_, KeyOf(word), {}, &WordDirectoryEntry::Key));
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const WordPage* page = ReadPage(middle);
        if (page == nullptr)
            return std::nullopt;
        if (page->FirstWord() <= word)
            low = middle + 1;
        else
            high = middle;
    }
    return low == 0 ? 0 : low - 1;
}

std::optional<TWordIndex::Words> TWordIndex::FindWord(std::string_view word)
{
    if (directory_.empty())
        return Words{};
    const auto position = FindPosition(word);
    const WordPage* page = position ? ReadPage(*position) : nullptr;
    if (page == nullptr)
        return std::nullopt;
    const auto from = page->WordsFrom(word);
    return !from.empty() && from.front().word == word ? Words{from.front()} : Words{};
}

std::optional<TWordIndex::Words> TWordIndex::FindBeginning(std::string_view beginning)
{
    const auto first = FindPosition(beginning);
    if (!first)
        return std::nullopt;

    Words words;
    for (std::size_t position = *first; position < directory_.size(); ++position) {
        const WordPage* page = ReadPage(position);
        if (page == nullptr)
            return std::nullopt;
        if (position > *first && !page->FirstWord().starts_with(beginning))
            break;

        // Leftovers in the page before may name sets that are gone.
        while (!words.empty() && words.back().word >= page->FirstWord())
            words.pop_back();
        std::ranges::copy_if(page->Words(), std::back_inserter(words), [beginning](const IndexedWord& each) {
            return each.word.starts_with(beginning);
        });
    }
    return words;
}

std::optional<TEntryBitmap> TWordIndex::ReadEntries(RecordId entrySet)
{
    // An indexer is alone with the index.
    const LockType lock = mode_ == WordIndexMode::Search ? LockType::Read : LockType::None;
    std::optional<TEntryBitmap> entries(std::in_place);
    if (!ReadRecordBuffer(database_, Mapper::Word, entrySet, entries->bytes, lock))
        entries.reset();
    return entries;
}

std::optional<TEntryBitmap> TWordIndex::Lookup(std::string_view word, WordMatch match)
{
    const auto words = match == WordMatch::Beginning ? FindBeginning(word) : FindWord(word);
    if (!words)
        return std::nullopt;

    TEntryBitmap found;
    for (const IndexedWord& indexed : *words) {
        const auto entries = ReadEntries(indexed.entrySet);
        if (!entries)
            return std::nullopt;
        found |= *entries;
    }
    return found;
}

bool TWordIndex::ChangeEntries(std::string_view word, const WordPostings& postings)
{
    const bool isWord = !word.empty() && word.size() <= kMaxWordLength && UpToNul(word) == word;
    if (!locked_ || mode_ != WordIndexMode::Indexer || !isWord)
        return Fail(Error::InternalCorruption);

    const auto words = FindWord(word);
    if (!words)
        return false;
    const auto stored = words->empty() ? TEntryBitmap{} : ReadEntries(words->front().entrySet);
    if (!stored)
        return false;

    TEntryBitmap entries = *stored;
    for (const RecordId entry : postings.removed)
        entries.Remove(entry);
    for (const RecordId entry : postings.added)
        entries.Add(entry);
    if (entries == *stored)
        return true;
    const Bytes image = CompressRecord(entries.bytes);
    return words->empty() ? WriteNewSet(word, image) : RewriteSet(words->front(), image);
}

/// A record that shrinks may be written over its own block, and a crash at that moment would cost the word
/// all of its entries. So a shorter set goes into a new record.
bool TWordIndex::RewriteSet(const IndexedWord& word, ByteView image)
{
    const auto length = ReadRecordLength(database_, Mapper::Word, word.entrySet, LockType::None);
    if (!length)
        return false;
    if (image.size() >= *length)
        return WriteRecord(database_, word.entrySet, RecordTypeCode::WordBitmap, image);
    return WriteNewSet(word.word, image) && DeleteRecord(database_, Mapper::Word, word.entrySet);
}

bool TWordIndex::WriteNewSet(std::string_view word, ByteView image)
{
    const auto record = AllocateRecord(database_, RecordTypeCode::WordBitmap, {.flagged = true});
    if (!record)
        return false;
    if (WriteRecord(database_, *record, RecordTypeCode::WordBitmap, image) &&
        PutWord({*record, std::string(word)}))
        return true;

    // The record must not be used again if a failed write has named it in the page after all.
    const TKeepError keep;
    if (const auto words = FindWord(word); words && (words->empty() || words->front().entrySet != *record))
        DeleteRecord(database_, Mapper::Word, *record);
    return false;
}

bool TWordIndex::PutWord(IndexedWord word)
{
    if (directory_.empty() && !AddPage(0, WordPage{}))
        return false;
    for (;;) {
        const auto position = FindPosition(word.word);
        const WordPage* stored = position ? ReadPage(*position) : nullptr;
        if (stored == nullptr)
            return false;
        WordPage page = *stored;
        if (page.Put(word))
            return StorePage(*position, std::move(page));
        if (!MakeRoom(*position, std::move(page)))
            return false;
    }
}

/// Cuts off the leftovers of an unfinished split if the page has any, and else splits it.
bool TWordIndex::MakeRoom(std::size_t position, WordPage page)
{
    const std::size_t count = page.Words().size();
    std::size_t leftovers = 0;
    if (position + 1 < directory_.size()) {
        const WordPage* next = ReadPage(position + 1);
        if (next == nullptr)
            return false;
        leftovers = page.WordsFrom(next->FirstWord()).size();
    }
    if (leftovers == count)
        return Fail(Error::FileCorrupted);

    const WordPage rest = page.SplitAfter(leftovers > 0 ? count - leftovers : count / 2);
    return (leftovers > 0 || AddPage(position + 1, rest)) && StorePage(position, std::move(page));
}

bool TWordIndex::AddPage(std::size_t position, const WordPage& page)
{
    const std::size_t number = directory_.size();
    if (number >= kMaxWordPages)
        return Fail(Error::RecordNotFound);
    if (!file_.Append(number, page))
        return false;

    WordDirectory grown = directory_;
    grown.emplace(grown.begin() + static_cast<std::ptrdiff_t>(position), number, page.UsedBytes(),
                  page.FirstWord());
    if (!WriteWordDirectory(database_, grown))
        return ReportDirectoryFailure();
    directory_ = std::move(grown);
    return true;
}

/// The directory goes first, so that a failure leaves the word out altogether. Only the first page ever gets
/// another key, and a key that is too low does no harm there.
bool TWordIndex::StorePage(std::size_t position, WordPage page)
{
    const WordDirectoryEntry entry(directory_[position].Page(), page.UsedBytes(), page.FirstWord());
    if (entry != directory_[position] && !WriteWordDirectoryEntry(database_, position, entry))
        return ReportDirectoryFailure();
    directory_[position] = entry;
    return file_.Replace(entry.Page(), std::move(page));
}

}  // namespace qv
