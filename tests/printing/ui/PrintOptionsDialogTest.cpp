/*
 * Works the print options dialog as a user would, by clicks, keys and typed text in widgets found
 * by name, and then checks the widgets, the job and the saved profile. Most tests make a job of
 * one report kind, set what the dialog is to start from, open the dialog on it, act, and press a
 * button that accepts or refuses. The dialog writes to the job it was given, so a job can carry
 * choices from one dialog to the next and must outlive both. Two printer catalogues with fixed
 * papers and bins are passed in where a test depends on them.
 */
#include "printing/ui/PrintOptionsDialog.h"

#include "entries/selection/EntrySelection.h"
#include "printing/PrintJob.h"
#include "printing/device/PrinterCatalogue.h"
#include "storage/settings/Profile.h"
#include "storage/settings/UserProfileFile.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"
#include "widgets/Help.h"
#include "widgets/fields/AmountFields.h"
#include "widgets/fields/DateFields.h"
#include "widgets/help/HelpViewer.h"
#include "widgets/pictures/BitmapButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gmock/gmock.h>

namespace qv {
namespace {

using testing::IsEmpty;

/// A printer that is gone, with no papers, and whatever printer the set-up falls back on (the PDF printer
/// when none is installed), which has two envelopes and an envelope feeder.
class TGonePrinter : public TPrinterCatalogue {
public:
    // A job given this device name starts on a printer that Find refuses.
    static constexpr const char* kGone = "Gone";

    std::optional<PrinterChoice> Find(const std::string& device) const override
    {
        if (device == kGone)
            return std::nullopt;
        // Every other name is found, because the test cannot know which printer the set-up falls
        // back on.
        return PrinterChoice{.device = device};
    }
    DeviceMode CurrentMode(const PrinterChoice&) const override { return {}; }
    std::vector<PaperChoice> Papers(const PrinterChoice& printer) const override
    {
        if (printer.device == kGone)
            return {};
        // The order and the codes matter to the test: it picks row 1 and expects code 27 in the
        // job.
        return {{20, "Envelope #10"}, {27, "Envelope DL"}};
    }
    std::vector<int> Bins(const PrinterChoice& printer) const override
    {
        if (printer.device == kGone)
            return {};
        // The feeder in this list is what the test relies on when it expects the feeder box to
        // become enabled; the gone printer reports no bins, and there the box is expected
        // disabled.
        return {kManualFeed, kEnvelopeFeeder};
    }
};

/// A printer whose papers begin with sheets, as printers list them.
class TSheetsFirstPrinter : public TPrinterCatalogue {
public:
    std::optional<PrinterChoice> Find(const std::string& device) const override
    {
        return PrinterChoice{.device = device};
    }
    DeviceMode CurrentMode(const PrinterChoice&) const override { return {}; }
    std::vector<PaperChoice> Papers(const PrinterChoice&) const override
    {
        // Two sheets stand before the envelopes, so a dialog that simply took the first paper
        // would start on Letter and be caught.
        return {{1, "Letter"}, {9, "A4"}, {20, "Envelope #10"}, {27, "Envelope DL"}};
    }
    std::vector<int> Bins(const PrinterChoice&) const override { return {}; }
};

class PrintOptionsDialog : public TOpenDatabaseTest {
protected:
    // The selection is global and outlives the test, so a note left in it would preset Selected in
    // the tests that expect none.
    void TearDown() override { gSelection.Clear(true, false); }

    /// One selected note, as a view leaves it.
    static void SelectANote()
    {
        const RecordId note = AddEntry(EntryType::Note, "agenda");
        gSelection.Toggle({.record = note, .type = EntryType::Note}, Anchor::Move);
        // A fatal failure here leaves this helper only; the test that called it goes on.
        ASSERT_EQ(gSelection.Count(), 1);
    }

    std::unique_ptr<PrintJob> Job(ReportKind kind)
    {
        // Nothing but the kind is set, so a test sets whatever else it relies on before it builds
        // the dialog.
        auto job = std::make_unique<PrintJob>(gDatabase);
        job->kind = kind;
        return job;
    }

