#include "ModuleTesting.h"
#include "NetBiosModel.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint8_t kAddGroupName = 0xB6, kReceive = 0xA1, kSend = 0xA0, kCancel = 0x35,
                       kDeleteName = 0x31;
constexpr std::uint8_t kDuplicateName = 0x0D;

/// One workstation: the module loaded at kModule over its own NetBIOS.
struct TWorkstation {
    explicit TWorkstation(bool redirector = true, bool vector = true) : netbios(machine, redirector, vector)
    {
        machine.LoadImage("nbmsg.bin", kModule);
    }
    Registers Call(std::uint8_t function, Registers in = {})
    {
        in.ax = static_cast<std::uint16_t>(function << 8 | (in.ax & 0xFF));
        return machine.CallFar({kModule, 0}, in);
    }
    void Configure(int slot = kSlot)
    {
        Call(1, {.di = kStatus.offset, .es = kStatus.segment});
        Call(2, {.bx = static_cast<std::uint16_t>(slot)});
        Call(0x0C, {.di = kSystem >> 16, .es = kSystem & 0xFFFF});
        Call(0x0D, {.di = kDatabase >> 16, .es = kDatabase & 0xFFFF});
    }
    void Start(int slot = kSlot)
    {
        ASSERT_EQ(Call(4).ax, 2);
        Configure(slot);
        Call(9);
    }
    std::uint16_t Status(std::uint32_t field) const { return machine.Word(kStatus.Linear() + field); }
    std::uint8_t NameNumber() const { return netbios.lastReceiveName; }

    TRealModeMachine machine;
    TNetBiosModel netbios;
};

TEST(NetBiosMessage, ReportsItsSizeAndLeavesOtherNumbersAlone)
{
    TWorkstation station;
    const Registers in{.bx = 1, .cx = 2, .dx = 3, .si = 4, .di = 5, .bp = 6, .ds = 0x4000, .es = 0x5000};
    for (const std::uint8_t function : {0, 1, 2, 5, 6, 7, 0x0C, 0x0D, 0x0E, 0x80}) {
        Registers given = in;
        given.ax = static_cast<std::uint16_t>(function << 8 | 0xA5);
        Registers expected = given;
        if (function == 0)
            expected.ax = 140;
        EXPECT_EQ(station.machine.CallFar({kModule, 0}, given), expected) << int{function};
    }
}

// Without both the redirector and something behind INT 5Ch, the module is absent and never raises it.
TEST(NetBiosMessage, IsAbsentWithoutTheRedirectorOrTheVector)
{
    const struct {
        bool redirector, vector;
    } cases[] = {{false, true}, {true, false}, {false, false}};
    for (const auto& [redirector, vector] : cases) {
        TWorkstation station(redirector, vector);
        EXPECT_EQ(station.Call(4).ax, 0xFFFF) << redirector << vector;
        station.Configure();
        for (const std::uint8_t function : {9, 0x0A, 0x0B, 8})
            station.Call(function, {.di = kCallerBuffer.offset, .es = kCallerBuffer.segment});
        EXPECT_EQ(station.machine.InterruptCount(TNetBiosModel::kInterrupt), 0) << redirector << vector;
    }
}

TEST(NetBiosMessage, GivesTheMachineName)
{
    TWorkstation station;
    station.machine.SetInterrupt(0x21, [&](Registers& r) {
        if (r.ax == 0x5E00)
            station.machine.WriteBytes(FarPointer{r.ds, r.dx}.Linear(), std::vector<std::uint8_t>(16, 'Q'));
    });
    station.Call(3, {.di = kCallerBuffer.offset, .es = kCallerBuffer.segment});
    EXPECT_EQ(station.machine.Bytes(kCallerBuffer.Linear(), 16), std::vector<std::uint8_t>(16, 'Q'));
}

