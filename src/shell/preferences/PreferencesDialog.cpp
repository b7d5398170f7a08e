/*
 * Runs the Preferences as a paged form over a working copy of the user's settings. EnterPage
 * builds the widgets of the page coming on view from that copy, and LeavePage reads them back into
 * it. The widget pointers hold for the page on view alone, so whatever must outlast a page lives
 * in the dialog's own members. OK stores the page on view, commits the copy and then calls the
 * hooks, while Cancel has the setup undo what it holds. RunPreferences opens the setup first and
 * ties the hooks to the frame and the button bar.
 */
#include "shell/preferences/PreferencesDialog.h"

#include "shell/bars/ButtonBarSetup.h"
#include "shell/frame/MainFrame.h"
#include "storage/Messages.h"
#include "storage/PackedDate.h"
#include "users/setup/PreferenceValues.h"
#include "widgets/ChoiceBox.h"
#include "widgets/FieldSizes.h"
#include "widgets/Icons.h"
#include "widgets/QtText.h"
#include "widgets/fields/AmountFields.h"
#include "widgets/fields/DateFields.h"
#include "widgets/fields/FieldPicker.h"
#include "widgets/pictures/Pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace qv {

namespace {

// Indexed by the Page enum, as are the titles and pictures below: entry n belongs to kind n. A new
// page needs its entry at the same place in all three tables, or titles, help and pictures drift
// apart.
constexpr HelpContext kPageHelp[] = {HelpContext{470}, HelpContext{472}, HelpContext{475}, HelpContext{485},
                                     HelpContext{490}, HelpContext{495}, HelpContext{500}, HelpContext{480}};
constexpr const char* kPageTitles[] = {"Date/Time", "Alarm Settings", "Business Hours", "Miscellaneous",
                                       "Password",  "Screen Fonts",   "Button Bar",     "Messages"};
constexpr const char* kPagePictures[] = {picture::kPageDateTime,      picture::kPageAlarms,
                                         picture::kPageBusinessHours, picture::kPageMiscellaneous,
                                         picture::kPagePassword,      picture::kPageScreenFonts,
                                         picture::kPageButtonBar,     picture::kPageMessages};

// The position is the stored day number, 0 for Sunday to 6 for Saturday. LeavePage stores the
// list's index as it is, so the order must not follow the "week starts Monday" option.
constexpr const char* kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

// Converts between the pixel heights kept in a ScreenFont and the points shown to the user.
constexpr int kPointsPerInch = 72;
// These limits bind what the font dialog returns, not a font that is already stored.
constexpr int kSmallestPoints = 6;
constexpr int kLargestPoints = 36;
constexpr int kMinutesDigits = 6;

/// The button beside a time field that opens the time picker (its field connects it, ConnectPicker).
QPushButton* MakeTimePicker(const char* name)
{
    auto* picker = Named(new QPushButton, name);
    picker->setIcon(LoadIcon(picture::kTimePicker));
    picker->setToolTip(QStringLiteral("Choose a time"));
    // An auto-default button takes the Enter key in a dialog; with this off, Enter stays with the
    // dialog's own default button.
    picker->setAutoDefault(false);
    return picker;
}

// The stretch goes to the field, so the button keeps its natural width. The layout has no parent
// until the form layout takes it in.
QHBoxLayout* FieldWithButton(QWidget* field, QWidget* button)
{
    auto* row = new QHBoxLayout;
    row->addWidget(field, 1);
    row->addWidget(button);
    return row;
}

QRadioButton* MakeRadio(const char* text, const char* name)
{
    return Named(new QRadioButton(QString::fromLatin1(text)), name);
}

QCheckBox* MakeCheck(const char* text, const char* name, bool checked)
{
    auto* box = Named(new QCheckBox(QString::fromLatin1(text)), name);
    box->setChecked(checked);
    return box;
}

// `selected` comes from the stored record and may be out of range: 7 or -1 shows Sunday, and
// leaving the page then stores 0.
QComboBox* MakeWeekdayList(const char* name, int selected)
{
    auto* list = Named(new QComboBox, name);
    for (const char* day : kWeekdays)
        list->addItem(QString::fromLatin1(day));
    list->setCurrentIndex(selected >= 0 && selected < 7 ? selected : 0);
    return list;
}

// Returns a reference into `fonts`, so assigning through it changes the form. The numbers follow
// the rows of the Screen Fonts page and the fontNames array; anything but 0 to 2 means the editor
// font.
ScreenFont& FontAt(ScreenFonts& fonts, int which)
{
    switch (which) {
    case 0:
        return fonts.daily;
    case 1:
        return fonts.monthly;
    case 2:
        return fonts.other;
    default:
        return fonts.editor;
    }
}

}  // namespace

