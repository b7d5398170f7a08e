/*
 * These tests work the database dialog as a user would, mostly by keys, against a real database in
 * a directory of the test's own. Each test shows the dialog in one mode, types or chooses, presses
 * Return and then looks at three things: whether the dialog closed, what session_ has open and
 * which files are on the disk. Messages to the user do not appear but are collected in user_, from
 * which TakeTexts fetches and removes them. The last tests call the commands that run dialogs
 * themselves; these block, so their key presses are arranged beforehand.
 */
#include "platform/Paths.h"
#include "session/CreateDatabase.h"
#include "session/DatabaseName.h"
#include "session/OpenDatabase.h"
#include "shell/database/DatabaseCommands.h"
#include "storage/storfmgr/FileExtensions.h"
#include "storage/userdef/UserProfile.h"
#include "support/FileSetCheck.h"
#include "support/OpenDatabase.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"
#include "widgets/AnsiEdit.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Compared as a whole with what the user is told, so a change of the wording must be made here
// too.
constexpr char kInvalidName[] =
    "A database name has one to eight letters, digits or the characters $ % ' - _ @ ~ ` ! ( ) { } ^ # &, and "
    "no dot, space or path.";

// Keeps the order of the rows, so a comparison with the result also checks how the list is sorted.
QStringList Texts(const QListWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts.append(list.item(row)->text());
    return texts;
}

class DatabaseDialog : public TOpenDatabaseTest {
protected:
    // The hooks are global and may hold lambdas that refer to a test's local variables, so they
    // are emptied before the next test.
    ~DatabaseDialog() override { SetDatabaseCommandHooks({}); }

    // Returns with the dialog open instead of running it modally, so the test can press keys in
    // between. The caller owns the dialog and can still read its result and choice after it has
    // closed.
    std::unique_ptr<TDatabaseDialog> Show(DatabaseDialogMode mode)
    {
        auto dialog = std::make_unique<TDatabaseDialog>(MakeDatabaseDialogSetup(mode, session_), nullptr);
        ShowActive(*dialog);
        return dialog;
    }

    // Replaces the name by key presses rather than setText, so that the field's own limits on
    // typing apply, such as the one to eight characters.
    static void TypeName(const TDatabaseDialog& dialog, const QString& name)
    {
        auto* edit = Find<TAnsiEdit>(dialog, "name");
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, name);
    }

    static void Enter(QWidget* widget) { QTest::keyClick(widget, Qt::Key_Return); }

    /// Key by key, also characters that have no key of their own on the test's keyboard.
    static void TypeAnyText(QWidget* widget, const QString& text)
    {
        // Each character goes as the text of an event without a key code, so the field receives it
        // whatever the keyboard has.
        for (const QChar character : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
};

TEST_F(DatabaseDialog, EveryModeLooksRightAndIsReachedByKeys)
{
    for (const DatabaseDialogMode mode :
         {DatabaseDialogMode::Open, DatabaseDialogMode::New, DatabaseDialogMode::Rename,
          DatabaseDialogMode::Translate, DatabaseDialogMode::Rebuild}) {
        SCOPED_TRACE(static_cast<int>(mode));
        TDatabaseDialog dialog(MakeDatabaseDialogSetup(mode, session_), nullptr);
        EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());
    }
    // For the supervisor the rename dialog has one more field, the system location, so its layout
    // is checked separately.
    gUserNumber = kSupervisorSlot;
    TDatabaseDialog rename(MakeDatabaseDialogSetup(DatabaseDialogMode::Rename, session_), nullptr);
    EXPECT_THAT(test::CheckDialog(&rename), IsEmpty());
}

