#pragma once

#include "views/pane/ViewPane.h"

#include <vector>

namespace qv {

/// One column of a Daily Planner pane, as its PlacePane adds it.
struct DailyColumn {
    FieldCode field = 0;
    int position = 0;
    int width = 0;  ///< -1: to the end of the box
    bool fullHeight = false;
    bool flowing = false;
    QColor background;  ///< invalid: the window's
    QColor text;

    bool operator==(const DailyColumn&) const = default;
};

/// What decides the columns.
struct DailyColumnMetrics {
    int charWidth = 0;        ///< the view font's average character width
    int timeColumnWidth = 0;  ///< the To Do and Overdue panes' priority column
    bool showWho = true;      ///< the view's search shows more than one assignee
    QColor paneBackground;
};

/// The columns of a pane, in the order in which they are added; all are left-aligned. The Schedule pane shows
/// the begin and end times before the text, Upcoming the date, To Do the priority, Overdue the priority and
/// the date in red; the Who column comes before the text while it is wanted.
std::vector<DailyColumn> DailyPaneColumns(int pane, const DailyColumnMetrics& metrics);

/// Gives the pane DailyPaneColumns of the pane numbered `kind` (a Daily Planner pane's number: the Weekly
/// Planner's day lists have the Schedule pane's columns).
void AddDailyColumns(TViewPane& pane, int kind, const DailyColumnMetrics& metrics);

/// The Schedule and Upcoming panes keep their bar at the left edge, facing the other column.
bool DailyBarOnLeft(int pane);

}  // namespace qv
