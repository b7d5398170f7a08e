#pragma once

// moc cannot read the C++20 library headers under this one, and needs only the classes.
#ifndef Q_MOC_RUN
#include "storage/PackedDate.h"
#endif
#include "widgets/HelpDialog.h"

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;

namespace qv {

class PackedDateTime;
class TBitmapButton;
class TCalendarControl;
enum class StringId : std::uint16_t;

inline constexpr HelpContext kDateSelectionHelp{275};

/// What a chosen date moves: the view that was active when the dialog opened.
class TDateTarget {
public:
    virtual ~TDateTarget() = default;
    virtual void GoToDate(PackedDateTime date) = 0;
};

/// How the dialog finds the active view; the frame installs it. Without it no view moves.
void SetActiveDateTarget(std::function<TDateTarget*()> finder);
TDateTarget* ActiveDateTarget();

/// The five buttons under a calendar: a month back, a week back, today, a week on, a month on. The month and
/// week buttons repeat while held.
struct CalendarButtons {
    /// Whether Tab stops at the buttons: in a dialog it does; a view's calendar pane leaves them to the
    /// mouse, since its keys (Page Up and Down, Up and Down, Home) do what they do.
    enum class TabStops { No, Yes };

    TBitmapButton* monthBack = nullptr;
    TBitmapButton* weekBack = nullptr;
    TBitmapButton* today = nullptr;
    TBitmapButton* weekOn = nullptr;
    TBitmapButton* monthOn = nullptr;

    /// Made with these objectNames: monthBack, weekBack, today, weekOn, monthOn, in this order of Tab. A
    /// click never takes the focus.
    static CalendarButtons Make(QWidget* parent, TabStops tabStops);

    /// One button of a calendar's rows, these or a view's own: its picture, with the tip as its tool tip
    /// and accessible name.
    static TBitmapButton* MakeButton(QWidget* parent, TabStops tabStops, const char* picture,
                                     const char* name, StringId tip, bool repeats = false);
};

/// The four stepping buttons' change of a date: a month (the day cut to the month's length) or seven days.
enum class CalendarStep { MonthBack, WeekBack, WeekOn, MonthOn };
PackedDateTime StepDate(PackedDateTime date, CalendarStep step);

/// Steps the calendar as its buttons do: a month re-aligns the grid on the new month; a week scrolls the
/// grid by a row when the selection is at its edge, and otherwise leaves it where it is.
void StepCalendar(TCalendarControl& calendar, CalendarStep step);

/// "Date Selection": a month calendar with its buttons, under a caption of the month and year shown. Enter,
/// OK or a click on a day choose that date; Today chooses today. Choosing also moves the view that was
/// active when the dialog opened, whoever opened it. Esc and Cancel leave the caller's date alone.
///
/// With an anchor (a field's rectangle on the screen) the dialog opens beside it, as every picker does
/// (PickerPosition).
class TDateSelectionDialog : public THelpDialog {
    Q_OBJECT

public:
    TDateSelectionDialog(PackedDateTime initial, std::optional<QRect> anchor, QWidget* parent = nullptr,
                         TDateTarget* owner = ActiveDateTarget(), HelpContext help = kDateSelectionHelp);
    ~TDateSelectionDialog() override;

    /// The date chosen; the initial one until a date is chosen.
    PackedDateTime Date() const;

    TCalendarControl& Calendar() const { return *calendar_; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowMonth();
    void Choose(PackedDateTime date);

    TCalendarControl* calendar_;
    QLabel* month_;
    CalendarButtons buttons_;
    TDateTarget* owner_;
    std::optional<QRect> anchor_;
    PackedDateTime chosen_;
    bool placed_ = false;
};

/// Opens the dialog on today with no anchor, for the frame's Calendar command.
void CmCalendar(QWidget* parent);

}  // namespace qv
