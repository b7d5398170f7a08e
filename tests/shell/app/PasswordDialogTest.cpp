/*
 * Tests the dialog that asks for one password, either a database's or a user's at login. The
 * dialog passes each entry to a TPasswordCheck that outlives it, so the tests read the outcome in
 * two places: the dialog's result and the state of the check.
 */
#include "StartTest.h"
#include "shell/app/LoginDialog.h"
#include "support/OpenDatabase.h"
#include "users/Passwords.h"

#include <QLabel>

namespace qv {
namespace {

class TPasswordDialogTest : public TSandbox {};

TEST_F(TPasswordDialogTest, TheDatabasePasswordPassesWithoutRegardToCaseAndNeverShows)
{
    TPasswordCheck check(PasswordKind::Database, "Office", StoredPassword("Lock"));
    TPasswordDialog dialog(check, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Database Password"));
    EXPECT_THAT(dialog.findChild<QLabel*>(QStringLiteral("prompt"))->text().toStdString(),
                testing::HasSubstr("Database Office is password protected."));
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("password"));
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field->maxLength(), 8);

    TypeInto(dialog, "password", QStringLiteral("open"));
    QTest::keyClick(&dialog, Qt::Key_Return);
    // A wrong entry gives a message and leaves the dialog open with its field emptied, so the next
    // try starts afresh.
    EXPECT_THAT(user_.TakeTexts(), testing::ElementsAre("Invalid Password"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(field->text().isEmpty());

    TypeInto(dialog, "password", QStringLiteral("LOCK"));
    // "LOCK" passes against the stored "Lock".
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(check.Passed());
}

TEST_F(TPasswordDialogTest, TheThirdWrongLoginPasswordEndsItAsExit)
{
    TPasswordCheck check(PasswordKind::Login, "ANN", StoredPassword("secret"));
    TPasswordDialog dialog(check, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("userName"))->text(), QStringLiteral("ANN"));
    // The texts are not taken between the tries, so the count of three below shows that the last
    // wrong entry is also reported before the dialog closes.
    for (int attempt = 0; attempt < 3; ++attempt) {
        TypeInto(dialog, "password", QStringLiteral("guess"));
        QTest::keyClick(&dialog, Qt::Key_Return);
    }
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Over and not passed is how the check tells a used-up number of tries from a success.
    EXPECT_TRUE(check.IsOver());
    EXPECT_FALSE(check.Passed());
    EXPECT_EQ(user_.TakeTexts().size(), 3u);
}

}  // namespace
}  // namespace qv