    /// Chooses a style in the list, as a click would.
    static void ChooseStyle(TPrintOptionsDialog& dialog, int row)
    {
        // In the full list the row is the number of the ReportKind, so callers cast the kind. In
        // mail-merge mode the list has two styles and the row is simply 0 or 1.
        Find<QListWidget>(dialog, "pages")->setCurrentRow(row);
        // Lets events that the change has queued run before the caller looks at the widgets.
        QApplication::processEvents();
    }

    /// Moves through the page-size list with the arrow keys.
    static void StepPageSize(TPrintOptionsDialog& dialog, Qt::Key key, int steps)
    {
        auto* sizes = Find<QComboBox>(dialog, "pageSize");
        // One key press moves one row, so from the first row the number of steps is also the row
        // reached.
        sizes->setFocus();
        for (int step = 0; step < steps; ++step)
            QTest::keyClick(sizes, key);
    }

    static QString Points(const TPrintOptionsDialog& dialog)
    {
        // The text includes the unit, as in "8 Point", and tests compare it whole.
        return Find<QLabel>(dialog, "fontSize")->text();
    }
};

TEST_F(PrintOptionsDialog, LooksRight)
{
    for (const ReportKind kind : {ReportKind::Daily, ReportKind::Labels, ReportKind::Envelopes,
                                  ReportKind::TaskList, ReportKind::WordProcessorMerge}) {
        auto job = Job(kind);
        TPrintOptionsDialog dialog(*job, nullptr);
        // CheckDialog returns its complaints, so an empty result is a pass, and a failure prints
        // them beside the kind.
        EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty()) << ReportKindName(kind);
    }
}

TEST_F(PrintOptionsDialog, ASelectionPresetsSelectedEvenOverAnotherStyle)
{
    SelectANote();
    auto job = Job(ReportKind::Daily);
    job->which = WhichEntries::All;  // whatever the command set, the selection wins
    TPrintOptionsDialog dialog(*job, nullptr);
    ShowActive(dialog);
    EXPECT_TRUE(Find<QRadioButton>(dialog, "selected")->isChecked());
    // Selected entries are printed as they were picked, so the dates and the search that would
    // narrow the choice have to be shut.
    for (const char* name :
         {"datedFrom", "fromDate", "toDate", "fromPicker", "searchWords", "searchAssignees", "clearSearch"})
        EXPECT_FALSE(Find<QWidget>(dialog, name)->isEnabled()) << name;

    // Choosing All applicable opens the search again. The selection still exists, though, so
    // changing the style afterwards must bring back Selected and shut the dates once more.
    Find<QRadioButton>(dialog, "allApplicable")->setChecked(true);
    EXPECT_TRUE(Find<QWidget>(dialog, "searchWords")->isEnabled());
    ChooseStyle(dialog, static_cast<int>(ReportKind::TaskList));
    EXPECT_TRUE(Find<QRadioButton>(dialog, "selected")->isChecked());
    EXPECT_FALSE(Find<QWidget>(dialog, "fromDate")->isEnabled());
}

TEST_F(PrintOptionsDialog, WithoutASelectionAllApplicableHoldsOverThePrintCommandsChoice)
{
    auto job = Job(ReportKind::TaskList);
    // Asks for the selection while nothing is selected. The dialog must show All applicable
    // instead, and OK must write that over this value.
    job->which = WhichEntries::Selected;
    TPrintOptionsDialog dialog(*job, nullptr);
    ShowActive(dialog);
    EXPECT_TRUE(Find<QRadioButton>(dialog, "allApplicable")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(dialog, "selected")->isEnabled());
    OkButton(dialog)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(job->which, WhichEntries::All);
    EXPECT_EQ(job->action, PrintAction::Print);
}

TEST_F(PrintOptionsDialog, PrintingTheSelectionMarksTheSearchStale)
{
    SelectANote();
    auto job = Job(ReportKind::NotesList);
    // Starts as false, so that the last check can pass only if the dialog has set it.
    job->searchStale = false;
    TPrintOptionsDialog dialog(*job, nullptr);
    ShowActive(dialog);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);  // Preview, from the keyboard
    // A shortcut presses its button with a short delay, so the dialog may still be open when the
    // key click returns. The result is read only after this wait of at most 2 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.isVisible(); }, 2000));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(job->action, PrintAction::Preview);
    EXPECT_EQ(job->which, WhichEntries::Selected);
    // The search result is indexed by record number, so the selected note is looked up by its own.
    EXPECT_TRUE(job->search.result.Has(static_cast<int>(*gSelection.First())));
    // Back from the preview with All applicable, the search is run again rather than the selection printed.
    EXPECT_TRUE(job->searchStale);
}

