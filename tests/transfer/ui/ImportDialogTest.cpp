/*
 * Drives the import dialog from its panes to the finished import, mostly over a network database
 * and once over a single-user one. The tests of the ASCII pane move fields between the Include and
 * Omit lists and compare the rows shown; the others give the dialog a real file, click OK and then
 * look at the stored entries, the user's messages and the export flag. Anything the dialog reads
 * on opening, such as saved field orders, has to be stored before it is built. A window that comes
 * up during a run is answered by a handler set up before the run starts.
 */
#include "transfer/ui/ImportDialog.h"

#include "entries/people/UsersTable.h"
#include "storage/Layout.h"
#include "storage/settings/UserProfileFile.h"
#include "storage/userdef/UserSlots.h"
#include "support/Consistency.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"
#include "transfer/exportfile/ExportFileLayout.h"
#include "transfer/ilink/SectionFile.h"
#include "transfer/import/OwnImportFile.h"
#include "transfer/settings/TransferSettings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

/// The import dialog over the network database of ANN, BOB and CY, open as ANN.
class ImportDialog : public TNetworkDatabaseTest {
protected:
    // The page list has its rows in the order of TransferType, so the value serves as the row. The
    // events are handled before returning, as the new pane must be there for the clicks that
    // follow.
    static void ChooseType(TImportDialog& dialog, TransferType type)
    {
        auto* pages = Find<QListWidget>(dialog, "pages");
        pages->setFocus();
        pages->setCurrentRow(static_cast<int>(type));
        QApplication::processEvents();
    }

    static void Choose(const QWidget& dialog, const char* name)
    {
        auto* button = Find<QRadioButton>(dialog, name);
        // Clicks near the left edge at half height, where the circle is, since the middle of a
        // wide button may be empty space.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        EXPECT_TRUE(button->isChecked()) << name;
    }

    static std::vector<std::string> Rows(const QWidget& dialog, const char* name)
    {
        const auto* list = Find<QListWidget>(dialog, name);
        std::vector<std::string> rows;
        for (int row = 0; row < list->count(); ++row)
            rows.push_back(list->item(row)->text().toStdString());
        return rows;
    }

    /// Selects the field in the Include list and presses "<<".
    static void Remove(const QWidget& dialog, const char* field)
    {
        // Leaves it to the caller to check whether the field went, because a required field beeps
        // and stays. An assertion that fails here ends only this helper, not the test that called
        // it.
        auto* include = Find<QListWidget>(dialog, "includeFields");
        const auto found = include->findItems(QLatin1String(field), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << field;
        include->setCurrentItem(found.front());
        QTest::mouseClick(Find<QPushButton>(dialog, "removeField"), Qt::LeftButton);
    }

    /// Of the profile beside the database's user-definition file.
    bool ExportFlag() { return ReadExportMark(BesideDatabase()).exportFlag; }

    // Puts the profile in the state after an export, so that a test can tell an import that clears
    // the flag from one that leaves it.
    void SetExportFlag()
    {
        TUserProfileFile profile = BesideDatabase();
        profile.SetSection(kTransferSection);
        ASSERT_TRUE(profile.WriteBool("ExportFlag", true));
    }

    // Makes a new profile object on every call, so a check does not depend on an object used
    // before the import ran.
    TUserProfileFile BesideDatabase()
    {
        TUserProfileFile profile;
        EXPECT_TRUE(profile.Retarget(session_.systemFile));
        return profile;
    }

    // Returns when the click on OK has been handled. The dialog is then either closed with a
    // result or still open because the file was refused, and the caller checks which.
    void Import(TImportDialog& dialog, TransferType type, const std::string& path)
    {
        ShowActive(dialog);
        ChooseType(dialog, type);
        Retype(Find(dialog, "fileName"), path.c_str());
        QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    }
};

TEST_F(ImportDialog, LooksAsItShouldOnEveryPaneAndAltNReachesTheFile)
{
    TImportDialog dialog(session_, nullptr);
    ASSERT_TRUE(dialog.IsUsable());
    ShowActive(dialog);
    // The IntelliLink pane is left out here and is checked in the test that imports from it.
    for (const TransferType type : {TransferType::Own, TransferType::Ascii, TransferType::Archive}) {
        ChooseType(dialog, type);
        EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty()) << static_cast<int>(type);
        Find(dialog, "pages")->setFocus();
        QTest::keyClick(&dialog, Qt::Key_N, Qt::AltModifier);
        EXPECT_TRUE(Find(dialog, "fileName")->hasFocus()) << static_cast<int>(type);
        EXPECT_TRUE(OkButton(dialog)->isDefault()) << static_cast<int>(type);
    }
}

