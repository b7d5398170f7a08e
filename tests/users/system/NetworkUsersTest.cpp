/*
 * Tests the import of a network directory's users and groups into the database through
 * AddBinderyUsers. A NetworkChoice marks by position which entries of the directory to take;
 * chosen users pass through scripted forms, and chosen groups become shared assignee groups. The
 * tests then reload the lists to see who belongs to what, and check the messages shown when a name
 * clashes, a list is full or the user lacks the right. Row texts and the choice itself are tested
 * without a database.
 */
#include "users/system/NetworkUsers.h"

#include "entries/people/UsersTable.h"
#include "search/whocat/ChangeItem.h"
#include "search/whocat/FindOrAdd.h"
#include "users/system/SystemUsersFixture.h"

#include <algorithm>

namespace qv {
namespace {

using testing::ElementsAre;

constexpr WhoCatKind kGroups = WhoCatKind::SharedAssigneeGroups;

TEST(NetworkUserRows, ShowTheNameThatCountsAndTheDescriptionInBrackets)
{
    const struct {
        std::string name;
        std::string description;
        bool isGroup;
        std::string expected;
    } cases[] = {
        {"dora", "Dora Diaz", false, "dora (Dora Diaz)"},
        {"alexandra", "", false, "alexandr"},
        {"engineering-team", "", true, "engineering-"},
        {"sales", "Sales and support", true, "sales (Sales and support)"},
        {"max", std::string(70, 'x'), false, "max (" + std::string(66, 'x')},
    };
    // A user's name counts for 8 characters and a group's for 12, so "alexandra" loses its last
    // letter and "engineering-team" ends at the hyphen. The row as a whole is cut too: "max (" and
    // 66 more characters make 71, with no room for the closing bracket.
    for (const auto& [name, description, isGroup, expected] : cases)
        EXPECT_EQ(isGroup ? GroupRowText({name, description}) : UserRowText({name, description}), expected)
            << name;
}

// The groups in the directory name their users by position in the users list: BOB holds dora (1),
// outsiders holds eve (2) and sales holds all four.
class NetworkUsers : public TSystemUsersTest {
protected:
    /// ann is a member already, dora and eve are not, and public is nobody's login.
    NetworkDirectory directory_{
        .users = {{"ann", "Ann Arbor"}, {"dora", "Dora Diaz"}, {"eve", "Eve Example"}, {"public", ""}},
        .groups = {{"BOB", "", {1}}, {"outsiders", "", {2}}, {"sales", "Sales team", {0, 1, 2, 3}}},
    };

    // Gives -1 for a group that does not exist, which keeps a missing group apart from one that is
    // there without members. The lists are loaded again on each call, so the answer reflects what
    // the import stored.
    std::vector<int> MembersOf(std::string_view group)
    {
        EXPECT_TRUE(WhoCatLoadLists(session_, kSharedAssigneeKinds, LockType::Read));
        const auto item = session_.lists.Find(kGroups, group);
        if (!item)
            return {-1};
        return session_.lists.WhoCatGetMembership(*item).assignees.sharedNames.Elements();
    }

