/*
 * Runs the real-mode module image ipxmsg.bin on an emulated machine and checks how it talks to
 * IPX, which TIpxModel plays. A test calls the module at offset 0 of its segment with a function
 * number in AH, then looks at the returned registers, the status block in the machine's memory and
 * what the model recorded. Receives go the other way: the model fills the pending listen block and
 * calls the module's service routine, which updates the status block and listens again. Function 4
 * must find IPX before function 9 opens a socket, and the status block, slot and ids must be set
 * before notices can be filtered.
 */
#include "IpxModel.h"
#include "ModuleTesting.h"
#include "RealModeMachine.h"

#include <gtest/gtest.h>

namespace {

// The constructor body runs after both members exist, so the module is loaded into a machine where
// the model's interrupt handlers are already installed.
class IpxMessage : public ::testing::Test {
protected:
    IpxMessage() { machine_.LoadImage("ipxmsg.bin", kModule); }

    // Puts the function number in AH and keeps the caller's AL: function 9 with ax = 0 enters the
    // module with AX = 0900h. A function number passed in the high byte of in.ax is overwritten.
    Registers Call(std::uint8_t function, Registers in = {})
    {
        in.ax = static_cast<std::uint16_t>(function << 8 | (in.ax & 0xFF));
        return machine_.CallFar({kModule, 0}, in);
    }
    std::uint16_t Result(std::uint8_t function, Registers in = {}) { return Call(function, in).ax; }

    /// Sets up the module as a client does before start: status block, user slot and both ids.
    void Configure(int slot = kSlot)
    {
        Call(1, {.di = kStatus.offset, .es = kStatus.segment});
        Call(2, {.bx = static_cast<std::uint16_t>(slot)});
        // The ids travel as two words, high in DI and low in ES, so ES holds no segment here:
        // 00C0FFEEh goes in as DI = 00C0h and ES = FFEEh.
        Call(0x0C, {.di = kSystem >> 16, .es = kSystem & 0xFFFF});
        Call(0x0D, {.di = kDatabase >> 16, .es = kDatabase & 0xFFFF});
    }

    /// Presence, configuration and start on socket 8430h; leaves a listen pending.
    void Start()
    {
        ASSERT_EQ(Result(4), 1);
        Configure();
        // The socket is passed in memory in network order. The bytes 84h 30h read as a
        // little-endian word give 3084h, which is the form in which DX carries it to IPX.
        machine_.WriteBytes(kCallerBuffer.Linear(), std::array<std::uint8_t, 2>{0x84, 0x30});
        // BX carries the longevity that IPX should see in AL. The ASSERT macros leave only this
        // helper when they fail, so the calling test still runs on after a failed start.
        ASSERT_EQ(Result(9, {.bx = 0xFF, .di = kCallerBuffer.offset, .es = kCallerBuffer.segment}), 0);
        ASSERT_TRUE(ipx_.pendingListen);
    }

    // The argument is a byte offset into the status block, such as kWaiting, and the field is read
    // as a 16-bit word.
    std::uint16_t Status(std::uint32_t field) const { return machine_.Word(kStatus.Linear() + field); }