TEST_F(DatabaseDialog, CreatesADatabaseOfEitherTypeFromTheKeyboard)
{
    // Both rounds use the same session: the second starts with Team, made by the first, as the
    // open database.
    for (const bool network : {false, true}) {
        SCOPED_TRACE(network);
        const QString name = network ? QStringLiteral("Group") : QStringLiteral("Team");
        const auto dialog = Show(DatabaseDialogMode::New);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Create New Database"));
        // directory_ ends with a slash, which the label leaves out: "/a/b/" is shown as "/a/b".
        EXPECT_EQ(Find<QLabel>(*dialog, "path")->text(),
                  FromPath(directory_.substr(0, directory_.size() - 1)));
        auto* single = Find<QRadioButton>(*dialog, "singleUser");
        auto* emulation = Find<QRadioButton>(*dialog, "networkEmulation");
        EXPECT_TRUE(single->isChecked());
        TypeName(*dialog, name);
        if (network) {
            // Tab comes to the type at its checked button, and an arrow key moves on to the other.
            for (int press = 0; press < 8 && !single->hasFocus(); ++press)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_TRUE(single->hasFocus());
            QTest::keyClick(single, Qt::Key_Right);
            EXPECT_TRUE(emulation->isChecked());
            EXPECT_FALSE(single->isChecked());
        }
        // The focus is in the name field in the first round and on a type button in the second;
        // Return must accept the dialog from either.
        Enter(QApplication::focusWidget());

        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_TRUE(session_.isOpen);
        // Creating a database also makes it the session's open one, in place of the one before.
        EXPECT_EQ(session_.header.Name(), ToAnsi(name));
        EXPECT_EQ(session_.header.IsNetworkDatabase(), network);
        EXPECT_TRUE(IsFileSetSound(Path(ToAnsi(name))));
        EXPECT_THAT(user_.TakeTexts(), IsEmpty());
    }
}

TEST_F(DatabaseDialog, ANameThatCannotBeAFileNameIsRefusedAndTheDialogStays)
{
    const auto dialog = Show(DatabaseDialogMode::New);
    auto* name = Find<TAnsiEdit>(*dialog, "name");
    // The first three break the rules for a name. TEST is a valid name but already taken, so it
    // gets the other message.
    for (const QString& typed :
         {QStringLiteral("../x"), QStringLiteral("a*"), QStringLiteral("a.b"), QStringLiteral("TEST")}) {
        SCOPED_TRACE(typed.toStdString());
        TypeName(*dialog, typed);
        Enter(name);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(name->hasFocus());
        // The refused name is left selected, so the next key typed replaces it.
        EXPECT_EQ(name->selectedText(), typed);
        EXPECT_THAT(user_.TakeTexts(), ElementsAre(typed == "TEST" ? "File already exists." : kInvalidName));
    }
    // The field takes no ninth character.
    TypeName(*dialog, QStringLiteral("ninechars"));
    EXPECT_EQ(name->text(), QStringLiteral("ninechar"));
    // No refused name has left a file in the directory.
    EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(directory_)), 10);
    EXPECT_EQ(session_.header.Name(), "TEST");
    EXPECT_TRUE(session_.isOpen);
}