    // Looks the name up among the shared names. A missing name fails the test and yields an empty
    // bitmap, so the caller can go on.
    WhoCatBitmap MembershipOfName(std::string_view name)
    {
        EXPECT_TRUE(WhoCatLoadLists(session_, kSharedAssigneeKinds, LockType::Read));
        const auto item = session_.lists.Find(WhoCatKind::SharedAssigneeNames, name);
        EXPECT_TRUE(item) << name;
        return item ? session_.lists.WhoCatGetMembership(*item) : WhoCatBitmap{};
    }
};

TEST_F(NetworkUsers, ChosenUsersBecomeMembersAndChosenGroupsTheirSharedGroups)
{
    // An existing group keeps its members.
    const WhoCatResult sales = WhoCatFindOrAdd(session_, {.kind = kGroups, .name = "SALES"});
    // Stored as "SALES" while the directory says "sales": the import has to find this group
    // without regard to case and add to it, not make a second one.
    ASSERT_EQ(sales.outcome, AddOutcome::Added);
    WhoCatBitmap cy;
    cy.assignees.sharedNames.Add(kCy);
    ASSERT_TRUE(WhoCatSetMembership(session_, sales.item, cy));
    // Groups up to the number of BOB's own name, which the import must take for no group's.
    for (const char* crew : {"CREW1", "CREW2", "CREW3"})
        ASSERT_EQ(WhoCatFindOrAdd(session_, {.kind = kGroups, .name = crew}).outcome, AddOutcome::Added);
    // A number identifies an item only within its kind, so CREW3 and the name BOB can share one.
    // An import that took BOB's number for a group's would put dora into CREW3, which the checks
    // below would show.
    ASSERT_EQ(session_.lists.Find(kGroups, "CREW3")->number, kBob);
    const WhoCatBitmap bobsGroups = MembershipOfName("BOB");

    NetworkChoice choice(directory_);
    // Public is not chosen, yet it is listed in sales and is expected among that group's members.
    choice.users = {true, true, true, false};
    choice.groups = {true, true, true};
    // ann's form; dora's and her member's; eve cancels hers.
    forms_.forms = {AsItIs, AsItIs, AsItIs, Cancel};
    ASSERT_TRUE(AddBinderyUsers(session_, directory_, choice));

    // Three users take four forms: one for ann, two for dora, and one for eve, whose cancelling
    // means that no member form follows. The import carries on after her and still succeeds.
    ASSERT_EQ(forms_.seen.size(), 4U);
    EXPECT_EQ(forms_.seen[1].loginName, "dora");
    EXPECT_EQ(forms_.seen[1].fullName, "Dora Diaz");
    EXPECT_EQ(forms_.seen[2].displayName, "Dora") << "the member form offers the first word";
    EXPECT_EQ(SlotOf("DORA"), 5);
    EXPECT_EQ(SlotOf("EVE"), kNoUser);

    const auto users = ReadUsersTable(session_.engine, LockType::Read);
    ASSERT_TRUE(users && users->Find("dora"));
    // Dora's member number is given out during the import, so it is looked up here. Sales should
    // then hold public's 1, ann, cy from before and dora, but not eve, who cancelled.
    const MemberNumber dora = *users->Number(*users->Find("dora"));

    // Public's member number stands for the first shared assignee.
    EXPECT_THAT(MembersOf("sales"), ElementsAre(1, kAnn, kCy, dora));
    EXPECT_TRUE(session_.lists.GroupsOf(kPublicMember).Has(session_.lists.Find(kGroups, "sales")->number))
        << "in both directions";
    // Eve was the only user of this group. The group is still made, so the list is empty and not
    // the -1 of a missing group.
    EXPECT_THAT(MembersOf("outsiders"), ElementsAre());
    // BOB names a member: no group is made of that name, nor is any group or BOB himself given members.
    EXPECT_THAT(MembersOf("BOB"), ElementsAre(-1));
    EXPECT_EQ(MembershipOfName("BOB"), bobsGroups);
    EXPECT_THAT(MembersOf("CREW3"), ElementsAre());
    EXPECT_THAT(user_.TakeTexts(), testing::Contains("Duplicate name"));
}

TEST_F(NetworkUsers, AGroupNamedLikeAnotherKindOfItemIsSkipped)
{
    const struct {
        WhoCatKind kind;
        const char* name;
    } clashes[] = {
        {WhoCatKind::PersonalAssigneeNames, "Dog"},
        {WhoCatKind::PersonalAssigneeGroups, "Family"},
        {WhoCatKind::SharedAssigneeNames, "Room"},
    };
    NetworkDirectory directory{.users = {{"ann", ""}}, .groups = {}};
    std::vector<WhoCatItem> items;
    for (const auto& [kind, name] : clashes) {
        // Each clashing name is taken by an item of another kind before the import, so a group of
        // that name cannot be made.
        const WhoCatResult added =
            WhoCatFindOrAdd(session_, {.kind = kind, .name = name, .skipRights = true});
        ASSERT_EQ(added.outcome, AddOutcome::Added) << name;
        items.push_back(added.item);
        directory.groups.push_back({name, "", {0}});
    }
    // Placed after the three clashes, so it is reached only if the import goes on past them.
    directory.groups.push_back({"sales", "", {0}});
    // Shared groups under the numbers of those items, which the import must not take for theirs.
    int highest = 0;
    for (const WhoCatItem& item : items)
        highest = std::max(highest, item.number);
    // Numbers start at 0, so the loop includes the highest: a highest number of 3 takes four
    // groups to cover.
    for (int crew = 0; crew <= highest; ++crew)
        ASSERT_EQ(WhoCatFindOrAdd(session_, {.kind = kGroups, .name = "CREW" + std::to_string(crew)}).outcome,
                  AddOutcome::Added);
    // Two of the clashing items are personal, so this loads kAssigneeKinds and not just the shared
    // kinds that MembersOf uses.
    ASSERT_TRUE(WhoCatLoadLists(session_, kAssigneeKinds, LockType::Read));
    std::vector<WhoCatBitmap> before;
    for (const WhoCatItem& item : items)
        before.push_back(session_.lists.WhoCatGetMembership(item));

    NetworkChoice choice(directory);
    // Only groups are chosen. Ann still ends up in sales, because she is a member already and
    // needs no import of her own.
    choice.groups.assign(directory.groups.size(), true);
    ASSERT_TRUE(AddBinderyUsers(session_, directory, choice));

    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Duplicate name", "Duplicate name", "Duplicate name"));
    EXPECT_THAT(MembersOf("sales"), ElementsAre(kAnn)) << "the import goes on";
    ASSERT_TRUE(WhoCatLoadLists(session_, kAssigneeKinds, LockType::Read));
    for (std::size_t place = 0; place < items.size(); ++place) {
        const WhoCatItem item = items[place];
        EXPECT_EQ(session_.lists.WhoCatGetMembership(item), before[place]) << clashes[place].name;
        // Looks at the shared group that has the clashing item's number. It must have stayed
        // empty, or ann was added by a number taken from the wrong kind.
        EXPECT_THAT(
            session_.lists.WhoCatGetMembership({kGroups, item.number}).assignees.sharedNames.Elements(),
            ElementsAre())
            << clashes[place].name;
    }
}

TEST_F(NetworkUsers, AFullSystemEndsTheImportAndSaysSo)
{
    TUserNameTable names = Names();
    ASSERT_TRUE(names.Read(session_.systemFile, ReadLock::Modify));
    // The fixture's own users hold the first five slots, so this many fillers leave none free for
    // dora.
    for (int number = 0; number < kUserSlots - 5; ++number) {
        UserSetupRecord filler{.loginName = "U" + std::to_string(number)};
        ASSERT_TRUE(names.Edit(NameEdit::Add, filler));
    }
    ASSERT_TRUE(names.Write(session_.systemFile));

    NetworkChoice choice(directory_);
    choice.users = {false, true, true, false};
    choice.groups = {false, true, false};
    forms_.forms = {AsItIs, AsItIs};
    // Dora's form is shown before the lack of a slot is found. The import then stops, so neither
    // eve nor the chosen group is reached and the second scripted form stays unused.
    EXPECT_FALSE(AddBinderyUsers(session_, directory_, choice));
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Maximum number of entries reached."));
    EXPECT_EQ(forms_.seen.size(), 1U) << "nobody after dora";
    EXPECT_THAT(MembersOf("outsiders"), ElementsAre(-1)) << "nor any group";
}

TEST_F(NetworkUsers, AFullGroupListEndsTheImportAndSaysSo)
{
    // Fills the list exactly to its capacity, so the next new group is the first to be refused.
    for (int group = 0; group < TraitsOf(kGroups).capacity; ++group)
        ASSERT_EQ(WhoCatFindOrAdd(session_, {.kind = kGroups, .name = "G" + std::to_string(group)}).outcome,
                  AddOutcome::Added);

    NetworkChoice choice(directory_);
    // Two groups are chosen, but one message is expected, as the import ends at the first group
    // that does not fit.
    choice.groups = {false, true, true};
    EXPECT_FALSE(AddBinderyUsers(session_, directory_, choice));
    ASSERT_EQ(user_.boxes.size(), 1U) << "once, for the first group";
    EXPECT_EQ(user_.boxes[0].text, "Maximum number of entries reached.");
    EXPECT_EQ(user_.boxes[0].caption, "Quorvane");
    EXPECT_THAT(MembersOf("sales"), ElementsAre(-1));
}

TEST_F(NetworkUsers, OnlyTheSupervisorImports)
{
    ASSERT_TRUE(station_.OpenAs("ANN"));
    NetworkChoice choice(directory_);
    choice.users = {false, true, false, false};
    // Forms are ready although none should be needed, so dora's absence comes from the refusal and
    // not from a lack of answers.
    forms_.forms = {AsItIs, AsItIs};
    EXPECT_FALSE(AddBinderyUsers(session_, directory_, choice));
    EXPECT_EQ(ErrorCode, Error::AccessFailure);
    // The error was expected, so it is cleared before SlotOf goes back to the database.
    ErrorCode = Error::None;
    EXPECT_EQ(SlotOf("DORA"), kNoUser);
}

TEST(NetworkChoice, AGroupTakesItsUsersInAndOut)
{
    // Group h names user 7 where the directory has only three. Choosing h must mark the group and
    // pass over that position without touching the users.
    const NetworkDirectory directory{.users = {{"a", ""}, {"b", ""}, {"c", ""}},
                                     .groups = {{"g", "", {0, 2}}, {"h", "", {7}}}};
    NetworkChoice choice(directory);
    choice.ChooseGroup(directory, 0, true);
    choice.ChooseGroup(directory, 1, true);
    EXPECT_THAT(choice.users, ElementsAre(true, false, true));
    // Taking g out also drops a and c, the users it had brought in, while h stays chosen.
    choice.ChooseGroup(directory, 0, false);
    EXPECT_THAT(choice.users, ElementsAre(false, false, false));
    EXPECT_THAT(choice.groups, ElementsAre(false, true));
}

}  // namespace
}  // namespace qv
