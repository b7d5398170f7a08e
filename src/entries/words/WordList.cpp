/*
 * Turns an entry's searchable text into a word list and stores it. BuildWordList takes the split
 * region, lowers its case, splits it and writes out each word with its NUL. FindSplitRegion
 * locates the same region in a stored record from the header's lengths.
 */
#include "entries/words/WordList.h"

#include "entries/EntryRecord.h"
#include "storage/Messages.h"
#include "storage/TextPattern.h"
#include "storage/storfmgr/Records.h"

#include <algorithm>

namespace qv {
namespace {

/// The length bytes with which a packed address starts.
constexpr std::size_t kAddressLengthBytes = 13;

namespace location {
constexpr int kWriteList = 207;
}  // namespace location

}  // namespace

std::string GetSplitRegion(const EntryBuffers& entry)
{
    if (entry.header.Type() != EntryType::Address)
        return entry.text;
    const Bytes address = PackAddressRecord(entry.address);
    return std::string(AsText(address).substr(kAddressLengthBytes)) + entry.text;
}

std::optional<std::string_view> FindSplitRegion(const EntryHeader& header, ByteView record)
{
    const bool isAddress = header.Type() == EntryType::Address;
    const std::size_t blocks = EntryHeader::kStoredSize + header.whoCatSize;
    const std::size_t start = blocks + (isAddress ? kAddressLengthBytes : 0);
    const std::size_t end = blocks + (isAddress ? header.address.addressSize : 0U) + header.textSize;
    // The region needs at least one byte, because its last one is left out below. With blocks of
    // 100 bytes and a text size of 6, an entry other than an address gives bytes 100 to 104.
    if (end != record.size() || start >= end)
        return std::nullopt;
    return AsText(record).substr(start, end - start - 1);
}

std::vector<std::string_view> SplitWords(std::string_view text)
{
    std::vector<std::string_view> words;
    for (auto end = text.begin();;) {
        const auto start = std::find_if_not(end, text.end(), IsWordSeparator);
        if (start == text.end())
            break;
        end = std::find_if(start, text.end(), IsWordSeparator);
        // Cut before the duplicates go, so words that agree in their first 70 characters become
        // one.
        words.push_back(std::string_view(start, end).substr(0, kMaxWordLength));
    }
    // Sorting comes first because unique drops only equal neighbours.
    std::ranges::sort(words);
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

Bytes BuildWordList(const EntryBuffers& entry)
{
    // Lowering the case before the split lets "Call" and "call" merge. The words point into this
    // string, so it must outlive the loop. "Call Bob call" gives "bob" and "call", 9 bytes with
    // their NULs.
    const std::string region = InLowerCase(GetSplitRegion(entry), entry.header);
    Bytes list;
    for (const std::string_view word : SplitWords(region)) {
        list.insert(list.end(), word.begin(), word.end());
        list.push_back(0);
    }
    return list;
}

RecordId NoListsMark(const TDatabase& database)
{
    return database.Descriptor(Mapper::WordList).header.recordLimit + 1;
}

bool WriteWordList(TDatabase& database, RecordId record, RecordTypeCode type, ByteView list)
{
    if (WriteRecord(database, record, type, list))
        return true;
    // These two errors go back to the caller unchanged; any other is reported as an internal one.
    if (ErrorCode == Error::WriteFailed || ErrorCode == Error::OutOfMemory)
        return false;
    return ReportFailure(kInternalError, location::kWriteList, Module::WordLists);
}

}  // namespace qv
