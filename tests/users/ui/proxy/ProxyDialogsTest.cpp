/*
 * Checks how a user logs in as proxy for another and how that right is granted and revoked,
 * through both dialogs. Grant stores rights directly, given by the first name to the users in
 * braces, and the tests begin with ANN logged in. TProxyLoginDialog starts a proxy session if the
 * chosen user has granted the right, and its grantRevoke button opens the grant dialog.
 * TGrantProxyDialog shows the present holders as selected rows and stores the selection on Enter,
 * unless a proxy is at work.
 */
#include "users/ui/ProxyDialogs.h"

#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"
#include "users/proxy/ProxyFixture.h"

#include <QListWidget>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Gives the texts from top to bottom, of the whole list or of the selected rows alone.
std::vector<std::string> Rows(const QListWidget& list, bool selectedOnly)
{
    std::vector<std::string> rows;
    for (int row = 0; row < list.count(); ++row)
        if (!selectedOnly || list.item(row)->isSelected())
            rows.push_back(list.item(row)->text().toStdString());
    return rows;
}

/// Moves to the row without choosing it, as the arrow keys do in a list of several choices.
void GoToRow(QListWidget* list, const char* text)
{
    const QList<QListWidgetItem*> found = list->findItems(QString::fromLatin1(text), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text;
    list->setFocus();
    list->setCurrentItem(found.front(), QItemSelectionModel::NoUpdate);
}

class ProxyDialogs : public TProxyTest {};

TEST_F(ProxyDialogs, LogInOnlyAsAUserWhoGrantedTheRightAndStayOpenUntilThen)
{
    Grant("CY", {"ANN"});
    TProxyLoginDialog dialog(session_, frame_, nullptr);
    ShowActive(dialog);
    auto* users = Find<QListWidget>(dialog, "users");
    // BOB is listed although only CY has granted ANN the right; the missing grant comes out when
    // he is chosen.
    EXPECT_THAT(Rows(*users, false), ElementsAre("ANN", "BOB", "CY", "DAN", "Public", "Supervis"));

    // One step down from ANN in the first row leads to BOB, and Space then selects him.
    QTest::keyClick(users, Qt::Key_Down);
    QTest::keyClick(users, Qt::Key_Space);
    EXPECT_THAT(Rows(*users, true), ElementsAre("BOB"));
    QTest::keyClick(users, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_THAT(messenger_.TakeTexts(), ElementsAre("User has not granted you proxy rights."));
    EXPECT_EQ(gStatusBlock.loginName, "ANN");

    // Granted while the dialog is open: the right is looked up at each attempt and not when the
    // list is filled, so the same row now works.
    Grant("BOB", {"ANN"});
    const QList<QListWidgetItem*> bob = users->findItems(QStringLiteral("BOB"), Qt::MatchExactly);
    ASSERT_EQ(bob.size(), 1);
    const QPoint place = users->visualItemRect(bob.front()).center();
    QTest::mouseClick(users->viewport(), Qt::LeftButton, {}, place);
    QTest::mouseDClick(users->viewport(), Qt::LeftButton, {}, place);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Qt's result() says how the dialog closed, while Result() gives the outcome of the login.
    EXPECT_EQ(dialog.Result(), LoginResult::LoggedIn);
    EXPECT_TRUE(gProxySession);
    EXPECT_EQ(gStatusBlock.loginName, "BOB");
    EXPECT_THAT(messenger_.TakeTexts(), IsEmpty());
}

TEST_F(ProxyDialogs, DeselectingAUserRevokesHisRight)
{
    Grant("ANN", {"BOB", "CY"});
    TProxyLoginDialog login(session_, frame_, nullptr);
    ShowActive(login);

    // The grant dialog runs inside the click on grantRevoke below, so its answer has to be set up
    // before that click.
    const TWhenShown grantRevoke("grantProxyRights", [](QWidget* dialog) {
        auto* users = Find<QListWidget>(*dialog, "users");
        EXPECT_THAT(Rows(*users, true), ElementsAre("BOB", "CY"));
        // Moves to CY with the selection untouched, so that Space takes away his row alone and BOB
        // keeps his.
        GoToRow(users, "CY");
        QTest::keyClick(users, Qt::Key_Space);
        EXPECT_THAT(Rows(*users, true), ElementsAre("BOB"));
        QTest::keyClick(users, Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible());
    });
    QTest::mouseClick(Find<QPushButton>(login, "grantRevoke"), Qt::LeftButton);
    EXPECT_TRUE(grantRevoke.Ran());
    EXPECT_TRUE(login.isVisible());
    EXPECT_EQ(HasGrantedProxy({&session_.systemFile, kAnnSlot}, kBobSlot), true);
    EXPECT_EQ(HasGrantedProxy({&session_.systemFile, kAnnSlot}, kCySlot), false);

    login.reject();
    ASSERT_TRUE(station_.OpenAs("CY"));
    // CY comes first: his refused attempt leaves no proxy session behind, so BOB's attempt starts
    // from an ordinary login.
    EXPECT_EQ(LogInAsUser(session_, frame_, "ANN"), LoginResult::Refused);
    ASSERT_FALSE(gProxySession);
    ASSERT_TRUE(station_.OpenAs("BOB"));
    EXPECT_EQ(LogInAsUser(session_, frame_, "ANN"), LoginResult::LoggedIn);
}

TEST_F(ProxyDialogs, CancelStoresNoChangeOfRights)
{
    Grant("ANN", {"BOB"});
    TGrantProxyDialog dialog(session_, nullptr);
    ShowActive(dialog);
    auto* users = Find<QListWidget>(dialog, "users");
    GoToRow(users, "DAN");
    // Selects DAN on the screen only; Esc then drops this, since the selection is stored on Enter
    // and not as it changes.
    QTest::keyClick(users, Qt::Key_Space);
    QTest::keyClick(users, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(HasGrantedProxy({&session_.systemFile, kAnnSlot}, kDanSlot), false);
    EXPECT_EQ(HasGrantedProxy({&session_.systemFile, kAnnSlot}, kBobSlot), true);
}

TEST_F(ProxyDialogs, AProxyChangesNoRightsOfTheUserHeWorksAs)
{
    Grant("BOB", {"ANN"});
    ASSERT_EQ(LogInAsUser(session_, frame_, "BOB"), LoginResult::LoggedIn);
    TGrantProxyDialog dialog(session_, nullptr);
    ShowActive(dialog);
    auto* users = Find<QListWidget>(dialog, "users");
    // The selected rows are the grants of BOB, whom ANN works for, and not her own.
    EXPECT_THAT(Rows(*users, true), ElementsAre("ANN"));
    GoToRow(users, "CY");
    QTest::keyClick(users, Qt::Key_Space);
    QTest::keyClick(users, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    // Enter closes the dialog with this refusal, and the stored rights still name ANN alone,
    // without CY.
    EXPECT_THAT(messenger_.TakeTexts(), ElementsAre("Function not available to proxy."));
    EXPECT_THAT(GrantedBy("BOB"), ElementsAre(kAnnSlot));
}

}  // namespace
}  // namespace qv
