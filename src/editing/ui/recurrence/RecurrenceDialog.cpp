/*
 * Edits the pattern and date range of a recurring entry on a private copy, handed back only after
 * OK. The interval list decides which form rows are visible: ShowIntervalPanels resets and fills
 * them, ShowFields puts values in and ReadFields takes them out for encoding. The event filter
 * drives the dialog between those steps, switching panels when the interval list loses the focus
 * and checking fields as they are left. current_ is the interval whose panels are showing and can
 * lag behind the list until the focus moves or OK is pressed.
 */
#include "editing/ui/recurrence/RecurrenceDialog.h"

#include "entries/Now.h"
#include "entries/format/DateText.h"
#include "widgets/QtText.h"
#include "widgets/calendar/DateSelection.h"
#include "widgets/controls/SpinEdit.h"
#include "widgets/fields/AmountFields.h"
#include "widgets/fields/DateFields.h"
#include "widgets/fields/FieldPicker.h"
#include "widgets/pictures/BitmapButton.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <array>
#include <utility>

namespace qv {
namespace {

using enum RecurrenceInterval;

constexpr HelpContext kRecurrenceHelp{650};
constexpr std::size_t kShownDateLength = 20;
constexpr int kQuarterListHeight = 14;

// Sunday comes first, and the index is used in two ways: as the bit number in weekdayMask and,
// plus one, as the weekday number. The names also form the object names of the buttons.
constexpr std::array<const char*, kDaysPerWeek> kWeekdayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
};

QComboBox* MakeList(QWidget* parent, const char* name)
{
    auto* list = Named(new QComboBox(parent), name);
    list->setEditable(false);
    return list;
}

void Fill(QComboBox& list, const std::vector<std::string>& items)
{
    list.clear();
    for (const std::string& item : items)
        list.addItem(FromAnsi(item));
}

/// Opens the Date Selection dialog beside the field on `initial`. A chosen date is shown in the field; the
/// focus goes back to the field either way.
std::optional<PackedDateTime> PickDate(TDateEdit& field, PackedDateTime initial)
{
    TDateSelectionDialog picker(initial.DateOnly(), ScreenRectOf(field), field.window());
    std::optional<PackedDateTime> chosen;
    if (picker.Run()) {
        // The caller decides what becomes of the date: PickRangeDate stores it, while the yearly
        // field needs only the text shown here.
        chosen = picker.Date();
        field.ShowValueText(FromAnsi(FormatDate(*chosen, DateStyle::Automatic, kShownDateLength)));
    }
    field.setFocus(Qt::OtherFocusReason);
    return chosen;
}

// A template because the rows are built from arrays of different pointer types. The stretch at the
// end keeps the widgets together on the left.
template <class Widgets>
QWidget* Row(QWidget* parent, const Widgets& widgets)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    layout->addStretch(1);
    return row;
}

}  // namespace

struct TRecurrenceDialog::Widgets {
    QFormLayout* form = nullptr;
    QComboBox* interval = nullptr;

    QWidget* checkRow = nullptr;
    std::array<QCheckBox*, kDaysPerWeek> checks{};
    QWidget* weekRow = nullptr;
    QRadioButton* thisWeek = nullptr;
    QRadioButton* nextWeek = nullptr;
    // Kept because ShowIntervalPanels has to suspend its exclusivity to clear both buttons.
    QButtonGroup* weekGroup = nullptr;
    QWidget* radioRow = nullptr;
    std::array<QRadioButton*, kDaysPerWeek> radios{};
    QComboBox* occurrence = nullptr;
    QLabel* dayLabel = nullptr;
    TSpinEdit* day = nullptr;
    QWidget* yearlyRow = nullptr;
    TDateEdit* yearlyDate = nullptr;
    QComboBox* month = nullptr;

    TDateEdit* start = nullptr;
    TDateEdit* end = nullptr;