/// The widgets of the page on view; the others have none.
struct TPreferencesDialog::PageWidgets {
    // Of each pair of radio buttons just the one that sets its display option is kept. If it is
    // unchecked when the page is left, the other was chosen and the option is cleared.
    QRadioButton* dayBeforeMonth = nullptr;
    QRadioButton* military = nullptr;
    QRadioButton* mondayFirst = nullptr;

    TNumberEdit* snooze = nullptr;
    TNumberEdit* audioRepeat = nullptr;
    QCheckBox* autoSnoozing = nullptr;

    QComboBox* workWeekFirst = nullptr;
    QComboBox* workWeekLast = nullptr;
    TTimeEdit* dayStart = nullptr;
    TTimeEdit* dayEnd = nullptr;

    QCheckBox* errorBell = nullptr;
    QCheckBox* findConflicts = nullptr;
    QCheckBox* displayCategory = nullptr;
    QCheckBox* displayOwnName = nullptr;
    QCheckBox* shareWithDos = nullptr;

    TPasswordPage* password = nullptr;

    // In the order of FontAt. Null while another page is on view, which ShowFontNames relies on.
    std::array<QLabel*, 4> fontNames{};

    TButtonBarSetup* buttonBar = nullptr;

    QCheckBox* notifySchedule = nullptr;
    QCheckBox* notifyTasks = nullptr;
};

// A height is a negative number of pixels, so the minus sign turns it positive: -13 at 96 dots per
// inch gives 72 * 13 / 96 = 9.75, shown as "10 Point". With 0 dots per inch the same height reads
// "13 Point".
QString FontDescription(const ScreenFont& font, int dotsPerInch)
{
    // Without a screen to ask, a point is taken for a pixel.
    const int dpi = dotsPerInch > 0 ? dotsPerInch : kPointsPerInch;
    const auto points = std::lround(-static_cast<double>(kPointsPerInch) * font.height / dpi);
    return FromAnsi(font.face) + QStringLiteral(", %1 Point").arg(points);
}

// The pages edit form_, the dialog's own copy; the setup sees the changes when accept() commits
// them. The setup is held by reference and must outlive the dialog.
TPreferencesDialog::TPreferencesDialog(TPreferencesSetup& setup, PreferencesHooks hooks, QWidget* parent)
    : TPagedDialog(QStringLiteral("Preferences"), parent), setup_(setup), hooks_(std::move(hooks)),
      form_(setup.Form()), passwordChange_(setup.SavedPassword()), widgets_(std::make_unique<PageWidgets>())
{
    setObjectName(QStringLiteral("preferences"));
    // Without a hook there is no bar to ask, and the Button Bar page starts from the default
    // layout.
    buttonLayout_ = hooks_.buttonLayout ? hooks_.buttonLayout() : DefaultButtonLayout();
    // pageKinds_ records which kind each added page has, since a skipped kind would shift the page
    // numbers after it. Messages is skipped outside a network database; being last, it moves no
    // other page.
    for (int kind = DateTime; kind <= Messages; ++kind) {
        if (kind == Messages && !form_.networkDatabase)
            continue;
        AddPage(QString::fromLatin1(kPageTitles[kind]), kPageHelp[kind], kPagePictures[kind]);
        pageKinds_.push_back(kind);
    }
    // Comes after form_, buttonLayout_ and pageKinds_ are filled, as EnterPage reads all three.
    // The widget pointers are reset afterwards, so no page counts as built until it is entered.
    SizePages();
    *widgets_ = {};
}

// Defined here because PageWidgets is complete only in this file, and the unique_ptr needs the
// complete type to delete it.
TPreferencesDialog::~TPreferencesDialog() = default;