    // The machine must be declared before the model, because members are constructed in this order
    // and the model installs its handlers in the machine at once.
    TRealModeMachine machine_;
    TIpxModel ipx_{machine_};
};

TEST_F(IpxMessage, ReportsItsSizeAndLeavesOtherNumbersAlone)
{
    // All values differ, so a register that is lost or swapped with another shows up in the
    // comparison. AL gets A5h below for the same reason.
    const Registers in{.bx = 1, .cx = 2, .dx = 3, .si = 4, .di = 5, .bp = 6, .ds = 0x4000, .es = 0x5000};
    for (const std::uint8_t function : {0, 1, 2, 6, 7, 0x0C, 0x0D, 0x0E, 0xFF}) {
        Registers given = in;
        given.ax = static_cast<std::uint16_t>(function << 8 | 0xA5);
        Registers expected = given;
        // Function 0 replaces the whole of AX, including the A5h in AL, with the module's size. It
        // counts 16-byte paragraphs: 171 of them make 2736 bytes.
        if (function == 0)
            expected.ax = 171;
        EXPECT_EQ(machine_.CallFar({kModule, 0}, given), expected) << int{function};
    }
}

TEST_F(IpxMessage, WithoutIpxAnswersAbsentAndRaisesNothing)
{
    // The fixture's machine already has a model that reports IPX as present, so this test builds a
    // second machine with an absent one.
    TRealModeMachine machine;
    machine.LoadImage("ipxmsg.bin", kModule);
    TIpxModel ipx(machine, false);
    const auto call = [&](std::uint8_t function, Registers in = {}) {
        in.ax = static_cast<std::uint16_t>(function << 8);
        return machine.CallFar({kModule, 0}, in).ax;
    };
    EXPECT_EQ(call(4), 0xFFFF);
    const std::uint8_t functions[] = {5, 8, 9};
    for (const auto function : functions)
        EXPECT_EQ(call(function, {.di = kCallerBuffer.offset, .es = kCallerBuffer.segment}), 0xF0)
            << int{function};
    // These two calls have no answer to compare. What matters is the count below, which shows that
    // the IPX entry interrupt was not raised by them or by the earlier calls.
    call(0x0A);
    call(0x0B, {.di = kCallerBuffer.offset, .es = kCallerBuffer.segment});
    EXPECT_EQ(machine.InterruptCount(TIpxModel::kEntryInterrupt), 0);
}

TEST_F(IpxMessage, GivesTheStationAddressesInNetworkOrder)
{
    // The stub answers in CX, BX and AX with the most significant word first. Storing those words
    // directly would give 22h 11h and so on, so the expected bytes show that the module swaps each
    // one.
    machine_.SetInterrupt(0x21, [](Registers& r) {
        if (r.ax >> 8 == 0xEE)
            r.cx = 0x1122, r.bx = 0x3344, r.ax = 0x5566;
    });
    Call(3, {.di = kCallerBuffer.offset, .es = kCallerBuffer.segment});
    EXPECT_EQ(machine_.Bytes(kCallerBuffer.Linear(), 6),
              (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0x44, 0x55, 0x66}));

    ASSERT_EQ(Result(4), 1);
    Call(5, {.di = kCallerBuffer.offset, .es = kCallerBuffer.segment});
    // Function 5 gives ten bytes, where function 3 gave six: the four-byte network number and then
    // the six-byte node, just as the model supplies them.
    EXPECT_EQ(machine_.Bytes(kCallerBuffer.Linear(), 10),
              (std::vector<std::uint8_t>{0, 0, 0x12, 0x34, 2, 0x60, 0x8C, 0x11, 0x22, 0x33}));
}

TEST_F(IpxMessage, StartOpensTheSocketAndListensOnItFromItsOwnStack)
{
    Start();
    EXPECT_EQ(ipx_.openedLongevity, 0xFF);
    EXPECT_EQ(ipx_.openedSocket, 0x3084);  // the bytes 84h 30h
    EXPECT_EQ(ipx_.stackAtLastCall.segment, kModule);
    // The stack pointer must lie inside the module's image, which ends at 171 * 16 = 2736. The
    // segment alone would not prove this, since an offset can reach up to 65535.
    EXPECT_LT(ipx_.stackAtLastCall.offset, 171 * 16) << "not on the module's own stack";
    EXPECT_EQ(ipx_.listens, 1);
    const std::uint32_t ecb = ipx_.pendingListen->Linear();
    EXPECT_EQ(ipx_.pendingListen->segment, kModule);
    EXPECT_EQ(machine_.Far(ecb + TIpxModel::kEsr).segment, kModule);
    EXPECT_EQ(machine_.Bytes(ecb + TIpxModel::kSocket, 2), (std::vector<std::uint8_t>{0x84, 0x30}));
    EXPECT_EQ(machine_.Bytes(ecb + TIpxModel::kImmediate, 6), std::vector<std::uint8_t>(6, 0xFF));
    // Two fragment descriptors of six bytes follow the count, each a far pointer and a size. The
    // sizes therefore stand at 2 + 4 = 6 and 2 + 6 + 4 = 12: 30 bytes for the IPX header and 54
    // for the notice.
    EXPECT_EQ(machine_.Word(ecb + TIpxModel::kFragments), 2);
    EXPECT_EQ(machine_.Word(ecb + TIpxModel::kFragments + 6), 30);
    EXPECT_EQ(machine_.Word(ecb + TIpxModel::kFragments + 12), 54);

    Call(8, {.bx = 0x3084});
    EXPECT_EQ(ipx_.closedSockets, std::vector<std::uint16_t>{0x3084});
}