    /// The windows of the lists' drop-downs, and their lists.
    std::vector<std::pair<QObject*, QComboBox*>> dropDowns;
    // Set when FocusPanel opens the occurrence list by itself, and cleared the next time that list
    // closes.
    bool occurrenceOpenedBySwitch = false;

    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

TRecurrenceDialog::TRecurrenceDialog(const RecurrenceEdit& edit, QWidget* parent)
    : THelpDialog(QStringLiteral("Recurring Information"), kRecurrenceHelp, parent),
      edit_(std::make_unique<RecurrenceEdit>(edit)), widgets_(std::make_unique<Widgets>())
{
    Widgets& w = *widgets_;
    // From here on edit_ holds the opening state, not the caller's; the caller's structure is
    // never written to.
    edit_->info = OpeningRecurrence(edit, gNow);
    w.ok = ButtonBox()->button(QDialogButtonBox::Ok);
    w.cancel = ButtonBox()->button(QDialogButtonBox::Cancel);
    w.form = AddForm();
    // Short lists and fields: stretched over the width of the weekdays they would be hard to read.
    w.form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);

    w.interval = MakeList(this, "interval");
    // Items are added in the order of the enum, so a list index can be cast to RecurrenceInterval
    // and back. Sorting or skipping an item would break every such cast.
    for (int i = 0; i < kIntervalCount; ++i)
        w.interval->addItem(FromAnsi(std::string(IntervalName(static_cast<RecurrenceInterval>(i)))));
    w.form->addRow(QStringLiteral("&Interval:"), w.interval);

    for (int i = 0; i < kDaysPerWeek; ++i)
        w.checks[i] = Named(new QCheckBox(QString::fromLatin1(kWeekdayNames[i]), this),
                            (std::string(kWeekdayNames[i]) + "Check").c_str());
    w.checkRow = Row(this, w.checks);
    auto* checkLabel = new QLabel(QStringLiteral("&Weekday:"), this);
    checkLabel->setBuddy(w.checks[0]);
    w.form->addRow(checkLabel, w.checkRow);

    w.thisWeek = Named(new QRadioButton(QStringLiteral("This"), this), "thisWeek");
    w.nextWeek = Named(new QRadioButton(QStringLiteral("Next"), this), "nextWeek");
    w.weekGroup = new QButtonGroup(this);
    w.weekGroup->addButton(w.thisWeek);
    w.weekGroup->addButton(w.nextWeek);
    w.weekRow = Row(this, std::array<QWidget*, 2>{w.thisWeek, w.nextWeek});
    auto* weekLabel = new QLabel(QStringLiteral("&1st Occurrence:"), this);
    weekLabel->setBuddy(w.thisWeek);
    w.form->addRow(weekLabel, w.weekRow);

    w.occurrence = MakeList(this, "occurrence");
    w.form->addRow(QStringLiteral("&Occurrence:"), w.occurrence);

    // A group of its own keeps the weekdays apart from This and Next, which have the dialog as an
    // ancestor too. The event filter reaches it through the first button.
    auto* radioGroup = new QButtonGroup(this);
    for (int i = 0; i < kDaysPerWeek; ++i) {
        w.radios[i] = Named(new QRadioButton(QString::fromLatin1(kWeekdayNames[i]), this),
                            (std::string(kWeekdayNames[i]) + "Radio").c_str());
        radioGroup->addButton(w.radios[i], i + 1);
    }
    w.radioRow = Row(this, w.radios);
    auto* radioLabel = new QLabel(QStringLiteral("&Weekday:"), this);
    radioLabel->setBuddy(w.radios[0]);
    w.form->addRow(radioLabel, w.radioRow);

    w.day = Named(new TSpinEdit(this), "day");
    w.dayLabel = new QLabel(QStringLiteral("&Day Of Month:"), this);
    w.dayLabel->setBuddy(w.day);
    w.form->addRow(w.dayLabel, w.day);

    auto* yearlyPicker = MakePickerButton(FieldKind::Date, this);
    yearlyPicker->setObjectName(QStringLiteral("yearlyDatePicker"));
    w.yearlyDate = Named(new TDateEdit(this, yearlyPicker), "yearlyDate");
    // The field names a day of no particular year: its calendar opens on today.
    connect(w.yearlyDate, &TFieldEdit::pickerRequested, this,
            [this] { PickDate(*widgets_->yearlyDate, gNow); });
    w.yearlyRow = Row(this, std::array<QWidget*, 2>{w.yearlyDate, yearlyPicker});
    auto* yearlyLabel = new QLabel(QStringLiteral("&Date:"), this);
    yearlyLabel->setBuddy(w.yearlyDate);
    w.form->addRow(yearlyLabel, w.yearlyRow);

    w.month = MakeList(this, "month");
    Fill(*w.month, MonthItems());
    w.form->addRow(QStringLiteral("&Month:"), w.month);

