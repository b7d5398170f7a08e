#include "views/weekly/WeekPane.h"

#include "resources/Strings.h"
#include "views/weekly/WeeklyLayout.h"
#include "views/weekly/WeeklyView.h"
#include "widgets/pictures/BitmapButton.h"
#include "widgets/pictures/Pictures.h"

namespace qv {

namespace {

const QColor kKeyboardDay(255, 255, 0);

TBitmapButton* MakeButton(QWidget* parent, const char* picture, const char* name, StringId tip)
{
    return CalendarButtons::MakeButton(parent, CalendarButtons::TabStops::No, picture, name, tip);
}

}  // namespace

TWeekPane::TWeekPane(TWeeklyView& view, TDatabaseSession& session, PackedDateTime date, QWidget* parent)
    : TCalPane(session, date, parent), view_(view),
      fewerLines_(MakeButton(this, picture::kFewerLines, "fewerLines", StringId::DailyFewerLines)),
      moreLines_(MakeButton(this, picture::kMoreLines, "moreLines", StringId::DailyMoreLines))
{
    connect(fewerLines_, &QAbstractButton::clicked, this, [this] { view_.StepLinesPerEntry(false); });
    connect(moreLines_, &QAbstractButton::clicked, this, [this] { view_.StepLinesPerEntry(true); });
}

TWeekPane::~TWeekPane() = default;

int TWeekPane::MeasureLayout(const QRect& area)
{
    const int width = TCalPane::MeasureLayout(area);
    const auto places = WeekPaneLineButtons(width, HeaderHeight(), CalendarHeight());
    fewerLines_->setGeometry(places[0]);
    moreLines_->setGeometry(places[1]);
    return width;
}

void TWeekPane::DateSettled()
{
    view_.ShowWeekOf(Date());
}

void TWeekPane::PaintHeader(QPainter& painter)
{
    SetDayColour(view_.CurrentPane() == nullptr ? kKeyboardDay : QColor(Qt::black));
    TCalPane::PaintHeader(painter);
    SetDayColour(Qt::black);
}

}  // namespace qv