// Turns a position in the page list into a Page value. An index outside the list, a negative one
// too, makes at() throw.
int TPreferencesDialog::PageKind(int index) const
{
    return pageKinds_.at(static_cast<std::size_t>(index));
}

// Values come from form_ rather than from the setup, so a page entered again shows what was chosen
// on it before. The pointers are cleared first, then the page's own are set. The page's layout
// hands the widgets to `page`, which owns them.
void TPreferencesDialog::EnterPage(int index, QWidget& page)
{
    *widgets_ = {};
    PageWidgets& w = *widgets_;
    const PreferencesData& prefs = form_.preferences;
    const auto options = prefs.displayOptions;

    switch (PageKind(index)) {
    case DateTime: {
        auto* layout = new QVBoxLayout(&page);
        auto* row = new QHBoxLayout;
        layout->addLayout(row);
        QRadioButton* monthFirst = MakeRadio("&Jul 19, 1993", "dateMonthFirst");
        w.dayBeforeMonth = MakeRadio("1&9 Jul 1993", "dateDayFirst");
        QRadioButton* standard = MakeRadio("&Standard", "timeStandard");
        w.military = MakeRadio("&Military", "timeMilitary");
        QRadioButton* sundayFirst = MakeRadio("S&un - Sat", "weekSunday");
        w.mondayFirst = MakeRadio("M&on - Sun", "weekMonday");
        row->addWidget(MakeChoiceBox(QStringLiteral("Date"), {monthFirst, w.dayBeforeMonth}));
        row->addWidget(MakeChoiceBox(QStringLiteral("Time"), {standard, w.military}));
        row->addWidget(MakeChoiceBox(QStringLiteral("Week"), {sundayFirst, w.mondayFirst}));
        row->addStretch();
        layout->addStretch();
        (options.Has(DisplayOption::DayBeforeMonth) ? w.dayBeforeMonth : monthFirst)->setChecked(true);
        (options.Has(DisplayOption::MilitaryTime) ? w.military : standard)->setChecked(true);
        (options.Has(DisplayOption::WeekStartsMonday) ? w.mondayFirst : sundayFirst)->setChecked(true);
        break;
    }
    case AlarmSettings: {
        auto* form = new QFormLayout(&page);
        form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        w.snooze = Named(new TNumberEdit, "snoozeInterval");
        w.audioRepeat = Named(new TNumberEdit, "audioRepeatInterval");
        // The record holds an interval for this, not a flag: any value but 0 shows as ticked.
        w.autoSnoozing = MakeCheck("AutoSnoo&zing", "autoSnoozing", prefs.autoSnoozeInterval != 0);
        FitToCharacters(*w.snooze, kMinutesDigits);
        FitToCharacters(*w.audioRepeat, kMinutesDigits);
        w.snooze->SetNumber(prefs.snoozeInterval);
        w.audioRepeat->SetNumber(prefs.audioRepeatInterval);
        form->addRow(QStringLiteral("&Snooze interval (minutes):"), w.snooze);
        form->addRow(QStringLiteral("Audio &repeat interval (minutes):"), w.audioRepeat);
        form->addRow(w.autoSnoozing);
        break;
    }
    case BusinessHours: {
        auto* form = new QFormLayout(&page);
        form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        w.workWeekFirst = MakeWeekdayList("workWeekFirst", prefs.workWeekFirst);
        w.workWeekLast = MakeWeekdayList("workWeekLast", prefs.workWeekLast);
        // The buttons are made before the fields because each time field takes its picker button
        // in the constructor.
        QPushButton* pickStart = MakeTimePicker("pickStartTime");
        QPushButton* pickEnd = MakeTimePicker("pickEndTime");
        w.dayStart = Named(new TTimeEdit(nullptr, pickStart), "businessDayStart");
        w.dayEnd = Named(new TTimeEdit(nullptr, pickEnd), "businessDayEnd");
        w.dayStart->SetTime(prefs.businessDayStart);
        w.dayEnd->SetTime(prefs.businessDayEnd);
        ConnectPicker(*w.dayStart);
        ConnectPicker(*w.dayEnd);
        form->addRow(QStringLiteral("&First working day:"), w.workWeekFirst);
        form->addRow(QStringLiteral("&Last working day:"), w.workWeekLast);
        // The labels are made by hand because the row holds a layout: QFormLayout gives a label a
        // buddy only when the field is a widget, and without one Alt+S and Alt+E would not reach
        // the time fields.
        auto* startLabel = new QLabel(QStringLiteral("&Start time:"));
        startLabel->setBuddy(w.dayStart);
        auto* endLabel = new QLabel(QStringLiteral("&End time:"));
        endLabel->setBuddy(w.dayEnd);
        form->addRow(startLabel, FieldWithButton(w.dayStart, pickStart));
        form->addRow(endLabel, FieldWithButton(w.dayEnd, pickEnd));
        break;
    }
    case Miscellaneous: {
        auto* layout = new QVBoxLayout(&page);
        w.errorBell = MakeCheck("Error &Bell", "errorBell", options.Has(DisplayOption::ErrorBell));
        w.findConflicts =
            MakeCheck("Find &Conflicts", "findConflicts", options.Has(DisplayOption::FindConflicts));
        w.displayCategory =
            MakeCheck("Display Ca&tegory", "displayCategory", options.Has(DisplayOption::DisplayCategory));
        w.displayOwnName = MakeCheck("Display &Own Name", "displayOwnName", form_.displayOwnName);
        w.shareWithDos = MakeCheck("Share data with &DOS", "shareWithDos", form_.shareWithDos);
        // Where sharing is not open to the user the box is shown but disabled, and LeavePage then
        // leaves the stored value alone.
        w.shareWithDos->setEnabled(form_.mayShareWithDos);
        for (QWidget* box :
             {w.errorBell, w.findConflicts, w.displayCategory, w.displayOwnName, w.shareWithDos})
            layout->addWidget(box);
        layout->addStretch();
        break;
    }
    case Password:
        // The password change belongs to the dialog and not to the page, so it stays when this
        // page is left and built again.
        w.password = new TPasswordPage(passwordChange_, page);
        break;
    case ScreenFonts: {
        auto* grid = new QGridLayout(&page);
        constexpr const char* kButtons[] = {"&Daily/Weekly View...", "&Monthly View...",
                                            "All &Other Views...", "&Text Field..."};
        constexpr const char* kNames[] = {"fontDaily", "fontMonthly", "fontOther", "fontEditor"};
        for (int which = 0; which < 4; ++which) {
            auto* button = Named(new QPushButton(QString::fromLatin1(kButtons[which])), kNames[which]);
            button->setAutoDefault(false);
            w.fontNames[static_cast<std::size_t>(which)] =
                Named(new QLabel, (std::string(kNames[which]) + "Name").c_str());
            grid->addWidget(button, which, 0);
            grid->addWidget(w.fontNames[static_cast<std::size_t>(which)], which, 1);
            // `which` is captured by value, as the loop variable is gone by the time the button is
            // clicked.
            connect(button, &QPushButton::clicked, this, [this, which] { ChooseScreenFont(which); });
        }
        // Row 4 and column 2 lie beyond the four rows and two columns in use; they take up the
        // spare room and keep the buttons at the top left.
        grid->setRowStretch(4, 1);
        grid->setColumnStretch(2, 1);
        // Must follow the loop, which makes the labels it fills.
        ShowFontNames();
        break;
    }
    case ButtonBar: {
        auto* layout = new QVBoxLayout(&page);
        w.buttonBar = Named(new TButtonBarSetup, "buttonBarSetup");
        // Filled from the dialog's copy of the layout, so the bar in the frame stays as it is
        // until OK.
        w.buttonBar->Fill(buttonLayout_);
        // Enter keeps meaning OK while one of the picker's buttons has the focus.
        for (QPushButton* button : w.buttonBar->findChildren<QPushButton*>())
            button->setAutoDefault(false);
        layout->addWidget(w.buttonBar);
        break;
    }
    case Messages: {
        auto* layout = new QVBoxLayout(&page);
        auto* box = new QGroupBox(QStringLiteral("Notify the assignees automatically of"));
        auto* inner = new QVBoxLayout(box);
        w.notifySchedule =
            MakeCheck("&Schedule", "notifySchedule", prefs.notifyOptions.Has(NotifyOption::Schedule));
        w.notifyTasks = MakeCheck("&Tasks", "notifyTasks", prefs.notifyOptions.Has(NotifyOption::Tasks));
        inner->addWidget(w.notifySchedule);
        inner->addWidget(w.notifyTasks);
        layout->addWidget(box);
        layout->addStretch();
        break;
    }
    default:
        break;
    }
}

