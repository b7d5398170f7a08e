/*
 * Works the dialogs for the database manager, the membership and the shared rights with mouse and
 * keyboard, and checks the lists they show, what they store and what they lock. SetUp leaves the
 * Supervisor logged in as manager, and OpenManagedBy hands the database to someone else. The
 * membership dialog holds the users table from opening to closing, so a second one meanwhile is
 * turned away. Child processes stand for other workstations: they share the database but have a
 * login of their own, and signals keep the two sides in step.
 */
#include "users/ui/MembershipDialogs.h"

#include "entries/people/SharedRights.h"
#include "search/whocat/FindOrAdd.h"
#include "storage/userdef/UserSlots.h"
#include "support/ChildProcess.h"
#include "support/OpenDatabase.h"
#include "support/ScriptedAccess.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/Fields.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The Supervisor at work in a database of the members ANN, BOB and CY, which the system's user DEE has not
/// joined yet.
class MembershipWindows : public TNetworkDatabaseTest {
protected:
    void SetUp() override
    {
        TNetworkDatabaseTest::SetUp();
        ASSERT_TRUE(station_.AddSystemUser("DEE"));
        OpenManagedBy(kSupervisorMember);
    }

    void OpenManagedBy(MemberNumber manager)
    {
        // Read under a Modify lock, since the header is written back. The login comes last, so
        // that the session starts out with the new manager.
        auto header = ReadDatabaseHeader(session_.engine, LockType::Modify);
        ASSERT_TRUE(header);
        header->manager = manager;
        ASSERT_TRUE(WriteDatabaseHeader(session_.engine, *header) && station_.OpenAs(kSupervisorName));
    }

    static std::vector<std::string> Rows(const QListWidget* list)
    {
        std::vector<std::string> rows;
        for (int row = 0; row < list->count(); ++row)
            rows.push_back(list->item(row)->text().toStdString());
        return rows;
    }

    // Fails the test unless exactly one row has this text, and gives -1 if none has.
    static int RowOf(const QListWidget* list, const char* text)
    {
        const auto found = list->findItems(QLatin1String(text), Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << text;
        return found.isEmpty() ? -1 : list->row(found.front());
    }

    static void Click(QListWidget* list, const char* text, bool twice = false)
    {
        // The rectangle is in viewport coordinates, so the mouse events go to the viewport and not
        // to the list itself.
        const QRect place = list->visualItemRect(list->item(RowOf(list, text)));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
        // The double click follows a plain click on the same row, as with a real mouse, so the row
        // is already chosen when it comes.
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, place.center());
    }

    // Any kind of lock on the record counts, not just Modify.
    bool IsTableHeld() const
    {
        return GetRecordLockState(session_.engine, Mapper::Misc, misc::kUsersTable) != LockType::None;
    }

    // Plays the user where a name has to be typed: the replies in typed are queued before the step
    // that asks.
    TScriptedAccess access_{session_};
};

TEST_F(MembershipWindows, TheManagerIsAMemberAndADoubleClickChoosesHim)
{
    TDatabaseManagerDialog dialog(session_, nullptr);
    ShowActive(dialog);
    EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());
    auto* members = Find<QListWidget>(dialog, "members");
    EXPECT_THAT(Rows(members), ElementsAre("ANN (ANN)", "BOB (BOB)", "CY (CY)", "Supervis (Supervisor)"));
    // Row 3 is the Supervisor, the manager so far: the dialog opens on the present choice.
    EXPECT_EQ(members->currentRow(), 3);

    Click(members, "BOB (BOB)", true);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The open session's header has both the member number and managerUser at once, without a new
    // login.
    EXPECT_EQ(session_.header.manager, kBob);
    EXPECT_EQ(session_.header.managerUser, 3);
}

