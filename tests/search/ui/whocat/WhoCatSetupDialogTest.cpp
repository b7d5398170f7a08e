/*
 * Works the set-up, edit and membership windows through clicks and key presses, then compares what
 * they show with the lists and the member's stored record. A window that blocks its caller is
 * served by a TWhenShown handler, which must be registered before the click or call that opens it.
 * Questions to the user work the same way: the answer is queued in user_.answers first, and the
 * texts shown are taken afterwards. Some tests change an item behind an open dialog to see how it
 * copes with a stale list.
 */
#include "search/ui/whocat/WhoCatSetupDialog.h"

#include "search/ui/whocat/WhoCatEditDialog.h"
#include "search/ui/whocat/WhoCatListBox.h"
#include "search/ui/whocat/WhoCatRun.h"
#include "search/whocat/ChangeItem.h"
#include "search/whocat/FindOrAdd.h"
#include "support/WhoCat.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace qv {
namespace {

using enum WhoCatKind;
using testing::ElementsAre;
using testing::IsEmpty;

/// The Supervisor's network database with a shared category group and a personal category.
class WhoCatSetupWindow : public TWhoCatTest {
protected:
    void SetUp() override
    {
        TWhoCatTest::SetUp();
        team_ = WhoCatFindOrAdd(session_, {SharedCategoryGroups, "Team"}).item;
        home_ = WhoCatFindOrAdd(session_, {PersonalCategoryNames, "Home", "At home"}).item;
        // The member's record has to be stored as well, because Set... is later checked by reading
        // that record back from the database.
        ASSERT_TRUE(SaveMemberRecord(session_));
    }

    std::unique_ptr<TWhoCatSetupDialog> Open(bool categories)
    {
        auto dialog = std::make_unique<TWhoCatSetupDialog>(session_, categories, nullptr);
        ShowActive(*dialog);
        return dialog;
    }

    static void Press(QWidget& window, const char* button) { Find<QPushButton>(window, button)->click(); }

    WhoCatItem team_, home_;
};

TEST_F(WhoCatSetupWindow, ACategoryIsAddedGroupedAndDeletedThroughTheWindows)
{
    const auto dialog = Open(true);
    EXPECT_THAT(qv::test::CheckDialog(dialog.get()), IsEmpty());
    auto* shared = Find<TWhoCatListBox>(*dialog, "sharedList");
    EXPECT_THAT(shared->RowNames(), ElementsAre("Team"));

    // Add/Mod: a shared name that belongs to Team, by way of Membership.
    const TWhenShown membership("membership", [](QWidget* window) {
        auto* list = Find<TWhoCatListBox>(*window, "memberList");
        EXPECT_THAT(list->RowNames(), ElementsAre("Team"));
        list->SetRowSelection(0, true);
        QTest::keyClick(window, Qt::Key_Return);
    });
    // Pressing "membership" inside this handler opens the window that the handler above serves, so
    // both have to exist before "add" is pressed. The calls then nest: add, edit window,
    // membership window, and back out again by Return in each.
    const TWhenShown add("whoCatEdit", [](QWidget* window) {
        EXPECT_THAT(qv::test::CheckDialog(static_cast<QDialog*>(window)), IsEmpty());
        EXPECT_FALSE(Find<QCheckBox>(*window, "resource")->isVisible());
        Retype(Find(*window, "name"), "Budget");
        Retype(Find(*window, "description"), "Money");
        Find<QRadioButton>(*window, "shared")->click();
        Press(*window, "membership");
        QTest::keyClick(Find(*window, "name"), Qt::Key_Return);
    });
    Press(*dialog, "add");
    // Expectations inside a handler count for nothing if its window never appeared, so this has to
    // be checked separately.
    ASSERT_TRUE(add.Ran() && membership.Ran());
    // Budget would come before Team by name. It stands second because the list shows the group
    // ahead of the plain name.
    EXPECT_THAT(shared->RowNames(), ElementsAre("Team", "Budget"));
    // Numbers are counted separately for each kind. Team is a group, so Budget is still number 0
    // among the shared category names.
    const WhoCatItem budget{SharedCategoryNames, 0};
    EXPECT_EQ(lists_.WhoCatGetMembership(team_), Selection({budget}));

    // Deleting asks first, and takes the name out of its group.
    ShowActive(*dialog);
    shared->setFocus();
    // Row 1 is Budget, below Team in row 0.
    shared->SetCaretRow(1);
    EXPECT_TRUE(Find<QPushButton>(*dialog, "delete")->isEnabled());
    user_.answers.push_back(Answer::Yes);
    Press(*dialog, "delete");
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Delete Budget?"));
    EXPECT_THAT(shared->RowNames(), ElementsAre("Team"));
    EXPECT_EQ(lists_.WhoCatGetMembership(team_), WhoCatBitmap());

    // Renamed elsewhere while the dialog showed it: nothing is deleted, and the list shows the new name.
    ASSERT_EQ(WhoCatModify(session_, team_, "Team", {.name = "Staff"}), ModifyOutcome::Modified);
    // The dialog has not been told of the renaming, so row 0 still reads Team and the question
    // below uses that old name. The mismatch is found only after the user has said yes.
    shared->setFocus();
    shared->SetCaretRow(0);
    user_.answers.push_back(Answer::Yes);
    Press(*dialog, "delete");
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Delete Team?"));
    EXPECT_EQ(user_.beeps.size(), 1U);
    EXPECT_THAT(shared->RowNames(), ElementsAre("Staff"));
    // The item survives under its old number; just its name differs.
    EXPECT_TRUE(lists_[SharedCategoryGroups].Exists(team_.number));

    // Deleted elsewhere: Modify opens nothing, and the list lets it go.
    ASSERT_TRUE(WhoCatDelete(session_, team_, "Staff"));
    shared->setFocus();
    Press(*dialog, "modify");
    // The beeps add up over the test: one from the refused deletion above and one from here.
    EXPECT_EQ(user_.beeps.size(), 2U);
    EXPECT_THAT(shared->RowNames(), IsEmpty());
    EXPECT_FALSE(Find<QPushButton>(*dialog, "modify")->isEnabled());
}

TEST_F(WhoCatSetupWindow, AddModRefusesNoneAndAKnownNameAndStaysOpen)
{
    WhoCatEditForm form = PrepareWhoCatEdit(session_, true, std::nullopt, false).value();
    TWhoCatEditDialog dialog(session_, form, nullptr);
    ShowActive(dialog);
    // Each name is refused for its own reason: "NONE" is reserved whatever its case, "home"
    // matches Home without regard to case, and the third is blank.
    for (const char* name : {"NONE", "home", "   "}) {
        SCOPED_TRACE(name);
        Retype(Find(dialog, "name"), name);
        QTest::keyClick(Find(dialog, "name"), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
    }
    // Three refusals give just two texts, because the blank name is turned down without a message.
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("None is a reserved name.", "Duplicate name"));
    EXPECT_EQ(lists_[PersonalCategoryNames].Count(), 1);
}

TEST_F(WhoCatSetupWindow, AMemberWithoutTheRightGetsPersonalItemsOnly)
{
    // Member 5 has been given no right to shared items, unlike the Supervisor under whom SetUp
    // created Team.
    gMemberNumber = 5;
    const TWhenShown add("whoCatEdit", [](QWidget* window) {
        EXPECT_FALSE(Find<QGroupBox>(*window, "ownership")->isEnabled());
        EXPECT_TRUE(Find<QRadioButton>(*window, "personal")->isChecked());
        EXPECT_FALSE(Find<QCheckBox>(*window, "resource")->isEnabled());
        Retype(Find(*window, "name"), "Mine");
        QTest::keyClick(Find(*window, "name"), Qt::Key_Return);
    });
    // This call returns once the edit window has closed, so without the handler's Return key it
    // would wait for ever. The first argument false asks for an assignee, hence the kind of the
    // result.
    const auto item = WhoCatAddOrModify(nullptr, session_, false, std::nullopt, false);
    ASSERT_TRUE(add.Ran());
    EXPECT_EQ(item, (WhoCatItem{PersonalAssigneeNames, 0}));

    // Changing a shared item is refused before any window opens.
    EXPECT_EQ(WhoCatAddOrModify(nullptr, session_, true, team_, false), std::nullopt);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("You do not have modify rights for this item"));
}

