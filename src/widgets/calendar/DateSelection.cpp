/*
 * Lets the user pick a date from a month calendar in a modal dialog, and supplies the buttons and
 * step functions for it. The step buttons change the calendar's selection, while OK, a day chosen
 * in the calendar and Today end in Choose(), which moves the owner's view, stores the date and
 * closes the dialog. Nothing else writes the date after construction. The finder of the active
 * view is one shared function, installed from outside and asked when a dialog is built without an
 * explicit owner.
 */
#include "widgets/calendar/DateSelection.h"

#include "entries/Now.h"
#include "entries/format/DateText.h"
#include "resources/Strings.h"
#include "widgets/QtText.h"
#include "widgets/calendar/CalendarControl.h"
#include "widgets/fields/FieldPicker.h"
#include "widgets/pictures/BitmapButton.h"
#include "widgets/pictures/Drawing.h"
#include "widgets/pictures/Pictures.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {
namespace {

// A function-local static is built on first use, so the finder can be installed at any point of
// start-up. It begins empty.
std::function<TDateTarget*()>& DateTargetFinder()
{
    static std::function<TDateTarget*()> finder;
    return finder;
}

PackedDateTime Today()
{
    return (gNow.IsDated() ? gNow : GetPackedNow()).DateOnly();
}

}  // namespace

void SetActiveDateTarget(std::function<TDateTarget*()> finder)
{
    DateTargetFinder() = std::move(finder);
}

TDateTarget* ActiveDateTarget()
{
    // Calling an empty std::function throws, hence the test. The finder runs anew on each call and
    // may itself return null, so callers must test the result.
    const auto& finder = DateTargetFinder();
    return finder ? finder() : nullptr;
}

// --- The buttons
// ----------------------------------------------------------------------------------------------

TBitmapButton* CalendarButtons::MakeButton(QWidget* parent, TabStops tabStops, const char* picture,
                                           const char* name, StringId tip, bool repeats)
{
    const auto focus =
        tabStops == TabStops::Yes ? TBitmapButton::FocusFrame::Shown : TBitmapButton::FocusFrame::Never;
    auto* button = new TBitmapButton(picture, parent, focus);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(LoadText(tip));
    button->setAccessibleName(LoadText(tip));
    button->SetAutoRepeat(repeats);
    return button;
}

CalendarButtons CalendarButtons::Make(QWidget* parent, TabStops tabStops)
{
    const auto make = [parent, tabStops](const char* picture, const char* name, StringId tip, bool repeats) {
        return MakeButton(parent, tabStops, picture, name, tip, repeats);
    };
    CalendarButtons buttons;
    // Qt's default Tab order follows the order in which sibling widgets are made, so these lines
    // must keep their order. Today does not repeat, since one click on it already chooses a date
    // and closes the dialog.
    buttons.monthBack = make(picture::kPreviousMonth, "monthBack", StringId::CalendarMonthBack, true);
    buttons.weekBack = make(picture::kPreviousWeek, "weekBack", StringId::CalendarWeekBack, true);
    buttons.today = make(picture::kToday, "today", StringId::CalendarToday, false);
    buttons.weekOn = make(picture::kNextWeek, "weekOn", StringId::CalendarWeekOn, true);
    buttons.monthOn = make(picture::kNextMonth, "monthOn", StringId::CalendarMonthOn, true);
    return buttons;
}

// Works on its own copy of the date. Month steps are not reversible at a month's end: 31 March
// back one month is the last day of February, and a month on from there is 28 or 29 March.
PackedDateTime StepDate(PackedDateTime date, CalendarStep step)
{
    switch (step) {
    case CalendarStep::MonthBack:
        DateSubtract(date, 1, DateUnit::Months);
        break;
    case CalendarStep::MonthOn:
        DateAdd(date, 1, DateUnit::Months);
        break;
    case CalendarStep::WeekBack:
        DateSubtract(date, kDaysPerWeek, DateUnit::Days);
        break;
    case CalendarStep::WeekOn:
        DateAdd(date, kDaysPerWeek, DateUnit::Days);
        break;
    }
    return date;
}

void StepCalendar(TCalendarControl& calendar, CalendarStep step)
{
    // The target is worked out from the old selection, before the grid scrolls.
    const PackedDateTime date = StepDate(calendar.SelectedDate(), step);
    if (step == CalendarStep::MonthBack || step == CalendarStep::MonthOn) {
        calendar.SetDate(date);
        return;
    }
    // Rows are seven days long, so a week's step keeps the column and moves the selection by one
    // row. The grid is scrolled first, then the selection is set.
    calendar.ScrollRows(step == CalendarStep::WeekBack ? TCalendarControl::Scroll::Earlier
                                                       : TCalendarControl::Scroll::Later);
    calendar.SetDate(date, calendar.rect());
}

// --- The dialog
// -----------------------------------------------------------------------------------------------