// What IPX answers in DX is written back to the caller, opened or not; a socket that did not open is not
// listened on.
TEST_F(IpxMessage, ListensOnlyOnASocketThatOpened)
{
    ASSERT_EQ(Result(4), 1);
    ipx_.openAnswer = TIpxModel::kSocketTableFull;
    // An assigned socket of 0 differs from the 3084h in the buffer, so the write-back can be seen
    // even though the open fails.
    ipx_.assign = 0;
    machine_.WriteBytes(kCallerBuffer.Linear(), std::array<std::uint8_t, 2>{0x84, 0x30});
    EXPECT_EQ(Result(9, {.di = kCallerBuffer.offset, .es = kCallerBuffer.segment}),
              TIpxModel::kSocketTableFull);
    EXPECT_EQ(machine_.Word(kCallerBuffer.Linear()), 0);
    EXPECT_EQ(ipx_.listens, 0);
}

// A client that asks for another socket (0: any) gets the one IPX assigns, and both blocks use it, since IPX
// takes blocks only for a socket that is open; the packets still go to socket 8430h, where every workstation
// listens.
TEST_F(IpxMessage, UsesTheSocketThatIpxAssignsButSendsTo8430h)
{
    ASSERT_EQ(Result(4), 1);
    Configure();
    ipx_.assign = 0x5140;  // the bytes 40h 51h
    // Start() cannot be used here because it always asks for socket 8430h; this client asks for 0
    // instead.
    machine_.WriteWord(kCallerBuffer.Linear(), 0);
    ASSERT_EQ(Result(9, {.di = kCallerBuffer.offset, .es = kCallerBuffer.segment}), 0);
    EXPECT_EQ(ipx_.openedSocket, 0);
    EXPECT_EQ(machine_.Word(kCallerBuffer.Linear()), 0x5140);
    ASSERT_TRUE(ipx_.pendingListen);
    EXPECT_EQ(machine_.Word(ipx_.pendingListen->Linear() + TIpxModel::kSocket), 0x5140);
    // The notice overwrites the socket word in the same buffer, so the assigned socket had to be
    // checked before this. From here on the module must rely on its own copy.
    machine_.WriteBytes(kCallerBuffer.Linear(), Notice(qv::NoticeKind::NewEntry));
    Call(0x0B, {.di = kCallerBuffer.offset, .es = kCallerBuffer.segment});
    ASSERT_EQ(ipx_.sent.size(), 1u);
    EXPECT_EQ(ipx_.sent.front().socket, (std::vector<std::uint8_t>{0x40, 0x51}));
    // Bytes 16 and 17 of the IPX header are the destination socket, which stays apart from the
    // socket in the control block.
    EXPECT_EQ(ipx_.sent.front().header[16], 0x84);
    EXPECT_EQ(ipx_.sent.front().header[17], 0x30);
}