// The first receive follows the group name, whether the add completes at once or later, and a failed add
// leaves no name to receive on.
TEST(NetBiosMessage, ReceivesOnlyOnceTheGroupNameIsAdded)
{
    const struct {
        const char* what;
        bool later;
        std::uint8_t answer;
        bool receiving;
    } cases[] = {
        {"at once", false, 0, true},
        {"later", true, 0, true},
        {"failed at once", false, kDuplicateName, false},
        {"failed later", true, kDuplicateName, false},
    };
    for (const auto& [what, later, answer, receiving] : cases) {
        TWorkstation station;
        station.netbios.addCompletesLater = later;
        station.netbios.addAnswer = answer;
        ASSERT_EQ(station.Call(4).ax, 2);
        station.Call(0x0A);  // NetBIOS is there, but the name is not added yet
        EXPECT_FALSE(station.netbios.pendingReceive) << what;
        station.Start();
        if (later) {
            station.Call(0x0A);
            EXPECT_FALSE(station.netbios.pendingReceive) << what;
            station.netbios.CompleteAdd();
        }
        station.Call(0x0A);
        EXPECT_EQ(station.netbios.pendingReceive.has_value(), receiving) << what;
        if (receiving) {
            EXPECT_EQ(station.NameNumber(), TNetBiosModel::kNameNumberGiven) << what;
        }
        EXPECT_EQ(station.netbios.resubmittedWhilePending, 0) << what;
        EXPECT_EQ(std::count(station.netbios.commands.begin(), station.netbios.commands.end(), kReceive),
                  receiving ? 1 : 0)
            << what;
    }
}

TEST(NetBiosMessage, FiltersWholeIntactNoticesAndAlwaysReposts)
{
    const struct {
        const char* what;
        std::size_t length;
        std::uint8_t returnCode;
        std::uint16_t waiting;
        bool reposted = true;
    } cases[] = {
        {"a notice", 54, 0, 2},
        {"a short one", 40, 0, 0},
        {"a failed one", 54, 0x06, 0},
        {"a cancelled one, as by a shut-down", 54, 0x0B, 0, false},
    };
    for (const auto& [what, length, returnCode, waiting, reposted] : cases) {
        TWorkstation station;
        station.Start();
        // Stale bytes of a good notice lie in the buffer when the short or failed one arrives.
        auto notice = Notice(qv::NoticeKind::Test);
        ASSERT_TRUE(station.netbios.Deliver(notice));
        station.machine.WriteWord(kStatus.Linear() + kWaiting, 0);
        notice.resize(length);
        ASSERT_TRUE(station.netbios.Deliver(notice, returnCode)) << what;
        EXPECT_EQ(station.Status(kWaiting), waiting) << what;
        EXPECT_EQ(station.netbios.pendingReceive.has_value(), reposted) << what;
    }
}

// The post routine keeps the interrupted code's registers on its stack and does everything else on the
// module's second stack: below those few words, the interrupted stack is left as it was.
TEST(NetBiosMessage, ThePostRoutineRunsOnItsOwnStack)
{
    TWorkstation station;
    station.Start();
    constexpr std::uint32_t kFewWords = 32, kBelow = 256;
    const std::uint32_t top =
        FarPointer{TRealModeMachine::kCallerStackSegment, TRealModeMachine::kCallerStackTop}.Linear();
    const std::vector<std::uint8_t> untouched(kBelow, 0xA5);
    station.machine.WriteBytes(top - kFewWords - kBelow, untouched);
    ASSERT_TRUE(station.netbios.Deliver(Notice(qv::NoticeKind::Test)));
    EXPECT_EQ(station.Status(kWaiting), 2);
    EXPECT_TRUE(station.netbios.pendingReceive);
    EXPECT_EQ(station.machine.Bytes(top - kFewWords - kBelow, kBelow), untouched);
}

