#include "UserListTesting.h"
#include "VinesModel.h"

#include <gtest/gtest.h>

namespace {

using Client = TUserListClient;
using Endless = TStreetTalkModel::Endless;
constexpr std::uint16_t kListed = 2;

struct TVines {
    explicit TVines(bool marked = true) : streetTalk(machine, marked), client(machine, "vinusers.bin") {}
    TRealModeMachine machine;
    TStreetTalkModel streetTalk;
    Client client;
};

/// count names of the own group, "<prefix>0001@Sales@Quorvane" and on.
std::vector<std::string> Colleagues(int count, const std::string& prefix = "P")
{
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        const std::string number = std::to_string(i);
        names.push_back(prefix + std::string(4 - number.size(), '0') + number + "@Sales@Quorvane");
    }
    return names;
}

TEST(VinesUsers, WithoutVinesAnswers0AndTouchesNothing)
{
    TVines vines(false);
    const auto before = vines.client.Buffers();
    const Registers out = vines.client.Call();
    EXPECT_EQ(out.ax, 0);
    EXPECT_TRUE(vines.client.KeptRegisters(out));
    EXPECT_EQ(vines.client.Buffers(), before);
    EXPECT_EQ(vines.machine.InterruptCount(TStreetTalkModel::kInterrupt), 0);
}

// The own group's names are listed under their short names, in delivery order, with an index in byte order
// of the short names; a short name met again is skipped; the group list is emptied.
TEST(VinesUsers, ListsTheOwnGroupByShortName)
{
    TVines vines;
    const std::string longItem = "Ann Beaumont-Lee of the Northern Region, Sales and Marketing Office";
    vines.streetTalk.names = {
        "zed@Sales@Quorvane",         "Marta Qu1@Sales@Quorvane", "stranger@Works@Quorvane",
        longItem + "@Sales@Quorvane", "Marta Q@Sales@Quorvane",   "Marta Qu2@Sales@Quorvane",
        "zed@Sales@Quorvane",         "@Sales@Quorvane",
    };
    vines.streetTalk.batch = 3;
    const Registers out = vines.client.Call();
    EXPECT_EQ(out.ax, kListed);
    EXPECT_TRUE(vines.client.KeptRegisters(out));
    EXPECT_EQ(vines.streetTalk.pattern, "*@Sales@Quorvane");
    for (const FarPointer stack : vines.streetTalk.stacks)
        EXPECT_EQ(stack.segment, Client::kModule) << "not on the module's own stack";

    EXPECT_EQ(vines.client.UserCountWord(), 5);
    EXPECT_EQ(vines.client.UserIndex(4), (std::vector<std::uint16_t>{2, 3, 1, 0}));
    EXPECT_EQ(vines.client.UserSlot(0), Client::Slot("zed"));
    EXPECT_EQ(vines.client.UserSlot(1), Client::Slot("Marta Qu"));
    EXPECT_EQ(vines.client.UserSlot(2), Client::Slot("Ann Beau"));
    EXPECT_EQ(vines.client.UserSlot(3), Client::Slot("Marta Q"));
    EXPECT_EQ(vines.client.FullName(1), Client::LongSlot("Marta Qu1@Sales@Quorvane"));
    EXPECT_EQ(vines.client.FullName(2), Client::LongSlot(longItem.substr(0, 60)));
    EXPECT_EQ(vines.client.FullName(4), std::vector<std::uint8_t>(62, Client::kUntouched));

    EXPECT_EQ(vines.client.GroupCountWord(), 0);
    for (const int group : {0, 47}) {
        EXPECT_EQ(vines.client.GroupSlot(group), std::vector<std::uint8_t>(12, 0));
        EXPECT_EQ(vines.client.GroupNote(group), std::vector<std::uint8_t>(62, 0));
    }
    EXPECT_EQ(vines.client.GroupIndex(48), std::vector<std::uint16_t>(48, 0));
}

