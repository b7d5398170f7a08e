#include "BinderyModel.h"
#include "UserListTesting.h"

#include <gtest/gtest.h>

namespace {

using Object = TBinderyModel::Object;
using Client = TUserListClient;
constexpr std::uint16_t kUser = TBinderyModel::kUser, kGroup = TBinderyModel::kGroup;

struct TNetWare {
    TNetWare() : bindery(machine), client(machine, "nwusers.bin") {}
    TRealModeMachine machine;
    TBinderyModel bindery;
    Client client;
};

/// The prefix, then number padded with zeros to digits places.
std::string Numbered(const char* prefix, int number, std::size_t digits)
{
    const std::string text = std::to_string(number);
    return prefix + std::string(digits - text.size(), '0') + text;
}

std::vector<Object> ManyUsers(int count)
{
    std::vector<Object> users;
    for (int i = 0; i < count; ++i)  // delivered in descending name order
        users.push_back({.id = 0x0100'0000u + static_cast<std::uint32_t>(i),
                         .name = Numbered("U", count - i, 5),
                         .hasProperties = false});
    return users;
}

// The lists are filled in the order of delivery, with an index in byte order of the names, and both
// count words hold one more than the count.
TEST(NetWareUsers, ListsUsersAndGroupsWithNamesIndexAndMembers)
{
    TNetWare net;
    const std::string longName(70, 'x');
    net.bindery.objects = {
        {.id = 0x0A000001, .name = "MARTA", .identification = "Marta Quell"},
        {.id = 0x00B0C0D0, .name = "alice", .identification = longName},
        {.id = 0x0A000003, .name = "BOB", .hasProperties = false},
        {.id = 0x0A000004,
         .type = kGroup,
         .name = "STAFF",
         .identification = "Everyone",
         .members = {0x0A000003, 0x00B0C0D0, 0x7777}},
        {.id = 0x0A000005, .name = "SUPERVISOR_OF_ALL"},  // properties, but no IDENTIFICATION
        {.id = 0x0A000006, .type = kGroup, .name = "ENGINEERING_PLUS", .hasProperties = false},
        {.id = 0x0A000007, .name = "SUPERVISOR_TOO", .hasProperties = false},  // the same 8 characters
    };
    const Registers out = net.client.Call();
    EXPECT_EQ(out.ax, 0x00FC);
    EXPECT_TRUE(net.client.KeptRegisters(out));
    for (const FarPointer stack : net.bindery.stacks)
        EXPECT_EQ(stack.segment, Client::kModule) << "not on the module's own stack";

    EXPECT_EQ(net.client.UserCountWord(), 6);
    // BOB MARTA SUPERVIS SUPERVIS alice: an equal name goes after those listed before it
    EXPECT_EQ(net.client.UserIndex(5), (std::vector<std::uint16_t>{2, 0, 3, 4, 1}));
    EXPECT_EQ(net.client.UserSlot(0), Client::Slot("MARTA"));
    EXPECT_EQ(net.client.UserSlot(3), Client::Slot("SUPERVIS"));
    EXPECT_EQ(net.client.FullName(0), Client::LongSlot("Marta Quell"));
    EXPECT_EQ(net.client.FullName(1), Client::LongSlot(std::string(60, 'x')));
    EXPECT_EQ(net.client.FullName(2), Client::LongSlot(""));
    EXPECT_EQ(net.client.FullName(3), Client::LongSlot(""));

    EXPECT_EQ(net.client.GroupCountWord(), 3);
    EXPECT_EQ(net.client.GroupIndex(2), (std::vector<std::uint16_t>{1, 0}));
    EXPECT_EQ(net.client.GroupSlot(0), Client::Slot("STAFF"));
    EXPECT_EQ(net.client.GroupSlot(1), Client::Slot("ENGINEERING_")) << "twelve characters, no NUL";
    EXPECT_EQ(net.client.GroupNote(0), Client::LongSlot("Everyone"));
    EXPECT_EQ(net.client.GroupNote(1), Client::LongSlot(""));
    EXPECT_EQ(net.client.Members(0), (std::vector<int>{1, 2}));
    EXPECT_EQ(net.client.Members(1), std::vector<int>{});
}

// Properties are asked for only where the bindery says they are: IDENTIFICATION of an object that has
// properties, its value only when it has one; GROUP_MEMBERS segment by segment while another follows, each
// read up to its first zero id.
TEST(NetWareUsers, AsksForPropertiesOnlyWhereTheBinderyHasThem)
{
    TNetWare net;
    std::vector<std::uint32_t> everyone;
    for (std::uint32_t i = 0; i < 32; ++i)
        everyone.push_back(0x0100'0000u + i);  // nobody listed
    everyone.push_back(1);                     // ANN, in the second segment
    net.bindery.objects = {
        {.id = 1, .name = "ANN", .hasProperties = false},
        {.id = 2, .name = "BEN"},
        {.id = 3, .name = "CARL", .identification = "Carl Wood", .identificationHasValue = false},
        {.id = 4, .name = "DORA", .identification = "Dora Lind"},
        {.id = 10, .type = kGroup, .name = "CREW", .members = {4, 0, 2}},
        {.id = 11, .type = kGroup, .name = "ALL", .identification = "Everyone", .members = everyone},
    };
    EXPECT_EQ(net.client.Call().ax, 0x00FC);
    EXPECT_EQ(net.bindery.propertyCalls, (std::vector<std::string>{
                                             "scan BEN IDENTIFICATION",
                                             "scan CARL IDENTIFICATION",
                                             "scan DORA IDENTIFICATION",
                                             "read DORA IDENTIFICATION 1",
                                             "scan CREW IDENTIFICATION",
                                             "read CREW GROUP_MEMBERS 1",
                                             "scan ALL IDENTIFICATION",
                                             "read ALL IDENTIFICATION 1",
                                             "read ALL GROUP_MEMBERS 1",
                                             "read ALL GROUP_MEMBERS 2",
                                         }));
    EXPECT_EQ(net.client.FullName(2), Client::LongSlot(""));
    EXPECT_EQ(net.client.FullName(3), Client::LongSlot("Dora Lind"));
    EXPECT_EQ(net.client.Members(0), std::vector<int>{3}) << "BEN lies after the zero id";
    EXPECT_EQ(net.client.Members(1), std::vector<int>{0});
    EXPECT_EQ(net.client.GroupNote(1), Client::LongSlot("Everyone"));
}

// 800 users: the first 720 delivered are listed and the groups still scanned; members are found across
// segments, and those beyond the listed users are ignored. At 48 groups the scan ends as complete.
TEST(NetWareUsers, StopsAtTheListsLimits)
{
    TNetWare net;
    net.bindery.objects = ManyUsers(800);
    Object group{.id = 0x0200'0000, .type = kGroup, .name = "ALL"};
    for (int i = 0; i < 40; ++i)  // two segments: 32 and 8
        group.members.push_back(0x0100'0000u + static_cast<std::uint32_t>(i * 19));
    net.bindery.objects.push_back(group);
    for (int i = 1; i < 50; ++i) {
        net.bindery.objects.push_back({.id = 0x0200'0000u + static_cast<std::uint32_t>(i),
                                       .type = kGroup,
                                       .name = Numbered("G", i, 2),
                                       .hasProperties = false});
    }
    EXPECT_EQ(net.client.Call().ax, 0x00FC);
    EXPECT_EQ(net.client.UserCountWord(), 721);
    EXPECT_EQ(net.client.UserSlot(719), Client::Slot("U00081"));
    const auto index = net.client.UserIndex(720);
    EXPECT_EQ(index.front(), 719);
    EXPECT_EQ(index.back(), 0);
    EXPECT_EQ(net.client.GroupCountWord(), 49);
    EXPECT_EQ(net.client.GroupSlot(47), Client::Slot("G47"));
    std::vector<int> expected;
    for (int i = 0; i * 19 < 720; ++i)
        expected.push_back(i * 19);
    EXPECT_EQ(net.client.Members(0), expected);
}

// A scan that fails with another code than "no such object" ends the module with that code.
TEST(NetWareUsers, EndsWithTheCodeOfAFailedScan)
{
    const struct {
        const char* what;
        TBinderyModel::Failure failure;
        std::uint16_t users, groups;
    } cases[] = {
        {"users, at once", {kUser, 0, 0x96}, 1, 1},
        {"users, after one", {kUser, 1, 0x89}, 2, 1},
        {"groups", {kGroup, 1, 0x89}, 3, 2},
    };
    for (const auto& [what, failure, users, groups] : cases) {
        TNetWare net;
        net.bindery.objects = {{.id = 1, .name = "A"},
                               {.id = 2, .name = "B"},
                               {.id = 3, .type = kGroup, .name = "G"},
                               {.id = 4, .type = kGroup, .name = "H"}};
        net.bindery.failure = failure;
        EXPECT_EQ(net.client.Call().ax, failure.code) << what;
        EXPECT_EQ(net.client.UserCountWord(), users) << what;
        EXPECT_EQ(net.client.GroupCountWord(), groups) << what;
        EXPECT_EQ(net.bindery.objectScans, failure.type == kUser ? failure.after + 1 : 5) << what;
    }
}

// A caller with interrupts off is not interrupted during the scan, whatever its direction flag, and every
// caller gets its flags back.
TEST(NetWareUsers, KeepsTheCallersFlags)
{
    ExpectTheCallersFlagsKept<TNetWare>(
        [](TNetWare& net) {
            net.bindery.objects = ManyUsers(5);
            net.bindery.objects.push_back(
                {.id = 0x0200'0000, .type = kGroup, .name = "ALL", .members = {0x0100'0000, 0x0100'0004}});
        },
        0x00FC);
}

// Without a NetWare shell DOS takes the call itself, answering AL = 0 and writing nothing.
TEST(NetWareUsers, WithoutABinderyListsNothing)
{
    TRealModeMachine machine;
    Client client(machine, "nwusers.bin");
    int calls = 0;
    machine.SetInterrupt(0x21, [&](Registers& r) {
        ++calls;
        r.ax &= 0xFF00;
    });
    const Registers out = client.Call();
    EXPECT_EQ(out.ax, 0x00FF);
    EXPECT_TRUE(client.KeptRegisters(out));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client.UserCountWord(), 1);
    EXPECT_EQ(client.GroupCountWord(), 1);
}

}  // namespace
