/*
 * Loads a stored entry into a TEntry and answers questions about its series. Read takes the lock,
 * then ReadWithSeries fetches the record through ReadLiveEntry and, for a series, adds what the
 * session's repeat table holds. The TEntry changes only once all of that has succeeded; character
 * conversion and the shortening for a list row then work on the result. The occurrence methods ask
 * the repeat table first and fall back on the buffers.
 */
#include "entries/Entry.h"

#include "entries/DatabaseSession.h"
#include "entries/EntryRecord.h"
#include "storage/Messages.h"
#include "storage/Scoped.h"

#include <algorithm>
#include <bit>

namespace qv {
namespace {

constexpr int kUnpackLocation = 3958;

EntryExtent ExtentOf(ReadMode mode)
{
    // PositionOnly has no case of its own, so a Read with it still fetches the header.
    switch (mode) {
    case ReadMode::Full:
        return EntryExtent::Whole;
    case ReadMode::ListLine:
        return EntryExtent::FirstLine;
    case ReadMode::WithoutText:
        return EntryExtent::FixedPart;
    default:
        return EntryExtent::Header;
    }
}

Failure ReportDamage()
{
    ErrorCode = Error::FileCorrupted;
    return ReportFailure(kDataIntegrityError, kUnpackLocation, Module::EntryObject);
}

std::optional<EntryBuffers> ReadLiveEntry(TDatabase& engine, RecordId record, EntryExtent extent)
{
    const auto stored = ReadEntryRecord(engine, record, extent, LockType::Read);
    if (!stored)
        return std::nullopt;
    auto entry = UnpackEntryRecord(*stored, extent);
    if (!entry)
        return ReportDamage();
    // A deleted entry that waits for the indexer can still be unpacked, so it has to be turned
    // away here.
    if (entry->header.IsOnItsWayOut())
        return Fail(Error::RecordDeleted);
    return entry;
}

std::optional<EntryBuffers> ReadWithSeries(TDatabaseSession& session, RecordId record, EntryExtent extent)
{
    // The record and its series are read one after the other, so a save that ends the series can come
    // between.
    constexpr int kTries = 2;
    for (int tried = 0; tried < kTries; ++tried) {
        auto entry = ReadLiveEntry(session.engine, record, extent);
        if (!entry || (!entry->header.HasRepeatSlot() && entry->header.hasRepeatKey == 0))
            return entry;

        EntryHeader& header = entry->header;
        const auto series = session.repeatTable.ReadSeries({header.repeatSlot, record});
        // The series supplies the day and the record keeps the minute. Without a possible date the
        // pair counts as out of step and is read again.
        if (series && IsPossibleDate(series->key.current)) {
            entry->recurrence = series->Info();
            header.mainDate = series->key.current.WithMinute(header.mainDate.Minute());
            return entry;
        }
        if (!series && ErrorCode != Error::RecordNotFound)
            return std::nullopt;
        // The record is read afresh on the second try, and a series that has ended by then leaves
        // through the first return. A mismatch that outlasts both tries is reported as damage.
        ErrorCode = Error::None;
    }
    return ReportDamage();
}

/// The fewest days that lie between two chosen weekdays of one week.
int SmallestGap(unsigned weekdays)
{
    // Each shift drops the lowest chosen day and all below it, so the trailing zeros are the free
    // days before the next one. 0b10010 becomes 0b100, which gives 2. The gap across the week's
    // end is not seen, and at least one bit must be set.
    int smallest = 6;
    for (weekdays >>= std::countr_zero(weekdays) + 1; weekdays != 0;
         weekdays >>= std::countr_zero(weekdays) + 1)
        smallest = std::min(smallest, std::countr_zero(weekdays));
    return smallest;
}

int MaxWeeklyAdvance(const RecurrencePattern& pattern)
{
    const auto weekdays = static_cast<unsigned>(pattern.Value());
    switch (std::popcount(weekdays)) {
    case 0:
        return 6;
    case 1:
        return pattern.Kind() == RecurrenceKind::BiWeekly ? 13 : 6;
    case 2:
        // Two chosen days leave five free ones, split between the gap inside the week and the one
        // around its end. With 0b10010 these are 2 and 3, so the limit is 2.
        return std::min(SmallestGap(weekdays), 5 - SmallestGap(weekdays));
    case 3:
        return SmallestGap(weekdays) == 1 ? 1 : 0;
    default:
        return 0;
    }
}

}  // namespace

TEntry::TEntry(TDatabaseSession& session, ViewType view, std::uint32_t param)
    : viewType(view), viewParam(param), session_(&session)
{
}

bool TEntry::Read(RecordId record, ReadMode mode, LockType lock)
{
    TDatabase& engine = session_->engine;
    if (lock == LockType::Modify && GetRecordLockState(engine, Mapper::Entry, record) == LockType::Modify)
        return Fail(Error::LockFailed);  // it is being edited elsewhere in this program

    const TErrorScope scope;
    TRecordLock held(engine, Mapper::Entry, record, lock == LockType::Read ? LockType::None : lock);
    auto entry = held ? ReadWithSeries(*session_, record, ExtentOf(mode)) : std::nullopt;
    if (!entry)
        return false;

    // A failed read has returned by now with the previous entry intact. oldBuffers is not touched,
    // so an edit must call SaveOriginal after this.
    buffers = std::move(*entry);
    recordId = record;
    isNew = changedMark = false;
    isPartial = mode != ReadMode::Full;
    // Noted before the conversion, because ComputeChanges needs to know the character set of the
    // stored record.
    storedAsAnsi = Header().IsAnsi();
    if (convertOem)
        ConvertToAnsi(buffers);
    if (mode == ReadMode::ListLine)
        MakeListLine();
    held.Keep();
    return true;
}

bool TEntry::ReadUnlessLocked(RecordId record)
{
    const TScopedValue patience(gLockMode, LockMode::FewTries);
    return Read(record, ReadMode::Full, LockType::Modify);
}

void TEntry::MakeListLine()
{
    std::string& text = buffers.text;
    // textSize counts the NUL, so 81 means 80 characters. The maximum keeps a size of 0 from
    // wrapping around to a huge length.
    const std::size_t storedLength = std::max<std::size_t>(Header().textSize, 1) - 1;
    if (!CanView()) {
        text = storedLength == 0 ? "" : "No Viewing Rights.";
        return;
    }

    // Measured before the erasure below, which shortens the text and would otherwise add dots to a
    // line that is complete.
    const bool hasMore = text.size() < storedLength;
    std::erase(text, '\x7F');
    std::ranges::replace(text, '\t', ' ');
    if (hasMore)
        text += "...";
    if (Type() == EntryType::Task && Header().IsFinished())
        text.insert(0, "[X] ");
}

PackedDateTime TEntry::FirstOccurrence() const
{
    if (const auto series = session_->repeatTable.GetSeries(SeriesOf()))
        return series->FirstOccurrence();
    return buffers.recurrence.IsSeries() ? buffers.recurrence.first.DateOnly() : MinDate;
}

PackedDateTime TEntry::LastOccurrence() const
{
    if (const auto series = session_->repeatTable.GetSeries(SeriesOf()))
        return series->LastOccurrence();
    // The last day counts to its end, and a series with no last date runs to MaxDate.
    return buffers.recurrence.last.IsDated() ? buffers.recurrence.last.WithMinute(kEndOfDay) : MaxDate;
}

std::optional<int> TEntry::MaxAdvanceDays() const
{
    // A series that is not yet saved has no slot but counts all the same.
    if ((!Header().HasRepeatSlot() && !buffers.recurrence.IsSeries()) || IsMultiDay())
        return std::nullopt;
    switch (buffers.recurrence.pattern.Kind()) {
    case RecurrenceKind::Weekly:
    case RecurrenceKind::BiWeekly:
        return MaxWeeklyAdvance(buffers.recurrence.pattern);
    case RecurrenceKind::Monthly:
        // One day less than the shortest month, as 364 is one less than a common year, so that
        // notice of one occurrence does not reach back to the one before.
        return 27;
    case RecurrenceKind::Quarterly:
        return 89;
    case RecurrenceKind::Yearly:
        return 364;
    default:
        return std::nullopt;
    }
}

}  // namespace qv
