/*
 * Drives the export dialog through its widgets over an open test database and checks what it
 * shows, what it hands to the export run and what it leaves on the disk. A typical test builds the
 * dialog, shows it, picks a type from the page list, fills in the file name and clicks OK; the
 * outcome is then read from the dialog's result and run, from the database and from the file.
 * Questions and messages go through the fixture's scripted user, and windows that open on top are
 * answered by handlers that must be in place before the click that opens them.
 */
#include "transfer/ui/ExportDialog.h"

#include "entries/selection/EntrySelection.h"
#include "storage/settings/UserProfileFile.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"
#include "widgets/pictures/BitmapButton.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <filesystem>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using testing::StartsWith;

/// Whether the file is open in this process.
bool IsOpen(const std::string& path)
{
    // The descriptor links hold resolved paths, so the wanted path is resolved too before
    // comparing. The file must exist, as canonical throws otherwise.
    const std::filesystem::path wanted = std::filesystem::canonical(path);
    for (const auto& descriptor : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        // With the error code, a descriptor that cannot be read gives an empty path, which matches
        // nothing, instead of an exception that would end the test.
        if (std::filesystem::read_symlink(descriptor.path(), error) == wanted)
            return true;
    }
    return false;
}

/// An active view that shows everything, and notes whether the archive was still open when the first entry
/// was deleted.
class TArchiveWatch : public TViews {
public:
    explicit TArchiveWatch(std::string path) : path_(std::move(path)) {}
    std::optional<ActiveView> Active() const override { return ActiveView{}; }
    // The run asks this about an entry as it deletes it, which makes the call a probe into the
    // middle of the run. Answering true keeps the view from changing anything the test looks at.
    bool IncludesEntry(TEntry&) override
    {
        // Only the first call looks; later ones must not overwrite what was true when deleting
        // began.
        if (!openWhileDeleting)
            openWhileDeleting = IsOpen(path_);
        ++deletions;
        return true;
    }

    // Empty until the first call, so that a run that deleted nothing can be told from one that had
    // closed its file.
    std::optional<bool> openWhileDeleting;
    int deletions = 0;

private:
    std::string path_;
};

// Adds the export dialog's page and file name helpers to a test with an open database. The
// selection starts empty, so a dialog sees a selected entry only where a test toggles one first.
class ExportDialog : public TOpenDatabaseTest {
protected:
    /// Clicks the radio button on its circle: a wide button takes clicks only on its circle and its text.
    static void Choose(const QWidget& dialog, const char* name)
    {
        auto* button = Find<QRadioButton>(dialog, name);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        EXPECT_TRUE(button->isChecked()) << name;
    }

    // The row picks the export type: in these tests 0 is the own format, 1 is ASCII and 3 is the
    // archive.
    void ChooseType(TExportDialog& dialog, int row)
    {
        auto* pages = Find<QListWidget>(dialog, "pages");
        pages->setFocus();
        pages->setCurrentRow(row);
        // The new pane shows itself once the events have been handled.
        QApplication::processEvents();
    }
    std::string FileName(const TExportDialog& dialog)
    {
        return Find<QLineEdit>(dialog, "fileName")->text().toStdString();
    }

    TEntrySelection selection_;
};

TEST_F(ExportDialog, LooksAsItShouldOnEveryPane)
{
    TExportDialog dialog(nullptr, session_, nullptr, selection_);
    ASSERT_TRUE(dialog.IsUsable());
    ShowActive(dialog);
    // Taken once, before any type is chosen, so that a pane that grows the dialog fails even if a
    // later one shrinks it back.
    const QSize size = dialog.size();
    for (int row = 0; row < 4; ++row) {
        ChooseType(dialog, row);
        EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty()) << row;
        // Choosing a type moves nothing.
        EXPECT_EQ(dialog.size(), size) << row;
    }
}

