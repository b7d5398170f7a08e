/*
 * Fills three fixed-size network tables from lists of people and groups, then reads them back as a
 * NetworkDirectory. Raw bytes are compared too, because the tables have a fixed layout that a
 * round trip alone would not pin down.
 */
#include "qvnet/Bindery.h"

#include "users/notices/NetworkDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

namespace qv {
namespace {

using testing::ElementsAre;

class Bindery : public testing::Test {
protected:
    NetworkDirectory Read() const { return ToNetworkDirectory(descriptions_, groups_, users_); }

    static std::string BytesAt(const auto& buffer, std::size_t offset, std::size_t count)
    {
        return {reinterpret_cast<const char*>(&buffer) + offset, count};
    }

    QvNetDescriptions descriptions_{};
    QvNetGroups groups_{};
    QvNetUsers users_{};
};

TEST_F(Bindery, ListsPeopleAndTheirGroupsByName)
{
    using namespace std::string_literals;
    const Accounts accounts{
        .people = {{"zoe", "Zo\xC3\xAB Hart"}, {"Max", ""}, {"alexanderthegreat", std::string(70, 'x')}},
        .groups = {{"sales", {"zoe", "ghost", "alexanderthegreat"}}, {"empty", {"ghost"}}, {"dev", {"Max"}}}};
    FillBindery(accounts, descriptions_, groups_, users_);

    // The count 3 is stored low byte first, followed by the slots in name order, 2, 1, 0, with
    // case ignored. The s suffix keeps the zero bytes inside the literal.
    EXPECT_EQ(BytesAt(users_, 0, 2) + BytesAt(users_, 354, 3) + BytesAt(users_, 622, 3), "\3\0\2\1\0Max"s);
    // Two groups remain, as the one whose sole member is unknown is dropped.
    EXPECT_EQ(BytesAt(groups_, 0, 2) + BytesAt(groups_, 20, 2) + BytesAt(groups_, 80, 3), "\2\0\1\0dev"s);
    // Members are bits by user slot: slots 0 and 2 give 1 + 4 = 5, and slot 1 gives 2.
    EXPECT_EQ(BytesAt(groups_, 644, 1) + BytesAt(groups_, 676, 1) + BytesAt(descriptions_, 124, 1), "\5\2x");
    // Names are cut to 12 characters and descriptions to 61, and the two UTF-8 bytes of the ë
    // become the single byte EB.
    EXPECT_THAT(Read().users, ElementsAre(NetworkUser{"alexanderthe", std::string(61, 'x')},
                                          NetworkUser{"Max", ""}, NetworkUser{"zoe", "Zo\xEB Hart"}));
    // Members are positions in the sorted user list, not slots.
    EXPECT_THAT(Read().groups, ElementsAre(NetworkGroup{"dev", "", {1}}, NetworkGroup{"sales", "", {0, 2}}));
}

TEST_F(Bindery, StopsWhenTheListsAreFull)
{
    Accounts accounts;
    for (int number = 100; number < 400; ++number) {
        accounts.people.push_back({std::to_string(number)});
        accounts.groups.push_back({std::to_string(number), {"100", "399"}});
    }
    FillBindery(accounts, descriptions_, groups_, users_);
    const NetworkDirectory directory = Read();
    EXPECT_EQ(directory.users.size(), 256U);
    ASSERT_EQ(directory.groups.size(), 48U);
    // The 48th group is 100 + 47. Person 399 lies beyond the 256 users, so only position 0
    // remains.
    EXPECT_EQ(directory.groups.back(), (NetworkGroup{"147", "", {0}}));
}

TEST_F(Bindery, TakesOnlyWhatMakesSenseFromAnotherLibrary)
{
    std::memset(&descriptions_, 'd', sizeof descriptions_);
    std::memset(&groups_, 0xFF, sizeof groups_);
    std::memset(&users_, 'u', sizeof users_);
    // The one valid group slot among 0xFF bytes. The user order repeats a single slot, which is
    // listed once.
    groups_.order[3] = 47;
    EXPECT_THAT(Read().users, ElementsAre(NetworkUser{std::string(12, 'u'), std::string(62, 'd')}));
    EXPECT_THAT(Read().groups, ElementsAre(NetworkGroup{std::string(12, '\xFF'), std::string(62, 'd'), {0}}));
}

}  // namespace
}  // namespace qv