// Moves the page's values into form_; false keeps the page on view. The widgets must be those
// EnterPage built for this index, since their pointers are used unchecked except on the Password
// page. Screen Fonts has no case because ChooseScreenFont writes to form_ at once.
bool TPreferencesDialog::LeavePage(int index)
{
    const PageWidgets& w = *widgets_;
    PreferencesData& prefs = form_.preferences;
    auto& options = prefs.displayOptions;

    // Whoever works as another user may not change his password: the list goes back to the page on view,
    // which stays as it is.
    const auto* list = findChild<QListWidget*>(QStringLiteral("pages"));
    // When the user picks another page, the list's row already names the new one while `index` is
    // the page being left. If both are the same, or no list is found, nothing can be refused.
    const int next = list != nullptr ? list->currentRow() : index;
    // Tested before anything is stored, so a refusal leaves form_ untouched.
    if (gProxySession && next != index && next >= 0 && next < PageCount() && PageKind(next) == Password) {
        ShowMessageRes(StringId::NotAvailableToProxy, Severity::Notice, LoadString(StringId::ProgramName));
        return false;
    }

    switch (PageKind(index)) {
    case DateTime:
        options.Set(DisplayOption::DayBeforeMonth, w.dayBeforeMonth->isChecked());
        options.Set(DisplayOption::MilitaryTime, w.military->isChecked());
        options.Set(DisplayOption::WeekStartsMonday, w.mondayFirst->isChecked());
        break;
    case AlarmSettings:
        prefs.snoozeInterval = ReadAlarmMinutes(ToAnsi(w.snooze->text()), prefs.snoozeInterval);
        prefs.audioRepeatInterval =
            ReadAlarmMinutes(ToAnsi(w.audioRepeat->text()), prefs.audioRepeatInterval);
        // Uses the snooze interval read just above, so the order matters: with 10 minutes, ticked
        // stores 10 and unticked 0. A snooze interval of 0 makes the box come back unticked.
        prefs.autoSnoozeInterval = w.autoSnoozing->isChecked() ? prefs.snoozeInterval : 0;
        break;
    case BusinessHours: {
        // currentIndex() is -1 when no item is current; without the max the cast to eight bits
        // would make it 255.
        prefs.workWeekFirst = static_cast<std::uint8_t>(std::max(0, w.workWeekFirst->currentIndex()));
        prefs.workWeekLast = static_cast<std::uint8_t>(std::max(0, w.workWeekLast->currentIndex()));
        // Both texts are read before either time is written, because ChooseBusinessDay weighs the
        // old pair against the new values.
        const auto start = ReadBusinessTime(ToAnsi(w.dayStart->text()), prefs.businessDayStart);
        const auto end = ReadBusinessTime(ToAnsi(w.dayEnd->text()), prefs.businessDayEnd);
        const BusinessDay day = ChooseBusinessDay({prefs.businessDayStart, prefs.businessDayEnd}, start, end);
        prefs.businessDayStart = day.start;
        prefs.businessDayEnd = day.end;
        break;
    }
    case Miscellaneous:
        options.Set(DisplayOption::ErrorBell, w.errorBell->isChecked());
        options.Set(DisplayOption::FindConflicts, w.findConflicts->isChecked());
        options.Set(DisplayOption::DisplayCategory, w.displayCategory->isChecked());
        form_.displayOwnName = w.displayOwnName->isChecked();
        // A disabled box says nothing about the user's wish, so the stored value is kept.
        if (form_.mayShareWithDos)
            form_.shareWithDos = w.shareWithDos->isChecked();
        break;
    case Password:
        if (w.password != nullptr)
            w.password->Store(prefs.loginPassword);
        break;
    case ButtonBar:
        buttonLayout_ = w.buttonBar->Layout();
        break;
    case Messages:
        prefs.notifyOptions.Set(NotifyOption::Schedule, w.notifySchedule->isChecked());
        prefs.notifyOptions.Set(NotifyOption::Tasks, w.notifyTasks->isChecked());
        break;
    default:
        break;
    }
    return true;
}