TEST(NetBiosMessage, FiltersDuringACallAndRepostsWhenItEnds)
{
    TWorkstation station;
    station.Start();
    std::optional<Registers> inner;
    bool delivered = false;
    station.netbios.duringCommand = [&] {
        if (!inner)
            inner = station.machine.CallFar({kModule, 0}, {.ax = 0x0033});
        if (!delivered)
            delivered = station.netbios.Deliver(Notice(qv::NoticeKind::Test));
        EXPECT_FALSE(station.netbios.pendingReceive) << "re-posted inside the call";
    };
    station.machine.WriteBytes(kCallerBuffer.Linear(), Notice(qv::NoticeKind::NewEntry));
    station.Call(0x0B, {.di = kCallerBuffer.offset, .es = kCallerBuffer.segment});
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->ax, 0x0033);
    EXPECT_TRUE(delivered);
    EXPECT_EQ(station.Status(kWaiting), 2);
    EXPECT_TRUE(station.netbios.pendingReceive);
    EXPECT_EQ(station.netbios.resubmittedWhilePending, 0);
}

// NetBIOS enters the post routine as an interrupt, and the receive that the routine posts again may
// complete at once. That second interrupt must wait until the routine has left the module's second stack;
// then it is served in its turn.
TEST(NetBiosMessage, ACompletionWaitsUntilThePostRoutineHasReturned)
{
    TWorkstation station;
    station.Start();
    bool armed = false;
    station.netbios.onReceive = [&] {
        if (armed)
            return;
        armed = true;
        station.machine.After(1, [&] {
            station.netbios.Deliver(Notice(qv::NoticeKind::UrgentMessage, {kSlot}, kSystem, 1, 0x1234, 42));
        });
    };
    ASSERT_TRUE(station.netbios.Deliver(Notice(qv::NoticeKind::Test)));
    ASSERT_TRUE(armed);
    EXPECT_TRUE(station.machine.EventPending()) << "interrupts were let in inside the post routine";
    EXPECT_EQ(station.Status(kWaiting), 2);
    station.Call(0x0E);  // a client call with interrupts on lets the second completion in
    EXPECT_FALSE(station.machine.EventPending());
    EXPECT_EQ(station.Status(kUrgentRecord), 42);
    EXPECT_TRUE(station.netbios.pendingReceive);
    EXPECT_EQ(station.netbios.resubmittedWhilePending, 0);
}

// A datagram may complete at any instruction of a client's call; wherever it does, it is filtered and the
// receive is posted again, by the post routine or by the call as it ends.
TEST(NetBiosMessage, NeverLosesTheReceiveToADatagramDuringACall)
{
    for (std::uint64_t at = 1;; ++at) {
        TWorkstation station;
        station.Start();
        station.machine.After(at, [&] { station.netbios.Deliver(Notice(qv::NoticeKind::Test)); });
        station.Call(0x0E);
        if (station.machine.EventPending())
            break;  // past the end of the call
        EXPECT_EQ(station.Status(kWaiting), 2) << at;
        EXPECT_TRUE(station.netbios.pendingReceive) << "lost at instruction " << at;
        ASSERT_LT(at, 1000u);
    }
}

// Without a name number (the add failed) a send and a shut-down are still made: NetBIOS refuses the send,
// and the cancel finds nothing to cancel.
TEST(NetBiosMessage, SendsAndShutsDownWhateverTheName)
{
    const struct {
        const char* what;
        bool later;
        std::uint8_t answer;
    } cases[] = {
        {"the add failed at once", false, kDuplicateName},
        {"the add failed later", true, kDuplicateName},
    };
    for (const auto& [what, later, answer] : cases) {
        TWorkstation station;
        station.netbios.addCompletesLater = later;
        station.netbios.addAnswer = answer;
        station.Start();
        station.netbios.CompleteAdd();
        station.machine.WriteBytes(kCallerBuffer.Linear(), Notice(qv::NoticeKind::NewEntry));
        station.Call(0x0B, {.di = kCallerBuffer.offset, .es = kCallerBuffer.segment});
        station.Call(8);
        EXPECT_EQ(station.netbios.commands,
                  (std::vector<std::uint8_t>{kAddGroupName, kSend, kCancel, kDeleteName}))
            << what;
        EXPECT_TRUE(station.netbios.sent.empty()) << what;
        EXPECT_FALSE(station.netbios.pendingReceive) << what;
    }
}

