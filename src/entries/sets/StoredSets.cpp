/*
 * Loads and stores entry bitmaps and the tables of words that name them, and merges the bitmaps of
 * several items. The path runs from item to table word, to record number, to bitmap. A table that
 * was never written has no words and counts as one without sets, not as an error.
 */
#include "entries/sets/StoredSets.h"

#include "storage/Error.h"
#include "storage/storfmgr/RecordBuffer.h"

namespace qv {

namespace {

bool IsSoundWord(ShortId word)
{
    return word == 0 || word == kNoShortId || NamesAllocatedRecord(word);
}

}  // namespace

std::optional<TEntryBitmap> ReadEntrySet(TDatabase& database, RecordId record, LockType lock)
{
    std::optional<TEntryBitmap> set(std::in_place);
    if (!ReadRecordBuffer(database, Mapper::Misc, record, set->bytes, lock))
        set.reset();
    return set;
}

bool WriteEntrySet(TDatabase& database, RecordId record, const TEntryBitmap& set)
{
    return WriteRecordBuffer(database, record, RecordTypeCode::EntryBitmap, set.bytes);
}

std::optional<RecordId> SetTable::SetOf(int item) const
{
    const auto index = static_cast<std::size_t>(item);
    // A negative item becomes a huge index and is turned away by the same test, as is every item
    // of a table never written.
    if (index >= words.size() || !NamesAllocatedRecord(words[index]))
        return std::nullopt;
    return words[index];
}

void SetTable::Put(int item, RecordId set)
{
    assert(static_cast<std::size_t>(item) < words.size());
    words[static_cast<std::size_t>(item)] = static_cast<ShortId>(set);
}

std::optional<SetTable> ReadSetTable(TDatabase& database, const SetTablePlace& place, LockType lock)
{
    const auto bytes = ReadRecord(database, Mapper::Misc, place.record, lock);
    if (!bytes)
        return std::nullopt;

    SetTable table{place, {}};
    if (bytes->empty())
        return table;

    // The full length must be set before reading: a shorter record then fails the reader, and a
    // longer one leaves a rest.
    table.Reset(0);
    TByteReader reader(*bytes);
    reader(table.words);
    if (reader && reader.Rest().empty() && std::ranges::all_of(table.words, IsSoundWord))
        return table;

    return RejectRecord(database, Mapper::Misc, place.record, lock, Error::FileCorrupted);
}

bool WriteSetTable(TDatabase& database, const SetTable& table)
{
    assert(table.words.size() == static_cast<std::size_t>(table.place.size));
    Bytes bytes;
    TByteWriter{bytes}(table.words);
    return WriteRecord(database, table.place.record, table.place.type, bytes);
}

bool CombineSets(TDatabase& database, const SetTablePlace& place, const std::vector<int>& items, BitOp op,
                 TEntryBitmap& found)
{
    // Without items, `found` is left as it came, for And as well as Or.
    if (items.empty())
        return true;
    const auto table = ReadSetTable(database, place, LockType::Read);
    if (!table)
        return false;

    for (const int item : items) {
        if (const auto record = table->SetOf(item)) {
            const auto entries = ReadEntrySet(database, *record, LockType::Read);
            if (!entries)
                return false;
            // If `found` holds 1 and 4 and the item's set 4 and 9, And leaves 4 and Or gives 1, 4
            // and 9. The caller must therefore fill `found` before an And. A later read failure
            // leaves it partly combined.
            BitSetOp(found.bytes, entries->bytes, op);
        } else if (op == BitOp::And) {
            found.Clear();
        }
    }
    return true;
}

}  // namespace qv