TEST_F(ImportDialog, OpensOnMixedWithTypeFirstInEveryRow)
{
    TImportDialog dialog(session_, nullptr);
    ShowActive(dialog);
    ChooseType(dialog, TransferType::Ascii);
    EXPECT_TRUE(Find<QRadioButton>(dialog, "mixedTypes")->isChecked());
    auto* combo = Find<QComboBox>(dialog, "asciiType");
    EXPECT_TRUE(combo->isEnabled());
    ASSERT_EQ(combo->count(), 5);
    for (int row = 0; row < combo->count(); ++row) {
        // Every kind of entry has its own row of fields. As long as the mixed choice is on, each
        // must carry Type exactly once and in front.
        combo->setCurrentIndex(row);
        const auto include = Rows(dialog, "includeFields");
        ASSERT_FALSE(include.empty()) << row;
        EXPECT_EQ(include.front(), "Type") << row;
        EXPECT_EQ(std::count(include.begin(), include.end(), "Type"), 1) << row;
    }
    EXPECT_TRUE(dialog.Mixed());
}

TEST_F(ImportDialog, ASavedRowWithoutTypeGetsItFirstAndOneWithTypeKeepsItsPlace)
{
    {
        // These rows are stored before the dialog is built below, which is when it takes them up.
        TUserProfileFile profile;
        profile.SetSection(kTransferSection);
        ASSERT_TRUE(profile.WriteList("ISchedule", {"Date", "Text"}));
        std::vector<std::string> full;
        // The remainder turns the last step into code 0, so the codes from 1 up come first and
        // Type, whose code is 0, ends the row.
        for (int field = 1; field <= static_cast<int>(kEntryFields); ++field)
            full.push_back(FieldNameOf(static_cast<EntryFieldCode>(field % static_cast<int>(kEntryFields))));
        ASSERT_TRUE(profile.WriteList("ITask", full));  // every field, Type last
        ASSERT_TRUE(profile.WriteList("INote", {"Date", "Category", "Text", "Assignee"}));
    }
    TImportDialog dialog(session_, nullptr);
    ShowActive(dialog);
    ChooseType(dialog, TransferType::Ascii);
    auto* combo = Find<QComboBox>(dialog, "asciiType");
    // Row 0 is the schedule row. It was saved as Date,Text, and Type is put in front because it
    // was missing.
    EXPECT_THAT(Rows(dialog, "includeFields"), ElementsAre("Type", "Date", "Text"));
    combo->setCurrentIndex(3);
    EXPECT_THAT(Rows(dialog, "includeFields"), ElementsAre("Type", "Date", "Category", "Text", "Assignee"));
    combo->setCurrentIndex(1);
    const auto task = Rows(dialog, "includeFields");
    ASSERT_EQ(task.size(), kEntryFields);
    // This row was saved with Type at its end, and that place is the user's choice: it is neither
    // moved to the front nor added a second time.
    EXPECT_EQ(task.front(), "Date");
    EXPECT_EQ(task.back(), "Type");
}

TEST_F(ImportDialog, ATypeButtonShowsItsRowWithoutTypeAndMixedKeepsWhatWasChanged)
{
    TImportDialog dialog(session_, nullptr);
    ShowActive(dialog);
    ChooseType(dialog, TransferType::Ascii);
    auto* combo = Find<QComboBox>(dialog, "asciiType");

    Choose(dialog, "noteType");
    EXPECT_EQ(combo->currentIndex(), 3);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Note"));
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_FALSE(dialog.Mixed());
    EXPECT_EQ(dialog.AsciiType(), EntryType::Note);
    auto include = Rows(dialog, "includeFields");
    // A type button fixes the kind for the whole file, so Type is offered in neither list, not
    // even among the omitted fields.
    EXPECT_EQ(std::count(include.begin(), include.end(), "Type"), 0);
    const auto omit = Rows(dialog, "omitFields");
    EXPECT_EQ(std::count(omit.begin(), omit.end(), "Type"), 0);

    Remove(dialog, "Category");
    // Kept as the expected row for the way back: the mixed choice must show the same fields in the
    // same order, with only Type added in front.
    include = Rows(dialog, "includeFields");
    ASSERT_EQ(std::count(include.begin(), include.end(), "Category"), 0);

    Choose(dialog, "mixedTypes");
    EXPECT_TRUE(combo->isEnabled());
    // Going back to mixed must not jump to the first kind; the box stays on Note, so the lists
    // below are still the row that was changed.
    EXPECT_EQ(combo->currentIndex(), 3);
    std::vector<std::string> expected{"Type"};
    expected.insert(expected.end(), include.begin(), include.end());
    EXPECT_THAT(Rows(dialog, "includeFields"), ElementsAreArray(expected));
}