TEST_F(WhoCatSetupWindow, TheSetButtonsOfAssigneesWaitForASelection)
{
    const auto assignees = Open(false);
    EXPECT_THAT(qv::test::CheckDialog(assignees.get()), IsEmpty());
    auto* setAssignment = Find<QPushButton>(*assignees, "setDefaultAssignment");
    EXPECT_FALSE(setAssignment->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(*assignees, "setDefaultSearch")->isEnabled());
    // Showing the default assignment selects one shared assignee, and that selection is what
    // enables the Set buttons.
    Press(*assignees, "showDefaultAssignment");
    EXPECT_EQ(Find<TWhoCatListBox>(*assignees, "sharedList")->SelectedCount(), 1);
    EXPECT_TRUE(setAssignment->isEnabled());

    const auto categories = Open(true);
    // For categories an empty selection is acceptable, so the buttons are enabled from the start.
    EXPECT_TRUE(Find<QPushButton>(*categories, "setDefaultAssignment")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(*categories, "setDefaultSearch")->isEnabled());

    // Set... stores the selection; the categories as those left out.
    Find<TWhoCatListBox>(*categories, "personalList")->SelectAll(true);
    user_.answers.push_back(Answer::Ok);
    Press(*categories, "setDefaultSearch");
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Current selection will become your Default Search."));
    // Home is selected and Team is not, so the stored bitmap holds Team alone. Code that reads the
    // field as the wanted categories would get the exact opposite.
    EXPECT_EQ(ReadMemberRecord(database_, session_.member.record, LockType::Read)->defaultSearch.categories,
              Selection({team_}).categories);
    // The lists go on showing the user's own selection, not the inverted one that was stored.
    EXPECT_EQ(Find<TWhoCatListBox>(*categories, "personalList")->SelectedCount(), 1);
    EXPECT_EQ(Find<TWhoCatListBox>(*categories, "sharedList")->SelectedCount(), 0);

    // Esc leaves set-up as Cancel would.
    const TWhenShown setup("categorySetup", [](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); });
    // The handler's Esc is what lets this call return.
    EXPECT_EQ(RunWhoCatSetup(nullptr, WhoCatClass::Categories), WhoCatAnswer::Cancelled);
}

}  // namespace
}  // namespace qv