TEST_F(DatabaseDialog, TheDirectoryListAndThePlacesChooseTheDirectory)
{
    // Empty files will do, since the lists go by file names and not by contents. OLD.STR and
    // old.mst differ in case and extension and must still give a single entry, OLD.
    ASSERT_TRUE(MakeDirectories(Path("sub/deeper/")));
    WriteFile(Path("sub/Inner.STR"), Bytes{});
    WriteFile(Path("sub/old.mst"), Bytes{});
    WriteFile(Path("sub/OLD.STR"), Bytes{});
    WriteFile(Path("sub/notes.txt"), Bytes{});
    WriteFile(Path("sub/my notes.STR"), Bytes{});  // no database's name
    WriteFile(Path("sub/Older.INN"), Bytes{});     // of version 1.x

    const auto dialog = Show(DatabaseDialogMode::Open);
    auto* databases = Find<QListWidget>(*dialog, "databases");
    auto* directories = Find<QListWidget>(*dialog, "directories");
    EXPECT_EQ(Texts(*databases), QStringList{QStringLiteral("TEST")});
    // Sorted without regard to case: by character codes the capital U of User would come before
    // the s of sub.
    ASSERT_EQ(Texts(*directories), (QStringList{"[..]", "[sub]", "[User]"}));

    // Into sub, by keys alone.
    QTest::keyClick(dialog.get(), Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(directories->hasFocus());
    QTest::keyClick(directories, Qt::Key_Home);
    // Home goes to the parent entry in the first row, so one step down is sub.
    QTest::keyClick(directories, Qt::Key_Down);
    Enter(directories);
    EXPECT_TRUE(dialog->isVisible());
    // Directory() ends with a slash, while the label for the same place has none.
    EXPECT_EQ(dialog->Directory(), Path("sub/"));
    EXPECT_EQ(Texts(*databases), (QStringList{"Inner", "OLD"}));
    EXPECT_EQ(Texts(*directories), (QStringList{"[..]", "[deeper]"}));
    EXPECT_EQ(Find<QLabel>(*dialog, "path")->text(), FromPath(Path("sub")));

    // A database chosen in the list is named.
    // Passing through the list names nothing; selecting in it does.
    TypeName(*dialog, QStringLiteral("Typed"));
    QTest::keyClick(Find<TAnsiEdit>(*dialog, "name"), Qt::Key_Tab);
    ASSERT_TRUE(databases->hasFocus());
    EXPECT_EQ(Find<TAnsiEdit>(*dialog, "name")->text(), QStringLiteral("Typed"));
    // End reaches OLD and Up goes back to Inner, so the name in the field comes from a row chosen
    // by moving within the list.
    QTest::keyClick(databases, Qt::Key_End);
    QTest::keyClick(databases, Qt::Key_Up);
    EXPECT_EQ(Find<TAnsiEdit>(*dialog, "name")->text(), QStringLiteral("Inner"));

    // Back up by the parent entry.
    directories->setFocus();
    QTest::keyClick(directories, Qt::Key_Home);
    Enter(directories);
    EXPECT_EQ(dialog->Directory(), directory_);

    // Any directory may be typed where the places are; one that is not there is refused.
    auto* places = Find<QComboBox>(*dialog, "places");
    places->setFocus();
    places->lineEdit()->selectAll();
    QTest::keyClicks(places, FromPath(Path("sub/deeper")));
    // Return in this field changes the directory only; it must not accept the dialog as it does in
    // the name field.
    Enter(places);
    EXPECT_EQ(dialog->Directory(), Path("sub/deeper/"));
    EXPECT_TRUE(dialog->isVisible());
    places->lineEdit()->selectAll();
    QTest::keyClicks(places, QStringLiteral("/no/such/place"));
    Enter(places);
    // A refused directory leaves the former one in force.
    EXPECT_EQ(dialog->Directory(), Path("sub/deeper/"));
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("The directory /no/such/place does not exist."));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(DatabaseDialog, TranslateListsTheDatabasesOfVersionOneAndOnlyNamesTheChosenOne)
{
    // The extension counts in either case.
    WriteFile(Path("Older.inn"), Bytes{});
    WriteFile(Path("OLDEST.INN"), Bytes{});
    const auto dialog = Show(DatabaseDialogMode::Translate);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Translate 1.x Database"));
    auto* databases = Find<QListWidget>(*dialog, "databases");
    // Without regard to case "older" comes before "oldest", as r comes before t. By character
    // codes OLDEST would be first, because of its capital L.
    ASSERT_EQ(Texts(*databases), (QStringList{"Older", "OLDEST"}));
    databases->setFocus();
    QTest::keyClick(databases, Qt::Key_Home);
    Enter(databases);
    EXPECT_FALSE(dialog->isVisible());
    // In this mode Return closes the dialog and leaves only the choice behind; the session keeps
    // the database it had, as checked below.
    EXPECT_EQ(dialog->Choice().name, "Older");
    EXPECT_EQ(dialog->Choice().directory, directory_);
    EXPECT_EQ(session_.header.Name(), "TEST");
    EXPECT_TRUE(session_.isOpen);
}

TEST_F(DatabaseDialog, APathIsTypedAsTheHostSpellsIt)
{
    // As at the program's start: text fields take only what code page 1252 can store, but paths are not text.
    ConfineAllTextFieldsToAnsi();
    // The capital omega is not in code page 1252, so a field confined to that code page could not
    // take this path.
    const std::string greek = Path("\u03a9mega/");
    ASSERT_TRUE(MakeDirectories(greek));
    // Only the supervisor's rename has the system location, the second path field tried here.
    gUserNumber = kSupervisorSlot;
    const auto dialog = Show(DatabaseDialogMode::Rename);
    auto* places = Find<QComboBox>(*dialog, "places");
    places->setFocus();
    places->lineEdit()->selectAll();
    TypeAnyText(places->lineEdit(), FromPath(greek));
    Enter(places);
    EXPECT_EQ(dialog->Directory(), greek);
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());

    auto* location = Find<QLineEdit>(*dialog, "systemLocation");
    location->setFocus();
    location->selectAll();
    TypeAnyText(location, FromPath(greek));
    // Only the typing is tested: the location is read back and the dialog is never accepted.
    EXPECT_EQ(ToPath(location->text()), greek);
}

