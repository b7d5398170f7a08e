/*
 * Drives the editing of a list item from PrepareWhoCatEdit, which fills a form or refuses, through
 * the choice of groups to ApplyWhoCatEdit, which stores the form and returns a verdict. The form
 * carries state between these calls: the membership row with the kind it was made for, and the
 * item once it is stored, so that a second apply changes that item instead of adding another.
 * Rights follow from gMemberNumber and the database header, which the tests switch between steps.
 * Results are read back from the stored lists, and messages from user_.
 */
#include "search/whocat/WhoCatEdit.h"

#include "ListsFixture.h"
#include "platform/Faults.h"
#include "storage/userdef/UserProfile.h"

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class WhoCatEdit : public TListsTest {
protected:
    // Returns a form for a new item of any kind. The group and personal fields are set after the
    // preparation, so a test can send a combination that the form would not have offered to this
    // member. The preparation itself must succeed, or value() ends the test.
    WhoCatEditForm NewForm(WhoCatKind kind, std::string name)
    {
        WhoCatEditForm form =
            PrepareWhoCatEdit(session_, kCategoryKinds.Has(kind), std::nullopt, false).value();
        form.group = kGroupKinds.Has(kind);
        form.personal = kPersonalKinds.Has(kind);
        form.name = std::move(name);
        return form;
    }

    /// A member who is neither the Supervisor nor the manager, and has no right to shared items.
    void BecomeOrdinaryMember()
    {
        gMemberNumber = 5;
        gUserNumber = 5;
    }
};

