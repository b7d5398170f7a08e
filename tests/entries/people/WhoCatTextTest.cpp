/*
 * Checks the short text that stands for an entry's assignees, categories, addressees or owner: one
 * chosen name, with dots if there are more. The fixture logs in as member 2 and names a small cast
 * of people, groups and categories, which the case tables combine into entries. The choice of name
 * is tested on its own, then for planners, which blank the usual assignment, and then within the
 * active view's search.
 */
#include "entries/people/WhoCatText.h"

#include "storage/Scoped.h"
#include "storage/userdef/UserProfile.h"
#include "support/WhoCat.h"

namespace qv {
namespace {

using enum WhoCatKind;
using enum WhoCatColumn;
using Items = std::vector<WhoCatItem>;

constexpr MemberNumber kMe = 2;
constexpr MemberNumber kColleague = 3;

constexpr WhoCatItem kPublic{SharedAssigneeNames, 1};
constexpr WhoCatItem kZoe{SharedAssigneeNames, kMe};
constexpr WhoCatItem kBea{SharedAssigneeNames, kColleague};
constexpr WhoCatItem kLong{SharedAssigneeNames, 4};
constexpr WhoCatItem kAunt{PersonalAssigneeNames, 0};
// Has the same number as the current member on purpose, so code that compares numbers without the
// kind would take the group for "me".
constexpr WhoCatItem kSales{SharedAssigneeGroups, kMe};
constexpr WhoCatItem kBoard{SharedAssigneeGroups, 5};
constexpr WhoCatItem kHome{PersonalCategoryNames, 0};
// A number above 255, so it would not survive being kept in a single byte.
constexpr WhoCatItem kWork{SharedCategoryNames, 700};

EntryBuffers Entry(MemberNumber owner, const Items& items)
{
    EntryBuffers entry;
    entry.header.SetOwner(owner);
    // Recipients are copied from the items, so these must be set first. Personal items are not
    // copied.
    entry.whoCat.items = Selection(items);
    entry.whoCat.recipients = {entry.whoCat.items.assignees.sharedNames,
                               entry.whoCat.items.assignees.sharedGroups};
    return entry;
}

class ColumnText : public TWhoCatTest {
protected:
    void SetUp() override
    {
        TWhoCatTest::SetUp();
        gMemberNumber = kMe;
        const std::pair<WhoCatItem, const char*> names[] = {
            {kZoe, "Zoe"},     {kBea, "Bea"},     {kLong, "Maximilianus"}, {kAunt, "aunt"},
            {kSales, "Sales"}, {kBoard, "Board"}, {kHome, "Home"},         {kWork, "Work"}};
        for (const auto& [item, name] : names)
            lists_[item.kind].Add(item.number, name);
        // Makes Bea a member of Sales, which the search for Bea by way of a group depends on.
        lists_[kBea.kind].SetInRow(kBea.number, kSales.number, true);
    }

