#pragma once

#include "editing/schedule/BusyMaps.h"
#include "storage/PackedDate.h"

namespace qv {

struct RangeSelection;

/// What the Scheduler's panes, calendar and zoom window read of their view and ask of it. The Scheduler
/// implements it; the names are those of its own operations.
class TOpenTimeHost {
public:
    virtual ~TOpenTimeHost() = default;

    virtual const TBusyMaps& Maps() const = 0;
    /// The date of the Used Time pane's first row.
    virtual PackedDateTime FirstDay() const = 0;
    /// The Used Time row whose date the attendee pane shows.
    virtual int DayOffset() const = 0;
    /// The range selection, shared by both panes and the zoom window.
    virtual RangeSelection& Selection() = 0;
    /// Whom the Used Time pane stands for: the assignee criterion, or its complement under NOT.
    virtual AssigneeSet ChosenAssignees() const = 0;

    /// Includes or excludes a person from the Used Time union, and repaints.
    virtual void IncludePerson(int person, bool included) = 0;
    /// Makes a Schedule entry for the selected time and people; `firstRow` is the attendee pane's first
    /// visible person, 0 for the Used Time pane.
    virtual void NewScheduleFromRange(int firstRow) = 0;
    /// Opens the zoom window over the range selection, or closes it.
    virtual void ShowZoom(bool open, int firstRow) = 0;
    /// The attendee pane shows the date; the days move when it lies outside them.
    virtual void SetViewDate(PackedDateTime date) = 0;
    /// Moves the rows a page or a day on or back, and repaints.
    virtual void Scroll(RefreshMode mode) = 0;
    /// The first shown day from now on; the rows are gathered again unless they already start there.
    virtual void SetFirstDay(PackedDateTime day) = 0;
    virtual void CmFindAvailableTime() = 0;
};

}  // namespace qv
