#include "views/scheduler/opentime/SchedulerCalendar.h"

#include "resources/Strings.h"
#include "views/ViewWindow.h"
#include "views/scheduler/opentime/OpenTimeGeometry.h"
#include "views/scheduler/opentime/OpenTimeHost.h"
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

TSchedulerCalendar::TSchedulerCalendar(TViewWindow& view, TOpenTimeHost& scheduler, TDatabaseSession& session,
                                       PackedDateTime date, QWidget* parent)
    : TCalPane(session, date, parent), view_(view), scheduler_(scheduler),
      attendees_(MakeButton(this, picture::kSearchByAssignee, "attendees", StringId::SchedulerAttendees)),
      findTime_(MakeButton(this, picture::kScheduler, "findTime", StringId::SchedulerFindTime))
{
    connect(findTime_, &QAbstractButton::clicked, this, [this] { scheduler_.CmFindAvailableTime(); });
    // The frame runs the search by assignee for the active view, as from the Search menu.
    connect(attendees_, &QAbstractButton::clicked, this,
            [this] { view_.RunCommand(CommandId::SearchByAssignee); });
}

TSchedulerCalendar::~TSchedulerCalendar() = default;

int TSchedulerCalendar::MeasureLayout(const QRect& area)
{
    const int width = TCalPane::MeasureLayout(area);
    const CalendarExtraButtons place = PlaceCalendarExtraButtons(width, HeaderHeight(), CalendarHeight());
    findTime_->setGeometry(place.findTime);
    attendees_->setGeometry(place.attendees);
    return width;
}

void TSchedulerCalendar::DateSettled()
{
    scheduler_.SetViewDate(Date());
}

void TSchedulerCalendar::PaintHeader(QPainter& painter)
{
    SetDayColour(view_.CurrentPane() == nullptr ? kKeyboardDay : QColor(Qt::black));
    TCalPane::PaintHeader(painter);
}

}  // namespace qv