TEST_F(ExportDialog, WithNoSelectionOpensOnAllInSearch)
{
    TExportDialog dialog(nullptr, session_, nullptr, selection_);
    ShowActive(dialog);
    EXPECT_FALSE(Find<QRadioButton>(dialog, "whichSelected")->isEnabled());
    EXPECT_TRUE(Find<QRadioButton>(dialog, "whichAllInSearch")->isChecked());
    EXPECT_TRUE(Find(dialog, "searchWords")->isEnabled());
    // Exporting all entries leaves nothing to narrow down, so the search and date fields must go
    // grey with this choice.
    Choose(dialog, "whichAll");
    EXPECT_FALSE(Find(dialog, "searchWords")->isEnabled());
    EXPECT_FALSE(Find(dialog, "modifiedSince")->isEnabled());
}

TEST_F(ExportDialog, WithASelectionOpensOnItAndExportsOnlyIt)
{
    const RecordId chosen = AddEntry(EntryType::Note, "chosen");
    ASSERT_NE(chosen, 0U);
    // The second entry is there to be left out: without it a count of 1 below would not show that
    // the selection was obeyed.
    ASSERT_NE(AddEntry(EntryType::Note, "other"), 0U);
    selection_.Toggle({.record = chosen, .type = EntryType::Note}, Anchor::Move);
    TExportDialog dialog(nullptr, session_, nullptr, selection_);
    ShowActive(dialog);
    EXPECT_TRUE(Find<QRadioButton>(dialog, "whichSelected")->isChecked());
    EXPECT_FALSE(Find(dialog, "searchWords")->isEnabled());
    Retype(Find(dialog, "fileName"), (directory_ + "one.exp").c_str());
    QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ExportRun().written, 1U);
    // The export reads the selection and must not use it up.
    EXPECT_EQ(selection_.Count(), 1);
}

TEST_F(ExportDialog, AnUntouchedNameFollowsTheTypeAndATypedOneStays)
{
    TExportDialog dialog(nullptr, session_, nullptr, selection_);
    ShowActive(dialog);
    const std::string own = FileName(dialog);
    EXPECT_THAT(own, StartsWith(directory_));
    EXPECT_THAT(own, EndsWith(".EXP"));
    ChooseType(dialog, 1);
    // Cutting four characters drops \".EXP\", so only the extension may differ: a name N.EXP turns
    // into N.ASC.
    EXPECT_EQ(FileName(dialog), own.substr(0, own.size() - 4) + ".ASC");

    Retype(Find(dialog, "fileName"), (directory_ + "mine.txt").c_str());
    ChooseType(dialog, 0);
    EXPECT_EQ(FileName(dialog), directory_ + "mine.txt");
}

