/*
 * Fits the shared planner calendar to the week: it places the two lines buttons and hands each
 * settled date to the view, which shows that date's week.
 */
#include "views/weekly/WeekPane.h"

#include "views/weekly/WeeklyLayout.h"
#include "views/weekly/WeeklyView.h"

namespace qv {

TWeekPane::TWeekPane(TWeeklyView& view, TDatabaseSession& session, PackedDateTime date, QWidget* parent)
    : TPlannerCalPane(view, session, date, parent), view_(view)
{
}

std::vector<QRect> TWeekPane::SecondRowPlaces(int width) const
{
    const auto places = WeekPaneLineButtons(width, HeaderHeight(), CalendarHeight());
    return {places.begin(), places.end()};
}

void TWeekPane::DateSettled()
{
    view_.ShowWeekOf(Date());
}

}  // namespace qv
