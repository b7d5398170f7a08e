#include "views/scheduler/opentime/SchedulerCalendar.h"

#include "resources/Strings.h"
#include "views/ViewWindow.h"
#include "views/pane/ViewPane.h"
#include "views/scheduler/opentime/OpenTimeGeometry.h"
#include "views/scheduler/opentime/OpenTimeHost.h"
#include "widgets/calendar/CalendarControl.h"
#include "widgets/pictures/BitmapButton.h"
#include "widgets/pictures/Pictures.h"

#include <QFocusEvent>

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
    Calendar().installEventFilter(this);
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

void TSchedulerCalendar::focusInEvent(QFocusEvent* event)
{
    TCalPane::focusInEvent(event);
    if (event->reason() == Qt::MouseFocusReason)
        TakeKeyboard();
}

bool TSchedulerCalendar::eventFilter(QObject* watched, QEvent* event)
{
    // Only a click: the window's own focus on activation, or Tab, which the view steers itself, leaves the
    // keyboard where the view put it.
    if (watched == &Calendar() && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
        TakeKeyboard();
    return TCalPane::eventFilter(watched, event);
}

void TSchedulerCalendar::TakeKeyboard()
{
    // The view keeps the focus and hands its keys on while it has no current pane; a pane that had the
    // keyboard loses its frame and the day number turns yellow.
    view_.SetCurrentPane(nullptr);
    view_.Client()->setFocus(Qt::OtherFocusReason);
    for (const PaneSlot& slot : view_.Panes())
        slot.pane->RedrawFrames();
    InvalidateHeader();
}

}  // namespace qv