TEST(NetBiosMessage, ShutDownCancelsTheReceiveAndDeletesTheName)
{
    TWorkstation station;
    station.Start();
    station.Call(8);
    const auto& commands = station.netbios.commands;
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[commands.size() - 2], kCancel);
    EXPECT_EQ(commands.back(), kDeleteName);
    EXPECT_EQ(station.netbios.stackAtLastCommand.segment, kModule) << "not on the module's own stack";
    EXPECT_FALSE(station.netbios.pendingReceive);
    station.Call(0x0A);
    EXPECT_FALSE(station.netbios.pendingReceive) << "posted without a name";
}

// A send still in the adapter's hands keeps the next send and the shut-down waiting until it completes.
TEST(NetBiosMessage, WaitsForAPendingSendToComplete)
{
    TWorkstation station;
    station.Start();
    station.netbios.sendCompletesAfter = 500;
    const auto first = Notice(qv::NoticeKind::NewEntry), second = Notice(qv::NoticeKind::UrgentMessage);
    station.machine.WriteBytes(kCallerBuffer.Linear(), first);
    station.Call(0x0B, {.di = kCallerBuffer.offset, .es = kCallerBuffer.segment});
    EXPECT_EQ(station.netbios.completedSends, 0) << "the model completed the send before the wait";
    const FarPointer other{kCallerBuffer.segment, static_cast<std::uint16_t>(kCallerBuffer.offset + 0x100)};
    station.machine.WriteBytes(other.Linear(), second);
    station.Call(0x0B, {.di = other.offset, .es = other.segment});
    EXPECT_EQ(station.netbios.completedSends, 1);
    station.Call(8);
    EXPECT_EQ(station.netbios.completedSends, 2);
    EXPECT_EQ(station.netbios.submittedOverPendingSend, 0);
    EXPECT_EQ(station.netbios.sent, (std::vector<std::vector<std::uint8_t>>{first, second}));
    EXPECT_EQ(station.netbios.commands.back(), kDeleteName);
}

// Whichever way the direction flag points when the client calls or NetBIOS interrupts, the notice gets
// through and the caller gets its flag back.
TEST(NetBiosMessage, TwoCopiesPassANoticeFromOneToTheOther)
{
    for (const bool down : {false, true}) {
        TWorkstation sender, receiver;
        sender.machine.SetDirectionFlag(down);
        receiver.machine.SetDirectionFlag(down);
        sender.netbios.peer = &receiver.netbios;
        receiver.Start(200);
        sender.Start();
        const auto notice = Notice(qv::NoticeKind::UrgentMessage, {200}, kSystem, 1, 0x1234'5678, 42);
        sender.machine.WriteBytes(kCallerBuffer.Linear(), notice);
        sender.Call(0x0B, {.di = kCallerBuffer.offset, .es = kCallerBuffer.segment});
        EXPECT_EQ((sender.machine.Flags() & TRealModeMachine::kDirectionFlag) != 0, down) << down;
        ASSERT_EQ(sender.netbios.sent.size(), 1u) << down;
        EXPECT_EQ(sender.netbios.sent.front(), notice) << down;
        const std::string group = "QUORVANE" + std::string(8, '\0');
        EXPECT_EQ(receiver.netbios.addedName, group) << down;
        EXPECT_EQ(sender.netbios.lastCallName, group) << down;
        EXPECT_EQ(sender.netbios.sendsWithPost, 0) << down;
        EXPECT_EQ(receiver.Status(kWaiting), 2) << down;
        EXPECT_EQ(receiver.Status(kUrgentRecord), 42) << down;
        EXPECT_EQ(receiver.machine.Dword(kStatus.Linear() + kEarliestAlarm), 0x1234'5678u) << down;
        EXPECT_TRUE(receiver.netbios.pendingReceive) << down;
    }
}

}  // namespace
