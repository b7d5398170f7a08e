/*
 * Drives the mail login dialog by keyboard, first on its own and then behind the mail binding. The
 * dialog works on a MailLogin that the caller owns, which takes the new values when accepted and
 * stays as it was on cancel. The last test binds a recording driver and sends two mails: the name
 * and password asked for at the first are kept in the user's profile and serve the second as well.
 * A dialog that opens inside a call is answered by a TWhenShown made before that call.
 */
#include "users/ui/MailLoginDialog.h"

#include "platform/Paths.h"
#include "storage/settings/UserProfileFile.h"
#include "support/OpenDatabase.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"
#include "users/mail/MailDriverBinding.h"
#include "users/mail/MailPassword.h"
#include "widgets/Help.h"

#include <QLineEdit>

#include <filesystem>
#include <fstream>

namespace qv {
namespace {

using testing::IsEmpty;

using MailLoginDialog = TOpenDatabaseTest;

TEST_F(MailLoginDialog, ShowsTheNameAndTakesANewPasswordMasked)
{
    MailLogin login{"ann", "old"};
    TMailLoginDialog dialog(login, nullptr);
    EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());
    EXPECT_EQ(dialog.windowTitle(), "External Mail Login");
    EXPECT_EQ(gHelpContext, kMailLoginHelp);

    ShowActive(dialog);
    auto* name = Find<QLineEdit>(dialog, "name");
    auto* password = Find<QLineEdit>(dialog, "password");
    EXPECT_EQ(name->text(), "ann");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(QApplication::focusWidget(), password);

    // Typing goes to the password; each field holds at most 255 characters.
    QTest::keyClicks(password, QStringLiteral("s"));
    password->insert(QStringLiteral("\u00e9"));  // as an input method gives it
    QTest::keyClicks(password, QStringLiteral("cret"));
    EXPECT_NE(password->displayText(), password->text());
    Retype(name, std::string(300, 'n').c_str());
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(login.name, std::string(255, 'n'));
    // The accented letter arrives as the single Latin-1 byte 0xE9. The literal is split because c
    // is a hexadecimal digit and would otherwise be read as part of the escape. The typed text has
    // replaced the old password, not extended it.
    EXPECT_EQ(login.password, "s\xe9"
                              "cret");
}

TEST_F(MailLoginDialog, CancelLeavesTheLoginAsItWas)
{
    MailLogin login{"ann", ""};
    // Made first, because RunMailLoginDialog returns only once the dialog has closed.
    const TWhenShown when("mailLogin", [](QWidget* dialog) {
        QTest::keyClicks(Find<QLineEdit>(*dialog, "password"), QStringLiteral("typed"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(RunMailLoginDialog(login, nullptr));
    // Proves that the dialog did open; otherwise the unchanged login would say nothing about
    // cancelling.
    EXPECT_TRUE(when.Ran());
    EXPECT_EQ(login.name, "ann");
    EXPECT_EQ(login.password, "");
}

/// The mail binding with its dialog, over a driver that notes its calls.
TEST_F(MailLoginDialog, AsksOnceAndThenSendsWithTheStoredLogin)
{
    // Set before the binding loads the driver, since its very first call, presence, is already
    // logged.
    setenv("QV_MAIL_LOG", Path("calls.log").c_str(), 1);
    setenv("QV_MAIL_PRESENCE", "0", 1);
    setenv("QV_MAIL_OPEN", "0", 1);
    // Puts the recording driver into the test's directory under the file name that BindMailDriver
    // loads from there.
    std::filesystem::create_symlink(ProgramDirectory() + "librecording_mail.so", Path("libqvvim.so"));
    TProfile workstation = TProfile::OpenWorkstationProfile();
    workstation.SetSection("MAIL");
    ASSERT_TRUE(workstation.WriteLong("SMI", 1));

    TMailLoginPrompts prompts(nullptr);
    MailDriverBinding binding(session_, prompts);
    binding.BindMailDriver(directory_);
    ASSERT_EQ(session_.services.mail, &binding);

    int asked = 0;
    for (int send = 0; send < 2; ++send) {
        // Made anew for each send. The second send opens no dialog, so this action does not run
        // again and asked stays at 1.
        const TWhenShown when("mailLogin", [&](QWidget* dialog) {
            ++asked;
            Retype(Find<QLineEdit>(*dialog, "name"), "ann@example.org");
            QTest::keyClicks(Find<QLineEdit>(*dialog, "password"), QStringLiteral("secret"));
            OkButton(*dialog)->click();
        });
        EXPECT_TRUE(session_.services.mail->SendExternalMail(EntryType::Task, {"bob@example.org"}, "Report"));
    }
    EXPECT_EQ(asked, 1);

    std::ifstream log(Path("calls.log"));
    std::vector<std::string> calls;
    for (std::string line; std::getline(log, line);)
        calls.push_back(line);
    // Presence is asked once, while each send opens a session of its own and closes it. The second
    // open carries the same name and password although nobody was asked again.
    EXPECT_THAT(calls, testing::ElementsAre("presence", "open ann@example.org secret",
                                            "send 0 [Task Assigned] to bob@example.org : Report", "close",
                                            "open ann@example.org secret",
                                            "send 0 [Task Assigned] to bob@example.org : Report", "close"));

    // What rests in the profile file gives the password to nobody without the key.
    TProfile stored = TUserProfileFile();
    stored.SetSection("External Email");
    std::string password;
    ASSERT_TRUE(stored.ReadString("PW", password));
    EXPECT_TRUE(password.starts_with(kProtectedPasswordPrefix));
    // Searches the whole file and not just the PW value, so a plain copy under another key would
    // be found too.
    EXPECT_EQ(std::string(AsText(ReadFile(stored.FileName()))).find("secret"), std::string::npos);
}

}  // namespace
}  // namespace qv