    // Builds one end of the range. Both rows are created even when the type has no range and are
    // then hidden, so w.start and w.end are never null. The picker's handler outlives this
    // constructor and therefore captures isEnd by value.
    const auto rangeRow = [&](bool isEnd) {
        auto* picker = MakePickerButton(FieldKind::Date, this);
        picker->setObjectName(isEnd ? QStringLiteral("endPicker") : QStringLiteral("startPicker"));
        auto* field = Named(new TDateEdit(this, picker), isEnd ? "end" : "start");
        connect(field, &TFieldEdit::pickerRequested, this, [this, isEnd] { PickRangeDate(isEnd); });
        const PackedDateTime date = isEnd ? edit_->info.last : edit_->info.first;
        field->ShowValueText(FromAnsi(RangeDateText(date, isEnd)));
        QWidget* row = Row(this, std::array<QWidget*, 2>{field, picker});
        auto* label =
            new QLabel(isEnd ? QStringLiteral("&Ending Date:") : QStringLiteral("&Starting Date:"), this);
        label->setBuddy(field);
        w.form->addRow(label, row);
        w.form->setRowVisible(row, HasDateRange(edit_->type));
        field->installEventFilter(this);
        return field;
    };
    w.start = rangeRow(false);
    w.end = rangeRow(true);

    w.interval->installEventFilter(this);
    // The filter goes on the edit inside the spin control, and eventFilter compares against that
    // same object.
    w.day->Edit()->installEventFilter(this);
    w.yearlyDate->installEventFilter(this);
    // A list whose choice was made in its drop-down moves the focus on, which makes the choice take effect.
    for (QComboBox* list : {w.interval, w.month, w.occurrence}) {
        // The list's view sits in a separate popup window, and the Hide event of that window tells
        // that the drop-down has closed.
        QObject* dropDown = list->view()->window();
        dropDown->installEventFilter(this);
        w.dropDowns.emplace_back(dropDown, list);
    }

    bool dropDown = false;
    current_ = IntervalOf(edit_->info.pattern, &dropDown);
    w.interval->setCurrentIndex(static_cast<int>(current_));
    // The order matters: this call clears the rows, fills the occurrence list and sets the range
    // of the day field. ShowFields then lays the decoded pattern over those defaults; the other
    // way round, the decoded values would be wiped out.
    ShowIntervalPanels(current_);
    ShowFields(DecodeRecurrence(edit_->info.pattern, gNow));
    // Postponed until the event loop runs, since the dialog is not on screen while it is being
    // constructed.
    if (dropDown)
        QTimer::singleShot(0, w.interval, [list = w.interval] { list->showPopup(); });
}

TRecurrenceDialog::~TRecurrenceDialog() = default;

const RecurrenceInfo& TRecurrenceDialog::Result() const
{
    // The range can change while the dialog is open, but the pattern changes only in accept, so
    // the whole is meaningful only after OK.
    return edit_->info;
}

// Shows the rows of one interval and gives them fresh defaults. Callers set current_ first,
// because the postponed part of FocusPanel gives up when the two differ.
void TRecurrenceDialog::ShowIntervalPanels(RecurrenceInterval interval)
{
    Widgets& w = *widgets_;
    const IntervalPanels panels = PanelsOf(interval);
    w.form->setRowVisible(w.checkRow, panels.weekdayChecks);
    w.form->setRowVisible(w.weekRow, panels.thisOrNext);
    w.form->setRowVisible(w.occurrence, panels.occurrenceList);
    w.form->setRowVisible(w.radioRow, panels.weekdayRadios);
    w.form->setRowVisible(w.day, panels.dayField);
    w.form->setRowVisible(w.yearlyRow, panels.yearlyDate);
    w.form->setRowVisible(w.month, panels.monthList);

    // A panel opens as new, with the defaults of the interval taken from the stored pattern.
    for (QCheckBox* check : w.checks)
        check->setChecked(false);
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for the moment it takes to clear both.
    w.weekGroup->setExclusive(false);
    w.thisWeek->setChecked(false);
    w.nextWeek->setChecked(false);
    w.weekGroup->setExclusive(true);
    if (panels.occurrenceList) {
        // The items depend on the interval, and they must be in place before ShowFields selects
        // one by index.
        Fill(*w.occurrence, OccurrenceItems(interval));
        w.occurrence->setMaxVisibleItems(interval == QuarterlyWeekday ? kQuarterListHeight : 10);
    }
    if (panels.dayField) {
        // The upper limit follows the interval, and is set before ShowFields enters a day.
        const int maximum = DayFieldMaximum(interval);
        w.day->SetRange(1, maximum, kSpinLast, 1);
        w.dayLabel->setText(interval == QuarterlyDate ? QStringLiteral("&Day Of Quarter:")
                                                      : QStringLiteral("&Day Of Month:"));
    }
    ShowFields(SwitchDefaults(interval, edit_->info.pattern, gNow));

    // Panels and labels differ in size; the dialog grows to fit them and does not shrink under the user.
    layout()->activate();
    // Before the dialog is shown it takes the hint as it is. Afterwards each dimension only grows:
    // 500 by 300 with a hint of 450 by 340 becomes 500 by 340.
    resize(isVisible() ? size().expandedTo(sizeHint()) : sizeHint());
    FocusPanel(interval);
}