// Turns the stored height into points for the font dialog and the answer back into a height. At 96
// dots per inch, -13 is offered as 9.75 points; choosing 12 stores -16, as 12 * 96 / 72 = 16.
// Cancel leaves the form as it was.
void TPreferencesDialog::ChooseScreenFont(int which)
{
    ScreenFont& current = FontAt(form_.fonts, which);
    const int dpi = logicalDpiY();
    QFont offered(FromAnsi(current.face));
    offered.setPointSizeF(-static_cast<double>(kPointsPerInch) * current.height / dpi);
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, offered, this, QStringLiteral("Font"));
    if (!chosen)
        return;

    // A choice of 48 points becomes 36. A font set in pixels reports -1 points and ends up at 6.
    const double points = std::clamp(font.pointSizeF(), double{kSmallestPoints}, double{kLargestPoints});
    // Starts from a fresh ScreenFont, so just the family and the size of the chosen font are taken
    // over.
    ScreenFont picked;
    // Cut after the conversion to ANSI, because the limit counts bytes and not the characters of
    // the QString.
    picked.face = ToAnsi(font.family()).substr(0, ScreenFont::kFaceLength - 1);
    picked.height = -static_cast<int>(std::lround(points * dpi / kPointsPerInch));
    // The views draw every screen font bold and upright, whatever the dialog offered.
    current = picked;
    ShowFontNames();
}