TEST_F(PrintOptionsDialog, TheSearchButtonsShowAndClearTheJobsSearch)
{
    auto job = Job(ReportKind::TaskList);
    // A lower bound alone is enough to narrow the range: the priorities button must then show as
    // set, while the one for words, which has no criterion, stays off.
    job->search.criteria.priorities.lower = 2;
    TPrintOptionsDialog dialog(*job, nullptr);
    ShowActive(dialog);
    EXPECT_TRUE(Find<TBitmapButton>(dialog, "searchPriorities")->State());
    EXPECT_FALSE(Find<TBitmapButton>(dialog, "searchWords")->State());
    // Clearing acts on the job at once, without OK: the range is open again right after the click.
    Find<TBitmapButton>(dialog, "clearSearch")->click();
    EXPECT_TRUE(job->search.criteria.priorities.IsOpen());
    EXPECT_FALSE(Find<TBitmapButton>(dialog, "searchPriorities")->State());
}

TEST_F(PrintOptionsDialog, APageSizeGivesTheFontItsSize)
{
    const struct {
        ReportKind kind;
        Qt::Key key;
        int steps;
        const char* points;
    } cases[] = {
        {ReportKind::ScheduleList, Qt::Key_Down, 2, "8 Point"},  // Medium (Pre-Cut)
        {ReportKind::AddressList, Qt::Key_Down, 5, "8 Point"},   // Pocket
        {ReportKind::Weekly, Qt::Key_Down, 1, "6 Point"},
        {ReportKind::Monthly, Qt::Key_Down, 3, "6 Point"},
    };
    for (const auto& [kind, key, steps, points] : cases) {
        auto job = Job(kind);
        TPrintOptionsDialog dialog(*job, nullptr);
        ShowActive(dialog);
        StepPageSize(dialog, key, steps);
        // Makes sure that the keys reached the intended row; otherwise a wrong font size could
        // come from a wrong page size.
        EXPECT_EQ(Find<QComboBox>(dialog, "pageSize")->currentIndex(), steps);
        EXPECT_EQ(Points(dialog), QLatin1String(points)) << ReportKindName(kind);
        // The way back is tried as well: a font that could only shrink would stay at 8 points here
        // instead of returning to 10.
        if (kind == ReportKind::ScheduleList) {
            StepPageSize(dialog, Qt::Key_Up, 2);  // back to Full
            EXPECT_EQ(Points(dialog), QLatin1String("10 Point"));
        }
    }
}

TEST_F(PrintOptionsDialog, APageSizeChosenAfterSaveSettingsStillGivesTheFontItsSize)
{
    auto job = Job(ReportKind::ScheduleList);
    TPrintOptionsDialog dialog(*job, nullptr);
    ShowActive(dialog);
    // Saving leaves the dialog open and must not cut the tie between page size and font, which the
    // step to another size then tests.
    Find<QPushButton>(dialog, "saveSettings")->click();
    ASSERT_TRUE(dialog.isVisible());
    StepPageSize(dialog, Qt::Key_Down, 2);  // Medium (Pre-Cut)
    EXPECT_EQ(Points(dialog), QLatin1String("8 Point"));
}