TEST_F(MembershipWindows, EachButtonFollowsItsOwnListAndTheTableStaysHeldUntilDone)
{
    TDatabaseMembershipDialog dialog(session_, nullptr);
    ShowActive(dialog);
    EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());
    EXPECT_TRUE(IsTableHeld());
    auto* logins = Find<QListWidget>(dialog, "loginNames");
    auto* members = Find<QListWidget>(dialog, "members");
    auto* grant = Find<QPushButton>(dialog, "grant");
    auto* revoke = Find<QPushButton>(dialog, "revoke");
    // The left list has the system's users by login name, DEE among them. The right one has the
    // members, each with the login name and, in brackets, the name used in this database.
    EXPECT_THAT(Rows(logins), ElementsAre("ANN", "BOB", "CY", "DEE", "Public", "Supervis"));
    EXPECT_THAT(Rows(members), ElementsAre("ANN (ANN)", "BOB (BOB)", "CY (CY)", "Supervis (Supervisor)"));
    EXPECT_FALSE(grant->isEnabled() || revoke->isEnabled());

    Click(logins, "DEE");
    EXPECT_TRUE(grant->isEnabled());
    EXPECT_FALSE(revoke->isEnabled());
    Click(members, "CY (CY)");
    // A click in one list clears the selection in the other, so at most one of the two buttons is
    // enabled.
    EXPECT_TRUE(logins->selectedItems().isEmpty());
    EXPECT_FALSE(grant->isEnabled());
    EXPECT_TRUE(revoke->isEnabled());

    // Revoking: the Supervisor stays, CY goes.
    Click(members, "Supervis (Supervisor)");
    revoke->click();
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("This name cannot be deleted."));
    Click(members, "CY (CY)");
    // Takes effect at once, while the dialog is still open, and leaves no member selected, so the
    // button goes off again.
    revoke->click();
    EXPECT_THAT(Rows(members), ElementsAre("ANN (ANN)", "BOB (BOB)", "Supervis (Supervisor)"));
    EXPECT_FALSE(revoke->isEnabled());

    // Granting: a member is told so; a double click makes DEE one, under the name he is given.
    Click(logins, "ANN");
    grant->click();
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("User is already member of database."));
    // The double click asks for the member's name before it returns, so the reply has to be
    // waiting. It ends up in the brackets, as DEE (Dee).
    access_.typed = {"Dee"};
    Click(logins, "DEE", true);
    EXPECT_THAT(Rows(members), ElementsAre("ANN (ANN)", "BOB (BOB)", "DEE (Dee)", "Supervis (Supervisor)"));
    EXPECT_TRUE(IsTableHeld());

    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(IsTableHeld());
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

TEST_F(MembershipWindows, AsTheyCloseTheMemberAtWorkGetsHisOwnListsAsTheyAreNow)
{
    // Each dialog gets an assignee of its own; with one name for both, the second round would find
    // it already loaded by the first.
    const struct {
        const char* assignee;
        std::function<std::unique_ptr<QDialog>()> make;
    } cases[] = {
        {"Aunt", [this] { return std::make_unique<TDatabaseManagerDialog>(session_, nullptr); }},
        {"Uncle", [this] { return std::make_unique<TDatabaseMembershipDialog>(session_, nullptr); }},
    };
    for (const auto& [assignee, make] : cases) {
        SCOPED_TRACE(assignee);
        const std::unique_ptr<QDialog> dialog = make();
        ShowActive(*dialog);
        // The Supervisor, at another workstation meanwhile, adds a personal assignee.
        TChildProcess elsewhere([&] {
            // This login happens in the child process, so the new name can reach the session here
            // only through the database.
            return station_.OpenAs(kSupervisorName) &&
                   WhoCatFindOrAdd(session_, {.kind = WhoCatKind::PersonalAssigneeNames, .name = assignee})
                       .HasItem();
        });
        ASSERT_TRUE(elsewhere.Succeeds());
        // The lists are still those loaded earlier; it is the closing of the dialog below that
        // brings them up to date.
        EXPECT_FALSE(session_.lists[WhoCatKind::PersonalAssigneeNames].Find(assignee));

        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(session_.lists[WhoCatKind::PersonalAssigneeNames].Find(assignee));
        // Reloading must not change who is at work: the global number and the session's own both
        // still name the Supervisor.
        EXPECT_EQ(gMemberNumber, kSupervisorMember);
        EXPECT_EQ(session_.member.number, kSupervisorMember);
    }
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

TEST_F(MembershipWindows, PublicIsListedWhileThoseWhoAreNoMembersMayComeIn)
{
    ASSERT_TRUE(station_.AdmitNonMembers());
    TDatabaseMembershipDialog dialog(session_, nullptr);
    ShowActive(dialog);
    // Admitting non-members adds the row Public (Public), which the member lists of the other
    // tests lack.
    EXPECT_THAT(Rows(Find<QListWidget>(dialog, "members")),
                ElementsAre("ANN (ANN)", "BOB (BOB)", "CY (CY)", "Public (Public)", "Supervis (Supervisor)"));
    QTest::keyClick(&dialog, Qt::Key_Escape);
}

TEST_F(MembershipWindows, WhileAnotherManagerHoldsTheMembersTheDialogSaysSoAndCloses)
{
    TChildProcess other([&](const TProcessLink& parent) {
        // If the login or the lock fails, the child ends without a signal. Otherwise it keeps the
        // lock until the parent signals in turn.
        if (!station_.OpenAs(kSupervisorName) ||
            !LockRecord(session_.engine, Mapper::Misc, misc::kUsersTable, LockType::Modify))
            return false;
        parent.Signal();
        return parent.AwaitSignal();
    });
    // The dialog may be opened only once the child has the lock, or it would get the table itself.
    ASSERT_TRUE(other.AwaitSignal());
    {
        TDatabaseMembershipDialog dialog(session_, nullptr);
        // Shown without waiting for it to become active, since it closes by itself and may be gone
        // before that.
        dialog.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 5000));
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_THAT(user_.TakeTexts(), ElementsAre("Setup area already in use. Try again later."));
    }
    // Sent after the dialog is gone, so that the lock was held for the whole of its life.
    other.Signal();
    EXPECT_TRUE(other.Succeeds());
}

