/*
 * Tests the user form by itself: which of its variants a request brings up, and what it leaves in
 * the caller's record. The dialog works on a record passed by reference; Enter checks the fields
 * and, if they pass, accepts the form and fills in the names, password and result flags. A refused
 * entry leaves the form open for another try. The same dialog serves system users and database
 * members, so most tests differ only in the request and the names they start with.
 */
#include "users/ui/UserSetupDialog.h"

#include "support/Sandbox.h"
#include "support/windows/Fields.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace qv {
namespace {

TEST(UserSetupDialog, TheRequestPicksTheForm)
{
    using Form = TUserSetupDialog::Form;
    // With SystemUser alone the login name decides: "ANN" is modified, an empty name is added.
    // With NameFromNetwork a name is present although the user is new, so the flag outweighs it.
    // The rows without SystemUser give the member forms.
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
    // The old password is there so that the later match proves it was replaced. The empty login
    // name makes this the form for adding.
    UserSetupRecord record{.password = StoredPassword("old"), .request = UserRequest::SystemUser};
    TUserSetupDialog dialog(record, nullptr);
    ShowActive(dialog);
    EXPECT_EQ(Find<QLineEdit>(dialog, "password")->echoMode(), QLineEdit::Password);

    // Com1 and LPT1 are device names in Windows. The same form takes all three names in turn,
    // since each refusal leaves it open.
    for (const char* refused : {"Com1", "LPT1", "public?"}) {
        Retype(Find(dialog, "loginName"), refused);
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_THAT(user_.TakeTexts(), testing::ElementsAre("Illegal user name")) << refused;
        ASSERT_TRUE(dialog.isVisible());
    }

    Retype(Find(dialog, "loginName"), "bo b");
    Retype(Find(dialog, "password"), "pass");
    Retype(Find(dialog, "externalMailName"), "bob@example.org");
    Find<QCheckBox>(dialog, "mayIndexText")->setChecked(true);
    QTest::keyClick(&dialog, Qt::Key_Return);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // The blank inside "bo b" is dropped, not refused.
    EXPECT_EQ(record.loginName, "bob");
    // Typed as "pass" and matched as "PASS": case does not count in passwords.
    EXPECT_TRUE(record.password.Matches("PASS"));
    EXPECT_TRUE(record.result.Has(UserResult::MakeMember));
    EXPECT_EQ(record.externalMailName, "bob@example.org");
    EXPECT_EQ(record.mayIndexText, true);
}

TEST_F(TUserDialogTest, ChangingAUserOffersToClearThePasswordAndKeepsAnUnchangedMailName)
{
    UserSetupRecord record{
        .loginName = "BOB", .externalMailName = "bob@example.org", .request = UserRequest::SystemUser};
    TUserSetupDialog dialog(record, nullptr);
    ShowActive(dialog);
    // findChild() is used because the field is expected to be missing; this form has a check box
    // for clearing the password instead.
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("password")), nullptr);
    EXPECT_EQ(Find<QLineEdit>(dialog, "loginName")->text(), QStringLiteral("BOB"));
    Find<QCheckBox>(dialog, "clearPassword")->setChecked(true);
    QTest::keyClick(&dialog, Qt::Key_Return);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(record.result.Has(UserResult::ClearPassword));
    EXPECT_FALSE(record.result.Has(UserResult::MakeMember));
    // The record went in with an address and comes back without one. An empty optional means
    // "leave it as it is", not "no address".
    EXPECT_FALSE(record.externalMailName.has_value()) << "unchanged";
}