// A caller with interrupts off is not interrupted during the enumeration, whatever its direction flag, and
// every caller gets its flags back.
TEST(VinesUsers, KeepsTheCallersFlags)
{
    ExpectTheCallersFlagsKept<TVines>([](TVines& vines) { vines.streetTalk.names = Colleagues(20); },
                                      kListed);
}

// An own name that cannot be read, or names no group, answers 1 after the groups were emptied and leaves the
// user list alone; a long one gives at most 64 of its characters to the pattern.
TEST(VinesUsers, BuildsThePatternFromTheOwnName)
{
    const std::string longGroup = "@" + std::string(100, 'g');
    const struct {
        const char* what;
        std::optional<std::string> ownName;
        std::uint16_t result;
        std::string pattern;
    } cases[] = {
        {"unreadable", std::nullopt, 1, ""},
        {"no at sign", "MARTA", 1, ""},
        {"no at sign, no end", std::string(1024, 'M'), 1, ""},
        {"long group", "MARTA" + longGroup, kListed, "*" + longGroup.substr(0, 64)},
        {"at sign at the end", std::string(1023, 'M') + "@", kListed, "*@"},
    };
    for (const auto& [what, ownName, result, pattern] : cases) {
        TVines vines;
        vines.streetTalk.ownName = ownName;
        EXPECT_EQ(vines.client.Call().ax, result) << what;
        EXPECT_EQ(vines.streetTalk.pattern, pattern) << what;
        EXPECT_EQ(vines.client.GroupCountWord(), 0) << what;
        EXPECT_EQ(vines.client.UserCountWord(), result == kListed ? 1 : 0xCCCC) << what << ": nobody listed";
        EXPECT_EQ(vines.streetTalk.enumerations, result == kListed ? 1 : 0) << what;
    }
}

// The enumeration ends however the directory misbehaves: at 720 users (also within a batch), on an empty
// batch (also one that leaves the count as the last batch left it), after a bounded number of batches; and
// a count above what the result area holds reads only the area.
TEST(VinesUsers, EndsTheEnumerationWhateverTheDirectorySays)
{
    const struct {
        const char* what;
        int names;
        Endless endless;
        std::optional<std::uint16_t> claimed;
        std::uint16_t countWord;
        int enumerations;
        std::size_t batch = 16;
        bool emptyLeavesCount = false;
    } cases[] = {
        {"finishes", 20, Endless::No, std::nullopt, 21, 2},
        {"800 names", 800, Endless::No, std::nullopt, 721, 45},
        {"800 names, 7 a batch", 800, Endless::No, std::nullopt, 721, 103, 7},
        {"empty batches for ever", 20, Endless::EmptyBatches, std::nullopt, 21, 3},
        {"empty batches that leave the count", 20, Endless::EmptyBatches, std::nullopt, 21, 3, 16, true},
        {"the same names for ever", 3, Endless::Repeats, std::nullopt, 4, 720},
        {"a count of 40", 20, Endless::No, 40, 21, 2},
    };
    for (const auto& [what, names, endless, claimed, countWord, enumerations, batch, emptyLeavesCount] :
         cases) {
        TVines vines;
        vines.streetTalk.names = Colleagues(names);
        vines.streetTalk.endless = endless;
        vines.streetTalk.claimedCount = claimed;
        vines.streetTalk.batch = batch;
        vines.streetTalk.emptyLeavesCount = emptyLeavesCount;
        EXPECT_EQ(vines.client.Call().ax, kListed) << what;
        EXPECT_EQ(vines.client.UserCountWord(), countWord) << what;
        EXPECT_EQ(vines.streetTalk.enumerations, enumerations) << what;
        const int listed = countWord - 1;
        EXPECT_EQ(vines.client.UserSlot(listed - 1), Client::Slot(Colleagues(listed).back().substr(0, 5)))
            << what;
    }
}

}  // namespace