TEST_F(PrintOptionsDialog, OffersThePredefinedFormsAndCustom)
{
    // The predefined forms come from the program's own profile, while Custom is kept in the user's
    // profile. These are written before the dialog is built, so that they are there when it fills
    // its list.
    TProfile shared = TProfile::OpenProgramProfile();
    shared.SetSection("LABELS");
    ASSERT_TRUE(
        shared.WriteString("FORM01", "Address 1 x 2.625,L,in,1.000,2.625,3,10,0.500,0.188,2.750,1.000"));
    ASSERT_TRUE(shared.WriteString("FORM02", "Shipping 2 x 4,L,in,2.000,4.000,2,5,0.500,0.156,4.188,2.000"));
    ASSERT_TRUE(
        shared.WriteString("FORM03", "Return 0.5 x 1.75,L,in,0.500,1.750,4,20,0.500,0.281,2.063,0.500"));
    // FORM04 is left out, and this entry has fewer fields than the others. The count of 4 below is
    // three forms and Custom, so this one must not appear.
    ASSERT_TRUE(shared.WriteString("FORM05", "Never offered,L,in,1,1,1,1,0,0"));
    auto job = Job(ReportKind::Labels);
    TPrintOptionsDialog dialog(*job, nullptr);
    ShowActive(dialog);
    auto* sizes = Find<QComboBox>(dialog, "pageSize");
    ASSERT_EQ(sizes->count(), 4);
    EXPECT_EQ(sizes->itemText(0), QLatin1String("Address 1 x 2.625"));
    EXPECT_EQ(sizes->itemText(3), QLatin1String("Custom"));

    // Custom is the user's own form, whose two columns the first label must lie in.
    TUserProfileFile own;
    // Written after the dialog has opened but before Custom is chosen, and its values still have
    // to reach the job.
    own.SetSection("LABELS");
    ASSERT_TRUE(own.WriteString("CUSTOM", "Custom,L,in,1.000,4.000,2,5,0.500,0.250,4.125,1.000"));
    sizes->setCurrentIndex(3);
    // The custom form is two labels across, so a first label in column 3 is refused: the dialog
    // stays open and the focus goes to the field to correct. Column 2 is the last that passes.
    Retype(Find<TNumberEdit>(dialog, "firstAcross"), "3");
    OkButton(dialog)->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(dialog, "firstAcross"));
    Retype(Find<TNumberEdit>(dialog, "firstAcross"), "2");
    OkButton(dialog)->click();
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_TRUE(job->form);
    EXPECT_EQ(job->form->data.across, 2);
    // The job holds thousandths of an inch, so the 4.000 in the profile becomes 4000.
    EXPECT_EQ(job->form->data.labelWidth, 4000);
    EXPECT_EQ(job->form->data.firstColumn, 2);
}