TEST_F(ImportDialog, RequiredFieldsOnlyBeep)
{
    TImportDialog dialog(session_, nullptr);
    ShowActive(dialog);
    ChooseType(dialog, TransferType::Ascii);
    auto* combo = Find<QComboBox>(dialog, "asciiType");

    combo->setCurrentIndex(4);  // Message
    // The whole row is kept, so the comparison in the loop also notices a refused field that was
    // put back in another place.
    const auto message = Rows(dialog, "includeFields");
    for (const char* field : {"Type", "Date", "From", "Addressee", "Text"}) {
        // Cleared for each field, so that the count of 1 belongs to this removal alone.
        user_.beeps.clear();
        Remove(dialog, field);
        EXPECT_EQ(user_.beeps.size(), 1U) << field;
        EXPECT_EQ(Rows(dialog, "includeFields"), message) << field;
    }

    combo->setCurrentIndex(2);  // Address
    user_.beeps.clear();
    Remove(dialog, "Type");
    EXPECT_EQ(user_.beeps.size(), 1U);
    Remove(dialog, "Text");
    // The count is still the 1 that Type caused: Text may be left out of an address, unlike in a
    // message, and goes to the other list without a beep.
    EXPECT_EQ(user_.beeps.size(), 1U);
    const auto include = Rows(dialog, "includeFields");
    EXPECT_EQ(std::count(include.begin(), include.end(), "Text"), 0);
    const auto omit = Rows(dialog, "omitFields");
    EXPECT_EQ(std::count(omit.begin(), omit.end(), "Text"), 1);
}

TEST_F(ImportDialog, AFileThatCannotBeOpenedKeepsTheDialogOpen)
{
    TImportDialog dialog(session_, nullptr);
    Import(dialog, TransferType::Own, directory_ + "missing.exp");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Unable to open export file."));
}