TEST_F(ExportDialog, TheNextExportOffersTheDirectoryAndNameOfTheLast)
{
    const std::string folder = directory_ + "exports/";
    std::filesystem::create_directories(folder);
    {
        // The inner block destroys this dialog before the next one is built, so the name offered
        // then must come from what was stored and not from a living dialog.
        TExportDialog dialog(nullptr, session_, nullptr, selection_);
        ShowActive(dialog);
        Retype(Find(dialog, "fileName"), (folder + "weekly.old.exp").c_str());
        QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    TExportDialog dialog(nullptr, session_, nullptr, selection_);
    ShowActive(dialog);
    // The name is cut at its first dot, not its last: weekly.old.exp gives weekly, and the
    // extension of the type is added to that.
    EXPECT_EQ(FileName(dialog), folder + "weekly.EXP");
}

TEST_F(ExportDialog, AltNReachesTheFileFieldAndOkIsTheDefault)
{
    TExportDialog dialog(nullptr, session_, nullptr, selection_);
    ShowActive(dialog);
    for (int row : {0, 1, 3}) {
        ChooseType(dialog, row);
        // Takes the focus away from the file field again, so that each pass shows the key moving
        // it and not a leftover from the pass before.
        Find(dialog, "pages")->setFocus();
        QTest::keyClick(&dialog, Qt::Key_N, Qt::AltModifier);
        EXPECT_TRUE(Find(dialog, "fileName")->hasFocus()) << row;
        EXPECT_TRUE(OkButton(dialog)->isDefault()) << row;
    }
}

TEST_F(ExportDialog, ADateTypedChecksItsBox)
{
    TExportDialog dialog(nullptr, session_, nullptr, selection_);
    ShowActive(dialog);
    auto* box = Find<QCheckBox>(dialog, "datedBeforeBox");
    EXPECT_FALSE(box->isChecked());
    // The box follows the text both ways: a text that reads as a date checks it, and one that does
    // not, such as \"soon\", clears it.
    Retype(Find(dialog, "datedBefore"), "2/1/94");
    EXPECT_TRUE(box->isChecked());
    Retype(Find(dialog, "datedBefore"), "soon");
    EXPECT_FALSE(box->isChecked());
}

TEST_F(ExportDialog, TheSearchButtonsChangeTheExportSearchAndShowWhatIsInIt)
{
    TExportDialog dialog(nullptr, session_, nullptr, selection_);
    ShowActive(dialog);
    auto* types = Find<TBitmapButton>(dialog, "searchTypes");
    EXPECT_FALSE(types->State());
    // Must exist before the click below, since that click returns only after the search window has
    // been answered. The handler takes Schedule out of the types and confirms.
    TWhenShown answer("typeSearch", [](QWidget* search) {
        auto* schedule = Find<QCheckBox>(*search, "schedule");
        QTest::mouseClick(schedule, Qt::LeftButton, {}, QPoint(6, schedule->height() / 2));
        QTest::mouseClick(OkButton(*search), Qt::LeftButton);
    });
    QTest::mouseClick(types, Qt::LeftButton);
    EXPECT_TRUE(answer.Ran());
    EXPECT_TRUE(types->State());
    // The button's picture alone could be wrong, so the run's own criteria are looked at as well:
    // the bit of the schedule type must be gone.
    EXPECT_EQ(dialog.ExportRun().search.criteria.types & MaskOf(EntryType::Schedule), 0);

    QTest::mouseClick(Find(dialog, "clearSearch"), Qt::LeftButton);
    EXPECT_FALSE(types->State());
    EXPECT_EQ(dialog.ExportRun().search.criteria.types, kAllTypes);
}

TEST_F(ExportDialog, TheCheckedDatesGoToTheRun)
{
    TExportDialog dialog(nullptr, session_, nullptr, selection_);
    ShowActive(dialog);
    Retype(Find(dialog, "modifiedSince"), "1/1/94");
    Retype(Find(dialog, "datedBefore"), "2/1/94");
    // The typed date stays in its field. Only the box decides, so the run must get no date from
    // it.
    Find<QCheckBox>(dialog, "datedBeforeBox")->setChecked(false);
    Retype(Find(dialog, "fileName"), (directory_ + "dates.exp").c_str());
    QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.ExportRun().modifiedSince);
    // The minute is set to 0 on the value read, so that the comparison is about the day alone.
    EXPECT_EQ(dialog.ExportRun().modifiedSince->WithMinute(0), PackedDateTime(1994, 1, 1));
    EXPECT_FALSE(dialog.ExportRun().datedBefore);
}

TEST_F(ExportDialog, BrowseOffersTheFiltersOfTheTypeAndTakesTheName)
{
    TExportDialog dialog(nullptr, session_, nullptr, selection_);
    ShowActive(dialog);
    ChooseType(dialog, 1);
    const std::string chosen = directory_ + "picked.txt";
    TWhenShown answer("browseDialog", [&](QWidget* window) {
        auto* files = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->nameFilters().front(), QStringLiteral("Ascii File (*.asc)"));
        EXPECT_EQ(files->defaultSuffix(), QStringLiteral("ASC"));
        files->selectFile(QString::fromStdString(chosen));
        // QFileDialog's accept is protected, so it is called by name through the meta-object
        // system.
        QMetaObject::invokeMethod(files, "accept");
    });
    QTest::mouseClick(Find(dialog, "browse"), Qt::LeftButton);
    EXPECT_TRUE(answer.Ran());
    EXPECT_EQ(FileName(dialog), chosen);
}

