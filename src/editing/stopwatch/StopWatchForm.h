#pragma once

#include "editing/entry/EntryForm.h"
#include "entries/Change.h"
#include "entries/EntryHeader.h"

#include <cstdint>
#include <string>
#include <string_view>

// A task's stopwatch: when it started, how long it has run, and whether it runs now. The StopWatch dialog
// lets the user correct the three and then starts or stops it; what is worked out here, the dialog only
// shows.

namespace qv {

/// The stopwatch fields of a task's header.
struct Stopwatch {
    PackedDateTime start;     ///< no year: never started
    std::int32_t tenths = 0;  ///< of a minute: the elapsed time once stopped, the pauses' total while it runs
    bool stopped = false;
    PackedDateTime finished;  ///< the task's finish date, which a cleared start takes away
    bool isFinished = false;

    static Stopwatch Of(const EntryHeader& header);
    void WriteTo(EntryHeader& header) const;

    bool Runs() const { return start.Year() != 0 && !stopped; }
    bool operator==(const Stopwatch&) const = default;
};

/// A moment in the unit of the stopwatch, tenths of a minute. Give it a time of day.
std::int64_t TenthsOf(PackedDateTime time);

/// What OK does, by the stopwatch as the entry held it when the dialog opened.
enum class StopwatchAction {
    Start,    ///< it never ran: it starts at the start shown
    Restart,  ///< it is stopped: it runs on, keeping the elapsed time
    Stop,     ///< it runs: it stops with the elapsed time
};

/// The form of the StopWatch dialog. The elapsed time is kept exact, in tenths: the field shows it rounded
/// ("1.33H" for 80 minutes), and a field that still shows what the form gave it is never read back. An
/// elapsed time typed with a sign changes the elapsed time by that much, once.
///
/// `now` is the clock as the caller reads it, at every step: a running stopwatch runs on while the dialog is
/// open.
class TStopWatchForm {
public:
    /// A stopwatch that never ran is shown as starting now.
    TStopWatchForm(const EntryHeader& header, bool multipleModify, PackedDateTime now);

    StopwatchAction Action() const { return action_; }
    bool MultipleModify() const { return multipleModify_; }
    /// The start as the fields have it so far.
    PackedDateTime Start() const { return work_.start; }
    /// The start's minute, as the time field counts a step from it and its picker opens on it: the clock's
    /// while the start has no day or no time.
    int ShownMinute(PackedDateTime now) const;

    // What the fields are to show. In Multiple Modify they open as "Unchanged".
    std::string StartDateText() const;
    std::string StartTimeText() const;
    /// Remembers the text as the one that stands for the exact elapsed time.
    std::string ElapsedText(PackedDateTime now);
    /// The text that ElapsedText gave last: a field that still shows it has not been edited.
    const std::string& ShownElapsed() const { return shownElapsed_; }

    // The checks, when the focus leaves a field for another one of the dialog and again at OK (`atOk`). In
    // Multiple Modify a field that still reads "Unchanged" or "Changed" is left alone.
    FieldView CheckStartDate(std::string_view text, bool atOk, PackedDateTime now);
    FieldView CheckStartTime(std::string_view text, PackedDateTime now);
    FieldView CheckElapsed(std::string_view text, PackedDateTime now);

    /// A time chosen in the picker: the start's minute; a start without a date takes today's.
    void PickStartTime(int minute, PackedDateTime now);

    /// After the checks passed at OK: the stopwatch to store, started or stopped as Action() says.
    Stopwatch Result(PackedDateTime now) const;

    /// What the checks changed, for the entry's change mask.
    ChangeFlags Changes() const { return changes_; }

private:
    std::int64_t Elapsed(PackedDateTime now) const;
    std::int64_t SinceStart(PackedDateTime now) const;

    bool multipleModify_;
    StopwatchAction action_;
    Stopwatch work_;
    /// The elapsed time as the user gave it; while none was given, a running stopwatch's is worked out from
    /// its start and pauses, and a stopped one's is what it holds.
    std::optional<std::int64_t> given_;
    std::string shownElapsed_;
    ChangeFlags changes_;
};

}  // namespace qv
