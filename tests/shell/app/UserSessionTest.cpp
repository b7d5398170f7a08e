/*
 * Runs whole session starts and checks their outcome: from the system file, through login, to an
 * open database. A start can end as Started, Failed or UserExit, and the tests pin down which one
 * each obstacle gives. Login and database selection go through the scripted prompts, whose
 * counters show whether the user was asked at all. Where a test is only about login, no selection
 * callback is set, so even a successful login ends as UserExit.
 */
#include "StartTest.h"
#include "entries/DatabaseSession.h"
#include "session/OpenDatabase.h"
#include "shell/app/LoginDialog.h"
#include "storage/userdef/UserProfile.h"
#include "support/OpenDatabase.h"
#include "users/StatusBlock.h"

#include <gmock/gmock.h>

namespace qv {
namespace {

using testing::Contains;

// The second value says that no name was given, so "Public" is only a default; a start for a named
// user passes false there.
constexpr CommandLine kNobody{"Public", true, std::nullopt};

TEST_F(TStartTest, FailsWithoutASystemFileOrWithAnUnreadableUserTable)
{
    // The system file has not been created yet at this point.
    EXPECT_EQ(Start(kNobody), StartOutcome::Failed);
    EXPECT_THAT(user_.TakeTexts(), Contains("Cannot locate system file, please re-install."));

    ASSERT_TRUE(station_.CreateSystem());
    PatchFile(station_.SystemFile().Path(), 314 + 2048, {0xFF, 0xFF});  // the sorted index names no slot
    EXPECT_EQ(Start({"ANN", false, std::nullopt}), StartOutcome::Failed);
    // Neither counter can go below zero, so a sum of 0 means that no dialog of either kind was
    // asked for.
    EXPECT_EQ(prompts_.logins + prompts_.selections, 0);
    // A start that fails after opening the file must close it again.
    EXPECT_FALSE(station_.SystemFile().IsOpen());
}

TEST_F(TStartTest, ASingleUserInstallationLogsPublicInWithoutAsking)
{
    gUserProfile.singleUserInstallation = true;
    ASSERT_TRUE(station_.CreateSystem());
    EXPECT_EQ(Start(kNobody), StartOutcome::UserExit) << "he left the No Databases Found dialog";
    EXPECT_EQ(prompts_.logins, 0);
    EXPECT_EQ(prompts_.selections, 1);
    EXPECT_EQ(gUserNumber, kPublicSlot);

    // A name that the system does not know is refused, also here.
    EXPECT_EQ(Start({"NOBODY", false, std::nullopt}), StartOutcome::Failed);
    EXPECT_THAT(user_.TakeTexts(), Contains("Illegal user name"));
}

TEST_F(TStartTest, ANetworkInstallationAsksForTheNameWhenNoneWasGiven)
{
    AddAnnWithPassword();
    // One call of the prompt covers the whole exchange: the refused name and the wrong password
    // are both handled inside the open dialog, which is why only one login is counted at the end.
    prompts_.login = [&](TLoginCheck& check) {
        TLoginDialog dialog(check, nullptr);
        dialog.show();
        TypeInto(dialog, "userName", QStringLiteral("NOBODY"));
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_THAT(user_.TakeTexts(), Contains("Illegal user name"));
        ASSERT_TRUE(dialog.isVisible());

        TypeInto(dialog, "userName", QStringLiteral("ann"));
        TypeInto(dialog, "password", QStringLiteral("WRONG"));
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_THAT(user_.TakeTexts(), Contains("Invalid Password"));
        EXPECT_TRUE(dialog.findChild<QLineEdit*>(QStringLiteral("password"))->text().isEmpty());

        TypeInto(dialog, "password", QStringLiteral("SECRET"));  // the case does not count
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    };
    EXPECT_EQ(Start(kNobody), StartOutcome::UserExit);
    EXPECT_EQ(prompts_.logins, 1);
    // Typed as "ann", the name is kept in the spelling of the system's table.
    EXPECT_EQ(gStatusBlock.loginName, "ANN");
    EXPECT_EQ(gUserProfile.loginName, "ANN");
}

TEST_F(TStartTest, ThreeWrongPasswordsFailTheStartAndExitLeavesIt)
{
    AddAnnWithPassword();
    prompts_.login = [&](TLoginCheck& check) {
        TLoginDialog dialog(check, nullptr);
        dialog.show();
        TypeInto(dialog, "userName", QStringLiteral("ANN"));
        for (int attempt = 0; attempt < 3; ++attempt) {
            TypeInto(dialog, "password", QStringLiteral("guess"));
            QTest::keyClick(&dialog, Qt::Key_Return);
        }
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
    };
    // The prompt returns nothing, so the session can learn the outcome only from the check. Three
    // wrong passwords fail the start, while leaving the dialog with Escape below counts as the
    // user's exit.
    EXPECT_EQ(Start(kNobody), StartOutcome::Failed);

    prompts_.login = [&](TLoginCheck& check) {
        TLoginDialog dialog(check, nullptr);
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
    };
    EXPECT_EQ(Start(kNobody), StartOutcome::UserExit);

    // Named on the command line, he is asked for his password alone; that dialog is the services'.
    EXPECT_EQ(Start({"ANN", false, std::nullopt}), StartOutcome::UserExit);
    // The two starts without a name asked once each; the start that names ANN adds none, as it
    // does not use this prompt.
    EXPECT_EQ(prompts_.logins, 2);
}

class TStartDatabaseTest : public TStartTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(station_.CreateSingleUser());
        // The database is closed and its header emptied, so a name or directory found there later
        // can only come from the start under test.
        ASSERT_TRUE(CloseDatabase(gDatabase));
        gDatabase.header = {};
    }
};

