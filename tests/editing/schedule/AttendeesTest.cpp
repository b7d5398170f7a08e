/*
 * Checks how ExpandAttendees turns a choice of names and groups into two things: the people
 * criterion, which lists single names, and the search set, which also holds the groups those names
 * belong to. The fixture fills the name and group lists that both tests read, and AssigneeSet
 * values built by Shared serve as input and as expected result.
 */
#include "editing/schedule/Attendees.h"

#include "entries/people/WhoCatLists.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Shared names Ada 0, Bob 1, Cy 2, and the group Team 3 of Ada and Bob; the personal name Me 0 in the
// personal group Mine 1.
class Attendees : public testing::Test {
protected:
    Attendees()
    {
        auto& names = lists_[WhoCatKind::SharedAssigneeNames];
        auto& groups = lists_[WhoCatKind::SharedAssigneeGroups];
        names.Add(0, "Ada");
        names.Add(1, "Bob");
        names.Add(2, "Cy");
        groups.Add(3, "Team");
        for (const int name : {0, 1}) {
            // Membership is entered from both sides, in the name's row and in the group's row, so
            // a lookup from either list finds it.
            names.SetInRow(name, 3, true);
            groups.SetInRow(3, name, true);
        }
        lists_[WhoCatKind::PersonalAssigneeNames].Add(0, "Me");
        lists_[WhoCatKind::PersonalAssigneeGroups].Add(1, "Mine");
        lists_[WhoCatKind::PersonalAssigneeNames].SetInRow(0, 1, true);
        lists_[WhoCatKind::PersonalAssigneeGroups].SetInRow(1, 0, true);
    }

    static AssigneeSet Shared(std::initializer_list<int> names, std::initializer_list<int> groups = {})
    {
        AssigneeSet set;
        for (const int name : names)
            set.sharedNames.Add(name);
        for (const int group : groups)
            set.sharedGroups.Add(group);
        return set;
    }

    TWhoCatLists lists_;
};

TEST_F(Attendees, AGroupStandsForItsMembersAndTheSearchLooksForTheirGroups)
{
    // Group 3 becomes names 0 and 1 in the selection; the search set gets those names and group 3
    // again.
    const AttendeeChoice choice = ExpandAttendees({true, SetOperator::AnyOf, Shared({}, {3})}, false, lists_);
    EXPECT_EQ(choice.people.selection, Shared({0, 1}));
    EXPECT_EQ(choice.people.combine, SetOperator::AnyOf);
    EXPECT_EQ(choice.search, Shared({0, 1}, {3}));

    const AttendeeChoice cy = ExpandAttendees({true, SetOperator::AnyOf, Shared({2})}, false, lists_);
    EXPECT_EQ(cy.search, Shared({2}));  // in no group
}

TEST_F(Attendees, UnderNotTheSearchIsForEveryoneElse)
{
    const AttendeeChoice choice =
        ExpandAttendees({true, SetOperator::NoneOf, Shared({}, {3})}, false, lists_);
    EXPECT_EQ(choice.people.combine, SetOperator::NoneOf);
    // Taking Ada and Bob away leaves Cy and the personal name Me. Only Me is in a group, so Mine
    // is the one group searched.
    AssigneeSet others = Shared({2});
    others.personalNames.Add(0);
    AssigneeSet searched = others;
    searched.personalGroups.Add(1);
    EXPECT_EQ(choice.search, searched);
    AssigneeSet left = Shared({0, 1});
    EXPECT_EQ(choice.people.selection, left);  // the criterion still names those left out, groups gone
}

}  // namespace
}  // namespace qv