void TRecurrenceDialog::FocusPanel(RecurrenceInterval interval)
{
    // Inside a change of focus the new focus would be overridden by the one under way: it comes after it.
    QTimer::singleShot(0, this, [this, interval] {
        Widgets& w = *widgets_;
        // Another switch may have come before this call ran; the outdated call then leaves the
        // focus to the later one.
        if (current_ != interval)
            return;
        switch (interval) {
        case Daily:
            // Daily has no field to go to here, so the focus goes straight to OK.
            w.ok->setFocus();
            break;
        case Weekly:
        case BiWeekly:
            w.checks[0]->setFocus();
            break;
        case MonthlyDate:
        case QuarterlyDate:
            w.day->setFocus();
            // With the default selected, the first digit typed replaces it.
            w.day->Edit()->selectAll();
            break;
        case YearlyDate:
            w.yearlyDate->setFocus();
            w.yearlyDate->selectAll();
            break;
        case MonthlyWeekday:
        case QuarterlyWeekday:
        case YearlyWeekday:
            w.occurrence->setFocus();
            // The list drops down only over a visible dialog. The flag is set first, so that the
            // closing of this drop-down is known to lead on to the weekday.
            if (isVisible()) {
                w.occurrenceOpenedBySwitch = true;
                w.occurrence->showPopup();
            }
            break;
        }
    });
}

// Writes values only into the rows that the interval uses. Weekday boxes are checked but never
// unchecked, so ShowIntervalPanels has to clear them beforehand.
void TRecurrenceDialog::ShowFields(const RecurrenceFields& fields)
{
    Widgets& w = *widgets_;
    const IntervalPanels panels = PanelsOf(fields.interval);
    // Bit i belongs to kWeekdayNames[i]: a mask of 10, binary 1010, checks Monday and Wednesday.
    if (panels.weekdayChecks)
        for (int i = 0; i < kDaysPerWeek; ++i)
            if (fields.weekdayMask >> i & 1)
                w.checks[i]->setChecked(true);
    // An unset thisWeek leaves This and Next as they are, which after a switch means that neither
    // is checked.
    if (panels.thisOrNext && fields.thisWeek)
        (*fields.thisWeek ? w.thisWeek : w.nextWeek)->setChecked(true);
    // Weekdays count from 1, so 1 checks Sunday at index 0, and 0 stands for none.
    if (panels.weekdayRadios && fields.weekday >= 1 && fields.weekday <= kDaysPerWeek)
        w.radios[fields.weekday - 1]->setChecked(true);
    // The list must not be empty here: its last index would be -1, and std::clamp needs an upper
    // bound no lower than its 0.
    if (panels.occurrenceList)
        w.occurrence->setCurrentIndex(std::clamp(fields.occurrenceItem, 0, w.occurrence->count() - 1));
    if (panels.dayField && !fields.dayText.empty())
        w.day->Edit()->ShowValueText(FromAnsi(fields.dayText));
    if (panels.yearlyDate)
        w.yearlyDate->ShowValueText(FromAnsi(fields.yearlyDateText));
    if (panels.monthList)
        w.month->setCurrentIndex(std::clamp(fields.monthItem, 0, kMonthsPerYear - 1));
}