TEST_F(ExportDialog, OwnFormatWritesTheFileAndMarksTheFirstExport)
{
    ASSERT_NE(AddEntry(EntryType::Note, "first"), 0U);
    ASSERT_NE(AddEntry(EntryType::Task, "second"), 0U);
    const std::string path = directory_ + "out.exp";
    TExportDialog dialog(nullptr, session_, nullptr, selection_);
    ShowActive(dialog);
    Choose(dialog, "whichAll");
    Retype(Find(dialog, "fileName"), path.c_str());
    QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
    EXPECT_THAT(user_.beeps, IsEmpty());
    EXPECT_EQ(dialog.ExportRun().written, 2U);
    EXPECT_GT(std::filesystem::file_size(path), 0U);

    // Orders that the user never saw are not written.
    TUserProfileFile own;
    // Two profiles are looked at: this one, as first constructed, would hold the field orders,
    // while the one retargeted below at the system file holds the export mark.
    own.SetSection("Export");
    EXPECT_FALSE(own.ReadList("XSchedule"));

    TUserProfileFile profile;
    ASSERT_TRUE(profile.Retarget(session_.systemFile));
    const ExportMark mark = ReadExportMark(profile);
    EXPECT_TRUE(mark.exportFlag);
    // The mark carries the fixed time of the test environment, which makes an exact comparison
    // possible.
    EXPECT_EQ(mark.date, kTestNow);
}

TEST_F(ExportDialog, ARefusedOverwriteKeepsTheDialogOpenAndTheFile)
{
    const std::string path = directory_ + "old.exp";
    WriteFile(path, AsBytes(std::string_view("keep")));
    TExportDialog dialog(nullptr, session_, nullptr, selection_);
    ShowActive(dialog);
    Retype(Find(dialog, "fileName"), path.c_str());
    // The answer must be queued before the click, as the question comes up while the click is
    // being handled.
    user_.answers = {Answer::No};
    QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("File old.exp already exists.  Ok to overwrite?"));
    EXPECT_TRUE(dialog.isVisible());
    // The contents are compared, not just the existence: a file opened for writing before the
    // question would already be cut to nothing.
    EXPECT_EQ(AsText(ReadFile(path)), "keep");
}

TEST_F(ExportDialog, AnArchiveThatOnlyDeletesOpensNoFile)
{
    const RecordId note = AddEntry(EntryType::Note, "old");
    ASSERT_NE(note, 0U);
    const std::string path = directory_ + "gone.exp";
    TExportDialog dialog(nullptr, session_, nullptr, selection_);
    ShowActive(dialog);
    Choose(dialog, "whichAll");
    ChooseType(dialog, 3);
    // The name is typed before the delete-only choice, because that choice disables the field. The
    // run must then ignore the name, so no file may appear under it.
    Retype(Find(dialog, "fileName"), path.c_str());
    Choose(dialog, "archiveDeleteOnly");
    EXPECT_FALSE(Find(dialog, "fileName")->isEnabled());
    EXPECT_FALSE(Find(dialog, "browse")->isEnabled());
    QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(dialog.EntriesDeleted());
    // A record number of 0 in what is read back means that the entry is no longer there.
    EXPECT_EQ(ReadEntry(note).recordId, 0U);
}

TEST_F(ExportDialog, AnArchiveIsOnTheDiskAndClosedBeforeItsEntriesAreDeleted)
{
    const RecordId note = AddEntry(EntryType::Note, "old");
    ASSERT_NE(note, 0U);
    const std::string path = directory_ + "old.arc";
    TArchiveWatch views(path);
    // The session uses the watching view for the whole life of the dialog's run. The old pointer
    // is kept to be put back.
    TViews* const before = std::exchange(session_.services.views, &views);
    TExportDialog dialog(nullptr, session_, nullptr, selection_);
    ShowActive(dialog);
    Choose(dialog, "whichAll");
    ChooseType(dialog, 3);
    Retype(Find(dialog, "fileName"), path.c_str());
    Choose(dialog, "archiveExportDelete");
    QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    // The session outlives this local view, so it must not keep pointing at it once the test
    // returns.
    session_.services.views = before;

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ExportRun().written, 1U);
    EXPECT_TRUE(dialog.ExportRun().allNames);
    EXPECT_EQ(views.deletions, 1);
    // An empty optional does not equal false, so this also fails if the view was never asked.
    EXPECT_EQ(views.openWhileDeleting, false);
    EXPECT_EQ(ReadEntry(note).recordId, 0U);
    EXPECT_GT(std::filesystem::file_size(path), 27524U);
}

}  // namespace
}  // namespace qv