TEST_F(WhoCatEdit, TheOwnershipChoiceFollowsTheDatabaseAndTheRight)
{
    // One personal and one shared item, since an ordinary member is refused only the shared one.
    const WhoCatItem mine = Add({PersonalCategoryNames, "Mine", "My own"});
    const WhoCatItem room = Add({.kind = SharedAssigneeNames, .name = "Room", .isResource = true});
    const struct {
        const char* what;
        bool ordinary;
        bool categories;
        std::optional<WhoCatItem> existing;
        bool onlyShared;
        std::optional<Ownership> expected;  ///< nothing: refused
        bool personal;
        const char* message;
    } cases[] = {
        {"new", false, true, {}, false, Ownership::Free, true, nullptr},
        {"new, shared only", false, true, {}, true, Ownership::Fixed, false, nullptr},
        {"existing", false, true, mine, false, Ownership::Fixed, true, nullptr},
        {"Supervisor's name",
         false,
         false,
         WhoCatItem{SharedAssigneeNames, 0},
         false,
         {},
         false,
         "This name cannot be modified"},
        {"Public",
         false,
         false,
         WhoCatItem{SharedAssigneeNames, 1},
         false,
         {},
         false,
         "This name cannot be modified"},
        {"without the right", true, false, {}, false, Ownership::Fixed, true, nullptr},
        {"without the right, shared only",
         true,
         false,
         {},
         true,
         {},
         false,
         "You do not have modify rights for this item"},
        {"without the right, a shared item",
         true,
         false,
         room,
         false,
         {},
         false,
         "You do not have modify rights for this item"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each case, as the one before may have left an ordinary member behind.
        gMemberNumber = c.ordinary ? 5 : kSupervisorMember;
        const auto form = PrepareWhoCatEdit(session_, c.categories, c.existing, c.onlyShared);
        // A refusal is an empty result with exactly one message; a form comes without any message.
        ASSERT_EQ(form.has_value(), c.expected.has_value());
        if (form) {
            EXPECT_EQ(form->ownership, *c.expected);
            EXPECT_EQ(form->personal, c.personal);
            EXPECT_THAT(user_.TakeTexts(), IsEmpty());
        } else {
            EXPECT_THAT(user_.TakeTexts(), ElementsAre(c.message));
        }
    }

    // The last case ran as an ordinary member, who would be refused the shared room.
    gMemberNumber = kSupervisorMember;
    const auto shown = PrepareWhoCatEdit(session_, false, room, false).value();
    EXPECT_EQ(shown.name, "Room");
    EXPECT_TRUE(shown.isResource && !shown.isNew);
    EXPECT_EQ(PrepareWhoCatEdit(session_, true, mine, false)->description, "My own");
}

TEST_F(WhoCatEdit, ASingleUserDatabaseHasPersonalItemsOnly)
{
    // Without the network option there is nobody to share with, so the choice of ownership is
    // hidden and the form is fixed to personal.
    session_.header.options.Clear(DatabaseOption::Network);
    const auto form = PrepareWhoCatEdit(session_, false, std::nullopt, false).value();
    EXPECT_EQ(form.ownership, Ownership::Hidden);
    EXPECT_TRUE(form.personal);
}

TEST_F(WhoCatEdit, OkAnswersEveryResultOfTheStore)
{
    Add({PersonalAssigneeGroups, "Team"});
    // Adds Group 1 to Group 15. The list holds 16, so the case "Sixteenth" takes the last place
    // and "Seventeenth" finds none; these two cases must stay in this order.
    for (int group = 1; group < 16; ++group)
        Add({PersonalCategoryGroups, "Group " + std::to_string(group)});
    // "None" is reserved for categories only, in any case of letters, and is saved as an assignee.
    // A name of blanks is refused without a message. "team" collides with the group "Team"
    // although one is a shared name and the other a personal group, because names are unique
    // across all assignee kinds.
    const struct {
        WhoCatKind kind;
        const char* name;
        bool ordinary;
        EditVerdict expected;
        std::vector<std::string> messages;
    } cases[] = {
        {PersonalCategoryNames, "NONE", false, EditVerdict::NameRefused, {"None is a reserved name."}},
        {PersonalAssigneeNames, "None", false, EditVerdict::Saved, {}},
        {SharedCategoryNames, "   ", false, EditVerdict::NameRefused, {}},
        {SharedAssigneeNames, "team", false, EditVerdict::TryAgain, {"Duplicate name"}},
        {PersonalCategoryGroups, "Sixteenth", false, EditVerdict::Saved, {}},
        {PersonalCategoryGroups,
         "Seventeenth",
         false,
         EditVerdict::Closed,
         {"Maximum number of entries reached."}},
        // As a dialog would send it that had not greyed the choice.
        {SharedCategoryNames,
         "Shared",
         true,
         EditVerdict::Closed,
         {"You do not have rights to add/modify shared items."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WhoCatEditForm form = NewForm(c.kind, c.name);
        // The right is withdrawn only after the form is made, so that it is the store that has to
        // refuse.
        gMemberNumber = c.ordinary ? 5 : kSupervisorMember;
        EXPECT_EQ(ApplyWhoCatEdit(session_, form), c.expected);
        EXPECT_EQ(user_.TakeTexts(), c.messages);
        // The next case's form is prepared by the Supervisor again.
        gMemberNumber = kSupervisorMember;
        // The name is found after Saved, but also after TryAgain: there "team" finds the "Team"
        // that caused the collision, since the search covers the whole class and ignores case.
        EXPECT_EQ(StoredLists().Find(ClassOf(c.kind), c.name).has_value(),
                  c.expected == EditVerdict::Saved || c.expected == EditVerdict::TryAgain);
    }
}

TEST_F(WhoCatEdit, ANewAssigneeJoinsTheDefaultSearchAndItsGroups)
{
    const WhoCatItem team = Add({PersonalAssigneeGroups, "Team"});
    const WhoCatItem crew = Add({PersonalAssigneeGroups, "Crew"});
    WhoCatEditForm form = NewForm(SharedAssigneeGroups, "Pat");

    // A row made for a shared group does not serve the personal name that the user settles on.
    WhoCatSetBit(MembershipFor(session_, form), {SharedAssigneeNames, 0});
    // The two changes turn the form's kind from a shared group into a personal name. The row made
    // before belongs to the other kind, so MembershipFor starts an empty one and the bit set above
    // is gone.
    form.group = false;
    form.personal = true;
    EXPECT_EQ(MembershipFor(session_, form), WhoCatBitmap());
    WhoCatSetBit(MembershipFor(session_, form), team);
    // Crew comes before Team although it was added later: the candidates are in name order, not in
    // order of their numbers.
    EXPECT_EQ(MembershipCandidates(session_, form), (std::vector{crew.number, team.number}));

    form.description = "New here";
    ASSERT_EQ(ApplyWhoCatEdit(session_, form), EditVerdict::Saved);
    // The apply has filled in the item. The form keeps it, which makes the second apply below a
    // change and not a new name.
    const WhoCatItem pat = form.item.value();
    EXPECT_EQ(pat.kind, PersonalAssigneeNames);
    EXPECT_EQ(Description(pat), "New here");
    EXPECT_EQ(StoredLists().WhoCatGetMembership(pat), Selection({team}));
    // Nobody asked for this bit: a new assignee enters the member's default search by being added.
    EXPECT_TRUE(WhoCatTestBit(
        ReadMemberRecord(database_, session_.member.record, LockType::Read)->defaultSearch, pat));

    // Changing it again renames it and moves it between groups.
    form.name = "Patricia";
    // The row replaces the old membership as a whole; Team is left because its bit is missing
    // here, not because something removes it by name.
    form.membership = Selection({crew});
    ASSERT_EQ(ApplyWhoCatEdit(session_, form), EditVerdict::Saved);
    EXPECT_EQ(StoredLists().Name(pat), "Patricia");
    // Read from the groups' side this time, so both halves of the membership are checked: Crew has
    // gained the name and Team has lost it.
    EXPECT_EQ(StoredLists().WhoCatGetMembership(crew), Selection({pat}));
    EXPECT_EQ(StoredLists().WhoCatGetMembership(team), WhoCatBitmap());
}

TEST_F(WhoCatEdit, ARowHasABitForEachPartner)
{
    // Lengths are in bytes, one bit for each possible partner on the other side. A personal
    // category name can be in 16 groups, which takes 16 / 8 = 2 bytes; a personal category group
    // can hold 240 names, which takes 240 / 8 = 30.
    const std::pair<WhoCatKind, std::size_t> cases[] = {
        {PersonalAssigneeNames, 2}, {PersonalAssigneeGroups, 8}, {SharedAssigneeNames, 6},
        {SharedAssigneeGroups, 32}, {PersonalCategoryNames, 2},  {PersonalCategoryGroups, 30},
        {SharedCategoryNames, 6},   {SharedCategoryGroups, 90},
    };
    for (const auto& [kind, length] : cases)
        EXPECT_EQ(MembershipRowLength(kind), length) << static_cast<int>(kind);
}

TEST_F(WhoCatEdit, OnlyTheSupervisorAndTheManagerPlaceSharedAssigneesInGroups)
{
    const WhoCatItem people = Add({SharedAssigneeGroups, "People"});
    // Resources and people do not mix: a form is offered only the groups whose isResource agrees
    // with its own, as the two calls of MembershipCandidates show.
    const WhoCatItem rooms = Add({.kind = SharedAssigneeGroups, .name = "Rooms", .isResource = true});
    WhoCatEditForm form = NewForm(SharedAssigneeNames, "Hall");
    EXPECT_EQ(MembershipCandidates(session_, form), std::vector{people.number});
    form.isResource = true;
    EXPECT_EQ(MembershipCandidates(session_, form), std::vector{rooms.number});

    BecomeOrdinaryMember();
    EXPECT_FALSE(MaySetMembership(session_, form, false));
    // Sets the bit directly in the row, as if the choice had not been blocked, so that the apply
    // has to check the right itself.
    WhoCatSetBit(MembershipFor(session_, form), rooms);
    EXPECT_EQ(ApplyWhoCatEdit(session_, form), EditVerdict::TryAgain);
    EXPECT_THAT(
        user_.TakeTexts(),
        ElementsAre("Shared assignee group membership can be specified only by the Supervisor and the "
                    "Database Manager."));
    // The membership is refused before anything is written, so the name is not left behind without
    // its group.
    EXPECT_FALSE(StoredLists().Find(kAssigneeKinds, "Hall"));

    // Personal groups are everyone's own business, and the manager may do it too.
    WhoCatEditForm own = NewForm(PersonalAssigneeNames, "Own");
    EXPECT_TRUE(MaySetMembership(session_, own, true));
    // Member 5 becomes the manager, and the same form that was refused above is now allowed.
    session_.header.manager = 5;
    EXPECT_TRUE(MaySetMembership(session_, form, true));
}

TEST_F(WhoCatEdit, AnItemSavedWithoutItsGroupsIsChangedByTheNextOk)
{
    const WhoCatItem team = Add({SharedCategoryGroups, "Team"});
    // Each round lets the nth write of the apply fail. The loop ends with the first nth that is
    // never reached, so every write is tried without the test knowing how many there are.
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        WhoCatEditForm form = NewForm(SharedCategoryNames, "Budget");
        form.membership = Selection({team});
        // The row is put in without MembershipFor, so the kind that it was made for has to be
        // named by hand.
        form.membershipKind = form.Kind();
        InjectWriteFault(nth, WriteFault::FailOnce);
        const EditVerdict first = ApplyWhoCatEdit(session_, form);
        // Cleared before anything else is written, or the fault could strike a later step. The
        // result tells whether the nth write was reached.
        const bool faulted = ClearWriteFault();
        // No record may stay locked, whether the apply succeeded or broke off.
        ASSERT_TRUE(gLockTable.Records().empty());
        if (!faulted) {
            ASSERT_EQ(first, EditVerdict::Saved);
            break;
        }
        ASSERT_EQ(first, EditVerdict::TryAgain);
        // Drops the message of the failure, so that the check after the second apply sees only
        // what that one says.
        user_.TakeTexts();
        // Should the user cancel now, the item is there all the same, and the lists must show it.
        EXPECT_EQ(form.stored, StoredLists().Find(kCategoryKinds, "Budget").has_value());
        // The same form goes in again. If the first try had stored the name, this must change it;
        // adding it anew would end in "Duplicate name".
        ASSERT_EQ(ApplyWhoCatEdit(session_, form), EditVerdict::Saved);
        EXPECT_THAT(user_.TakeTexts(), IsEmpty());
        EXPECT_THAT(StoredNames(SharedCategoryNames), ElementsAre("Budget"));
        EXPECT_EQ(StoredLists().WhoCatGetMembership(team), Selection({*form.item}));
        // Frees the name for the next round, which adds "Budget" from the start.
        ASSERT_TRUE(WhoCatDelete(session_, *form.item, "Budget"));
    }
}

}  // namespace
}  // namespace qv
