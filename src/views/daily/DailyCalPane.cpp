/*
 * Adds the two slice buttons to the planner's calendar, places the second button row, and hands
 * the settled date to the daily view. Buttons and date both act on the view directly, so the view
 * must outlive the pane's use of it.
 */
#include "views/daily/DailyCalPane.h"

#include "resources/Strings.h"
#include "views/daily/DailyView.h"
#include "widgets/pictures/BitmapButton.h"
#include "widgets/pictures/Pictures.h"

#include <algorithm>

namespace qv {

TDailyCalPane::TDailyCalPane(TDailyView& view, TDatabaseSession& session, PackedDateTime date,
                             QWidget* parent)
    : TPlannerCalPane(view, session, date, parent), view_(view)
{
    connect(AddButton(picture::kCoarserSlices, "coarserSlices", StringId::DailyCoarserSlices),
            &QAbstractButton::clicked, this, [this] { view_.StepTimeSlice(false); });
    connect(AddButton(picture::kFinerSlices, "finerSlices", StringId::DailyFinerSlices),
            &QAbstractButton::clicked, this, [this] { view_.StepTimeSlice(true); });
}

std::vector<QRect> TDailyCalPane::SecondRowPlaces(int width) const
{
    constexpr int kButtons = 4;
    const int side = std::max(1, (width - 24) / 6);
    // In a pane 174 wide each side is 25, and the squares start at x 37, 62, 87 and 112; the first
    // place, at 12, stays empty.
    const int y = HeaderHeight() + CalendarHeight() + side + 25;
    std::vector<QRect> places;
    for (int i = 0; i < kButtons; ++i)
        places.emplace_back((i + 1) * side + 12, y, side, side);
    return places;
}

void TDailyCalPane::DateSettled()
{
    view_.SetViewDate(Date());
}

}  // namespace qv