TDateSelectionDialog::TDateSelectionDialog(PackedDateTime initial, std::optional<QRect> anchor,
                                           QWidget* parent, TDateTarget* owner, HelpContext help)
    : THelpDialog(LoadText(StringId::DateSelectionTitle), help, parent), calendar_(new TCalendarControl),
      month_(Named(new QLabel, "month")), owner_(owner), anchor_(anchor),
      chosen_(initial.IsDated() ? initial : Today())
{
    // The frame, the caption and the calendar are made without a parent. Adding them to a layout
    // gives them one, which then deletes them.
    auto* shade = new QFrame;
    shade->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* column = new QVBoxLayout(shade);
    month_->setAlignment(Qt::AlignCenter);
    column->addWidget(month_);
    column->addWidget(calendar_, 0, Qt::AlignHCenter);
    buttons_ = CalendarButtons::Make(shade, CalendarButtons::TabStops::Yes);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    for (TBitmapButton* button :
         {buttons_.monthBack, buttons_.weekBack, buttons_.today, buttons_.weekOn, buttons_.monthOn})
        row->addWidget(button);
    column->addLayout(row);
    Body()->addWidget(shade);

    // The buttons share the calendar's width; Today is twice as wide as the others.
    calendar_->setFont(font());
    calendar_->MeasureGrid();
    // The row holds six shares: four single buttons and Today with two. A calendar 195 wide gives
    // (195 - 15) / 6 = 30, so Today gets 60. Below a width of 111 the minimum of 16 takes over.
    const int side = std::max(16, (calendar_->sizeHint().width() - 15) / 6);
    for (TBitmapButton* button : {buttons_.monthBack, buttons_.weekBack, buttons_.weekOn, buttons_.monthOn})
        button->setFixedSize(side, side);
    buttons_.today->setFixedSize(2 * side, side);

    // ShowMonth runs only through this signal, so the connection must stand before SetDate() below
    // for the caption to get its first text.
    connect(calendar_, &TCalendarControl::dateChanged, this, &TDateSelectionDialog::ShowMonth);
    connect(calendar_, &TCalendarControl::dateChosen, this, [this] { Choose(calendar_->SelectedDate()); });
    connect(calendar_, &TCalendarControl::escaped, this, &TDateSelectionDialog::reject);
    // The inner lambda copies the step, because the outer one's parameter is gone by the time a
    // button is clicked. repaint() draws at once, where update() would wait for the event loop, so
    // each step shows while a button is held.
    const auto step = [this](CalendarStep how) {
        return [this, how] {
            StepCalendar(*calendar_, how);
            calendar_->repaint();
        };
    };
    connect(buttons_.monthBack, &QAbstractButton::clicked, this, step(CalendarStep::MonthBack));
    connect(buttons_.weekBack, &QAbstractButton::clicked, this, step(CalendarStep::WeekBack));
    connect(buttons_.weekOn, &QAbstractButton::clicked, this, step(CalendarStep::WeekOn));
    connect(buttons_.monthOn, &QAbstractButton::clicked, this, step(CalendarStep::MonthOn));
    // The date is read back from the calendar, so the one chosen is the one it holds.
    connect(buttons_.today, &QAbstractButton::clicked, this, [this] {
        calendar_->SetDate(Today());
        Choose(calendar_->SelectedDate());
    });

    calendar_->SetDate(chosen_);
    // The dialog opens on the calendar. It is no focus proxy of the dialog: Tab, coming round past the last
    // button, would land on it again instead of on OK.
    calendar_->setFocus(Qt::OtherFocusReason);
}

TDateSelectionDialog::~TDateSelectionDialog() = default;

PackedDateTime TDateSelectionDialog::Date() const
{
    return chosen_;
}

void TDateSelectionDialog::ShowMonth()
{
    const PackedDateTime date = calendar_->SelectedDate();
    month_->setText(FromAnsi(std::string(MonthName(date.Month())) + ' ' + std::to_string(date.Year())));
}

// The owner is a borrowed pointer that must outlive the dialog. The base class's accept() is named
// explicitly, since this class's own would call Choose() again without end.
void TDateSelectionDialog::Choose(PackedDateTime date)
{
    // Whoever opened the dialog, the view that was active then goes to the date too.
    if (owner_)
        owner_->GoToDate(date);
    chosen_ = date;
    THelpDialog::accept();
}

void TDateSelectionDialog::accept()
{
    Choose(calendar_->SelectedDate());
}

// Placing waits for the show because it needs the size with the window's frame. placed_ keeps a
// later show from moving the dialog back after the user has dragged it.
void TDateSelectionDialog::showEvent(QShowEvent* event)
{
    THelpDialog::showEvent(event);
    if (placed_ || !anchor_)
        return;
    placed_ = true;
    move(PickerPosition(*anchor_, frameGeometry().size()));
}

// The result of exec() and Date() are not read: the effect comes through the owner, which the
// default argument looks up here, before the dialog opens.
void CmCalendar(QWidget* parent)
{
    TDateSelectionDialog dialog(Today(), std::nullopt, parent);
    dialog.exec();
}

}  // namespace qv