TEST_F(ImportDialog, AnOwnFormatImportClearsExportFlagEvenOfADamagedFileAndClosesTheDialog)
{
    // Set beforehand, since a flag that was never set would look just like one that the import
    // cleared.
    SetExportFlag();
    WriteFile(Path("damaged.exp"), AsBytes(std::string_view("\x02\x00\x05\x00 cut off")));
    TImportDialog dialog(session_, nullptr);
    Import(dialog, TransferType::Own, Path("damaged.exp"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(user_.TakeTexts().empty());  // the run said what it met
    EXPECT_FALSE(ExportFlag());
}

TEST_F(ImportDialog, AnArchiveOrAsciiImportLeavesExportFlag)
{
    WriteFile(Path("old.arc"), AsBytes(std::string_view("\x02\x00\x05\x00 cut off")));
    WriteFile(Path("lines.asc"), AsBytes(std::string_view("\"Note\",\"A note\"\n")));
    for (const auto& [type, file] :
         {std::pair{TransferType::Archive, "old.arc"}, std::pair{TransferType::Ascii, "lines.asc"}}) {
        // Set anew for each file, so that the second pass does not lean on what the first one
        // left.
        SetExportFlag();
        TImportDialog dialog(session_, nullptr);
        Import(dialog, type, Path(file));
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << file;
        EXPECT_TRUE(ExportFlag()) << file;
        user_.TakeTexts();
    }
}

TEST_F(ImportDialog, TheSupervisorAddsAnUnknownUserOfTheFileWhoseEntriesThenAreHis)
{
    // Only after this does the session belong to the supervisor, whom the test needs for adding
    // the unknown user.
    ASSERT_TRUE(station_.OpenAs(kSupervisorName));
    // A real entry is made only to take its frame from; it is removed again before the import.
    const RecordId record = AddEntry(EntryType::Task, "Dave's task");
    TExportFileMaker maker(session_);
    maker.SetUser(20, "DAVE", 9);
    maker.names.SetName(WhoCatKind::SharedAssigneeNames, 9, "Dave");
    // Ten places, so that index 9 exists. The number 9 ties the file's user, his name, his full
    // name and the entry's owner together.
    std::vector<std::string> fullNames(10);
    fullNames[9] = "David Brown";
    maker.SetDescriptions(WhoCatKind::SharedAssigneeNames, fullNames);
    Bytes frame = maker.FrameOf(record);
    // The entry's header lies behind the frame head, so that many bytes are skipped before
    // decoding.
    EntryHeader header = *Decode<EntryHeader>(ByteView(frame).subspan(exportfile::kFrameHeadSize));
    header.SetOwner(9);
    const Bytes image = Encode(header);
    // Writes the header back over its old place and leaves the bytes around it alone, so that the
    // frame differs only in its owner.
    std::copy(image.begin(), image.end(), frame.begin() + exportfile::kFrameHeadSize);
    maker.frames.push_back(frame);
    // Must come after the frame was taken, which needs the record, and before the import, so that
    // the one entry found at the end can only have come from the file.
    ASSERT_TRUE(RemoveEntry(record));
    const std::string path = maker.Write(Path("DAVE.EXP"));

    // Esc does not answer the question; OK on the preselected Add does.
    TWhenShown answer("unknownUserDialog", [this](QWidget* dialog) {
        EXPECT_TRUE(Find<QRadioButton>(*dialog, "add")->isChecked());
        // The import dialog below it takes back the activation as its run goes on.
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        // Esc is tried first because closing here would leave the import without a decision about
        // the user's entries.
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        QTest::keyClick(dialog, Qt::Key_Return);
        // Should the user not be added, the test still ends: by skipping him.
        if (dialog->isVisible()) {
            // Reached only if adding failed. The failure is noted with the messages so far, and
            // skipping the user lets the blocked run come to its end.
            ADD_FAILURE() << "not added: " << testing::PrintToString(user_.TakeTexts())
                          << static_cast<int>(ErrorCode);
            Find<QRadioButton>(*dialog, "skip")->setChecked(true);
            QTest::keyClick(dialog, Qt::Key_Return);
        }
    });
    TImportDialog dialog(session_, nullptr);
    Import(dialog, TransferType::Own, path);
    EXPECT_TRUE(answer.Ran());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    const auto users = ReadUsersTable(session_.engine, LockType::Read);
    ASSERT_TRUE(users && users->Find("DAVE"));
    // The user's number in this database is looked up and not assumed to be the 9 he had in the
    // file.
    const auto dave = users->Number(*users->Find("DAVE"));
    ASSERT_TRUE(dave);
    const auto stored = ReadAllStoredEntries(session_.engine);
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored.begin()->second.text, "Dave's task");
    // The owner must have been translated from the file's number to the one given here.
    EXPECT_EQ(stored.begin()->second.header.Owner(), *dave);
}

TEST_F(ImportDialog, OkOnIntelliLinkImportsKindAfterKindAndClosesWhateverTheRunMet)
{
    const std::string plan = Path("plan.ilf");
    WriteILinkSection(plan, EntryType::Schedule,
                      {{{"Date", TextValue("20310317")},
                        {"Begin Time", TextValue("0900")},
                        {"Text", TextValue("From the plan")}}});
    TImportDialog dialog(session_, nullptr);
    ShowActive(dialog);
    ChooseType(dialog, TransferType::ILink);
    ASSERT_NE(dialog.Translator(), nullptr);
    EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());

    // A name that no file can have keeps the dialog open.
    Retype(Find(dialog, "iLinkScheduleFile"), Path("plan|2.ilf").c_str());
    QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Illegal File Name"));
    EXPECT_TRUE(ReadAllStoredEntries(session_.engine).empty());

    // The schedule entries come in before the notes' file is found missing; the task and address fields are
    // empty, and so left out.
    Retype(Find(dialog, "iLinkScheduleFile"), plan.c_str());
    // One kind has a good file and the next a missing one, which shows that a failure neither
    // takes back the entries already imported nor keeps the dialog open.
    Retype(Find(dialog, "iLinkNoteFile"), Path("missing.ilf").c_str());
    QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    const auto texts = user_.TakeTexts();
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_THAT(texts[0], testing::HasSubstr("Note entries.\nNot all entries were transferred.\n\n(ILX: "));
    const auto stored = ReadAllStoredEntries(session_.engine);
    ASSERT_EQ(stored.size(), 1U);
    const EntryBuffers& entry = stored.begin()->second;
    EXPECT_EQ(entry.text, "From the plan");
    EXPECT_EQ(entry.header.Type(), EntryType::Schedule);
    // The date and the begin time are joined into one moment: 20310317 and 0900 give 17 March 2031
    // at minute 540.
    EXPECT_EQ(entry.header.mainDate, PackedDateTime(2031, 3, 17, 9 * 60));
}

// Uses the single-user database, where there is nobody to send a message to, in place of the
// network one above.
class ImportDialogSingleUser : public TOpenDatabaseTest {};

TEST_F(ImportDialogSingleUser, OffersNoMessages)
{
    TImportDialog dialog(session_, nullptr);
    ShowActive(dialog);
    auto* pages = Find<QListWidget>(dialog, "pages");
    pages->setCurrentRow(static_cast<int>(TransferType::Ascii));
    QApplication::processEvents();
    auto* message = Find<QRadioButton>(dialog, "messageType");
    EXPECT_FALSE(message->isVisible());
    EXPECT_FALSE(message->isEnabled());
    auto* combo = Find<QComboBox>(dialog, "asciiType");
    // One fewer than over the network. Message was the last row, so the others keep their indexes:
    // Address is still 2 and Note still 3.
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(2), QStringLiteral("Address"));
    EXPECT_EQ(combo->itemText(3), QStringLiteral("Note"));
    EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());
}

}  // namespace
}  // namespace qv