TEST_F(DatabaseDialog, TheRootHasNoParentEntry)
{
    const auto dialog = Show(DatabaseDialogMode::Open);
    // Must succeed, or the list would still be that of the former directory.
    ASSERT_TRUE(dialog->ChangeDirectory("/"));
    EXPECT_FALSE(Texts(*Find<QListWidget>(*dialog, "directories")).contains(QStringLiteral("[..]")));
}

TEST_F(DatabaseDialog, OpensTheDatabaseChosenInTheList)
{
    // Makes Other the open database, so that choosing TEST below is a real change of the session.
    ASSERT_TRUE(CreateDatabase(session_, {directory_, "Other"}) &&
                OpenDatabase(session_, {.remember = true}));
    const auto dialog = Show(DatabaseDialogMode::Open);
    auto* databases = Find<QListWidget>(*dialog, "databases");
    // The dialog starts with the name of the open database.
    EXPECT_EQ(Find<TAnsiEdit>(*dialog, "name")->text(), QStringLiteral("Other"));
    ASSERT_EQ(Texts(*databases), (QStringList{"Other", "TEST"}));
    databases->setFocus();
    // The last row is TEST, and Return in the list opens the row that is chosen.
    QTest::keyClick(databases, Qt::Key_End);
    Enter(databases);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(session_.header.Name(), "TEST");
    EXPECT_TRUE(session_.isOpen);
}

TEST_F(DatabaseDialog, RenamesFromTheKeyboard)
{
    const auto dialog = Show(DatabaseDialogMode::Rename);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Rename Test Database"));
    EXPECT_EQ(Find<TAnsiEdit>(*dialog, "name")->text(), QStringLiteral("TEST"));
    // Looked up with findChild, which gives null for a missing child: a user who is not the
    // supervisor must not have this field.
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("systemLocation")), nullptr);
    TypeName(*dialog, QStringLiteral("NEW"));
    Enter(Find<TAnsiEdit>(*dialog, "name"));
    EXPECT_FALSE(dialog->isVisible());
    // After the rename the session is open again under the new name, and no file of the old name
    // is left.
    EXPECT_EQ(session_.header.Name(), "NEW");
    EXPECT_TRUE(session_.isOpen);
    EXPECT_FALSE(AnyDatabaseFileExists(directory_, "TEST"));
}

