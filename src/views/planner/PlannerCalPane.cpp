/*
 * Puts the second row of buttons under the base calendar and picks the day number's colour.
 * AddButton collects the buttons in secondRow_, and MeasureLayout pairs them by index with the
 * rectangles of SecondRowPlaces, so the order of adding decides the place. The view is asked for
 * its current pane at each header paint, so a change of keyboard shows only once the header is
 * painted again.
 */
#include "views/planner/PlannerCalPane.h"

#include "resources/Strings.h"
#include "views/planner/PlannerView.h"
#include "widgets/pictures/BitmapButton.h"
#include "widgets/pictures/Pictures.h"

namespace qv {
namespace {

const QColor kKeyboardDay(255, 255, 0);

}  // namespace

TPlannerCalPane::TPlannerCalPane(TPlannerView& view, TDatabaseSession& session, PackedDateTime date,
                                 QWidget* parent)
    : TCalPane(session, date, parent), view_(view)
{
    connect(AddButton(picture::kFewerLines, "fewerLines", StringId::DailyFewerLines),
            &QAbstractButton::clicked, this, [this] { view_.StepLinesPerEntry(false); });
    connect(AddButton(picture::kMoreLines, "moreLines", StringId::DailyMoreLines), &QAbstractButton::clicked,
            this, [this] { view_.StepLinesPerEntry(true); });
}

TPlannerCalPane::~TPlannerCalPane() = default;

TBitmapButton* TPlannerCalPane::AddButton(const char* picture, const char* name, StringId tip)
{
    // Left to the mouse, as the base's row is.
    TBitmapButton* button =
        CalendarButtons::MakeButton(this, CalendarButtons::TabStops::No, picture, name, tip);
    secondRow_.push_back(button);
    return button;
}

int TPlannerCalPane::MeasureLayout(const QRect& area)
{
    const int width = TCalPane::MeasureLayout(area);
    const std::vector<QRect> places = SecondRowPlaces(width);
    // A button with no matching place gets an empty rectangle: with three buttons and two places,
    // the third has no area.
    for (std::size_t i = 0; i < secondRow_.size(); ++i)
        secondRow_[i]->setGeometry(i < places.size() ? places[i] : QRect());
    return width;
}

void TPlannerCalPane::PaintHeader(QPainter& painter)
{
    SetDayColour(view_.CurrentPane() == nullptr ? kKeyboardDay : QColor(Qt::black));
    TCalPane::PaintHeader(painter);
    // Black again, so the keyboard's yellow lasts for this one header paint.
    SetDayColour(Qt::black);
}

}  // namespace qv