TEST_F(PrintOptionsDialog, TheFirstLabelComesBackFromThePreviewOnly)
{
    auto job = Job(ReportKind::Labels);
    {
        TPrintOptionsDialog dialog(*job, nullptr);
        ShowActive(dialog);
        EXPECT_EQ(Find<TNumberEdit>(dialog, "firstAcross")->text(), QLatin1String("1"));
        EXPECT_EQ(Find<TNumberEdit>(dialog, "firstDown")->text(), QLatin1String("1"));
        Retype(Find<TNumberEdit>(dialog, "firstAcross"), "2");
        Retype(Find<TNumberEdit>(dialog, "firstDown"), "3");
        Find<QCheckBox>(dialog, "includeOrganization")->setChecked(false);
        Retype(Find<TDecimalEdit>(dialog, "labelLeft"), "0.4");
        // Preview accepts the dialog just as OK does and writes the fields to the job, from which
        // the second dialog is then filled.
        Find<QPushButton>(dialog, "preview")->click();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    ASSERT_TRUE(job->form);
    EXPECT_EQ(job->form->data.firstColumn, 2);
    EXPECT_EQ(job->form->data.firstRow, 3);

    // With this flag set the dialog is expected to start from the job's own values rather than
    // from the defaults.
    job->optionsChosen = true;  // Change Settings in the preview
    {
        TPrintOptionsDialog dialog(*job, nullptr);
        ShowActive(dialog);
        EXPECT_EQ(Find<TNumberEdit>(dialog, "firstAcross")->text(), QLatin1String("2"));
        EXPECT_EQ(Find<TNumberEdit>(dialog, "firstDown")->text(), QLatin1String("3"));
        EXPECT_FALSE(Find<QCheckBox>(dialog, "includeOrganization")->isChecked());
        // Typed as 0.4 and shown as 0.400: the field is filled from the stored measure and not
        // from the text that was typed.
        EXPECT_EQ(Find<TDecimalEdit>(dialog, "labelLeft")->text(), QLatin1String("0.400"));
        dialog.reject();
    }
    // A new job must not inherit the position: the first label belongs to the sheet in hand and
    // starts again at 1, 1.
    auto fresh = Job(ReportKind::Labels);
    // This dialog is never shown, so its fields must be filled by the time it has been built.
    TPrintOptionsDialog dialog(*fresh, nullptr);
    EXPECT_EQ(Find<TNumberEdit>(dialog, "firstAcross")->text(), QLatin1String("1"));
    EXPECT_EQ(Find<TNumberEdit>(dialog, "firstDown")->text(), QLatin1String("1"));
}

TEST_F(PrintOptionsDialog, SavedBoxesComeBackAndGoBack)
{
    const struct {
        ReportKind kind;
        const char* box;
        // A pointer to the job's member, so that one loop can set and read a different setting for
        // each box.
        bool PrintJob::*setting;
    } cases[] = {
        {ReportKind::Envelopes, "envelopeFeeder", &PrintJob::useEnvelopeFeeder},
        {ReportKind::Weekly, "overflow", &PrintJob::overflowPages},
        {ReportKind::Monthly, "overflow", &PrintJob::overflowPages},
        {ReportKind::Envelopes, "omitReturnAddress", &PrintJob::omitReturnAddress},
    };
    for (const auto& [kind, box, setting] : cases) {
        SCOPED_TRACE(box);
        // Both starting states are tried, since a box that ignored the job would still match one
        // of them.
        for (const bool on : {true, false}) {
            auto job = Job(kind);
            job->optionsChosen = true;
            // The plain pointer is needed because unique_ptr has no ->* operator.
            job.get()->*setting = on;
            TPrintOptionsDialog dialog(*job, nullptr);
            ShowActive(dialog);
            auto* check = Find<QCheckBox>(dialog, box);
            EXPECT_EQ(check->isChecked(), on);
            check->setChecked(!on);
            OkButton(dialog)->click();
            // The box was turned over before OK, so the job must now hold the opposite of what it
            // started with.
            EXPECT_EQ(job.get()->*setting, !on);
        }
    }
}

TEST_F(PrintOptionsDialog, SavingKeepsAnOmittedReturnAddress)
{
    auto job = Job(ReportKind::Envelopes);
    TPrintOptionsDialog dialog(*job, nullptr);
    ShowActive(dialog);
    Find<QPlainTextEdit>(dialog, "returnAddress")->setPlainText(QStringLiteral("Ann Lee\n12 Main St"));
    Find<QCheckBox>(dialog, "omitReturnAddress")->setChecked(true);
    // Saving writes to both the job and the profile while the dialog stays open, so all three can
    // be checked without OK.
    Find<QPushButton>(dialog, "saveSettings")->click();
    EXPECT_TRUE(dialog.isVisible());
    // The text box parts its lines with a line feed alone, while the job keeps carriage return and
    // line feed.
    EXPECT_EQ(job->returnAddress, "Ann Lee\r\n12 Main St");
    EXPECT_TRUE(job->omitReturnAddress);

    TUserProfileFile profile;
    // The address is saved one line to a key. It must be there although the box to omit it is
    // ticked, as that choice leaves the address itself alone.
    ASSERT_TRUE(profile.OpenSection("Return Address"));
    std::string line;
    EXPECT_TRUE(profile.ReadString("RA1", line));
    EXPECT_EQ(line, "Ann Lee");
    EXPECT_TRUE(profile.ReadString("RA2", line));
    EXPECT_EQ(line, "12 Main St");
}

TEST_F(PrintOptionsDialog, RefusesLabelFieldsThatTheFormCannotTake)
{
    // The default form (no FORM01) is three across, eight down, 1.5 x 4 inches.
    const struct {
        const char* field;
        const char* text;
    } cases[] = {
        {"labelTop", "1.0"},   // with the bottom margin below, no line is left
        {"labelLeft", "2.5"},  // with the right margin, wider than the label
        {"firstAcross", "0"}, {"firstAcross", "4"},
        {"firstDown", "9"},   {"labelBottom", "abc"},  // no number at all
    };
    for (const auto& [field, text] : cases) {
        SCOPED_TRACE(std::string(field) + " " + text);
        auto job = Job(ReportKind::Labels);
        TPrintOptionsDialog dialog(*job, nullptr);
        ShowActive(dialog);
        // These two margins are acceptable alone and make the first two cases fail: 1.0 at the top
        // and 0.5 at the bottom use up the label's 1.5 inches, and 2.5 at the left with 1.6 at the
        // right makes 4.1 of its 4 inches.
        Retype(Find<TDecimalEdit>(dialog, "labelBottom"), "0.5");
        Retype(Find<TDecimalEdit>(dialog, "labelRight"), "1.6");
        // Typed after the two margins, because the last case overwrites labelBottom itself. The
        // numbers lie just outside the form: column 0 or 4 of three, row 9 of eight.
        Retype(Find<QWidget>(dialog, field), text);
        OkButton(dialog)->click();
        EXPECT_TRUE(dialog.isVisible());
        const QWidget* expected = Find<QWidget>(dialog, field);
        // The name is a plain char pointer, so it is made a string_view to compare the text and
        // not the address.
        if (std::string_view(field) == "labelTop")
            expected = Find<QWidget>(dialog, "labelBottom");  // the first of the two that OK reads
        EXPECT_EQ(QApplication::focusWidget(), expected);
        // A refused dialog must leave the job without a form, not with one that is filled in part.
        EXPECT_FALSE(job->form);
    }
}

TEST_F(PrintOptionsDialog, PrintSetupBringsThePapersAndFeederOfThePrinterItLeaves)
{
    auto job = Job(ReportKind::Envelopes);
    job->optionsChosen = true;  // keeps the printer, which this workstation does not have
    job->printer.device = TGonePrinter::kGone;
    const TGonePrinter printers;
    TPrintOptionsDialog dialog(*job, nullptr, printers);
    ShowActive(dialog);
    auto* sizes = Find<QComboBox>(dialog, "pageSize");
    // Without papers the list is empty, and the feeder cannot be chosen either, until the set-up
    // brings another printer.
    EXPECT_EQ(sizes->count(), 0);
    EXPECT_FALSE(Find<QCheckBox>(dialog, "envelopeFeeder")->isEnabled());

    // The set-up takes the default printer in place of the one that is gone.
    // Its Help shows the envelopes' topic.
    HelpTopic shown;
    // Has to exist before Print Setup is clicked: that click returns only when the set-up window
    // has closed, and it is this handler that accepts the window.
    const TWhenShown answer("printSetupDialog", [&shown](QWidget* setup) {
        auto* buttons = setup->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        ASSERT_NE(buttons->button(QDialogButtonBox::Help), nullptr);
        buttons->button(QDialogButtonBox::Help)->click();
        // The topic is copied while the viewer still exists, before CloseHelp.
        if (const THelpViewer* viewer = THelpViewer::Existing())
            shown = viewer->Current();
        CloseHelp();
        static_cast<QDialog*>(setup)->accept();
    });
    Find<QPushButton>(dialog, "printSetup")->click();
    // Without this check a set-up window that never came up would leave the handler, and the
    // checks in it, silently unrun.
    ASSERT_TRUE(answer.Ran());
    EXPECT_EQ(shown, (HelpTopic{QStringLiteral("print-options.md"), QStringLiteral("envelopes")}));
    // Which printer takes over depends on the machine, so the test asks only that it is no longer
    // the gone one.
    EXPECT_NE(job->printer.device, TGonePrinter::kGone);
    ASSERT_EQ(sizes->count(), 2);
    EXPECT_EQ(sizes->itemText(1), QLatin1String("Envelope DL"));
    auto* feeder = Find<QCheckBox>(dialog, "envelopeFeeder");
    EXPECT_TRUE(feeder->isEnabled());
    sizes->setCurrentIndex(1);
    feeder->setChecked(true);
    OkButton(dialog)->click();
    // The job takes the paper's code and not its row: row 1 of the new list is Envelope DL, code
    // 27.
    EXPECT_EQ(job->pageSize, 27);
    EXPECT_EQ(job->paperSource, kEnvelopeFeeder);
}

TEST_F(PrintOptionsDialog, RefusesListMarginsThatThePageSizeLeavesNoRoomFor)
{
    auto job = Job(ReportKind::ScheduleList);
    job->optionsChosen = true;
    job->margins = {.top = 3000, .left = 250, .right = 250, .bottom = 2500};  // 5.5 of Letter's 11 inches
    TPrintOptionsDialog dialog(*job, nullptr);
    ShowActive(dialog);
    // The top and bottom margins, 3 and 2.5 inches, add up to 5.5 and so exceed the height of this
    // page.
    StepPageSize(dialog, Qt::Key_Down, 5);  // Pocket is 5 inches high
    // Preview must refuse as OK does. The first refusal leaves the dialog open, which lets the
    // second button be tried on the same one.
    for (QPushButton* button : {OkButton(dialog), Find<QPushButton>(dialog, "preview")}) {
        button->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(dialog, "margins"));
    }
    // The same margins are accepted once the page is tall enough again, which shows that the page
    // size was the reason for the refusal.
    StepPageSize(dialog, Qt::Key_Up, 5);
    OkButton(dialog)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(job->pageSize, static_cast<int>(PageSize::Full));
}

