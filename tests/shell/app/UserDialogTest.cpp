/*
 * Tests the rules for user names and the dialog that sets up a user or a member. The request flags
 * and the login name in a UserSetupRecord choose the form; the dialog then works on that same
 * record, so the tests read the entered values and the result flags from it after the dialog has
 * closed. Messages raised on the way are collected by the sandbox and taken from there.
 */
#include "shell/app/UserDialog.h"

#include "StartTest.h"
#include "shell/app/UserNames.h"
#include "support/OpenDatabase.h"

#include <QCheckBox>
#include <QLabel>
#include <QTimer>

namespace qv {
namespace {

TEST(UserNames, AcceptsLettersDigitsDashesAndUnderscoresAndNoDeviceName)
{
    const struct {
        const char* name;
        NameRules rules;
        bool valid;
    } cases[] = {
        {"ANN", {}, true},
        {"ann_2-b", {}, true},
        {"", {}, false},
        {"ann b", {}, false},
        {"a.b", {}, false},
        {"a.b", {.allowDot = true}, true},
        {"a\\b", {}, false},
        {"c:\\db", {.allowPath = true}, true},
        {"Com1", {}, false},
        {"CLOCK", {}, false},
        {"Com12", {}, true},
        {"prn", {}, false},
        {"J\xF6rg", {.toOem = true}, false},
    };
    // A device name is refused in either case of letters but only as a whole: "Com1" and "prn"
    // fail, while "Com12" passes. A dot is refused by default, and the same "a.b" passes once the
    // rules allow it.
    for (const auto& [name, rules, valid] : cases)
        EXPECT_EQ(IsValidName(name, rules), valid) << name;
    EXPECT_EQ(WithoutBlanks(" a n n "), "ann");
}

TEST(UserSetupDialog, TheRequestPicksTheForm)
{
    using Form = TUserSetupDialog::Form;
    // The flags are judged together. SystemUser with a name modifies that user and without one
    // adds a user, but when NameFromNetwork is set as well, the form is the one for adding a
    // network user, although a name is present.
    const struct {
        Flags<UserRequest> request;
        const char* loginName;
        Form form;
    } cases[] = {
        {Flags<UserRequest>{UserRequest::SystemUser, UserRequest::NameFromNetwork}, "ANN",
         Form::AddNetworkUser},
        {UserRequest::SystemUser, "ANN", Form::ModifyUser},
        {UserRequest::SystemUser, "", Form::AddUser},
        {UserRequest::NameFromNetwork, "ANN", Form::AddNetworkMember},
        {UserRequest::FromMembershipDialog, "ANN", Form::AddMember},
    };
    for (const auto& [request, loginName, form] : cases)
        EXPECT_EQ(TUserSetupDialog::FormFor({.loginName = loginName, .request = request}), form) << loginName;
}

class TUserDialogTest : public TSandbox {};

TEST_F(TUserDialogTest, AddingAUserTakesHisNameWithoutBlanksAndHisPasswordMasked)
{
    // The old password is there to be replaced: the record must match the newly typed one at the
    // end.
    UserSetupRecord record{.password = StoredPassword("old"), .request = UserRequest::SystemUser};
    TUserSetupDialog dialog(record, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("password"))->echoMode(), QLineEdit::Password);

    TypeInto(dialog, "loginName", QStringLiteral("Com1"));
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_THAT(user_.TakeTexts(), testing::Contains("Illegal user name"));
    // Nothing after this makes sense on a closed dialog, so the test stops here if the refused
    // name ended it.
    ASSERT_TRUE(dialog.isVisible());

    // IsValidName refuses a blank under its default rules, yet "bo b" is accepted and kept as
    // "bob": the blanks are taken out rather than refused.
    TypeInto(dialog, "loginName", QStringLiteral("bo b"));
    TypeInto(dialog, "password", QStringLiteral("pass"));
    TypeInto(dialog, "externalMailName", QStringLiteral("bob@example.org"));
    dialog.findChild<QCheckBox*>(QStringLiteral("mayIndexText"))->setChecked(true);
    QTest::keyClick(&dialog, Qt::Key_Return);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(record.loginName, "bob");
    // Typed as "pass" and matched as "PASS", since case does not count in passwords.
    EXPECT_TRUE(record.password.Matches("PASS"));
    EXPECT_TRUE(record.result.Has(UserResult::MakeMember));
    EXPECT_EQ(record.externalMailName, "bob@example.org");
    EXPECT_EQ(record.mayIndexText, true);
}

TEST_F(TUserDialogTest, AMemberNeedsADisplayNameAndCancelIsNoted)
{
    UserSetupRecord record{
        .loginName = "ANN", .displayName = "Ann", .request = UserRequest::FromMembershipDialog};
    {
        // The inner block destroys this dialog before RunUserDialog makes another for the same
        // record.
        TUserSetupDialog dialog(record, nullptr);
        dialog.show();
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("loginName"))->text(), QStringLiteral("ANN"));
        TypeInto(dialog, "displayName", QString());
        QTest::keyClick(&dialog, Qt::Key_Return);
        ASSERT_TRUE(dialog.isVisible()) << "an empty name keeps the form open";
        TypeInto(dialog, "displayName", QStringLiteral("Ann Smith"));
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(record.displayName, "Ann Smith");
    }

    // RunUserDialog blocks, so Escape is queued beforehand and reaches whichever dialog is modal
    // by then.
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            QTest::keyClick(modal, Qt::Key_Escape);
    });
    EXPECT_FALSE(RunUserDialog(record, nullptr));
    // Cancelling is told twice, by the false return and by this flag in the record.
    EXPECT_TRUE(record.result.Has(UserResult::Cancelled));
}

}  // namespace
}  // namespace qv
