/*
 * Makes the short cell texts for the priority and stopwatch columns. TaskCellText is the entry
 * point: it tests the entry's type, picks a builder by field code, and the builder formats the
 * header's values and cuts them to the cell's length. An empty string is an answer too, a blank
 * cell, and differs from no value, which leaves the cell to the caller.
 */
#include "views/tasks/TaskColumns.h"

#include "entries/format/DateText.h"
#include "entries/format/DurationText.h"
#include "entries/format/NumberText.h"

namespace qv {
namespace {

std::string Cut(std::string text, std::size_t length)
{
    if (text.size() > length)
        text.resize(length);
    return text;
}

}  // namespace

std::string PriorityCellText(const EntryHeader& task, bool ownBackground)
{
    if (ownBackground && task.task.priority == kNoPriority)
        return {};
    return Cut(FormatPriority(task.task.priority), kPriorityCellLength);
}

std::string ElapsedCellText(const EntryHeader& task)
{
    const TaskFields& fields = task.task;
    const bool stopped = task.typeByte.Has(TypeFlag::StopwatchStopped);
    std::string text = FormatElapsedTime(fields.stopwatchStart, fields.stopwatchTenths, stopped);
    // A finish date with year 0 means not finished. The star goes on before the cut, so it counts
    // towards the cell's length.
    if (fields.finished.Year() == 0 && stopped)
        text += '*';
    return Cut(std::move(text), kStopwatchCellLength);
}

std::string StopwatchStartCellText(const EntryHeader& task)
{
    const PackedDateTime start = task.task.stopwatchStart;
    std::string text = CompactDateText(FormatDate(start, DateStyle::Automatic));
    // Year 0 stands for a stopwatch without a start, which gets no time after the date text.
    if (start.Year() != 0)
        text += ' ' + FormatTime(start.Minute(), TimePadding::None);
    return Cut(std::move(text), kStopwatchCellLength);
}

std::optional<std::string> TaskCellText(const EntryHeader& entry, FieldCode field, bool ownBackground)
{
    if (entry.Type() != EntryType::Task && entry.Type() != EntryType::RUrezu)
        return std::nullopt;
    switch (field) {
    case field::kPriority:
        return PriorityCellText(entry, ownBackground);
    case field::kElapsed:
        return ElapsedCellText(entry);
    case field::kStopwatchStart:
        return StopwatchStartCellText(entry);
    default:
        return std::nullopt;
    }
}

}  // namespace qv
