/*
 * Drives the network users dialog by simulated clicks and keys over a fixed directory of three
 * users and two groups. The fixture shows the dialog before each test body, and the tests read the
 * choice back from the list as one flag per row. The two groups take rows 0 and 1, so the user
 * with index n stands in row n + 2.
 */
#include "users/ui/NetworkUsersDialog.h"

#include "support/Sandbox.h"
#include "support/windows/Fields.h"
#include "users/system/NetworkUsers.h"

#include <QListWidget>
#include <QPushButton>

namespace qv {
namespace {

using testing::ElementsAre;

class NetworkUsersDialog : public TSandbox {
protected:
    NetworkUsersDialog() { ShowActive(dialog_); }

    QListWidget& List() { return *Find<QListWidget>(dialog_, "networkUserList"); }

    void ClickRow(int row)
    {
        // visualItemRect() answers in viewport coordinates, so the click has to go to the viewport
        // and not to the list itself.
        QListWidget& list = List();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
    }

    std::vector<bool> SelectedRows()
    {
        std::vector<bool> rows;
        for (int row = 0; row < List().count(); ++row)
            rows.push_back(List().item(row)->isSelected());
        return rows;
    }

    // A group's numbers are indexes into users: admins holds 1 (bert), sales holds 0 and 2 (ann
    // and carla). The directory is declared before dialog_, whose constructor takes it.
    const NetworkDirectory directory_{
        .users = {{"ann", "Ann Arbor"}, {"bert", ""}, {"carla", "Carla Cruz"}},
        .groups = {{"admins", "", {1}}, {"sales", "Sales team", {0, 2}}},
    };
    TNetworkUsersDialog dialog_{directory_, nullptr};
};

TEST_F(NetworkUsersDialog, ListsTheGroupsFirstWithTheirPictures)
{
    QStringList rows;
    for (int row = 0; row < List().count(); ++row)
        rows << List().item(row)->text();
    EXPECT_EQ(rows,
              QStringList({"admins", "sales (Sales team)", "ann (Ann Arbor)", "bert", "carla (Carla Cruz)"}));
    EXPECT_FALSE(List().item(1)->icon().isNull());
    EXPECT_TRUE(List().item(2)->icon().isNull());
}

TEST_F(NetworkUsersDialog, AGroupTakesItsUsersInAndOutOfTheChoice)
{
    ClickRow(1);  // sales
    EXPECT_THAT(SelectedRows(), ElementsAre(false, true, true, false, true));
    ClickRow(3);  // bert alone
    // The second click on sales releases ann and carla but leaves bert, who is no member of it.
    ClickRow(1);
    EXPECT_THAT(SelectedRows(), ElementsAre(false, false, false, true, false));

    ClickRow(0);  // admins, whose bert was chosen already
    QTest::keyClick(&dialog_, Qt::Key_Return);
    ASSERT_EQ(dialog_.result(), QDialog::Accepted);
    // The choice comes back as two vectors in the directory's order, so bert's row 3 is users[1]
    // here.
    EXPECT_THAT(dialog_.Choice().groups, ElementsAre(true, false));
    EXPECT_THAT(dialog_.Choice().users, ElementsAre(false, true, false));
}

TEST_F(NetworkUsersDialog, AllAndNoneAndTheStartOfANameMoveTheChoiceAndTheCaret)
{
    QTest::mouseClick(Find<QPushButton>(dialog_, "all"), Qt::LeftButton);
    EXPECT_THAT(SelectedRows(), ElementsAre(true, true, true, true, true));
    QTest::mouseClick(Find<QPushButton>(dialog_, "none"), Qt::LeftButton);
    EXPECT_THAT(SelectedRows(), ElementsAre(false, false, false, false, false));

    List().setFocus();
    QTest::keyClicks(&List(), QStringLiteral("ca"));
    EXPECT_EQ(List().currentRow(), 4);
    // Back to row 0 first, so that the S is looked up from the top and lands on sales.
    QTest::keyClick(&List(), Qt::Key_Home);
    QTest::keyClick(&List(), Qt::Key_S);
    EXPECT_EQ(List().currentRow(), 1);
    EXPECT_THAT(SelectedRows(), ElementsAre(false, false, false, false, false)) << "typing chooses nothing";
}

}  // namespace
}  // namespace qv