// Collects all the controls, hidden rows included. The interval goes along with them, so current_
// must match the list before this is called.
RecurrenceFields TRecurrenceDialog::ReadFields() const
{
    const Widgets& w = *widgets_;
    RecurrenceFields fields{.interval = current_};
    for (int i = 0; i < kDaysPerWeek; ++i)
        if (w.checks[i]->isChecked())
            fields.weekdayMask |= 1 << i;
    // With neither button checked the optional stays empty, which keeps a missing answer distinct
    // from Next.
    if (w.thisWeek->isChecked() || w.nextWeek->isChecked())
        fields.thisWeek = w.thisWeek->isChecked();
    // Stops at the first checked button, and leaves 0 when there is none.
    for (int i = 0; i < kDaysPerWeek && fields.weekday == 0; ++i)
        if (w.radios[i]->isChecked())
            fields.weekday = i + 1;
    // A list without a selection reports -1, as the occurrence list does while it has not been
    // filled; that is read as the first item.
    fields.occurrenceItem = std::max(w.occurrence->currentIndex(), 0);
    fields.dayText = ToAnsi(w.day->Edit()->text());
    fields.yearlyDateText = ToAnsi(w.yearlyDate->text());
    fields.monthItem = std::max(w.month->currentIndex(), 0);
    return fields;
}

// Takes the typed date over into edit_ and shows it again in the standard form. A refused text
// leaves the stored date as it was.
bool TRecurrenceDialog::LeaveRangeField(bool isEnd)
{
    Widgets& w = *widgets_;
    TDateEdit* field = isEnd ? w.end : w.start;
    PackedDateTime& target = isEnd ? edit_->info.last : edit_->info.first;
    // The stored date goes in as well, so the text is read against the value it is to replace.
    const auto date = ReadRangeDate(ToAnsi(field->text()), isEnd, target);
    if (!date) {
        Refuse(field);
        return false;
    }
    target = *date;
    field->ShowValueText(IsOpenRangeDate(*date, isEnd)
                             ? FromAnsi(RangeDateText(*date, isEnd))
                             : FromAnsi(FormatDate(*date, DateStyle::Automatic, kShownDateLength)));
    return true;
}

void TRecurrenceDialog::PickRangeDate(bool isEnd)
{
    Widgets& w = *widgets_;
    TDateEdit& field = isEnd ? *w.end : *w.start;
    PackedDateTime& target = isEnd ? edit_->info.last : edit_->info.first;
    // A date typed but not yet left counts, as leaving the field would have made it count.
    if (const auto typed = ReadRangeDate(ToAnsi(field.text()), isEnd, target))
        target = *typed;
    // An open date is replaced whole, while a real one passes its minute on: a start at minute 540
    // moved to another day is still at minute 540. If the picker is cancelled, the date typed
    // before it stays in effect.
    if (const auto chosen = PickDate(field, RangePickerDate(target, isEnd, gNow)))
        target = IsOpenRangeDate(target, isEnd) ? *chosen : chosen->WithMinute(target.Minute());
}

