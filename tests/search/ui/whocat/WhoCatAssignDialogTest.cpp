/*
 * Tests the dialog that assigns people or categories to an entry, in its four modes: assignees,
 * categories, Mail To and modify rights. A test fills the sets that belong to the entry, opens the
 * dialog over them, works it through its named lists and buttons, and then looks at the same sets.
 * The lists hold a working copy, so the sets may change on OK and not before. Mail To is the
 * exception in how it gets its data: it is opened with empty sections and works on the recipients
 * inside entry_.
 */
#include "search/ui/whocat/WhoCatAssignDialog.h"

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "search/ui/whocat/WhoCatListBox.h"
#include "search/whocat/ChangeItem.h"
#include "search/whocat/FindOrAdd.h"
#include "support/OpenDatabase.h"
#include "support/windows/Fields.h"
#include "support/windows/Picks.h"

#include <QPushButton>
#include <QTest>
#include <gmock/gmock.h>

#include <algorithm>

namespace qv {
namespace {

using enum WhoCatKind;
using testing::ElementsAre;
using testing::IsEmpty;

class WhoCatAssignDialogTest : public TNetworkDatabaseTest {
protected:
    void SetUp() override
    {
        TNetworkDatabaseTest::SetUp();
        pat_ = Add({.kind = PersonalAssigneeNames, .name = "Pat"});
        // Being a resource and not a member, Room must be missing from the lists of Mail To and of
        // modify rights.
        room_ = Add({.kind = SharedAssigneeNames, .name = "Room", .isResource = true});
        team_ = Add({.kind = SharedAssigneeGroups, .name = "Team"});
        // Team holds ANN and BOB but not CY; the recipients expected after Mail To opens a group
        // are worked out from this.
        ASSERT_TRUE(WhoCatSetMembership(session_, team_, Selection({Ann(), Bob()})));
        entry_.InitNew(EntryType::Schedule);
        // Loaded last, when the three items and the membership already exist.
        ASSERT_TRUE(WhoCatLoadLists(session_, kAllKinds, LockType::Read));
    }

    // Uses EXPECT because the ASSERT macros return without a value and so work only in functions
    // that return void. The request's name in the message tells which addition failed.
    WhoCatItem Add(const WhoCatRequest& request)
    {
        const WhoCatResult result = WhoCatFindOrAdd(session_, request);
        EXPECT_TRUE(result.HasItem()) << request.name;
        return result.item;
    }

    // Members need no adding: a member's number is also the number of the shared assignee name
    // that stands for him.
    static WhoCatItem Ann() { return {SharedAssigneeNames, kAnn}; }
    static WhoCatItem Bob() { return {SharedAssigneeNames, kBob}; }

    static WhoCatBitmap Selection(const std::vector<WhoCatItem>& items)
    {
        WhoCatBitmap selection;
        for (const WhoCatItem item : items)
            WhoCatSetBit(selection, item);
        return selection;
    }

    // The sections lead back to the caller's own sets, which OK writes to, so those sets must live
    // at least as long as the dialog. The class and the mode have to belong together; the last
    // test shows what a mismatch gives.
    std::unique_ptr<TWhoCatAssignDialog> Open(WhoCatClass whoCatClass, AssignMode mode,
                                              WhoCatSections sections, bool readOnly = false)
    {
        auto dialog =
            std::make_unique<TWhoCatAssignDialog>(entry_, whoCatClass, mode, sections, readOnly, nullptr);
        ShowActive(*dialog);
        return dialog;
    }

    // Walks the rows from the top, so the names come in the order shown, groups before names, and
    // can be compared with ElementsAre.
    static std::vector<std::string> Selected(TWhoCatListBox* list)
    {
        std::vector<std::string> names;
        for (int row = 0; row < list->RowCount(); ++row)
            if (list->IsRowSelected(row))
                names.push_back(list->RowNames()[static_cast<std::size_t>(row)]);
        return names;
    }