    std::string Text(const EntryBuffers& entry, WhoCatColumn column,
                     const WhoCatTextOptions& options = {}) const
    {
        return FormatWhoCatText(session_, entry, column, options).text;
    }
};

TEST_F(ColumnText, ShowsOneNameAndDotsForTheRest)
{
    // Personal names come before shared ones, but in a colleague's entry personal items are
    // neither shown nor counted. Among shared names the current member comes first: Zoe is shown
    // before Bea. Assignees put names before groups, addressees the reverse. Items of the other
    // column do not count, so a lone category gives "None" and 0.
    const struct {
        WhoCatColumn column;
        MemberNumber owner;
        Items items;
        WhoCatText expected;
    } cases[] = {
        {Assignees, kMe, {kHome}, {"None", 0}},
        {Assignees, kMe, {kBea, kAunt, kBoard}, {"aunt...", 3}},
        {Assignees, kColleague, {kBea, kAunt}, {"Bea", 1}},
        {Assignees, kColleague, {kBea, kZoe}, {"Zoe...", 2}},
        {Assignees, kColleague, {kBea, kSales}, {"Bea...", 2}},  // a group that has my number is not me
        {Assignees, kMe, {kLong, kPublic}, {"Maximilianus...", 2}},
        {Categories, kMe, {kWork, kHome, kBea}, {"Home...", 2}},
        {Categories, kColleague, {kWork, kHome}, {"Work", 1}},
        {Addressees, kColleague, {kBea}, {"Bea", 1}},
        {Addressees, kColleague, {kBea, kZoe, kSales}, {"Sales...", 3}},
        {Owner, kColleague, {kZoe, kAunt}, {"Bea", 1}},
        {Owner, kPublicMember, {}, {"Public", 1}},
    };
    for (const auto& [column, owner, items, expected] : cases) {
        const WhoCatText shown = FormatWhoCatText(session_, Entry(owner, items), column);
        EXPECT_EQ(shown.text, expected.text);
        EXPECT_EQ(shown.count, expected.count) << expected.text;
    }
    // The name has exactly 12 letters, so at this limit the three dots are dropped and the name
    // stays whole.
    EXPECT_EQ(Text(Entry(kMe, {kLong, kPublic}), Assignees, {.maxLength = 12}), "Maximilianus");

    EntryBuffers mail = Entry(kMe, {kBea, kLong});
    mail.header.SetType(EntryType::Message);
    // This flag makes the text "External" although the entry has named recipients.
    mail.header.message.flags = 1;
    EXPECT_EQ(Text(mail, Addressees), "External");
}

TEST_F(ColumnText, APlannerLeavesTheUsualAssignmentBlank)
{
    // On a network the text is blank if the current member is the sole assignee of a colleague's
    // entry, unless displayOwnName is set. Without a network it is blank if the assignment equals
    // the default; Bea alone differs from aunt plus Bea in one's own entry, but a colleague's
    // entry is not held to the personal aunt.
    const struct {
        bool network, displayOwnName;
        MemberNumber owner;
        Items items;
        const char* expected;
    } cases[] = {
        {true, false, kColleague, {kZoe}, ""},       {true, true, kColleague, {kZoe}, "Zoe"},
        {true, false, kMe, {kZoe, kAunt}, "Zoe..."}, {false, false, kMe, {kAunt, kBea}, ""},
        {false, false, kMe, {kBea}, "Bea"},          {false, false, kColleague, {kBea}, ""},
    };
    session_.member.defaultAssignment = Selection({kAunt, kBea});
    for (const auto& [network, displayOwnName, owner, items, expected] : cases) {
        session_.header.options.Set(DatabaseOption::Network, network);
        // Restores the global preference at the end of each round.
        const TScopedValue preference(gUserProfile.displayOwnName, displayOwnName);
        EXPECT_EQ(Text(Entry(owner, items), Assignees, {.forPlanner = true}), expected);
    }
}

TEST_F(ColumnText, PrefersANameThatTheViewSearchesFor)
{
    using enum SetOperator;
    // A search that is not explicit is ignored, so the usual first name appears. Otherwise a
    // searched name even beats the current member, as Maximilianus does over Zoe, and NoneOf
    // passes over the excluded Bea. With AllOf, Sales matches through its member Bea, while AnyOf
    // does not look into groups and shows Board. If nothing qualifies the text is "None...", the
    // dots standing for the assignees not shown.
    const struct {
        bool isExplicit;
        SetOperator combine;
        Items searched, items;
        const char* expected;
    } cases[] = {
        {false, AnyOf, {kLong}, {kBea, kLong}, "Bea..."},
        {true, AnyOf, {kLong}, {kBea, kLong, kZoe}, "Maximilianus..."},
        {true, NoneOf, {kBea}, {kBea, kLong}, "Maximilianus..."},
        {true, AnyOf, {kBea}, {kBoard, kSales}, "Board..."},
        {true, AllOf, {kBea}, {kBoard, kSales}, "Sales..."},
        {true, AllOf, {kBea, kBoard}, {kLong, kSales}, "None..."},
    };
    for (const auto& [isExplicit, combine, searched, items, expected] : cases) {
        views_.active.assignees = {isExplicit, combine, Selection(searched).assignees};
        EXPECT_EQ(Text(Entry(kMe, items), Assignees, {.withinActiveSearch = true}), expected);
    }
    // Home would normally come first as a personal category; the search for Work reverses that.
    views_.active.categories.selection = Selection({kWork}).categories;
    EXPECT_EQ(Text(Entry(kMe, {kHome, kWork}), Categories, {.withinActiveSearch = true}), "Work...");
}

}  // namespace
}  // namespace qv