bool TRecurrenceDialog::eventFilter(QObject* watched, QEvent* event)
{
    Widgets& w = *widgets_;
    if (event->type() == QEvent::Hide) {
        // A drop-down list closed: with the list still in the focus, the focus moves on.
        for (const auto& [dropDown, list] : w.dropDowns) {
            if (dropDown != watched)
                continue;
            // Postponed so that the focus is looked at after the drop-down has finished closing.
            QTimer::singleShot(0, this, [this, list = list] {
                Widgets& ws = *widgets_;
                // An occurrence list that the user opened keeps the focus when it closes, because
                // the flag is then false.
                if (list == ws.occurrence) {
                    // After the list that a switch opened, the weekday comes next.
                    if (std::exchange(ws.occurrenceOpenedBySwitch, false) && list->hasFocus()) {
                        // Goes to the checked weekday if there is one, else to Sunday.
                        QAbstractButton* checked = ws.radios[0]->group()->checkedButton();
                        (checked ? checked : ws.radios[0])->setFocus();
                    }
                } else if (list->hasFocus()) {
                    // For the interval list this is a detour: losing the focus to OK brings the
                    // FocusOut branch below into play, which switches the panels, and FocusPanel
                    // then moves the focus to the new row. For the month list the focus stays on
                    // OK.
                    ws.ok->setFocus();
                }
            });
        }
        return false;
    }
    if (event->type() != QEvent::FocusOut)
        return THelpDialog::eventFilter(watched, event);

    // Checks run when the focus moves to another field of the dialog; not for OK or Cancel, whose own
    // handling follows, nor when the dialog loses the focus.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Qt has already recorded the new focus widget when it delivers FocusOut, so this is where the
    // focus went, not where it came from.
    QWidget* next = QApplication::focusWidget();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || next == nullptr ||
        next->window() != this)
        return false;
    const bool toButton = next == w.ok || next == w.cancel;

    // Handled before the test for buttons, because moving to OK must switch the panels while
    // moving to Cancel must not.
    if (watched == w.interval) {
        const auto chosen = static_cast<RecurrenceInterval>(w.interval->currentIndex());
        // An unchanged interval is left alone: showing its panels again would reset what the user
        // has entered in them.
        if (next != w.cancel && chosen != current_) {
            current_ = chosen;
            ShowIntervalPanels(chosen);
        }
        return false;
    }
    if (toButton)
        return false;
    if (watched == w.start || watched == w.end) {
        // The result is not needed, since a refusal has already been dealt with at the field and
        // the event goes on either way.
        LeaveRangeField(watched == w.end);
    } else if (watched == w.day->Edit()) {
        int value = 0;
        // Only text that cannot be read is refused here; any other result of GetValue is left for
        // the encoding at OK.
        if (w.day->GetValue(value) == TSpinEdit::Read::Unreadable)
            Refuse(w.day);
    } else if (watched == w.yearlyDate) {
        // This only tests the text. Nothing is stored, as ReadFields takes the text from the field
        // again at OK.
        if (!ReadYearlyDate(ToAnsi(w.yearlyDate->text()), gNow)) {
            QApplication::beep();
            Refuse(w.yearlyDate);
        }
    }
    return false;
}

// Checks everything again, since the checks on leaving a field are skipped on the way to OK. It
// goes from the range to the interval and then to the pattern, and stops at the first problem.
void TRecurrenceDialog::accept()
{
    Widgets& w = *widgets_;
    // Changes are gathered in a copy, so a refusal further down does not leave edit_ half updated.
    RecurrenceInfo info = edit_->info;
    if (HasDateRange(edit_->type)) {
        const auto first = ReadRangeDate(ToAnsi(w.start->text()), false, info.first);
        if (!first)
            return Refuse(w.start);
        const auto last = ReadRangeDate(ToAnsi(w.end->text()), true, info.last);
        if (!last)
            return Refuse(w.end);
        // Each date can be read by itself, but the pair does not fit together; the ending date is
        // the one the user is sent back to.
        if (const auto problem = CheckRange(*first, *last))
            return Refuse(w.end, FromAnsi(problem->message));
        info.first = *first;
        info.last = *last;
    }

    // The panels that OK reads are those of the interval chosen last, even if the list still has the focus.
    const auto chosen = static_cast<RecurrenceInterval>(w.interval->currentIndex());
    // This can happen when OK is triggered without the list losing the focus. The new panels hold
    // only defaults that the user has not yet seen, so the dialog stays open and OK has to be
    // given again.
    if (chosen != current_) {
        current_ = chosen;
        ShowIntervalPanels(chosen);
        return;
    }
    // The pattern held so far goes in with the fields, and the answer is either a problem or a new
    // pattern.
    const EncodedPattern encoded = EncodeRecurrence(ReadFields(), info.pattern, gNow);
    if (encoded.problem) {
        switch (encoded.problem->field) {
        case RecurrenceProblem::Field::Day:
            return Refuse(w.day);
        case RecurrenceProblem::Field::YearlyDate:
            QApplication::beep();
            return Refuse(w.yearlyDate);
        default:
            return;  // a day or a week is missing: the dialog only stays open
        }
    }
    // The pattern is dereferenced only here, after every kind of problem has returned.
    info.pattern = *encoded.pattern;
    // Stored before the dialog closes, as Result reads it from here.
    edit_->info = info;
    THelpDialog::accept();
}

std::optional<RecurrenceInfo> EditRecurrence(const RecurrenceEdit& edit, QWidget* parent)
{
    TRecurrenceDialog dialog(edit, parent);
    // On Cancel the dialog's copy is dropped, including range dates that were already taken over
    // when their fields were left.
    if (!dialog.Run())
        return std::nullopt;
    return dialog.Result();
}

}  // namespace qv
