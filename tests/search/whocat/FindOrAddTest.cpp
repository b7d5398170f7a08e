/*
 * Covers finding and adding list items: how names are cut and compared, when a list counts as
 * full, who may add shared items, and what a new item brings with it, such as its entry set or a
 * place in the default search. Most tests look at both the returned outcome and the stored lists.
 * The last one lets several processes add at the same time, which works only if each addition
 * takes account of what the others have stored.
 */
#include "ListsFixture.h"
#include "entries/people/SharedRights.h"
#include "support/ChildProcess.h"

#include <set>

namespace qv {
namespace {

using enum AddOutcome;
using testing::ElementsAre;
using FindOrAdd = TListsTest;

TEST_F(FindOrAdd, StoresNameDescriptionAndSetInEveryList)
{
    std::set<RecordId> sets;
    for (const WhoCatKind kind : KindsIn(kAllKinds)) {
        // The same names are used for each kind. Without sameKindOnly the second kind of a class
        // would find the first one's item instead of adding its own.
        const WhoCatItem first =
            Add({.kind = kind, .name = "Mid", .description = std::string(70, 'x'), .sameKindOnly = true});
        const WhoCatItem room = Add({.kind = kind,
                                     .name = "More than twelve",
                                     .description = "B",
                                     .sameKindOnly = true,
                                     .isResource = true});
        Add({.kind = kind, .name = "low", .sameKindOnly = true});

        // Names are cut to 12 characters, so "More than twelve" ends at "tw". The order ignores
        // case, which puts "low" before "Mid".
        std::vector<std::string> expected{"low", "Mid", "More than tw"};
        if (kind == SharedAssigneeNames)
            expected.insert(expected.end(), {"Public", "Supervisor"});
        EXPECT_EQ(StoredNames(kind), expected);
        // Of the 70 characters given, 60 are kept.
        EXPECT_EQ(Description(first), std::string(60, 'x'));
        EXPECT_EQ(Description(room), "B");
        sets.insert({SetOf(first).value(), SetOf(room).value()});
    }
    // Two sets are collected for each of the eight kinds. Sixteen different numbers prove that no
    // two of these items share a set.
    EXPECT_EQ(sets.size(), 16U);
    EXPECT_THAT(ReadRecord(database_, Mapper::Misc, 37, LockType::Read).value(),
                ElementsAre(2, 0, 0, 0, 0, 0));
}

TEST_F(FindOrAdd, ANameIsUniqueWithinItsClass)
{
    // Byte C9 is a capital E with an acute accent and E9 its small form, so the first case below
    // shows that ignoring case is not limited to plain letters.
    const WhoCatItem team = Add({PersonalAssigneeGroups, "\xC9quipe"});
    const WhoCatItem twelve = Add({SharedAssigneeNames, "Twelve chars"});
    // A personal group blocks a shared assignee name, but not a category, which is in the other
    // class. "TWELVE CHARS!" is cut to 12 characters before the comparison and so matches, while
    // "Twelve" fails because the beginning of a name is not enough.
    const struct {
        WhoCatRequest request;
        WhoCatResult expected;
    } cases[] = {
        {{SharedAssigneeNames, "\xE9QUIPE"}, {Exists, team}},
        {{.kind = SharedAssigneeNames, .name = "\xC9quipe", .asMember = true}, {Exists, team}},
        {{.kind = PersonalAssigneeNames, .name = "TWELVE CHARS!", .mode = AddMode::FindOnly},
         {Exists, twelve}},
        {{.kind = PersonalAssigneeNames, .name = "Twelve", .mode = AddMode::FindOnly}, {NotFound}},
        {{SharedCategoryNames, "\xC9quipe"}, {Added, {SharedCategoryNames, 0}}},
        {{.kind = PersonalAssigneeNames, .name = "\xC9quipe", .sameKindOnly = true},
         {Added, {PersonalAssigneeNames, 0}}},
        {{PersonalAssigneeNames, ""}, {Failed}},
    };
    for (const auto& [request, expected] : cases)
        EXPECT_EQ(WhoCatFindOrAdd(session_, request), expected) << request.name;
    // Asking for a member under the name of an existing group must not create one.
    EXPECT_EQ(lists_.Members(), MemberSet::Of({kSupervisorMember}));
}

TEST_F(FindOrAdd, SharedCategoriesStopAt700UnlessAskedToGoOn)
{
    // The first item goes through the normal path. The next 699 are put straight into the list and
    // stored by a single save.
    const WhoCatItem first = Add({SharedCategoryNames, "0"});
    for (int item = 1; item < 700; ++item)
        lists_[SharedCategoryNames].Add(item, std::to_string(item));
    ASSERT_TRUE(WhoCatSaveLists(session_, SharedCategoryNames));

    // A full list still finds the names it has; the limit applies to additions.
    EXPECT_EQ(WhoCatFindOrAdd(session_, {SharedCategoryNames, "0"}), (WhoCatResult{Exists, first}));
    for (int item = 700; item <= 720; ++item) {
        WhoCatRequest request{SharedCategoryNames, std::to_string(item)};
        // The refused request adds nothing, so the same name can be used again in the other mode.
        // Numbers 700 to 719 then fit, and 720 is refused in both modes.
        EXPECT_EQ(WhoCatFindOrAdd(session_, request).outcome, ListFull) << item;
        request.mode = AddMode::AddToCapacity;
        EXPECT_EQ(WhoCatFindOrAdd(session_, request).outcome, item < 720 ? Added : ListFull) << item;
    }
    EXPECT_EQ(StoredLists().Name({SharedCategoryNames, 719}), "719");
}

TEST_F(FindOrAdd, SharedItemsNeedTheSharedRight)
{
    gMemberNumber = 5;
    EXPECT_EQ(WhoCatFindOrAdd(session_, {SharedCategoryGroups, "A"}).outcome, NoRight);
    Add({PersonalCategoryGroups, "B"});
    // With skipRights the shared item is added although member 5 lacks the right. Changing it
    // afterwards is still refused.
    const WhoCatItem item = Add({.kind = SharedCategoryGroups, .name = "C", .skipRights = true});
    AddMember("D");
    EXPECT_EQ(WhoCatModify(session_, item, "C", {"E"}), ModifyOutcome::Failed);
    EXPECT_FALSE(WhoCatDelete(session_, item, "C"));
    EXPECT_FALSE(WhoCatSetMembership(session_, item, {}));
    EXPECT_EQ(ErrorCode, Error::AccessFailure);

    // The second set of the pair gives member 5 the right. "A" was refused above, so its name is
    // still free.
    ASSERT_TRUE(SaveRightsBitmaps(database_, {{}, MemberSet::Of({5})}));
    Add({SharedCategoryGroups, "A"});
}

TEST_F(FindOrAdd, AnExistingNameBecomesAMembersOnceAndPublicNever)
{
    const WhoCatItem everyone{SharedAssigneeNames, kPublicAssignee};
    const WhoCatItem ann = Add({SharedAssigneeNames, "Ann"});

    // Ann exists as a plain name, so the same item becomes the member's, although the case
    // differs.
    EXPECT_EQ(AddMember("ANN"), ann);
    // Ann now has a member and Public may never have one, so both are merely reported as existing.
    for (const auto& [name, item] : {std::pair{"Ann", ann}, {"Public", everyone}})
        EXPECT_EQ(WhoCatFindOrAdd(session_, {.kind = SharedAssigneeNames, .name = name, .asMember = true}),
                  (WhoCatResult{Exists, item}));
    EXPECT_EQ(StoredLists().Members(), MemberSet::Of({kSupervisorMember, ann.number}));
}

TEST_F(FindOrAdd, ANewItemJoinsTheDefaultSearchAndTheViewThatFollowsIt)
{
    session_.member.options.Set(MemberOption::ExplicitDefaultSearch);
    // Starts with an empty default search, so whatever is in it at the end was put there by the
    // additions below.
    session_.member.defaultSearch = {};
    ASSERT_TRUE(SaveMemberRecord(session_));

    Add({PersonalAssigneeNames, "Left out"});
    const WhoCatItem followed =
        Add({.kind = PersonalAssigneeNames, .name = "In", .addToDefaultSearch = true});
    // A new category joins the view without being asked to, since default categories are stored as
    // those left out and this one is not among them.
    const WhoCatItem category = Add({SharedCategoryNames, "Always"});
    // From here on the view has a selection of its own and no longer follows the default. The next
    // assignee enters the default search alone, and the next category does not reach the view.
    views_.active.assignees.isExplicit = views_.active.categories.isExplicit = true;
    const WhoCatItem later = Add({.kind = SharedAssigneeGroups, .name = "Later", .addToDefaultSearch = true});
    Add({SharedCategoryNames, "Later"});

    // Always is wanted and therefore absent here; its bit would mean that it is left out.
    EXPECT_EQ(ReadMemberRecord(database_, session_.member.record, LockType::Read).value().defaultSearch,
              Selection({followed, later}));
    EXPECT_EQ(views_.active.Selection(), Selection({followed, category}));
    EXPECT_EQ(views_.other.Selection(), WhoCatBitmap());
}

TEST_F(FindOrAdd, ALostTableIsNotMadeAnewUnderExistingItems)
{
    // Puts an item into the list directly, so that the list has a name but no table of entry sets
    // was ever made for it.
    lists_[SharedCategoryNames].Add(0, "Has entries");
    ASSERT_TRUE(WhoCatSaveLists(session_, SharedCategoryNames));
    // Creating an empty table now would hide the loss of the existing item's set, so the addition
    // fails and "Second" does not stay in the list.
    EXPECT_EQ(WhoCatFindOrAdd(session_, {SharedCategoryNames, "Second"}).outcome, Failed);
    EXPECT_EQ(ErrorCode, Error::FileCorrupted);
    EXPECT_EQ(lists_[SharedCategoryNames].Count(), 1);
}

TEST_F(FindOrAdd, WorkstationsAddingAtOnceLoseNothingAndAddNothingTwice)
{
    constexpr int kNames = 20;
    const WhoCatItem group = Add({SharedAssigneeGroups, "All"});
    const auto work = [&](char station) {
        return std::function<bool()>([&, station] {
            // Each child process opens the database for itself, as a separate workstation would.
            bool ok = station_.OpenAs("Supervisor");
            for (int i = 0; ok && i < kNames; ++i) {
                // The prefix makes this name unique to the station, so the outcome must be Added.
                const auto mine = WhoCatFindOrAdd(
                    session_,
                    {.kind = SharedAssigneeNames, .name = station + std::to_string(i), .asMember = true});
                // The bare number is used by all three stations. The first to arrive adds it and
                // the others find it, so HasItem is the most that can be asked.
                ok = mine.outcome == Added && WhoCatSetMembership(session_, mine.item, Selection({group})) &&
                     WhoCatFindOrAdd(session_, {SharedAssigneeNames, std::to_string(i)}).HasItem();
            }
            return ok;
        });
    };
    TChildProcess a(work('a')), b(work('b')), c(work('c'));
    ASSERT_TRUE(a.Succeeds() && b.Succeeds() && c.Succeeds());

    const TWhoCatLists stored = StoredLists();
    std::set<RecordId> sets;
    for (const int item : stored[SharedAssigneeNames].ItemsByName())
        sets.insert(SetOf({SharedAssigneeNames, item}).value());
    // Public and Supervisor, 20 names from each of the three stations and 20 common ones make 82
    // items, each with a set of its own.
    EXPECT_EQ(sets.size(), 2 + 4U * kNames);
    // The common names are not members, so the group has 3 times 20, or 60. A smaller count would
    // mean that one station had overwritten another's change.
    EXPECT_EQ(stored.MembersOf(GroupSet::Of({group.number})).Count(), 3U * kNames);
}

}  // namespace
}  // namespace qv