    TEntry entry_{session_};
    WhoCatItem pat_, room_, team_;
};

// Starts with ANN alone, clears everything with None, then chooses Pat and BOB. On OK the shared
// names go from {ANN} to {BOB}: the old set is replaced, not added to.
TEST_F(WhoCatAssignDialogTest, AssignToEditsACopyAndNeedsOneAssignee)
{
    AssigneeSet assignees;
    assignees.sharedNames.Add(kAnn);
    const auto dialog = Open(WhoCatClass::Assignees, AssignMode::Assignees, SectionsOf(assignees));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Assign To"));
    auto* personal = Find<TWhoCatListBox>(*dialog, "personalList");
    auto* shared = Find<TWhoCatListBox>(*dialog, "sharedList");
    ASSERT_TRUE(personal->isVisible());
    EXPECT_THAT(Selected(shared), ElementsAre("ANN"));

    QTest::mouseClick(Find<QPushButton>(*dialog, "none"), Qt::LeftButton);
    EXPECT_FALSE(OkButton(*dialog)->isEnabled()) << "an entry keeps one assignee";
    ToggleName(personal, "Pat");
    ToggleName(shared, "BOB");
    EXPECT_TRUE(OkButton(*dialog)->isEnabled());
    EXPECT_TRUE(assignees.sharedNames.Has(kAnn)) << "nothing changes before OK";

    QTest::mouseClick(OkButton(*dialog), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(assignees.sharedNames, MemberSet::Of({kBob}));
    EXPECT_EQ(assignees.personalNames, (BitSet<8>::Of({pat_.number})));
}

// The hidden personal list must not be written back. If it were, ANN's OK would wipe bit 3, a
// category of BOB's that she was never shown.
TEST_F(WhoCatAssignDialogTest, AnotherMembersEntryShowsOnlySharedItemsAndKeepsThePersonalOnes)
{
    // The foreign owner is what hides the personal list; in the test above, with the owner left
    // alone, it is visible.
    entry_.Header().SetOwner(kBob);
    CategorySet categories;
    categories.personalNames.Add(3);  // one of BOB's own categories, which ANN cannot see
    const auto dialog = Open(WhoCatClass::Categories, AssignMode::Categories, SectionsOf(categories));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Category Assignment"));
    EXPECT_FALSE(Find<TWhoCatListBox>(*dialog, "personalList")->isVisible());
    QTest::mouseClick(Find<QPushButton>(*dialog, "none"), Qt::LeftButton);
    EXPECT_TRUE(OkButton(*dialog)->isEnabled()) << "an entry may have no category";
    QTest::mouseClick(OkButton(*dialog), Qt::LeftButton);
    EXPECT_EQ(categories.personalNames, (BitSet<30>::Of({3})));
}

TEST_F(WhoCatAssignDialogTest, MailToCannotTakeBackWhatWasSent)
{
    entry_.InitNew(EntryType::Message);
    entry_.buffers.whoCat.recipients = {MemberSet::Of({kAnn, kBob}), GroupSet::Of({team_.number})};
    entry_.recordId = 40;  // as stored, and sent to BOB
    entry_.SaveOriginal();
    const auto dialog = Open(WhoCatClass::Assignees, AssignMode::MailTo, {});
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Mail To"));
    auto* shared = Find<TWhoCatListBox>(*dialog, "sharedList");
    const std::vector<std::string>& names = shared->RowNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "ANN"), 0) << "the sender";
    EXPECT_EQ(std::count(names.begin(), names.end(), "Room"), 0) << "no member";

    // BOB starts out chosen, so this takes him off, while the same call for CY puts him on.
    ToggleName(shared, "BOB");
    ToggleName(shared, "CY");
    QTest::mouseClick(OkButton(*dialog), Qt::LeftButton);
    // BOB is put back with a message, CY is added, and ANN stays although no row stands for her:
    // {ANN, BOB} becomes {ANN, BOB, CY}. TakeTexts also empties the record of messages, which the
    // check for none further down relies on.
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Cannot retract message already sent.  Arrows reinstated."));
    EXPECT_EQ(entry_.buffers.whoCat.recipients.members, MemberSet::Of({kAnn, kBob, kCy}));
    EXPECT_TRUE(entry_.buffers.whoCat.recipients.groups.IsEmpty()) << "groups only open their members";

