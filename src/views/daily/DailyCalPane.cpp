#include "views/daily/DailyCalPane.h"

#include "resources/Strings.h"
#include "views/daily/DailyView.h"
#include "widgets/pictures/BitmapButton.h"
#include "widgets/pictures/Pictures.h"

namespace qv {

namespace {

const QColor kKeyboardDay(255, 255, 0);

/// A button of the second row, left to the mouse as the base's row is.
TBitmapButton* MakeButton(QWidget* parent, const char* picture, const char* name, StringId tip)
{
    return CalendarButtons::MakeButton(parent, CalendarButtons::TabStops::No, picture, name, tip);
}

}  // namespace

TDailyCalPane::TDailyCalPane(TDailyView& view, TDatabaseSession& session, PackedDateTime date,
                             QWidget* parent)
    : TCalPane(session, date, parent), view_(view),
      fewerLines_(MakeButton(this, picture::kFewerLines, "fewerLines", StringId::DailyFewerLines)),
      moreLines_(MakeButton(this, picture::kMoreLines, "moreLines", StringId::DailyMoreLines)),
      coarserSlices_(
          MakeButton(this, picture::kCoarserSlices, "coarserSlices", StringId::DailyCoarserSlices)),
      finerSlices_(MakeButton(this, picture::kFinerSlices, "finerSlices", StringId::DailyFinerSlices))
{
    connect(fewerLines_, &QAbstractButton::clicked, this, [this] { view_.StepLinesPerEntry(false); });
    connect(moreLines_, &QAbstractButton::clicked, this, [this] { view_.StepLinesPerEntry(true); });
    connect(coarserSlices_, &QAbstractButton::clicked, this, [this] { view_.StepTimeSlice(false); });
    connect(finerSlices_, &QAbstractButton::clicked, this, [this] { view_.StepTimeSlice(true); });
}

TDailyCalPane::~TDailyCalPane() = default;

int TDailyCalPane::MeasureLayout(const QRect& area)
{
    const int width = TCalPane::MeasureLayout(area);
    // A second row under the base's buttons, one button wide each, from the second place on.
    const int side = std::max(1, (width - 24) / 6);
    const int y = HeaderHeight() + CalendarHeight() + side + 25;
    int x = side + 12;
    for (TBitmapButton* button : {fewerLines_, moreLines_, coarserSlices_, finerSlices_}) {
        button->setGeometry(x, y, side, side);
        x += side;
    }
    return width;
}

void TDailyCalPane::DateSettled()
{
    view_.SetViewDate(Date());
}

void TDailyCalPane::PaintHeader(QPainter& painter)
{
    SetDayColour(view_.CurrentPane() == nullptr ? kKeyboardDay : QColor(Qt::black));
    TCalPane::PaintHeader(painter);
}

}  // namespace qv