TEST_F(PrintOptionsDialog, TheDatedReportsStartFromTheViewsDayAlsoAfterAPreview)
{
    // A weekly job back from its preview: the calendar has moved its dates to the whole week.
    auto job = Job(ReportKind::Weekly);
    job->optionsChosen = true;
    // Differs from both ends of the week, so the dates found after OK tell which day the dialog
    // started from.
    job->startDay = {2031, 3, 12};  // a Wednesday
    job->from = {2031, 3, 9};
    job->to = {2031, 3, 15};
    TPrintOptionsDialog dialog(*job, nullptr);
    ShowActive(dialog);
    ChooseStyle(dialog, static_cast<int>(ReportKind::Daily));
    EXPECT_TRUE(Find<QCheckBox>(dialog, "datedFrom")->isChecked());
    OkButton(dialog)->click();
    EXPECT_EQ(job->which, WhichEntries::DateRange);
    // Both ends are the 12th: the daily report covers the view's day alone and not the week of the
    // 9th to the 15th.
    EXPECT_EQ(job->from, PackedDateTime(2031, 3, 12));
    EXPECT_EQ(job->to, PackedDateTime(2031, 3, 12));
}

TEST_F(PrintOptionsDialog, AFromDateAfterTheToDatePrintsTheToDate)
{
    auto job = Job(ReportKind::ScheduleList);
    TPrintOptionsDialog dialog(*job, nullptr);
    ShowActive(dialog);
    // Typing a date is enough to switch from all entries to a range; the test does not tick the
    // box itself.
    Retype(Find<TDateEdit>(dialog, "fromDate"), "3/20/2031");
    EXPECT_TRUE(Find<QCheckBox>(dialog, "datedFrom")->isChecked());
    Retype(Find<TDateEdit>(dialog, "toDate"), "3/12/2031");
    OkButton(dialog)->click();
    EXPECT_EQ(job->which, WhichEntries::DateRange);
    // The to date wins at both ends: 20 March to 12 March becomes the single day 12 March, neither
    // an empty range nor one turned round.
    EXPECT_EQ(job->from, PackedDateTime(2031, 3, 12));
    EXPECT_EQ(job->to, PackedDateTime(2031, 3, 12));
}