TEST_F(TUserDialogTest, TheNetworksFormsShowTheFullNameAndTheNamesMadeFromTheAccount)
{
    const Flags<UserRequest> networkUser{UserRequest::SystemUser, UserRequest::NameFromNetwork,
                                         UserRequest::NoQuestions};
    const struct {
        Flags<UserRequest> request;
        const char* title;
        const char* editedName;  ///< the field that holds a name to change
        const char* shownName;
        bool note;
    } cases[] = {
        {networkUser, "Add System User", "loginName", "dora", true},
        {Flags<UserRequest>{UserRequest::NameFromNetwork, UserRequest::JoinsDatabase}, "Add Database Member",
         "displayName", "Dora", false},
    };
    for (const auto& [request, title, editedName, shownName, note] : cases) {
        // Both rows start from the same names, so the title, the field to edit and the note follow
        // from the request alone.
        UserSetupRecord record{
            .loginName = "dora", .displayName = "Dora", .fullName = "Dora Diaz", .request = request};
        TUserSetupDialog dialog(record, nullptr);
        ShowActive(dialog);
        EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(title));
        EXPECT_EQ(Find<QLabel>(dialog, "fullName")->text(), QStringLiteral("Dora Diaz")) << title;
        EXPECT_EQ(Find<QLineEdit>(dialog, editedName)->text(), QString::fromLatin1(shownName)) << title;
        const auto* noteLabel = dialog.findChild<QLabel*>(QStringLiteral("note"));
        // False both when there is no note label and when the label says something else.
        EXPECT_EQ(noteLabel != nullptr &&
                      noteLabel->text() == "New user will be a member of the current database.",
                  note)
            << title;
        // Nothing was typed, so the names made from the account must pass the form's checks as
        // they are.
        QTest::keyClick(&dialog, Qt::Key_Return);
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << title;
    }
}

TEST_F(TUserDialogTest, ACharacterThatCannotBeStoredIsRefusedAsItIsTyped)
{
    const struct {
        Flags<UserRequest> request;
        const char* field;
    } cases[] = {
        {UserRequest::SystemUser, "loginName"},
        {UserRequest::SystemUser, "password"},
        {UserRequest::SystemUser, "externalMailName"},
        {UserRequest::FromMembershipDialog, "displayName"},
    };
    for (const auto& [request, field] : cases) {
        // A login name would turn the SystemUser request into the form for changing a user, which
        // has no password field. The member form gets a name to show.
        UserSetupRecord record{.loginName = request.Has(UserRequest::SystemUser) ? "" : "ANN",
                               .request = request};
        TUserSetupDialog dialog(record, nullptr);
        ShowActive(dialog);
        auto* edit = Find<QLineEdit>(dialog, field);
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("ab"));
        // Sent as a key event with its own text, because keyClicks() reduces characters to
        // Latin-1, which has no omega.
        QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString::fromUtf8("\u03a9"), Qt::NoModifier);
        EXPECT_EQ(edit->text(), QStringLiteral("ab")) << field;
        EXPECT_EQ(user_.beeps.size(), 1U) << field;
        // Each row expects exactly one beep, so the count starts again from zero.
        user_.beeps.clear();
    }
}

TEST_F(TUserDialogTest, AMemberNeedsADisplayNameAndCancelIsNoted)
{
    UserSetupRecord record{
        .loginName = "ANN", .displayName = "Ann", .request = UserRequest::FromMembershipDialog};
    {
        TUserSetupDialog dialog(record, nullptr);
        ShowActive(dialog);
        EXPECT_EQ(Find<QLabel>(dialog, "loginName")->text(), QStringLiteral("ANN"));
        Retype(Find(dialog, "displayName"), "");
        QTest::keyClick(&dialog, Qt::Key_Return);
        ASSERT_TRUE(dialog.isVisible()) << "an empty name keeps the form open";
        Retype(Find(dialog, "displayName"), "Ann Smith");
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(record.displayName, "Ann Smith");
    }

    // Set before the call, which blocks until the form closes; the timer then fires inside the
    // form's event loop.
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            QTest::keyClick(modal, Qt::Key_Escape);
    });
    // A cancel shows twice: in the return value and as a flag in the record.
    EXPECT_FALSE(RunUserDialog(record, nullptr));
    EXPECT_TRUE(record.result.Has(UserResult::Cancelled));
}

}  // namespace
}  // namespace qv
