#include "entries/DatabaseSession.h"
#include "entries/Entry.h"

#include <algorithm>
#include <cstring>

namespace qv {
namespace {

/// The keys that carry a type have it here, under the mark of a finished task.
constexpr std::size_t kTypeByte = 4;
constexpr unsigned kTypeBits = 0x7F;

int Compare(const IndexKey& a, const IndexKey& b, std::size_t length)
{
    return std::memcmp(a.data(), b.data(), length);
}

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
          length_(KeyLengthOf(index)), forward_(direction == Direction::Forward)
    {
    }

    /// Makes this call start from a key. An exact seek is one to the key of an occurrence.
    void Seek(const IndexKey& key, bool exact)
    {
        exact_ = exact && TraitsOf(index_).hasOccurrences;
        seekLength_ = exact_ ? key.size() : length_;
        target_ = key;
        table_.RewindRepeatCursor(forward_ ? Direction::Forward : Direction::Backward);
        indexPlaced_ = false;
    }

    std::optional<RecordId> Run(ReadMode mode, TypeMask types)
    {
        while (const auto item = TakeNext()) {
            if (!Admits(types, item->key) || !Read(item->entry, mode))
                continue;
            if (tookOccurrence_)
                table_.RepeatCursorStep();
            entry_.currentKey = item->key;
            entry_.recordId = item->entry;
            return item->entry;
        }
        entry_.currentKey = {};
        return std::nullopt;
    }

private:
    bool Read(RecordId record, ReadMode mode)
    {
        const TKeepError keep;
        return mode == ReadMode::PositionOnly || entry_.Read(record, mode, LockType::Read);
    }

    std::optional<IndexItem> TakeNext()
    {
        const auto key = DrawKey();
        if (!key && !ClearEnd())
            return std::nullopt;
        const auto occurrence = DrawOccurrence();
        if (!occurrence && !ClearEnd())
            return std::nullopt;
        if (!occurrence && forward_ && exact_)
            return std::nullopt;

        tookOccurrence_ = occurrence && (!key || ComesFirst(*occurrence, *key));
        if (tookOccurrence_ && key)
            PutKeyBack();
        if (!tookOccurrence_ && occurrence)
            table_.RepeatCursorFixup();
        if (!key && !occurrence)
            return std::nullopt;

        // A forward seek marks only the occurrence that it preferred to an equal key.
        const bool forwardSeek = forward_ && target_;
        entry_.occurrenceFlag = tookOccurrence_ && (!forwardSeek || (key && IsExactTie(*occurrence, *key)));
        exact_ = target_ && entry_.occurrenceFlag;
        return tookOccurrence_ ? occurrence : key;
    }

    /// Whether nothing was drawn only because there is nothing more.
    static bool ClearEnd()
    {
        if (ErrorCode == Error::RecordNotFound || ErrorCode == Error::DatabaseEmpty)
            ErrorCode = Error::None;
        return ErrorCode == Error::None;
    }

    bool IsExactTie(const IndexItem& occurrence, const IndexItem& key) const
    {
        return exact_ && Compare(occurrence.key, key.key, length_) == 0 &&
               Compare(key.key, *target_, length_) == 0;
    }

    bool ComesFirst(const IndexItem& occurrence, const IndexItem& key) const
    {
        const int order = Compare(occurrence.key, key.key, length_);
        if (order != 0)
            return forward_ == (order < 0);
        if (forward_)
            return IsExactTie(occurrence, key);

        // Going back, the occurrences come first, unless the walk is among the equal keys already.
        if (target_)
            return exact_ || Compare(key.key, *target_, SoughtLength()) != 0;
        return entry_.occurrenceFlag || Compare(key.key, entry_.currentKey, length_) != 0;
    }

    /// How much of the sought key the index can use: an occurrence has no serial.
    std::size_t SoughtLength() const
    {
        return seekLength_ == length_ ? TraitsOf(index_).StoredLength() : length_;
    }

    std::optional<IndexItem> DrawKey()
    {
        if (!std::exchange(indexPlaced_, true))
            return SeekKey();
        if (!forward_)
            return keys_.Prev(Skip::Hidden);

        // The keys that equal the current occurrence stand before it.
        auto key = keys_.Next(Skip::Hidden);
        while (key && !target_ && startedOnOccurrence_ && Compare(key->key, entry_.currentKey, length_) == 0)
            key = keys_.Next(Skip::Hidden);
        return key;
    }

    std::optional<IndexItem> SeekKey()
    {
        IndexKey sought = *target_;
        std::fill(sought.begin() + SoughtLength(), sought.end(), forward_ ? 0x00 : 0xFF);
        const auto key = keys_.Next(sought, Skip::Hidden);
        if (forward_ || (key && CompareKeys(index_, key->key, sought) <= 0))
            return key;
        if (!key && ErrorCode != Error::RecordNotFound)
            return std::nullopt;
        ErrorCode = Error::None;
        return keys_.Prev(Skip::Hidden);
    }

    void PutKeyBack()
    {
        const TKeepError keep;
        forward_ ? keys_.Prev(Skip::Hidden) : keys_.Next(Skip::Hidden);
    }

    std::optional<IndexItem> DrawOccurrence()
    {
        for (;;) {
            const auto occurrence = forward_ ? table_.NextRepeatKey(index_) : table_.PrevRepeatKey(index_);
            if (!occurrence || !target_)
                return occurrence;
            const int order = Compare(occurrence->key, *target_, seekLength_);
            if (forward_ ? order >= 0 : order < 0 || (order == 0 && exact_))
                return occurrence;
        }
    }

    TEntry& entry_;
    TKeyIndex& keys_;
    TRepeatTable& table_;
    const IndexKind index_;
    const std::size_t length_;
    const bool forward_;
    const bool startedOnOccurrence_ = entry_.occurrenceFlag;

    std::optional<IndexKey> target_;  ///< of a seek
    std::size_t seekLength_ = 0;
    bool exact_ = false;
    bool indexPlaced_ = true;
    bool tookOccurrence_ = false;
};

std::optional<RecordId> Walk(TEntry& entry, Direction direction, const IndexKey* from, bool exact,
                             ReadMode mode, TypeMask types)
{
    ErrorCode = Error::None;
    const auto index = entry.Session().keyIndex.CurrentIndex();
    if (!index) {
        entry.currentKey = {};
        return Fail(Error::InternalCorruption);
    }
    entry.indexKind = *index;
    TWalk walk(entry, *index, direction);
    if (from)
        walk.Seek(*from, exact);
    return walk.Run(mode, types);
}

}  // namespace

std::optional<RecordId> TEntry::ReadFirst(const IndexKey& from, ReadMode mode, bool exact, TypeMask types)
{
    return Walk(*this, Direction::Forward, &from, exact, mode, types);
}

std::optional<RecordId> TEntry::ReadNext(ReadMode mode, TypeMask types)
{
    return Walk(*this, Direction::Forward, nullptr, false, mode, types);
}

std::optional<RecordId> TEntry::ReadLast(const IndexKey& from, ReadMode mode, bool exact, TypeMask types)
{
    return Walk(*this, Direction::Backward, &from, exact, mode, types);
}

std::optional<RecordId> TEntry::ReadPrev(ReadMode mode, TypeMask types)
{
    return Walk(*this, Direction::Backward, nullptr, false, mode, types);
}

}  // namespace qv
