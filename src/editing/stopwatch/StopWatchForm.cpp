#include "editing/stopwatch/StopWatchForm.h"

#include "entries/format/DateText.h"
#include "entries/format/DurationText.h"
#include "entries/parse/FieldParser.h"
#include "resources/Strings.h"
#include "storage/Text.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace qv {
namespace {

// A stopwatch counts work done since the program's data began to be kept; earlier starts are typing errors.
constexpr int kEarliestStartYear = 1987;
constexpr std::size_t kDateTextLength = 30;

bool IsDatedStart(PackedDateTime start)
{
    return start.Year() != 0;
}

std::string DateText(PackedDateTime date)
{
    return IsDatedStart(date) ? FormatDate(date, DateStyle::Automatic, kDateTextLength) : std::string();
}

FieldView Refused(StringId message)
{
    return {.ok = false, .error = LoadString(message)};
}

std::int64_t TenthsSince(PackedDateTime start, PackedDateTime now)
{
    return std::max<std::int64_t>(TenthsOf(now) - TenthsOf(start), 0);
}

std::int32_t StoredTenths(std::int64_t tenths)
{
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(tenths, 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

Stopwatch Stopwatch::Of(const EntryHeader& header)
{
    return {.start = header.task.stopwatchStart,
            .tenths = header.task.stopwatchTenths,
            .stopped = header.typeByte.Has(TypeFlag::StopwatchStopped),
            .finished = header.task.finished,
            .isFinished = header.IsFinished()};
}

void Stopwatch::WriteTo(EntryHeader& header) const
{
    header.task.stopwatchStart = start;
    header.task.stopwatchTenths = tenths;
    header.typeByte.Set(TypeFlag::StopwatchStopped, stopped);
    header.task.finished = finished;
    header.typeByte.Set(TypeFlag::Finished, isFinished);
}

std::int64_t TenthsOf(PackedDateTime time)
{
    return GetMinuteNumber(time) * kTenthsPerMinute;
}

TStopWatchForm::TStopWatchForm(const EntryHeader& header, bool multipleModify, PackedDateTime now)
    : multipleModify_(multipleModify), work_(Stopwatch::Of(header))
{
    action_ = !IsDatedStart(work_.start) ? StopwatchAction::Start
              : work_.stopped            ? StopwatchAction::Restart
                                         : StopwatchAction::Stop;
    if (action_ == StopwatchAction::Start) {
        // It is shown as though it ran from the start in the fields, with nothing to deduct: moving the
        // start back makes the time since then its elapsed time.
        work_.start = now;
        work_.tenths = 0;
        work_.stopped = false;
    }
}

int TStopWatchForm::ShownMinute(PackedDateTime now) const
{
    return IsDatedStart(work_.start) && work_.start.Minute() <= kEndOfDay ? work_.start.Minute()
                                                                          : now.Minute();
}

std::int64_t TStopWatchForm::SinceStart(PackedDateTime now) const
{
    if (!IsDatedStart(work_.start) || work_.start.Minute() > kEndOfDay)
        return 0;
    return TenthsSince(work_.start, now);
}

std::int64_t TStopWatchForm::Elapsed(PackedDateTime now) const
{
    if (given_)
        return *given_;
    if (!IsDatedStart(work_.start))
        return 0;
    if (work_.stopped)
        return std::max(work_.tenths, 0);
    return std::max<std::int64_t>(SinceStart(now) - work_.tenths, 0);
}

// In Multiple Modify the selected tasks take the whole start, its day and its time, once either is changed.
std::string TStopWatchForm::StartDateText() const
{
    return multipleModify_ && !changes_.Has(ChangedTimerStart) ? "Unchanged" : DateText(work_.start);
}

std::string TStopWatchForm::StartTimeText() const
{
    if (multipleModify_ && !changes_.Has(ChangedTimerStart))
        return "Unchanged";
    return IsDatedStart(work_.start) ? TimeFieldText(work_.start.Minute()) : std::string();
}

std::string TStopWatchForm::ElapsedText(PackedDateTime now)
{
    if (multipleModify_ && !changes_.Has(ChangedElapsed))
        shownElapsed_ = "Unchanged";
    else if (!IsDatedStart(work_.start) && work_.stopped && !given_)
        shownElapsed_ = "None";
    else
        shownElapsed_ = FormatDuration(Elapsed(now), DurationStyle::Stopwatch, DurationUnit::Minutes);
    return shownElapsed_;
}

FieldView TStopWatchForm::CheckStartDate(std::string_view text, bool atOk, PackedDateTime now)
{
    if (multipleModify_ && IsUnchangedText(text))
        return {};
    const auto result = ParseFieldText(
        FieldKind::Date, text,
        {.allowNone = true, .fieldDate = IsDatedStart(work_.start) ? work_.start : now, .report = true});
    if (!result)
        return Unreadable(DateText(work_.start));

    const auto* read = std::get_if<CalendarDate>(&*result);
    if (read == nullptr || !IsDatedStart(read->date)) {
        // No start: the stopwatch stops, and a task that was finished is open again.
        work_.start = PackedDateTime{}.WithMinute(kNoTime);
        work_.stopped = true;
        work_.tenths = 0;
        work_.finished = work_.finished.WithYear(0);
        work_.isFinished = false;
        given_.reset();
        changes_.Set(ChangedTimerStart);
        return {.text = std::string()};
    }
    if (atOk && read->date.Year() < kEarliestStartYear)
        return Refused(StringId::StartBefore1987);

    work_.start = read->date.WithMinute(ShownMinute(now));
    changes_.Set(ChangedTimerStart);
    return {.text = DateText(work_.start)};
}

FieldView TStopWatchForm::CheckStartTime(std::string_view text, PackedDateTime now)
{
    if (multipleModify_ && IsUnchangedText(text))
        return {};
    const int shown = ShownMinute(now);
    const auto result = ParseFieldText(FieldKind::Time, text, {.allowNone = true, .report = true});
    const std::string before = StartTimeText();
    if (!result)
        return Unreadable(before);

    int minute = kNoTime;
    if (const auto* time = std::get_if<TimeOfDay>(&*result))
        minute = time->minute;
    else if (const auto* amount = std::get_if<RelativeAmount>(&*result))
        minute =
            static_cast<int>(std::clamp<std::int64_t>(std::int64_t{shown} + amount->amount, 0, kEndOfDay));
    if (minute == kNoTime) {
        // A start without a date may go without a time; one with a date needs its moment.
        if (IsDatedStart(work_.start))
            return Unreadable(before);
        return {.text = std::string()};
    }
    PickStartTime(minute, now);
    return {.text = StartTimeText()};
}

void TStopWatchForm::PickStartTime(int minute, PackedDateTime now)
{
    const PackedDateTime day = IsDatedStart(work_.start) ? work_.start : now;
    work_.start = day.WithMinute(std::clamp(minute, 0, kEndOfDay));
    changes_.Set(ChangedTimerStart);
}

FieldView TStopWatchForm::CheckElapsed(std::string_view text, PackedDateTime now)
{
    if (multipleModify_ && IsUnchangedText(text))
        return {};
    const auto refuse = [] { return Refused(StringId::ElapsedNotPossible); };
    if (Trim(text) == Trim(shownElapsed_)) {
        // What the form showed stands for the exact value: it is not read back from its rounded text.
        if (Elapsed(now) > SinceStart(now) && IsDatedStart(work_.start))
            return refuse();
        return {};
    }
    const auto result = ParseFieldText(FieldKind::Duration, text, {.allowNone = true, .report = true});
    if (!result)
        return Unreadable(shownElapsed_);
    RelativeAmount amount;
    if (const auto* read = std::get_if<RelativeAmount>(&*result))
        amount = *read;

    if (!IsDatedStart(work_.start) && !Trim(text).empty()) {
        work_.start = now;
        work_.stopped = true;
        work_.tenths = 0;
        changes_.Set(ChangedTimerStart);
    }
    const std::int64_t since = SinceStart(now);
    // A signed amount adds to the elapsed time, or takes from it; either way the result must lie between
    // nothing and the whole time since the start.
    const std::int64_t elapsed = amount.hasSign ? Elapsed(now) + amount.amount : amount.amount;
    if (elapsed < 0 || elapsed > since)
        return refuse();
    given_ = elapsed;
    changes_.Set(ChangedElapsed);
    return {.text = ElapsedText(now)};
}

Stopwatch TStopWatchForm::Result(PackedDateTime now) const
{
    Stopwatch result = work_;
    if (!IsDatedStart(work_.start)) {
        // Without a start there is nothing to run.
        result.start = PackedDateTime{}.WithMinute(kNoTime);
        result.tenths = 0;
        result.stopped = true;
        return result;
    }
    const std::int64_t elapsed = Elapsed(now);
    const std::int64_t since = SinceStart(now);
    switch (action_) {
    case StopwatchAction::Stop:
        result.tenths = StoredTenths(std::min(elapsed, since));
        result.stopped = true;
        break;
    case StopwatchAction::Restart:
    case StopwatchAction::Start:
        // It runs on from the elapsed time: what lies between the start and now beyond it was a pause.
        result.tenths = StoredTenths(elapsed < since ? since - elapsed : 0);
        result.stopped = false;
        break;
    }
    return result;
}

}  // namespace qv