TEST_F(PrintOptionsDialog, MailMergeOffersTheTwoMergesAndTheDataFilePrintsNothing)
{
    auto job = Job(ReportKind::MailMerge);
    TPrintOptionsDialog dialog(*job, nullptr);
    ShowActive(dialog);
    // The mode follows from the job's kind when the dialog is built, and it cuts the list of
    // styles to the two merges.
    EXPECT_TRUE(dialog.MailMergeMode());
    auto* styles = Find<QListWidget>(dialog, "pages");
    ASSERT_EQ(styles->count(), 2);
    EXPECT_EQ(styles->item(0)->text(), QLatin1String("Quorvane"));
    EXPECT_EQ(styles->item(1)->text(), QLatin1String("Word Processor"));
    for (const char* name : {"pageSize", "font", "preview", "printSetup"})
        EXPECT_TRUE(Find<QWidget>(dialog, name)->isEnabled()) << name;

    ChooseStyle(dialog, 1);
    // Choosing a style changes the job's kind at once, before OK.
    EXPECT_EQ(job->kind, ReportKind::WordProcessorMerge);
    for (const char* name : {"pageSize", "font", "preview", "printSetup"})
        EXPECT_FALSE(Find<QWidget>(dialog, name)->isEnabled()) << name;
    // With this style the button writes a data file and prints nothing, so it must not be called
    // Print; its exact wording is left open.
    EXPECT_NE(OkButton(dialog)->text(), QLatin1String("Print"));

    // The list's choice fills the program; OK saves it at once.
    auto* programs = Find<QComboBox>(dialog, "wordProcessor");
    programs->setFocus();
    // A real key press, so that the choice goes the way a user's does and fills in the path.
    QTest::keyClick(programs, Qt::Key_Down);
    EXPECT_EQ(Find<QLineEdit>(dialog, "wordProcessorPath")->text(), QLatin1String("C:\\WPWIN\\WPWIN.EXE"));
    // The typed path replaces the one that the list filled in, while the program's name stays as
    // chosen; the job must hold both.
    Retype(Find<QLineEdit>(dialog, "wordProcessorPath"), "/usr/local/bin/wp");
    OkButton(dialog)->click();
    EXPECT_EQ(job->wordProcessor.name, "WordPerfect");
    EXPECT_EQ(job->wordProcessor.path, "/usr/local/bin/wp");
    TUserProfileFile profile;
    // Read through a new profile object, so the check sees what OK has saved and not what the
    // dialog still holds.
    ASSERT_TRUE(profile.OpenSection("RPT:XWP MailMerge"));
    std::string path;
    EXPECT_TRUE(profile.ReadString("Path", path));
    EXPECT_EQ(path, "/usr/local/bin/wp");
}

TEST_F(PrintOptionsDialog, EnvelopesStartOnTheSavedSizeOrElseOnTheFirstEnvelope)
{
    const struct {
        // The paper code that the job brings along, with 0 for none.
        int saved;
        const char* shown;
    } cases[] = {
        {0, "Envelope #10"},    // nothing saved: not the Letter sheet that the printer lists first
        {27, "Envelope DL"},    // the saved size
        {9, "A4"},              // a saved sheet stays the user's choice
        {999, "Envelope #10"},  // a code that the printer does not have
    };
    const TSheetsFirstPrinter printers;
    for (const auto& [saved, shown] : cases) {
        auto job = Job(ReportKind::Envelopes);
        job->optionsChosen = true;
        job->pageSize = saved;
        TPrintOptionsDialog dialog(*job, nullptr, printers);
        ShowActive(dialog);
        // Compared by name, since the rows do not match the codes: Envelope #10 has code 20 but
        // stands in row 2, behind the two sheets.
        EXPECT_EQ(Find<QComboBox>(dialog, "pageSize")->currentText(), QLatin1String(shown)) << saved;
    }
}

}  // namespace
}  // namespace qv