TEST_F(MembershipWindows, TheRightsGoToTheSelectedMembersAndNothingSelectedLeavesTheManager)
{
    OpenManagedBy(kCy);
    {
        TSharedRightsDialog dialog(session_, nullptr);
        ShowActive(dialog);
        EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());
        auto* members = Find<QListWidget>(dialog, "members");
        // The list leaves out the Supervisor and the manager CY, who have the right whatever is
        // selected, as the loop at the end shows. ANN and BOB both start selected, so a click on
        // one of them takes the right away.
        EXPECT_THAT(Rows(members), ElementsAre("ANN", "BOB"));
        EXPECT_EQ(members->selectedItems().size(), 2);
        Click(members, "ANN");
        QTest::keyClick(members, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_FALSE(HasSharedRight(session_, kAnn));
    EXPECT_TRUE(HasSharedRight(session_, kBob));

    TSharedRightsDialog dialog(session_, nullptr);
    ShowActive(dialog);
    auto* members = Find<QListWidget>(dialog, "members");
    // Coming to the list by the keyboard chooses nobody.
    members->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(members->item(0)->isSelected());
    EXPECT_TRUE(members->item(1)->isSelected());
    // BOB is the last one selected, so this click makes OK store an empty selection.
    Click(members, "BOB");
    OkButton(dialog)->click();
    for (const MemberNumber member : {kSupervisorMember, kAnn, kBob, kCy})
        EXPECT_EQ(HasSharedRight(session_, member), member == kSupervisorMember || member == kCy) << member;
}

TEST_F(MembershipWindows, OneWhoDoesNotManageTheDatabaseSeesTheDialogsCloseAtOnce)
{
    ASSERT_TRUE(station_.OpenAs("ANN"));
    TDatabaseManagerDialog manager(session_, nullptr);
    TDatabaseMembershipDialog membership(session_, nullptr);
    TSharedRightsDialog rights(session_, nullptr);
    // Building the dialogs closes nothing. They close after being shown, while the event loop
    // runs, and get up to five seconds for it.
    for (QDialog* dialog : std::initializer_list<QDialog*>{&manager, &membership, &rights}) {
        dialog->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000))
            << dialog->windowTitle().toStdString();
    }
    EXPECT_EQ(session_.header.manager, kSupervisorMember);
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

}  // namespace
}  // namespace qv
