/*
 * Checks the objects that stand between the lists and what the user sees: one kind in name order,
 * selections over its bits, merged selections, the outcome of a search choice, the description
 * line and the watch on the default search. They work on lists_ or on a set that the test owns.
 * Some look through to it at once, as a bound selection does; others keep what they have read
 * until told to refresh or forget. The tests therefore often change the data underneath after the
 * object is made.
 */
#include "ListsFixture.h"
#include "search/whocat/DefaultSearchWatch.h"
#include "search/whocat/Defaults.h"
#include "search/whocat/DescriptionReader.h"
#include "search/whocat/SearchChoice.h"
#include "search/whocat/SelectionOrder.h"
#include "search/whocat/WhoCatKindView.h"
#include "search/whocat/WhoCatSelection.h"
#include "storage/Scoped.h"

namespace qv {
namespace {

using testing::ElementsAre;

class WhoCatViews : public TListsTest {
protected:
    // Walks the positions as a list box would: OrderAt turns a position into an item number, and
    // NameAt takes that number, not the position.
    std::vector<std::string> Order(const TWhoCatKind& kind)
    {
        std::vector<std::string> names;
        for (int position = 0; position < kind.Count(); ++position)
            names.emplace_back(kind.NameAt(kind.OrderAt(position)));
        return names;
    }
};

TEST(ItemFlags, NameEveryKindAndTravelInARow)
{
    for (const WhoCatTraits& traits : kWhoCatTraits) {
        EXPECT_EQ(KindOf(FlagsOf(traits.kind)), traits.kind);
        // The last number of each list is tried because the next one up must already be refused.
        const WhoCatItem last{traits.kind, traits.capacity - 1};
        EXPECT_EQ(ItemOfRowData(RowData(last)), last);
        // The number is in the low half of the row data, so adding one gives the same kind with a
        // number equal to its capacity.
        EXPECT_EQ(ItemOfRowData(RowData(last) + 1), std::nullopt) << "beyond the capacity";
    }
    EXPECT_EQ(FlagsOf(WhoCatKind::SharedCategoryGroups), (ItemFlags{ItemFlag::Group, ItemFlag::Category}));
    // The flags are in the upper 16 bits and the number in the lower: 3 for a personal assignee
    // group, then 5.
    EXPECT_EQ(RowData({WhoCatKind::PersonalAssigneeGroups, 5}), 0x0003'0005U);
    // An 8 in the upper half belongs to no kind, so the row stands for no item.
    EXPECT_EQ(ItemOfRowData(0x0008'0000), std::nullopt);
}

TEST_F(WhoCatViews, AKindShowsItsListInNameOrder)
{
    const WhoCatItem pear = Add({PersonalCategoryNames, "Pear"});
    const WhoCatItem apple = Add({PersonalCategoryNames, "apple"});
    Add({PersonalCategoryNames, "Fig"});
    TWhoCatKind kind(lists_, PersonalCategoryNames);

    // Sorted without regard to case; by character codes "apple" would come last.
    EXPECT_THAT(Order(kind), ElementsAre("apple", "Fig", "Pear"));
    EXPECT_EQ(kind.PositionOf(pear.number), 2);
    EXPECT_EQ(kind.PositionOf(apple.number), 0);
    // 3 is in range but not in use, 239 is the last number in range and 240 the first beyond it.
    // All give -1 and none may read outside the list.
    for (const int missing : {-1, 3, 239, 240, 5000})
        EXPECT_EQ(kind.PositionOf(missing), -1) << missing;
    EXPECT_EQ(kind.OrderAt(-1), -1);
    // Three items have positions 0 to 2.
    EXPECT_EQ(kind.OrderAt(3), -1);
    EXPECT_TRUE(kind.IsCategory() && kind.IsPersonal() && !kind.IsGroup());
    EXPECT_EQ(kind.Capacity(), 240);

    Add({PersonalCategoryNames, "Date"});
    // The kind keeps the order that it worked out when it was made; adding to lists_ does not
    // reach it.
    EXPECT_EQ(kind.Count(), 3) << "until it is refreshed";
    kind.Refresh();
    EXPECT_THAT(Order(kind), ElementsAre("apple", "Date", "Fig", "Pear"));
}

TEST_F(WhoCatViews, MembershipReadsTheSameFromBothSides)
{
    const WhoCatItem ann = AddMember("Ann");
    const WhoCatItem guest = Add({SharedAssigneeNames, "Guest"});
    const WhoCatItem team = Add({SharedAssigneeGroups, "Team"});
    // Set from the group's side only; the checks below read it from both.
    ASSERT_TRUE(WhoCatSetMembership(session_, team, Selection({ann})));

    const TWhoCatKind names(lists_, SharedAssigneeNames);
    const TWhoCatKind groups(lists_, SharedAssigneeGroups);
    // The first argument is the item of the other side and the second the kind's own, so the
    // numbers change places between names and groups.
    EXPECT_TRUE(names.IsMember(team.number, ann.number));
    EXPECT_FALSE(names.IsMember(team.number, guest.number));
    EXPECT_TRUE(groups.IsMember(ann.number, team.number));
    EXPECT_FALSE(groups.IsMember(guest.number, team.number));
    // In range, but there is no such group.
    EXPECT_FALSE(groups.IsMember(ann.number, 47));
}

TEST_F(WhoCatViews, ABoundSectionIsTheKindsSelection)
{
    AssigneeSet chosen;
    TWhoCatKind kind(lists_, SharedAssigneeNames);
    EXPECT_EQ(kind.SelectedCount(), 0) << "unbound";
    // Binds to the bits inside chosen, not to a copy: the numbers added afterwards are counted. It
    // follows that chosen must outlive the use of kind.
    kind.Bind(SelectionOf(chosen).SectionOf(SharedAssigneeNames));
    chosen.sharedNames.Add(7);
    chosen.sharedNames.Add(255);
    chosen.personalNames.Add(1);
    // 7 and 255; the personal name 1 is in another section.
    EXPECT_EQ(kind.SelectedCount(), 2);
    EXPECT_TRUE(kind.IsSelected(255));
    EXPECT_FALSE(kind.IsSelected(1));
}

TEST(WhoCatSelection, PicksTheSectionOfTheItemsList)
{
    CategorySet categories;
    // A view of categories, so bits set through it land in that object even though the view itself
    // is const.
    const WhoCatSelection selection = SelectionOf(categories);
    const struct {
        // Each number is the last of its list, where a wrong section or length would show first.
        WhoCatItem item;
        const ByteSpan section;
    } cases[] = {
        {{WhoCatKind::PersonalCategoryNames, 239}, categories.personalNames.bytes},
        {{WhoCatKind::PersonalCategoryGroups, 15}, categories.personalGroups.bytes},
        {{WhoCatKind::SharedCategoryNames, 719}, categories.sharedNames.bytes},
        {{WhoCatKind::SharedCategoryGroups, 47}, categories.sharedGroups.bytes},
    };
    for (const auto& [item, section] : cases) {
        WhoCatSetBit(selection, item);
        // Looks at the bytes of the expected section directly, as setting and testing through the
        // selection could both be wrong in the same way.
        EXPECT_TRUE(TestBit(section, item.number)) << item.number;
        EXPECT_TRUE(WhoCatTestBit(selection, item));
        WhoCatSetBit(selection, item, false);
        EXPECT_FALSE(WhoCatTestBit(selection, item));
    }

    ErrorCode = Error::None;
    // 16 is one past the last personal group. The call sets ErrorCode instead of a bit; without
    // the check the bit would fall outside its section.
    WhoCatSetBit(selection, {WhoCatKind::PersonalCategoryGroups, 16});
    EXPECT_EQ(ErrorCode, Error::Internal);
    ErrorCode = Error::None;
    EXPECT_FALSE(WhoCatTestBit(selection, {WhoCatKind::SharedCategoryGroups, 48}));
    EXPECT_EQ(ErrorCode, Error::Internal);
    // Neither call has left a bit anywhere in the set.
    EXPECT_TRUE(categories.IsEmpty());
    // ErrorCode is global and would otherwise be carried into the next test.
    ErrorCode = Error::None;
}

TEST_F(WhoCatViews, AMemberListTakesMembersAndTheirGroups)
{
    const WhoCatItem ann = AddMember("Ann");
    const WhoCatItem guest = Add({SharedAssigneeNames, "Guest"});
    const WhoCatItem team = Add({SharedAssigneeGroups, "Team"});
    const WhoCatItem visitors = Add({SharedAssigneeGroups, "Visitors"});
    ASSERT_TRUE(WhoCatSetMembership(session_, team, Selection({ann, guest})));
    ASSERT_TRUE(WhoCatSetMembership(session_, visitors, Selection({guest})));

    // Holds the names that belong to members, and the groups with at least one of them. Team
    // counts because of Ann although Guest is in it too; Visitors has only Guest and does not.
    const TWhoCatItemList members(lists_);
    EXPECT_TRUE(members.TestBit(ann));
    EXPECT_TRUE(members.TestBit({SharedAssigneeNames, 0})) << "the Supervisor";
    EXPECT_FALSE(members.TestBit(guest));
    EXPECT_TRUE(members.TestBit(team));
    EXPECT_FALSE(members.TestBit(visitors));
    EXPECT_FALSE(members.TestBit({PersonalAssigneeNames, 0}));

    const TWhoCatItemList recipients =
        TWhoCatItemList::Without(lists_, static_cast<MemberNumber>(ann.number));
    // Ann is left out by her number, but Team stays, although she is the only member in it.
    EXPECT_FALSE(recipients.TestBit(ann));
    EXPECT_TRUE(recipients.TestBit(team));
}

TEST(SelectionOrder, GroupsFirstThenNamesWithTheSharedOneFirstOfEqualNames)
{
    using enum WhoCatKind;
    const std::vector<SelectedRow> personal{
        {{PersonalAssigneeGroups, 0}, "b-team", false, 0},
        {{PersonalAssigneeNames, 3}, "Ann", false, 1},
        {{PersonalAssigneeNames, 1}, "zoe", false, 2},
    };
    const std::vector<SelectedRow> shared{
        {{SharedAssigneeGroups, 2}, "A-Team", true, 0},
        {{SharedAssigneeNames, 9}, "ann", true, 3},
        {{SharedAssigneeNames, 4}, "Bob", true, 4},
    };
    std::vector<std::string> order;
    // Equal names need the suffix to tell them apart: "ann" and "Ann" are the same without regard
    // to case, and the shared one goes first. Groups precede names whichever list they come from.
    for (const SelectedRow& row : MergeSelections(personal, shared))
        order.push_back(row.name + (row.shared ? "/shared" : "/personal"));
    EXPECT_THAT(order, ElementsAre("A-Team/shared", "b-team/personal", "ann/shared", "Ann/personal",
                                   "Bob/shared", "zoe/personal"));
}

TEST(SearchChoice, OnlyAnyOfExactlyTheDefaultSearchFollowsIt)
{
    AssigneeSet defaults;
    defaults.sharedNames.Add(0);
    defaults.personalNames.Add(2);
    AssigneeSet other = defaults;
    other.sharedGroups.Add(1);
    AssigneeSet personalOnly;
    personalOnly.personalNames.Add(2);

    // Differs from the chosen values in operator and shared name, so the result shows which parts
    // were taken over from it.
    Criterion<AssigneeSet> present{true, SetOperator::NoneOf, {}};
    present.selection.sharedNames.Add(9);
    const struct {
        AssigneeSet chosen;
        SetOperator combine;
        bool withShared;
        bool isExplicit;
    } cases[] = {
        {defaults, SetOperator::AnyOf, true, false},
        {defaults, SetOperator::AllOf, true, true},
        {defaults, SetOperator::NoneOf, true, true},
        {other, SetOperator::AnyOf, true, true},
        {personalOnly, SetOperator::AnyOf, true, true},
        {personalOnly, SetOperator::AnyOf, false, false},  // a single-user database shows no shared list
    };
    // A search follows the default only if it is AnyOf and equal to it. personalOnly lacks the
    // shared name 0: with shared lists that makes it explicit, without them only the personal part
    // is compared and it matches.
    for (const auto& [chosen, combine, withShared, isExplicit] : cases) {
        const auto result = ConcludeSearch(present, chosen, combine, defaults, withShared);
        EXPECT_EQ(result.isExplicit, isExplicit) << static_cast<int>(combine) << withShared;
        EXPECT_EQ(result.combine, combine);
        EXPECT_EQ(result.selection.personalNames, chosen.personalNames);
        // Without shared lists the user could not have seen that part, so the present selection's
        // shared name 9 is kept and not cleared.
        EXPECT_EQ(result.selection.sharedNames,
                  withShared ? chosen.sharedNames : present.selection.sharedNames);
    }
    // An empty selection of assignees is refused with 0 and accepted with 1; one of categories is
    // accepted even with 0.
    EXPECT_FALSE(MayConcludeSearch(AssigneeSet{}, 0));
    EXPECT_TRUE(MayConcludeSearch(AssigneeSet{}, 1));
    EXPECT_TRUE(MayConcludeSearch(CategorySet{}, 0));
}

TEST_F(WhoCatViews, TheDescriptionLineReadsABlockOnce)
{
    const WhoCatItem fruit = Add({SharedCategoryNames, "Fruit", "Grows on trees"});
    const WhoCatItem nuts = Add({SharedCategoryNames, "Nuts", "Crack them"});
    const WhoCatItem plain = Add({SharedCategoryNames, "Plain"});
    TDescriptionReader reader(session_);
    EXPECT_EQ(reader.Description(fruit), "Grows on trees");
    // An item without a description gives an empty text. That is not the same as no value, which
    // stands for damage.
    EXPECT_EQ(reader.Description(plain), "");

    // Another workstation changes the block; the line goes on with the one that it has read.
    const RecordId record = *lists_[nuts.kind].DescriptionBlock(nuts.number);
    WhoCatDescriptionBlock block = *ReadDescriptionBlock(database_, record, LockType::Read);
    ASSERT_TRUE(block.Of(nuts.number).Assign("Roasted"));
    ASSERT_TRUE(WriteDescriptionBlock(database_, record, block));
    // Nuts was not asked for before, yet the old text comes: reading Fruit has brought in the
    // whole block that they share.
    EXPECT_EQ(reader.Description(nuts), "Crack them");
    reader.Forget();
    EXPECT_EQ(reader.Description(nuts), "Roasted");
}

TEST_F(WhoCatViews, ADescriptionWithoutItsEndIsDamage)
{
    const WhoCatItem fruit = Add({SharedCategoryNames, "Fruit", "Grows on trees"});
    const WhoCatItem nuts = Add({SharedCategoryNames, "Nuts", "Crack them"});
    const RecordId record = *lists_[nuts.kind].DescriptionBlock(nuts.number);
    WhoCatDescriptionBlock block = *ReadDescriptionBlock(database_, record, LockType::Read);
    // Fills the field to its last character and so overwrites the end mark.
    block.Of(nuts.number).chars.fill('x');
    ASSERT_TRUE(WriteDescriptionBlock(database_, record, block));

    TDescriptionReader reader(session_);
    ErrorCode = Error::None;
    EXPECT_EQ(reader.Description(nuts), std::nullopt);
    EXPECT_EQ(ErrorCode, Error::FileCorrupted);
    // Taking the flag clears it. The second read fails again but does not raise it, so a caller
    // that asks after each read tells the user once.
    EXPECT_TRUE(reader.TakeNewDamage());
    EXPECT_EQ(reader.Description(nuts), std::nullopt);
    EXPECT_FALSE(reader.TakeNewDamage()) << "reported once";
    EXPECT_EQ(reader.Description(fruit), "Grows on trees") << "its neighbours are sound";
    ErrorCode = Error::None;
}

// Counts the calls in place of a real frame, whose views would have to be searched.
class TCountingFrame : public TFrame {
public:
    void RecomputeViewSearches() override { ++recomputed; }
    int recomputed = 0;
};

TEST_F(WhoCatViews, AChangedDefaultSearchHasTheViewsRecompute)
{
    TCountingFrame frame;
    // Puts the former frame back at the end of the test. Declared after frame, it is destroyed
    // first, so the session is not left with a pointer to an object that is gone.
    const TScopedValue<TFrame*> useFrame(session_.services.frame, &frame);
    const WhoCatItem fruit = Add({SharedCategoryNames, "Fruit"});

    TDefaultSearchWatch unchanged(session_);
    EXPECT_FALSE(unchanged.Conclude());
    EXPECT_EQ(frame.recomputed, 0);

    // The watch notes the default search when it is made, so it has to exist before the change.
    TDefaultSearchWatch watch(session_);
    CategorySet categories = GetDefaultSearchCategories(session_);
    // Fruit is in the default search simply by having been added, so taking it out is a real
    // change.
    categories.sharedNames.Set(fruit.number, false);
    SetDefaultSearchCategories(session_, categories);
    EXPECT_TRUE(watch.CategoriesChanged());
    EXPECT_FALSE(watch.AssigneesChanged());
    // Reports the change and has the views recompute; a further call finds nothing new, and the
    // count stays at one.
    EXPECT_TRUE(watch.Conclude());
    EXPECT_EQ(frame.recomputed, 1);
    EXPECT_FALSE(watch.Conclude()) << "once for each change";
}

}  // namespace
}  // namespace qv