TEST_F(TStartDatabaseTest, OpensTheDatabaseNamedOnTheCommandLine)
{
    const struct {
        // Four spellings of one database: without and with its extension, as a bare name, and as a
        // relative path that reduces to it. The last two are resolved against the directory given
        // to Start, and all must leave the same name and directory in the header.
        std::string path;
    } cases[] = {{directory_ + "TEST"}, {directory_ + "TEST.STR"}, {"TEST"}, {"./sub/../TEST"}};
    for (const auto& [path] : cases) {
        ASSERT_EQ(Start({"Public", true, path}), StartOutcome::Started) << path;
        EXPECT_TRUE(gDatabase.isOpen);
        EXPECT_EQ(gDatabase.header.Name(), "TEST");
        EXPECT_EQ(gDatabase.header.directory.View(), directory_);
        EXPECT_EQ(prompts_.selections, 0);
        // Closed again so that the next spelling has to open it itself.
        ASSERT_TRUE(CloseDatabase(gDatabase));
    }
}

TEST_F(TStartDatabaseTest, APathThatDoesNotFitCountsAsAFailedOpenAndTheRecentDatabaseOpens)
{
    // The 80 letters alone exceed the 75 characters allowed for a directory. With no recent
    // database to fall back on, the start warns once and then asks for a selection.
    EXPECT_EQ(Start({"Public", true, "/" + std::string(80, 'd') + "/TEST"}), StartOutcome::UserExit)
        << "nothing recent yet";
    EXPECT_EQ(prompts_.selections, 1);
    ASSERT_EQ(user_.boxes.size(), 1u);
    EXPECT_EQ(user_.boxes[0].icon, Icon::Warning);
    EXPECT_THAT(user_.boxes[0].text, testing::HasSubstr("cannot be opened"));
    EXPECT_THAT(user_.boxes[0].text,
                testing::HasSubstr("name has at most 8 characters and its directory at most 75"))
        << "the limits are given";
    user_.boxes.clear();

    // Opening with remember set makes this the recent database. The same bad path then ends in a
    // normal start, and the count of selections stays at 1.
    ASSERT_TRUE(OpenDatabaseByPath(gDatabase, directory_, "TEST", {.remember = true}));
    ASSERT_TRUE(CloseDatabase(gDatabase));
    ASSERT_EQ(Start({"Public", true, "/" + std::string(80, 'd') + "/TEST"}), StartOutcome::Started);
    EXPECT_EQ(gDatabase.header.Name(), "TEST");
    EXPECT_EQ(prompts_.selections, 1);
}

TEST_F(TStartDatabaseTest, TheNoDatabasesDialogMayOpenOne)
{
    // Opened without remember, so the second start finds nothing recent and asks again.
    prompts_.select = [&] { return OpenDatabaseByPath(gDatabase, directory_, "TEST"); };
    EXPECT_EQ(Start(kNobody), StartOutcome::Started);

    ASSERT_TRUE(CloseDatabase(gDatabase));
    // The answer true is not taken as proof: with no database open afterwards, the start fails
    // instead of counting as an exit.
    prompts_.select = [] { return true; };  // chose New, and cancelled it
    EXPECT_EQ(Start(kNobody), StartOutcome::Failed);
}

}  // namespace
}  // namespace qv
