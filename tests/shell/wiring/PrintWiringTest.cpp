/*
 * Checks that Print and Mail Merge, run from a wired frame over an open database, reach the right
 * dialogs, jobs and previews. A command that opens a dialog is given a callback that acts inside
 * that dialog with keys or clicks. Other tests call MakePrintJob directly, to see what a job takes
 * from a view and when no job is made at all. The marked entries are global state, so the fixture
 * clears them after each test.
 */
#include "shell/app/PrintWiring.h"

#include "WiredFrame.h"
#include "entries/selection/EntrySelection.h"
#include "platform/Faults.h"
#include "printing/ui/PrintPreview.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "support/windows/Fields.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <filesystem>

namespace qv {
namespace {

class PrintWiring : public TOpenDatabaseTest {
protected:
    void TearDown() override { gSelection.Clear(true, false); }
};

TEST_F(PrintWiring, PrintOffersTheReportOfTheActiveView)
{
    const test::TWiredFrame wired;
    ASSERT_TRUE(wired.IsActive());
    // Daily stands twice: the Daily Planner and the Scheduler share one report, so the mapping
    // from views to reports is not one to one.
    const struct {
        CommandId view;
        ReportKind kind;
    } cases[] = {
        {CommandId::TaskList, ReportKind::TaskList},       {CommandId::Notebook, ReportKind::NotesList},
        {CommandId::AddressBook, ReportKind::AddressBook}, {CommandId::GlobalList, ReportKind::GlobalList},
        {CommandId::WeeklyPlanner, ReportKind::Weekly},    {CommandId::MonthlyPlanner, ReportKind::Monthly},
        {CommandId::DailyPlanner, ReportKind::Daily},      {CommandId::Scheduler, ReportKind::Daily},
    };
    for (const auto& [view, kind] : cases) {
        SCOPED_TRACE(std::string(ReportKindName(kind)));
        const TViewWindow& opened = wired.Open(view);
        EXPECT_EQ(ReportKindForView(opened.Type()), kind);
        wired.Run(CommandId::Print, "printOptionsDialog", [kind = kind](QWidget* dialog) {
            // The row is compared with the number of the enumerator, so the pages of the dialog
            // must stay in the order of ReportKind.
            EXPECT_EQ(Find<QListWidget>(*dialog, "pages")->currentRow(), static_cast<int>(kind));
            // Escape leaves the dialog without printing, so the next case can open its own.
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
    }
    // A single-user database has no Messages view to open.
    EXPECT_EQ(ReportKindForView(ViewType::Messages), ReportKind::MessagesList);
    EXPECT_EQ(ReportKindForView(ViewType::None), ReportKind::Daily);
}

TEST_F(PrintWiring, TheJobStartsFromTheViewsSearchAndDay)
{
    const test::TWiredFrame wired;
    TViewWindow& view = wired.Open(CommandId::MonthlyPlanner);
    const auto job = MakePrintJob(&view);
    EXPECT_EQ(job->kind, ReportKind::Monthly);
    EXPECT_EQ(job->startDay, view.CurrentDate().DateOnly());
    EXPECT_TRUE(job->searchStale);
    // With no view to ask, the kind that the caller passes is the one that the job gets.
    EXPECT_EQ(MakePrintJob(nullptr, ReportKind::MailMerge)->kind, ReportKind::MailMerge);
}

TEST_F(PrintWiring, AViewsWordSearchThatCannotBeCopiedPrintsNothing)
{
    const test::TWiredFrame wired;
    TViewWindow& view = wired.Open(CommandId::TaskList);
    TViewSearch& search = *view.Search();
    TEntryBitmap found;
    found.Add(AddEntry(EntryType::Task, "agenda"));
    // The criteria and the stored result are set by hand, as a finished word search would leave
    // them, so no search has to run here.
    search.criteria.words = WordCriterion{.keyword = "agenda"};
    ASSERT_TRUE(search.wordResult.Store(found));

    const auto job = MakePrintJob(&view);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->search.criteria.words, search.criteria.words);
    EXPECT_EQ(job->search.wordResult.Read(), found);

    // The job's copy of the word result cannot be stored: without it the report would print every task.
    InjectWriteFault(1, WriteFault::FailOnce);
    // The fault is set only after the entry and the first job are made, because their own writes
    // could use it up.
    EXPECT_EQ(MakePrintJob(&view), nullptr);
    EXPECT_TRUE(ClearWriteFault());
    // The null job is the whole report of the failure: no error code may stay behind for a later
    // operation to trip over.
    EXPECT_EQ(ErrorCode, Error::None);
}

TEST_F(PrintWiring, MailMergeTakesANoteOrOpensTheMergesOrBeeps)
{
    const test::TWiredFrame wired;
    ASSERT_TRUE(wired.IsActive());
    // Starting from no note lets the later checks tell whether the command has set one.
    session_.mailMergeNote.reset();

    wired.Open(CommandId::AddressBook);
    wired.Run(CommandId::MailMerge, "printOptionsDialog", [](QWidget* dialog) {
        EXPECT_EQ(Find<QListWidget>(*dialog, "pages")->count(), 2);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });

    wired.Open(CommandId::Notebook);
    const RecordId letter = AddEntry(EntryType::Note, "Dear [First Name]");
    const RecordId other = AddEntry(EntryType::Note, "Minutes");
    gSelection.Toggle({.record = letter, .type = EntryType::Note}, Anchor::Move);
    gSelection.Toggle({.record = other, .type = EntryType::Note}, Anchor::Keep);
    EXPECT_TRUE(wired->RunCommand(CommandId::MailMerge));  // two notes: only a beep
    // RunCommand returns true for the beep too, so only the note itself shows whether one was
    // taken.
    EXPECT_FALSE(session_.mailMergeNote);
    // Toggling the same record again unmarks it: of the two marked notes only the letter is left,
    // and the merge accepts a single note.
    gSelection.Toggle({.record = other, .type = EntryType::Note}, Anchor::Keep);
    EXPECT_TRUE(wired->RunCommand(CommandId::MailMerge));
    EXPECT_EQ(session_.mailMergeNote, letter);

    session_.mailMergeNote.reset();
    wired.Open(CommandId::TaskList);
    EXPECT_TRUE(wired->RunCommand(CommandId::MailMerge));
    EXPECT_FALSE(session_.mailMergeNote);
}

TEST_F(PrintWiring, MailMergeInTheAddressBookStartsTheWordProcessorOnTheDataFile)
{
    // The word processor is a program that makes the file that its one argument names.
    const std::string started = Path("started");
    ASSERT_NE(AddEntry(EntryType::Address, "Ann Lee"), 0);

    const test::TWiredFrame wired;
    wired.Open(CommandId::AddressBook);
    wired.Run(CommandId::MailMerge, "printOptionsDialog", [&started](QWidget* dialog) {
        Find<QListWidget>(*dialog, "pages")->setCurrentRow(1);  // Word Processor
        // Lets the dialog handle the change of page before the fields are typed into.
        QApplication::processEvents();
        Retype(Find<QLineEdit>(*dialog, "wordProcessorPath"), "/usr/bin/touch");
        Retype(Find<QLineEdit>(*dialog, "wordProcessorOptions"), started.c_str());
        // The macro is emptied so that the path in the options stays the only argument of the
        // program.
        Retype(Find<QLineEdit>(*dialog, "wordProcessorMacro"), "");
        OkButton(*dialog)->click();
    });
    EXPECT_TRUE(std::filesystem::exists(Path("address.dat")));
    // The data file is there as soon as the command returns, but the program runs as a process of
    // its own, so its file is waited for, up to five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(started); }, 5000));
}

TEST_F(PrintWiring, PreviewInTheOptionsOpensThePreviewOnTheJob)
{
    const test::TWiredFrame wired;
    wired.Open(CommandId::TaskList);
    wired.Run(CommandId::Print, "printOptionsDialog",
              [](QWidget* dialog) { Find<QPushButton>(*dialog, "preview")->click(); });
    TPrintPreviewDialog* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Job().kind, ReportKind::TaskList);
    EXPECT_EQ(preview->Job().action, PrintAction::Preview);
    preview->close();  // it deletes itself
    QApplication::processEvents();
}

TEST_F(PrintWiring, APreviewGreysTheMenusButHelpWhileItIsOpen)
{
    const test::TWiredFrame wired;
    auto job = MakePrintJob(nullptr);
    ASSERT_NE(job, nullptr);
    job->printer = PrinterChoice{kPdfDevice, {}, DeviceMode{}};
    {
        // The preview is never shown here: constructing it is enough to grey the menus, and its
        // destructor at the end of the block brings them back.
        TPrintPreviewDialog preview(std::move(job), &*wired);
        preview.setAttribute(Qt::WA_DeleteOnClose, false);  // the test owns it
        // Positions 0 to 6 are the menus before Help, which is at 7.
        for (int position = 0; position < 7; ++position)
            EXPECT_FALSE(wired->Popup(position)->menuAction()->isEnabled()) << position;
        EXPECT_TRUE(wired->Popup(7)->menuAction()->isEnabled());  // Help
    }
    for (int position = 0; position < 8; ++position)
        EXPECT_TRUE(wired->Popup(position)->menuAction()->isEnabled()) << position;
}

}  // namespace
}  // namespace qv