    // Before it is stored, nobody has had it.
    entry_.recordId = 0;
    // Opens on {ANN, BOB, CY}, the result of the first dialog. With no record number BOB can be
    // dropped without a message, leaving {ANN, CY}.
    const auto unsent = Open(WhoCatClass::Assignees, AssignMode::MailTo, {});
    ToggleName(Find<TWhoCatListBox>(*unsent, "sharedList"), "BOB");
    QTest::mouseClick(OkButton(*unsent), Qt::LeftButton);
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
    EXPECT_EQ(entry_.buffers.whoCat.recipients.members, MemberSet::Of({kAnn, kCy}));
}

// Opening the group on OK turns Team into ANN and BOB, leaves out ANN as the sender, and adds the
// newly chosen CY: {BOB, CY}, with no group left.
TEST_F(WhoCatAssignDialogTest, MailToTellsTheMembersOfAGroupTheEntryHad)
{
    // A meeting given to the group notifies the group until Mail To names its members.
    entry_.buffers.whoCat.recipients = {{}, GroupSet::Of({team_.number})};
    const auto dialog = Open(WhoCatClass::Assignees, AssignMode::MailTo, {});
    auto* shared = Find<TWhoCatListBox>(*dialog, "sharedList");
    EXPECT_THAT(Selected(shared), ElementsAre("Team"));
    ToggleName(shared, "CY");
    QTest::mouseClick(OkButton(*dialog), Qt::LeftButton);
    EXPECT_EQ(entry_.buffers.whoCat.recipients.members, MemberSet::Of({kBob, kCy})) << "not the sender";
    EXPECT_TRUE(entry_.buffers.whoCat.recipients.groups.IsEmpty());
}

TEST_F(WhoCatAssignDialogTest, MailToMarksWhoHasReadItAndForAMeetingHowTheyStand)
{
    // Without the read bit there is no arrow, whatever the other two say. Once read, a meeting
    // tells apart a mere recipient, an assignee and an assignee who declined; the task and the
    // message ignore both further bits and show plain Read.
    const struct {
        EntryType type;
        bool read, assignee, declined;
        MailToArrow arrow;
    } cases[] = {
        {EntryType::Schedule, false, true, true, MailToArrow::None},
        {EntryType::Schedule, true, false, false, MailToArrow::Read},
        {EntryType::Schedule, true, true, false, MailToArrow::ReadByAssignee},
        {EntryType::Schedule, true, true, true, MailToArrow::Declined},
        {EntryType::Task, true, true, true, MailToArrow::Read},
        {EntryType::Message, true, false, true, MailToArrow::Read},
    };
    for (const auto& c : cases) {
        entry_.InitNew(c.type);
        EntryWhoCatBlock& whoCat = entry_.buffers.whoCat;
        // All three bits are written for each case, set or cleared, so none depends on what the
        // case before left behind.
        whoCat.read.Set(kBob, c.read);
        whoCat.items.assignees.sharedNames.Set(kBob, c.assignee);
        whoCat.declined.Set(kBob, c.declined);
        EXPECT_EQ(MailToArrowOf(entry_, Bob()), c.arrow)
            << static_cast<int>(c.type) << c.read << c.assignee << c.declined;
    }
    // A group's bit of the same number is no member's.
    EXPECT_EQ(MailToArrowOf(entry_, {SharedAssigneeGroups, kBob}), MailToArrow::None);
}

TEST_F(WhoCatAssignDialogTest, ModifyRightsCanTakeInTheViewers)
{
    Audience viewers{MemberSet::Of({kCy}), GroupSet::Of({team_.number})};
    Audience modifiers{MemberSet::Of({kAnn}), {}};
    const auto dialog =
        Open(WhoCatClass::Assignees, AssignMode::ModifyRights, RightsSections(viewers, modifiers));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Modify Rights"));
    EXPECT_FALSE(Find<TWhoCatListBox>(*dialog, "personalList")->isVisible());
    auto* shared = Find<TWhoCatListBox>(*dialog, "sharedList");
    const std::vector<std::string>& names = shared->RowNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Room"), 0) << "only members and their groups";

    // Adds the viewers {CY, Team} to the modifiers {ANN}. Team is taken in as a group and not
    // opened, unlike in Mail To, so BOB, who belongs to it, is not chosen by name.
    QTest::mouseClick(Find<QPushButton>(*dialog, "includeViewers"), Qt::LeftButton);
    EXPECT_THAT(Selected(shared), ElementsAre("Team", "ANN", "CY"));
    QTest::mouseClick(OkButton(*dialog), Qt::LeftButton);
    EXPECT_EQ(modifiers.members, MemberSet::Of({kAnn, kCy}));
    EXPECT_EQ(modifiers.groups, GroupSet::Of({team_.number}));
    EXPECT_EQ(viewers.members, MemberSet::Of({kCy})) << "the viewing right is not this dialog's";
}

TEST_F(WhoCatAssignDialogTest, AReadOnlyDialogChangesNothingAndAMismatchOpensNone)
{
    AssigneeSet assignees;
    assignees.sharedNames.Add(kAnn);
    const AssigneeSet before = assignees;
    {
        const auto dialog = Open(WhoCatClass::Assignees, AssignMode::Assignees, SectionsOf(assignees), true);
        EXPECT_FALSE(OkButton(*dialog)->isEnabled());
        EXPECT_FALSE(Find<QPushButton>(*dialog, "addItem")->isEnabled());
        ToggleName(Find<TWhoCatListBox>(*dialog, "sharedList"), "BOB");
        // Called directly because the OK button is greyed and a click on it would do nothing; even
        // an accepted dialog must leave the set as it was.
        dialog->accept();
        EXPECT_EQ(assignees, before);
    }
    // Mail To deals with people, so it does not go with categories, and the categories mode does
    // not go with assignees. Both calls must answer at once, since nothing here is ready to close
    // a dialog.
    EXPECT_EQ(RunWhoCatAssignDialog(nullptr, WhoCatClass::Categories, AssignMode::MailTo,
                                    SectionsOf(assignees), entry_, false),
              WhoCatAnswer::Cancelled);
    EXPECT_EQ(RunWhoCatAssignDialog(nullptr, WhoCatClass::Assignees, AssignMode::Categories,
                                    SectionsOf(assignees), entry_, false),
              WhoCatAnswer::Cancelled);
}

}  // namespace
}  // namespace qv