TEST_F(IpxMessage, FiltersWhatConcernsThisUser)
{
    using enum qv::NoticeKind;
    // The stored time has its top bit set on purpose. A signed comparison would take 90000000h as
    // negative and so would not see 10000000h as earlier.
    constexpr std::uint32_t kStored = 0x9000'0000;
    // The defaults describe a notice that changes nothing, so a case names only the fields it
    // expects to change, and {} means that the notice is ignored.
    struct Expected {
        std::uint16_t waiting = 0, record = 0, stop = 0;
        std::uint32_t alarm = kStored;
    };
    // The cases by the high word differ from the right id in that word alone, for example
    // 00C1FFEEh against 00C0FFEEh, and catch a filter that compares only low words. Urgent and
    // alarm notices pass with database 7, while new entry and stop indexing need the matching
    // database.
    const struct {
        const char* what;
        std::vector<std::uint8_t> notice;
        Expected expected;
    } cases[] = {
        {"new entry", Notice(NewEntry), {.waiting = 2}},
        {"new entry, other database", Notice(NewEntry, {kSlot}, kSystem, 7), {}},
        {"new entry, other user", Notice(NewEntry, {kSlot + 1}), {}},
        {"new entry, other system", Notice(NewEntry, {kSlot}, 9), {}},
        {"new entry, other system by its high word", Notice(NewEntry, {kSlot}, kSystem ^ 0x0001'0000), {}},
        {"new entry, other database by its high word",
         Notice(NewEntry, {kSlot}, kSystem, kDatabase ^ 0x0100'0000),
         {}},
        {"urgent",
         Notice(UrgentMessage, {kSlot}, kSystem, 7, 0x6000'0001, 321),
         {.waiting = 2, .record = 321, .alarm = 0x6000'0001}},
        {"alarm later", Notice(AlarmToday, {kSlot}, kSystem, kDatabase, 0x9000'0001), {}},
        {"alarm later by its high word", Notice(AlarmToday, {kSlot}, kSystem, kDatabase, 0xA000'0000), {}},
        {"alarm at the same time", Notice(AlarmToday, {kSlot}, kSystem, kDatabase, kStored), {}},
        {"alarm earlier",
         Notice(AlarmToday, {kSlot}, kSystem, kDatabase, 0x8FFF'FFFF),
         {.alarm = 0x8FFF'FFFF}},
        {"alarm earlier, compared unsigned",
         Notice(AlarmToday, {kSlot}, kSystem, kDatabase, 0x1000'0000),
         {.alarm = 0x1000'0000}},
        {"alarm earlier, any database",
         Notice(AlarmToday, {kSlot}, kSystem, 7, 0x8000'0000),
         {.alarm = 0x8000'0000}},
        {"alarm earlier, other system by its high word",
         Notice(AlarmToday, {kSlot}, kSystem ^ 0x8000'0000, kDatabase, 0x1000'0000),
         {}},
        {"stop indexing", Notice(StopIndexing), {.stop = 1}},
        {"stop indexing, other database", Notice(StopIndexing, {kSlot}, kSystem, 7), {}},
        {"stop indexing, other database by its high word",
         Notice(StopIndexing, {kSlot}, kSystem, kDatabase ^ 0x8000'0000),
         {}},
        {"changed", Notice(EntryChanged), {}},
        {"test, other system", Notice(Test, {kSlot}, 9, 9), {.waiting = 2}},
        {"test, other user", Notice(Test, {kSlot - 1}, 9, 9), {}},
    };
    Start();
    for (const auto& [what, notice, expected] : cases) {
        // Clearing 128 bytes covers the last field, the word at 126. The alarm must be stored
        // after this, or it would be wiped to 0 again.
        machine_.WriteBytes(kStatus.Linear(), std::vector<std::uint8_t>(128, 0));
        machine_.WriteDword(kStatus.Linear() + kEarliestAlarm, kStored);
        const int listens = ipx_.listens;
        // Deliver() calls the service routine before it returns, so the status block can be read
        // straight away without waiting.
        ASSERT_TRUE(ipx_.Deliver(notice)) << what;
        EXPECT_EQ(ipx_.listens, listens + 1) << what << ": the listen was not resubmitted";
        // The last IPX call was the new listen made by the service routine, so the recorded stack
        // is the one that routine was running on.
        EXPECT_EQ(ipx_.stackAtLastCall.segment, kModule) << what << ": not on the module's second stack";
        EXPECT_EQ(Status(kWaiting), expected.waiting) << what;
        EXPECT_EQ(Status(kUrgentRecord), expected.record) << what;
        EXPECT_EQ(Status(kStopIndexing), expected.stop) << what;
        EXPECT_EQ(machine_.Dword(kStatus.Linear() + kEarliestAlarm), expected.alarm) << what;
    }
}

// Receives that must be dropped; in each the listen is still resubmitted.
TEST_F(IpxMessage, DropsWhatCannotBeTrusted)
{
    // Slot 256 + 77 = 333 has 77 as its low byte, so a check that looks only at that byte would
    // take the notice as its own.
    const struct {
        const char* what;
        int slot;
        bool statusBlock;
        std::size_t length;
        std::uint8_t completion;
    } cases[] = {
        {"a slot above 255", 256 + kSlot, true, 54, 0}, {"a slot far above", 0xFFFF, true, 54, 0},
        {"no status block", kSlot, false, 54, 0},       {"a failed receive", kSlot, true, 54, 0xFC},
        {"a short receive", kSlot, true, 40, 0},
    };
    for (const auto& [what, slot, statusBlock, length, completion] : cases) {
        // The module keeps its slot and status pointer between calls, so each case needs a fresh
        // copy to be free of the case before it.
        TRealModeMachine machine;
        machine.LoadImage("ipxmsg.bin", kModule);
        TIpxModel ipx(machine);
        const auto call = [&](std::uint8_t function, Registers in = {}) {
            in.ax = static_cast<std::uint16_t>(function << 8);
            return machine.CallFar({kModule, 0}, in).ax;
        };
        const auto before = machine.Bytes(0, 0x400);  // where an unset status pointer would write
        ASSERT_EQ(call(4), 1);
        if (statusBlock)
            call(1, {.di = kStatus.offset, .es = kStatus.segment});
        call(2, {.bx = static_cast<std::uint16_t>(slot)});
        call(0x0C, {.di = kSystem >> 16, .es = kSystem & 0xFFFF});
        call(0x0D, {.di = kDatabase >> 16, .es = kDatabase & 0xFFFF});
        ASSERT_EQ(call(9, {.di = kCallerBuffer.offset, .es = kCallerBuffer.segment}), 0) << what;
        // Stale bytes of a good notice already lie in the buffer when the failed or short one arrives.
        // It names every user, so that only the module's own checks can keep it out.
        auto notice = Notice(qv::NoticeKind::Test);
        // The user set is a bit map of 32 bytes from offset 2, one bit for each of 256 users, so
        // filling it with FFh addresses slots 0 to 255.
        std::fill_n(notice.begin() + 2, 32, 0xFF);
        if (length < 54 || completion != 0) {
            ASSERT_TRUE(ipx.Deliver(notice, 0xFC));
            machine.WriteWord(kStatus.Linear() + kWaiting, 0);
        }
        // At length 40 the model writes only the first 40 bytes, and bytes 40 to 53 remain from
        // the delivery above. The buffer then holds a complete notice, and only the received
        // length tells that this one was short.
        notice.resize(length);
        ASSERT_TRUE(ipx.Deliver(notice, completion)) << what;
        EXPECT_EQ(machine.Word(kStatus.Linear() + kWaiting), 0) << what;
        EXPECT_EQ(machine.Bytes(0, 0x400), before) << what;
        EXPECT_TRUE(ipx.pendingListen) << what;
    }
}

TEST_F(IpxMessage, BroadcastsTheCallersNoticeAndWaitsForTheSendBlock)
{
    Start();
    const auto notice = Notice(qv::NoticeKind::UrgentMessage);
    machine_.WriteBytes(kCallerBuffer.Linear(), notice);
    // With sends held, the first block stays in use until the module relinquishes. The second call
    // must therefore wait by relinquishing before it may use the block again.
    ipx_.holdSends = true;
    Call(0x0B, {.di = kCallerBuffer.offset, .es = kCallerBuffer.segment});
    Call(0x0B, {.di = kCallerBuffer.offset, .es = kCallerBuffer.segment});
    EXPECT_EQ(ipx_.sendsWhileInFlight, 0);
    EXPECT_GE(ipx_.relinquishes, 1);
    ASSERT_EQ(ipx_.sent.size(), 2u);
    const auto& [header, sentNotice, socket, immediate, esr] = ipx_.sent.front();
    EXPECT_EQ(sentNotice, notice);
    EXPECT_EQ(socket, (std::vector<std::uint8_t>{0x84, 0x30}));
    EXPECT_EQ(immediate, std::vector<std::uint8_t>(6, 0xFF));
    EXPECT_EQ(esr, FarPointer{}) << "nobody waits for a send";
    EXPECT_EQ(header[5], 4) << "packet type";
    // Bytes 6 to 9 are the destination network, where 0 means the local one, and bytes 10 to 15
    // the destination node, where all FFh means a broadcast.
    EXPECT_EQ(std::vector<std::uint8_t>(header.begin() + 6, header.begin() + 10),
              std::vector<std::uint8_t>(4, 0));
    EXPECT_EQ(std::vector<std::uint8_t>(header.begin() + 10, header.begin() + 16),
              std::vector<std::uint8_t>(6, 0xFF));
    EXPECT_EQ(header[16], 0x84);
    EXPECT_EQ(header[17], 0x30);
}

// A call that arrives while one is in progress, as from a receive routine, does nothing; a notice that
// arrives during a call is filtered all the same.
TEST_F(IpxMessage, StaysOutOfACallInProgress)
{
    Start();
    std::optional<Registers> inner;
    ipx_.duringListen = [&] {
        // AX = 0077h asks for function 0. Had the module served it, AX would have come back as
        // 171, so an unchanged 0077h shows that the nested call was turned away.
        if (!inner)
            inner = machine_.CallFar({kModule, 0}, {.ax = 0x0077, .bx = 300});
    };
    Call(0x0A);
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->ax, 0x0077) << "the size function ran inside another call";

    bool delivered = false;
    // The flag is set before Deliver() because the service routine may listen again, which runs
    // this hook once more; otherwise deliveries could nest without end.
    ipx_.duringListen = [&] {
        if (!delivered)
            delivered = true, ipx_.Deliver(Notice(qv::NoticeKind::Test));
    };
    Call(0x0A);
    EXPECT_TRUE(delivered);
    EXPECT_EQ(Status(kWaiting), 2);
    EXPECT_TRUE(ipx_.pendingListen);
}

/// A workstation of its own, for tests that need two or a fresh one for each case.
struct TIpxStation {
    explicit TIpxStation(std::uint16_t at = kModule) : segment(at) { machine.LoadImage("ipxmsg.bin", at); }
    std::uint16_t Call(std::uint8_t function, Registers in = {})
    {
        in.ax = static_cast<std::uint16_t>(function << 8);
        return machine.CallFar({segment, 0}, in).ax;
    }
    void Start(int slot)
    {
        ASSERT_EQ(Call(4), 1);
        Call(1, {.di = kStatus.offset, .es = kStatus.segment});
        Call(2, {.bx = static_cast<std::uint16_t>(slot)});
        Call(0x0C, {.di = kSystem >> 16, .es = kSystem & 0xFFFF});
        Call(0x0D, {.di = kDatabase >> 16, .es = kDatabase & 0xFFFF});
        machine.WriteBytes(kCallerBuffer.Linear(), std::array<std::uint8_t, 2>{0x84, 0x30});
        ASSERT_EQ(Call(9, {.di = kCallerBuffer.offset, .es = kCallerBuffer.segment}), 0);
        ASSERT_TRUE(ipx.pendingListen);
    }
    std::uint16_t Status(std::uint32_t field) const { return machine.Word(kStatus.Linear() + field); }

    std::uint16_t segment;
    TRealModeMachine machine;
    TIpxModel ipx{machine};
};

// Whichever way the direction flag points when the client calls or IPX interrupts, the notice gets through
// and the caller gets its flag back.
TEST(IpxMessageCopies, TwoCopiesPassANoticeFromOneToTheOther)
{
    for (const bool down : {false, true}) {
        // The copies are loaded at different segments, 1000h and 2000h, so neither can depend on
        // one fixed load address.
        TIpxStation sender, receiver(0x2000);
        sender.machine.SetDirectionFlag(down);
        receiver.machine.SetDirectionFlag(down);
        sender.ipx.peer = &receiver.ipx;
        // The receiver starts first so that its listen is already pending when the sender
        // broadcasts. The send, the delivery to the peer and the peer's filtering then all happen
        // inside the one call of function 0Bh.
        receiver.Start(200);
        sender.Start(kSlot);
        sender.machine.WriteBytes(kCallerBuffer.Linear(),
                                  Notice(qv::NoticeKind::UrgentMessage, {200}, kSystem, 1, 0x1234'5678, 42));
        sender.Call(0x0B, {.di = kCallerBuffer.offset, .es = kCallerBuffer.segment});
        EXPECT_EQ((sender.machine.Flags() & TRealModeMachine::kDirectionFlag) != 0, down) << down;
        ASSERT_EQ(sender.ipx.sent.size(), 1u) << down;
        EXPECT_EQ(sender.ipx.sent.front().header[5], 4) << down;
        EXPECT_EQ(receiver.Status(kWaiting), 2) << down;
        EXPECT_EQ(receiver.Status(kUrgentRecord), 42) << down;
        EXPECT_EQ(receiver.machine.Dword(kStatus.Linear() + kEarliestAlarm), 0x1234'5678u) << down;
        EXPECT_TRUE(receiver.ipx.pendingListen) << down << ": the listen was not resubmitted";
        // The sender has slot 77 and the notice names only slot 200, so sending must leave the
        // sender's own status block alone.
        EXPECT_EQ(sender.Status(kWaiting), 0) << down << ": the sender is not slot 200";
    }
}

}  // namespace