TEST_F(DatabaseDialog, TheSupervisorsRenameOffersTheSystemLocation)
{
    gUserNumber = kSupervisorSlot;
    const auto dialog = Show(DatabaseDialogMode::Rename);
    auto* location = Find<QLineEdit>(*dialog, "systemLocation");
    // The field starts with the location now in use.
    EXPECT_EQ(location->text(), FromPath(Path("User/")));
    location->setFocus();
    location->selectAll();
    // An absolute path that does not exist. The name is left as it was, so the refusal can only be
    // due to the location.
    QTest::keyClicks(location, QStringLiteral("/nowhere/"));
    Enter(location);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(location->hasFocus());
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Invalid system location."));
    // The location is checked before any file is renamed, so a refusal leaves the database as it
    // was.
    EXPECT_TRUE(FileExists(Path("TEST.STR")));
}

TEST_F(DatabaseDialog, AViewThatWillNotCloseEndsTheDialog)
{
    // Stands for a view that refuses to close, for instance one with unfinished work.
    SetDatabaseCommandHooks({.closeAllViews = [] { return false; }});
    // RunDatabaseDialog returns only when the dialog has ended, so the keys must be set up before
    // the call; they are pressed once a window of this object name is shown.
    const TWhenShown typing("databaseDialog", [](QWidget* dialog) {
        auto* name = dialog->findChild<TAnsiEdit*>(QStringLiteral("name"));
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(name, QStringLiteral("Team"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    // The result is true although no database was made: the dialog has ended, which is not the
    // same as success.
    EXPECT_TRUE(RunDatabaseDialog(nullptr, DatabaseDialogMode::New, false));
    // Without this the test could pass with the dialog never shown.
    EXPECT_TRUE(typing.Ran());
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Please close all views before proceeding with operation."));
    EXPECT_FALSE(AnyDatabaseFileExists(directory_, "Team"));
    EXPECT_EQ(session_.header.Name(), "TEST");
}

/// Answers the box of that name with a key, when it comes.
TWhenShown Answer(const char* objectName, Qt::Key key)
{
    // The object is built directly in the caller's variable, with no copy or move, and must live
    // there until the box has come. Y is pressed with Alt, as the shortcut of the Yes button;
    // Return goes without a modifier and so takes the default button.
    return TWhenShown(objectName, [key](QWidget* box) {
        QTest::keyClick(box, key, key == Qt::Key_Y ? Qt::AltModifier : Qt::NoModifier);
    });
}

// Three rounds go one step further each: No at the first question, Yes and then No, Yes twice.
// Only the last may touch the files.
TEST_F(DatabaseDialog, DeleteAsksTwiceWithNoAsTheDefault)
{
    int offered = 0;
    bool ended = false;
    SetDatabaseCommandHooks(
        {.selectOrCreateDatabase = [&] { ++offered; }, .endProgram = [&] { ended = true; }});
    {
        // Each answer is confined to its block, so that none is left waiting for a box of the next
        // round.
        const TWhenShown first = Answer("confirmDelete", Qt::Key_Return);
        RunDeleteDatabase(nullptr);
        EXPECT_TRUE(first.Ran());
    }
    EXPECT_TRUE(IsFileSetSound(Path("TEST")));
    EXPECT_TRUE(session_.isOpen);
    {
        const TWhenShown first = Answer("confirmDelete", Qt::Key_Y);
        const TWhenShown second = Answer("confirmPermanent", Qt::Key_Return);
        RunDeleteDatabase(nullptr);
        EXPECT_TRUE(second.Ran());
    }
    EXPECT_TRUE(IsFileSetSound(Path("TEST")));
    // Neither refusal has led to the offer of another database.
    EXPECT_EQ(offered, 0);
    {
        const TWhenShown first = Answer("confirmDelete", Qt::Key_Y);
        const TWhenShown second = Answer("confirmPermanent", Qt::Key_Y);
        RunDeleteDatabase(nullptr);
        EXPECT_TRUE(second.Ran());
    }
    EXPECT_FALSE(AnyDatabaseFileExists(directory_, "TEST"));
    EXPECT_FALSE(session_.isOpen);
    // After the deletion the user is offered another database once. The hook here opens none, the
    // session stays closed and the program is told to end.
    EXPECT_EQ(offered, 1);
    EXPECT_TRUE(ended);
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

}  // namespace
}  // namespace qv