// Also called after each choice. Labels that are null are passed over, so the call does nothing on
// another page.
void TPreferencesDialog::ShowFontNames()
{
    for (int which = 0; which < 4; ++which) {
        if (QLabel* label = widgets_->fontNames[static_cast<std::size_t>(which)])
            label->setText(FontDescription(FontAt(form_.fonts, which), logicalDpiY()));
    }
}

// The page on view is stored first, or its last edits would miss the commit. The hooks come after
// the commit, and the dialog closes last.
void TPreferencesDialog::accept()
{
    StorePage();
    // Compared before the commit, while the setup's form can still differ from the edited copy.
    const bool resetViews = ViewsNeedReset(setup_.Form(), form_);
    std::ignore = setup_.Commit(form_);  // a failed write has been told of by the layer that met it
    // Calling an empty std::function throws, so each hook is tested before use.
    if (resetViews && hooks_.resetViewFonts)
        hooks_.resetViewFonts();
    if (hooks_.setButtonLayout)
        hooks_.setButtonLayout(buttonLayout_);
    TPagedDialog::accept();
}

// Escape and the window's close button end here too. The button layout needs no undoing, since the
// bar gets it in accept() alone.
void TPreferencesDialog::reject()
{
    setup_.Cancel();
    TPagedDialog::reject();
}

// The setup is declared before the dialog, which refers to it until the end. If it does not open,
// no dialog is shown.
void RunPreferences(QWidget* parent)
{
    TPreferencesSetup setup;
    if (setup.Open() != SetupOpening::Opened)
        return;
    PreferencesHooks hooks;
    // Without a bar both hooks stay empty: the dialog then shows the default layout, and OK hands
    // it to nobody.
    if (gButtonBar != nullptr) {
        hooks.buttonLayout = [] { return gButtonBar->Layout(); };
        hooks.setButtonLayout = [](const ButtonBarLayout& layout) {
            if (gButtonBar != nullptr)
                gButtonBar->SetLayout(layout);
        };
    }
    // The cast gives null for a parent that is no main frame; the hook then stays empty and OK
    // resets no views.
    if (auto* frame = qobject_cast<TMainFrame*>(parent))
        hooks.resetViewFonts = [frame] { frame->ResetViewFonts(); };
    TPreferencesDialog dialog(setup, std::move(hooks), parent);
    dialog.Run();
}

}  // namespace qv
