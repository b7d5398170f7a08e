#include "entries/DatabaseSession.h"
#include "entries/Entry.h"

namespace qv {
namespace {

/// The keys that carry a type have it here, under the mark of a finished task.
constexpr std::size_t kTypeByte = 4;
constexpr unsigned kTypeBits = 0x7F;

bool Admits(TypeMask types, const IndexKey& key)
{
    const unsigned type = key[kTypeByte] & kTypeBits;
    return types == kAllTypes || (type < 8 && (types >> type & 1) != 0);
}

/// One call of a walk. It draws a key from the index and an occurrence from the repeat table, takes the one
/// that comes first, and puts the other back. Among equal keys the index's own come before the occurrences.
class TWalk {
public:
    TWalk(TEntry& entry, IndexKind index, Direction direction)
        : entry_(entry), keys_(entry.Session().keyIndex), table_(entry.Session().repeatTable), index_(index),
          direction_(direction), forward_(direction == Direction::Forward)
    {
    }

    /// Places both cursors so that the next step meets the key, or the nearest one in its direction.
    bool Seek(const IndexKey& key, bool exact)
    {
        table_.RewindRepeatCursor(direction_);
        if (exact && TraitsOf(index_).hasOccurrences)
            return SeekOccurrence(key);

        PassOverOccurrences([&](const IndexKey& occurrence) {
            return forward_ ? OccurrencePrecedes(index_, occurrence, key) : !Precedes(occurrence, key);
        });
        return PlaceIndex(key, forward_ ? Side::Before : Side::Behind);
    }

    std::optional<RecordId> Step(ReadMode mode, TypeMask types)
    {
        while (const auto item = TakeNext()) {
            if (!Admits(types, item->key) || !Read(item->entry, mode))
                continue;
            if (entry_.occurrenceFlag)
                table_.RepeatCursorStep();
            entry_.currentKey = item->key;
            entry_.recordId = item->entry;
            return item->entry;
        }
        return std::nullopt;
    }

private:
    enum class Side { Before, Behind };

    bool SeekOccurrence(const IndexKey& key)
    {
        if (const auto mergeKey = table_.FindMergeKey(index_, key)) {
            PassOverOccurrences([&](const IndexKey& occurrence) { return occurrence != key; });
            return PlaceIndex(LastOfEquals(index_, *mergeKey), Side::Behind);
        }

        // It is gone, and its key is all that tells where it stood.
        const auto next = PassOverOccurrences([&](const IndexKey& occurrence) {
            return forward_ ? occurrence < key : occurrence > key || table_.MergeKeyOfLastRead(index_) > key;
        });
        if (!forward_ || (next && HaveSameComparedBytes(index_, next->key, key)))
            return PlaceIndex(LastOfEquals(index_, key), Side::Behind);
        return PlaceIndex(FirstOfEquals(index_, key), Side::Before) && next;
    }

    /// Gives the occurrence that the walk will meet first. Those before it are consumed, or else their series
    /// would never be listed again in advancing mode.
    std::optional<IndexItem> PassOverOccurrences(const auto& isPassed)
    {
        auto occurrence = DrawOccurrence();
        for (; occurrence && isPassed(occurrence->key); occurrence = DrawOccurrence())
            table_.RepeatCursorStep();
        if (occurrence)
            table_.RepeatCursorFixup();
        return occurrence;
    }

    bool PlaceIndex(const IndexKey& key, Side side)
    {
        auto beyond = keys_.Next(key, Skip::Nothing);
        if (beyond && side == Side::Behind && CompareKeys(index_, beyond->key, key) == 0)
            beyond = keys_.Next(Skip::Nothing);
        return (beyond || ClearEndOfIndex()) && (!forward_ || PutKeyBack());
    }

    std::optional<IndexItem> TakeNext()
    {
        const auto key = forward_ ? keys_.Next(Skip::Hidden) : keys_.Prev(Skip::Hidden);
        if (!key && !ClearEndOfIndex())
            return std::nullopt;
        const auto occurrence = DrawOccurrence();

        entry_.occurrenceFlag = occurrence && (!key || Precedes(occurrence->key, key->key) == forward_);
        if (entry_.occurrenceFlag)
            return !key || PutKeyBack() ? occurrence : std::nullopt;
        if (occurrence)
            table_.RepeatCursorFixup();
        return key;
    }

    /// Whether the occurrence just drawn stands before a key of the index. A walk forward needs no merge key,
    /// since it is past the occurrences that would make it up.
    bool Precedes(const IndexKey& occurrence, const IndexKey& key) const
    {
        return OccurrencePrecedes(index_, occurrence, key) &&
               (forward_ || OccurrencePrecedes(index_, table_.MergeKeyOfLastRead(index_), key));
    }

    bool PutKeyBack()
    {
        return (forward_ ? keys_.Prev(Skip::Nothing) : keys_.Next(Skip::Nothing)) || ClearEndOfIndex();
    }

    std::optional<IndexItem> DrawOccurrence()
    {
        const TKeepError keep;
        return forward_ ? table_.NextRepeatKey(index_) : table_.PrevRepeatKey(index_);
    }

    /// An entry that has stopped recurring since the walk began has a key of its own by now.
    bool Read(RecordId record, ReadMode mode)
    {
        const TKeepError keep;
        return mode == ReadMode::PositionOnly ||
               (entry_.Read(record, mode, LockType::Read) &&
                (!entry_.occurrenceFlag || entry_.Header().HasRepeatSlot()));
    }

    TEntry& entry_;
    TKeyIndex& keys_;
    TRepeatTable& table_;
    const IndexKind index_;
    const Direction direction_;
    const bool forward_;
};

std::optional<RecordId> Walk(TEntry& entry, Direction direction, std::optional<IndexKey> from, bool exact,
                             ReadMode mode, TypeMask types)
{
    ErrorCode = Error::None;
    entry.currentKey = {};
    const auto index = entry.Session().keyIndex.CurrentIndex();
    if (!index)
        return Fail(Error::InternalCorruption);
    entry.indexKind = *index;

    // A walk takes in the other workstations' series as it starts, and never between drawing an occurrence
    // and consuming it.
    using enum TOccurrenceBatch::Start;
    const TOccurrenceBatch batch(entry.Session().repeatTable, from ? Load : AsLoaded);
    TWalk walk(entry, *index, direction);
    if (!batch || (from && !walk.Seek(*from, exact)))
        return std::nullopt;
    return walk.Step(mode, types);
}

}  // namespace

std::optional<RecordId> TEntry::ReadFirst(const IndexKey& from, ReadMode mode, bool exact, TypeMask types)
{
    return Walk(*this, Direction::Forward, from, exact, mode, types);
}

std::optional<RecordId> TEntry::ReadNext(ReadMode mode, TypeMask types)
{
    return Walk(*this, Direction::Forward, std::nullopt, false, mode, types);
}

std::optional<RecordId> TEntry::ReadLast(const IndexKey& from, ReadMode mode, bool exact, TypeMask types)
{
    return Walk(*this, Direction::Backward, from, exact, mode, types);
}

std::optional<RecordId> TEntry::ReadPrev(ReadMode mode, TypeMask types)
{
    return Walk(*this, Direction::Backward, std::nullopt, false, mode, types);
}

}  // namespace qv
