/*
 * Runs the module image vinmsg.bin on an emulated real-mode machine against a model of VINES, and
 * checks the registers it returns, the requests that reach the model and the status area it fills.
 * Nearly every test builds a fresh station for each case, so nothing carries over from one case to
 * the next. The presence test (function 4) has to succeed before the transport functions work;
 * function 9 then opens the socket, posts a receive and names the routine. From there notices go
 * out through function 0Bh and come in when the model calls that routine.
 */
#include "ModuleTesting.h"
#include "VinesModel.h"

#include <gtest/gtest.h>

namespace {

// Two different values, so that a request made under the module's process can be told from one
// made under the caller's.
constexpr std::uint16_t kFirstProcess = 0x0520, kLaterProcess = 0x0730;

/// One workstation: DOS's current process, the BIOS screen, VINES and the module loaded at kModule.
struct TWorkstation {
    // The handlers and the process hook keep the address of this object, so a station must stay
    // where it was built and must not be copied or moved.
    explicit TWorkstation(bool marked = true, bool running = true) : vines(machine, marked, running)
    {
        machine.LoadImage("vinmsg.bin", kModule);
        // DOS keeps just one current process here: 51h reads it into BX and 50h sets it from BX.
        // Other functions come back with their registers unchanged.
        machine.SetInterrupt(0x21, [this](Registers& r) {
            if (r.ax >> 8 == 0x51)
                r.bx = process;
            else if (r.ax >> 8 == 0x50)
                process = r.bx;
        });
        // Function 0Ah adds CX copies of AL, so one call with CX = 50 puts 50 characters on the
        // screen string. A beep is counted only for 0Eh with AL = 7, the bell character; other
        // output leaves no trace.
        machine.SetInterrupt(0x10, [this](Registers& r) {
            if (r.ax >> 8 == 0x0A && r.bx >> 8 == 0)  // the page that shows
                screen.append(r.cx, static_cast<char>(r.ax));
            else if (r.ax == 0x0E07)
                ++beeps;
        });
        vines.process = [this] { return process; };
    }
    // The function number replaces AH while AL stays as given, so Call(4) goes in with AX = 0400h
    // and all other registers as in the argument.
    Registers Call(std::uint8_t function, Registers in = {})
    {
        in.ax = static_cast<std::uint16_t>(function << 8 | (in.ax & 0xFF));
        return machine.CallFar({kModule, 0}, in);
    }
    // Brings the module to the state where it can send and be called back: presence test first,
    // then the status area, the slot and the two numbers, and function 9 last. A failed ASSERT
    // here ends only this helper, not the test that called it.
    void Start(int slot = kSlot)
    {
        ASSERT_EQ(Call(4).ax, 3);
        Call(1, {.di = kStatus.offset, .es = kStatus.segment});
        Call(2, {.bx = static_cast<std::uint16_t>(slot)});
        // A 32-bit number travels as a register pair, high word in DI and low word in ES:
        // 12345678h would go in as DI = 1234h and ES = 5678h.
        Call(0x0C, {.di = kSystem >> 16, .es = kSystem & 0xFFFF});
        Call(0x0D, {.di = kDatabase >> 16, .es = kDatabase & 0xFFFF});
        Call(9);
        ASSERT_TRUE(vines.pendingReceive);
    }
    // Puts the notice into machine memory and passes its address in ES:DI. The answer must be 0
    // even in the tests that make the model fail the send, so a failure has to be looked for on
    // the screen and in the beeps.
    void Send(const std::vector<std::uint8_t>& notice)
    {
        machine.WriteBytes(kCallerBuffer.Linear(), notice);
        EXPECT_EQ(Call(0x0B, {.di = kCallerBuffer.offset, .es = kCallerBuffer.segment}).ax, 0);
    }
    std::vector<std::uint16_t> Codes() const
    {
        std::vector<std::uint16_t> codes;
        for (const auto& request : vines.requests)
            codes.push_back(request.code);
        return codes;
    }
    // Reads a word at an offset into the area that function 1 handed to the module.
    std::uint16_t Status(std::uint32_t field) const { return machine.Word(kStatus.Linear() + field); }

    // Declared before the model because members are built in this order, and the model's
    // constructor already writes to the machine and sets its interrupt.
    TRealModeMachine machine;
    TVinesModel vines;
    std::uint16_t process = kFirstProcess;
    std::string screen;
    int beeps = 0;
};

// No presence test comes first, so these numbers must give the same result whether or not VINES
// was found. Functions 1, 2, 0Ch and 0Dh are listed because they return every register as it came,
// although they take values.
TEST(VinesMessage, ReportsItsSizeAndLeavesOtherNumbersAlone)
{
    TWorkstation station;
    const Registers in{.bx = 1, .cx = 2, .dx = 3, .si = 4, .di = 5, .bp = 6, .ds = 0x4000, .es = 0x5000};
    for (const std::uint8_t function : {0, 1, 2, 5, 6, 7, 0x0C, 0x0D, 0x0E, 0xFF}) {
        Registers given = in;
        given.ax = static_cast<std::uint16_t>(function << 8 | 0xA5);
        Registers expected = given;
        // The whole of AX is replaced, AL included. The size is in 16-byte paragraphs: the stack
        // test further down takes 156 * 16 = 2496 bytes as the module's extent.
        if (function == 0)
            expected.ax = 156;
        EXPECT_EQ(station.machine.CallFar({kModule, 0}, given), expected) << int{function};
    }
}

// VINES is the vector among 60h-66h whose handler has the mark just before it, whatever other handlers
// come before it.
TEST(VinesMessage, FindsTheMarkedVector)
{
    // An answer of 3 means found and running, FFFFh means not found. With the handler at offset 0,
    // subtracting 4 would wrap to FFFCh, so that vector must be passed over even though the mark
    // can be read there.
    const struct {
        const char* what;
        std::uint8_t vector;
        std::string_view mark;
        FarPointer handler;
        std::uint16_t expected;
        std::vector<std::uint8_t> others;  ///< vectors with a handler of another program before it
        std::string_view otherMark = "";
    } cases[] = {
        {"first vector", 0x60, "BANV", {0xF100, 0x0014}, 3, {}},
        {"last vector", 0x66, "BANV", {0xF100, 0x0014}, 3, {}},
        {"past the range", 0x67, "BANV", {0xF100, 0x0014}, 0xFFFF, {}},
        {"another mark", 0x62, "BANX", {0xF100, 0x0014}, 0xFFFF, {}},
        {"offset 0, the mark before it", 0x61, "BANV", {0xF200, 0x0000}, 0xFFFF, {}},
        {"after other handlers", 0x64, "BANV", {0xF100, 0x0014}, 3, {0x60, 0x61, 0x62, 0x63}},
        {"after others marked otherwise", 0x63, "BANV", {0xF100, 0x0014}, 3, {0x60, 0x62}, "BANW"},
        {"only others", 0x66, "XXXX", {0xF100, 0x0014}, 0xFFFF, {0x60, 0x61, 0x65}, "NABV"},
    };
    for (const auto& [what, vector, mark, handler, expected, others, otherMark] : cases) {
        // Built without a mark, so that the model adds no marked vector beside the ones the case
        // sets up.
        TWorkstation station(false);
        for (const std::uint8_t other : others) {
            // Each vector gets its own address, 16 bytes apart: 60h lies at offset 0700h and 66h
            // at 0760h. A four-byte mark before one handler therefore never touches its neighbour.
            const FarPointer elsewhere{0xF300, static_cast<std::uint16_t>(0x0100 + 0x10 * other)};
            if (otherMark.empty())
                station.machine.SetVector(other, elsewhere);
            else
                InstallVinesVector(station.machine, other, otherMark, elsewhere);
        }
        InstallVinesVector(station.machine, vector, mark, handler);
        // The handler answers as a running VINES does, with AX = 0 for a request taken and a zero
        // status word in the block at DS:BX. No case uses vector 0, so 0 can stand for "not
        // raised".
        std::uint8_t raised = 0;
        station.machine.SetInterrupt(vector, [&](Registers& r) {
            raised = vector;
            r.ax = 0;
            station.machine.WriteWord(FarPointer{r.ds, r.bx}.Linear() + TVinesModel::kStatus, 0);
        });
        EXPECT_EQ(station.Call(4).ax, expected) << what;
        // The module must raise the very vector it found, and must not raise the case's vector
        // when the mark or the range rules it out.
        EXPECT_EQ(raised, expected == 3 ? vector : 0) << what;
    }
}

// Before a presence test that found VINES running, every transport function fails with -1 and neither the
// service interrupt nor the BIOS is raised.
TEST(VinesMessage, WithoutVinesFailsAndRaisesNothing)
{
    // The first case has VINES marked and running but skips function 4, which shows that the other
    // functions do not look for it themselves. In the last one the model answers AX = 1, so the
    // status word is never written and must not be taken for success.
    const struct {
        const char* what;
        bool marked, running, presence, taken = true;
    } cases[] = {
        {"no presence test", true, true, false},
        {"no mark", false, true, true},
        {"not running", true, false, true},
        {"presence request not made", true, true, true, false},
    };
    for (const auto& [what, marked, running, presence, taken] : cases) {
        TWorkstation station(marked, running);
        station.vines.takesPresence = taken;
        if (presence) {
            EXPECT_EQ(station.Call(4).ax, 0xFFFF) << what;
        }
        // Counted after the presence test, which may itself have raised the interrupt; only what
        // the five functions add matters.
        const int raised = station.machine.InterruptCount(TVinesModel::kInterrupt);
        for (const std::uint8_t function : {3, 8, 9, 0x0A, 0x0B})
            EXPECT_EQ(station.Call(function, {.di = kCallerBuffer.offset, .es = kCallerBuffer.segment}).ax,
                      0xFFFF)
                << what << ' ' << int{function};
        EXPECT_EQ(station.machine.InterruptCount(TVinesModel::kInterrupt), raised) << what;
        EXPECT_EQ(station.machine.InterruptCount(0x10), 0) << what;
        EXPECT_EQ(station.machine.InterruptCount(0), 0) << what << ": the unpatched interrupt";
    }
}

// The model writes the six bytes into the request block, and function 3 has to bring them from
// there to the caller's ES:DI.
TEST(VinesMessage, GivesTheStationAddress)
{
    TWorkstation station;
    ASSERT_EQ(station.Call(4).ax, 3);
    station.Call(3, {.di = kCallerBuffer.offset, .es = kCallerBuffer.segment});
    EXPECT_EQ(station.machine.Bytes(kCallerBuffer.Linear(), 6),
              std::vector<std::uint8_t>(std::begin(TVinesModel::kStation), std::end(TVinesModel::kStation)));
}

// Start opens the socket, posts one receive on it and names the routine; all from the module's own stack and
// under the DOS process of the first call, whoever calls later.
TEST(VinesMessage, StartsUnderItsOwnProcessAndStack)
{
    TWorkstation station;
    station.Call(0);  // the first call makes this process the module's
    station.process = kLaterProcess;
    station.Start();
    // The order matters: the receive needs the handle that the open request returns, and the
    // routine is named once there is a receive to complete.
    EXPECT_EQ(station.Codes(), (std::vector<std::uint16_t>{TVinesModel::kPresence, TVinesModel::kOpen,
                                                           TVinesModel::kReceive, TVinesModel::kRoutine}));
    for (const auto& request : station.vines.requests) {
        // The model asks for the current process at the moment of each request, so the module must
        // have switched to its own before raising the interrupt and may switch back only
        // afterwards.
        EXPECT_EQ(request.process, kFirstProcess) << request.code;
        EXPECT_EQ(request.stack.segment, kModule) << request.code << ": not on the module's own stack";
        // The module is loaded at offset 0 of its segment and is 156 paragraphs long, so a stack
        // offset of 2496 or more would lie beyond its memory.
        EXPECT_LT(request.stack.offset, 156 * 16) << request.code;
    }
    EXPECT_EQ(station.process, kLaterProcess) << "the caller's process was not given back";
    // The handle the model wrote into the open request must have been carried over into the
    // receive.
    EXPECT_EQ(station.vines.receiveHandle, TVinesModel::kHandle);
    const std::uint32_t block = station.vines.pendingReceive->Linear();
    EXPECT_EQ(station.vines.pendingReceive->segment, kModule);
    EXPECT_EQ(station.machine.Word(block + TVinesModel::kSize), 54);
    EXPECT_EQ(station.vines.routine.segment, kModule);

    // Function 0Ah posts a receive only when none is pending. The model counts a second posting of
    // the same block, so the count has to stay at 0.
    station.Call(0x0A);
    EXPECT_EQ(station.vines.resubmittedWhilePending, 0) << "a pending receive was posted again";
    EXPECT_EQ(station.beeps, 0);
}

// Function 9 hands back the status of the failed open in AX. With no socket, function 0Ah must
// then fail with -1 instead of posting a receive.
TEST(VinesMessage, ASocketThatDidNotOpenBeepsAndGetsNoReceive)
{
    TWorkstation station;
    station.vines.openStatus = 0x0C;
    ASSERT_EQ(station.Call(4).ax, 3);
    EXPECT_EQ(station.Call(9).ax, 0x0C);
    EXPECT_EQ(station.beeps, 1);
    EXPECT_FALSE(station.vines.pendingReceive);
    EXPECT_EQ(station.Call(0x0A).ax, 0xFFFF);
    EXPECT_FALSE(station.vines.pendingReceive);
}

// Posting the receive and naming the routine each beep when VINES refuses them.
TEST(VinesMessage, BeepsWhenTheReceiveCannotBePosted)
{
    // The receive is posted before the routine is named, so it is still pending when only the
    // routine is refused. Either failure gives exactly one beep.
    const struct {
        const char* what;
        std::uint16_t receive, routine;
        bool pending;
    } cases[] = {
        {"receive refused", 0x0301, 0, false},
        {"routine refused", 0, 0x0302, true},
    };
    for (const auto& [what, receive, routine, pending] : cases) {
        TWorkstation station;
        station.vines.receiveStatus = receive;
        station.vines.routineStatus = routine;
        ASSERT_EQ(station.Call(4).ax, 3);
        station.Call(9);
        EXPECT_EQ(station.beeps, 1) << what;
        EXPECT_EQ(station.vines.pendingReceive.has_value(), pending) << what;
    }
}

// Whatever arrives, the receive is posted again before the routine returns -1; only a whole notice
// received without error reaches the filter, and an error beeps.
TEST(VinesMessage, FiltersWholeIntactNoticesAndAlwaysReposts)
{
    // The length is what the model delivers and the status is how the receive completed; the last
    // two columns are the expected waiting word and number of beeps.
    const struct {
        const char* what;
        std::size_t length;
        std::uint16_t status;
        std::uint16_t waiting;
        int beeps;
    } cases[] = {
        {"a notice", 54, 0, 2, 0},
        {"a short one", 40, 0, 0, 0},
        {"a failed one", 54, 0x0107, 0, 1},
    };
    for (const auto& [what, length, status, waiting, beeps] : cases) {
        TWorkstation station;
        station.Start();
        // Stale bytes of a good notice lie in the buffer when the short or failed one arrives.
        auto notice = Notice(qv::NoticeKind::Test);
        ASSERT_TRUE(station.vines.Deliver(notice));
        // Cleared after the good notice, so that a 2 read later can come only from the second
        // delivery.
        station.machine.WriteWord(kStatus.Linear() + kWaiting, 0);
        const auto before = station.vines.requests.size();
        notice.resize(length);
        ASSERT_TRUE(station.vines.Deliver(notice, status)) << what;
        EXPECT_EQ(station.Status(kWaiting), waiting) << what;
        EXPECT_EQ(station.beeps, beeps) << what;
        EXPECT_EQ(station.vines.routineAnswer, 0xFFFF) << what;
        // The model keeps this false once any delivery has changed a register, so it covers both
        // deliveries.
        EXPECT_TRUE(station.vines.routineKeptRegisters) << what;
        EXPECT_TRUE(station.vines.pendingReceive) << what << ": not re-posted";
        // One delivery may cause one request, the new posting of the receive, and nothing else.
        ASSERT_EQ(station.vines.requests.size(), before + 1) << what;
        EXPECT_EQ(station.vines.requests.back().stack.segment, kModule)
            << what << ": not on the second stack";
    }
}

// A send returns 0 whatever happens; a failure shows as 50 copies of a character and one beep.
TEST(VinesMessage, SendsItsOwnCopyAndShowsAFailure)
{
    // The character shown comes with the failure: status 0241h has the low byte 41h, which is 'A',
    // while a request that was not made shows '0'.
    const struct {
        const char* what;
        bool refused;
        std::uint16_t status;
        std::string screen;
    } cases[] = {
        {"sent", false, 0, ""},
        {"request not made", true, 0, std::string(50, '0')},
        {"refused by VINES", false, 0x0241, std::string(50, 'A')},
    };
    for (const auto& [what, refused, status, screen] : cases) {
        TWorkstation station;
        station.Start();
        station.vines.refuseSends = refused;
        station.vines.sendStatus = status;
        const auto notice = Notice(qv::NoticeKind::NewEntry);
        // The model runs this hook before it reads the block. Had the block pointed at the
        // caller's buffer, the recorded message would be 54 bytes of EEh.
        station.vines.duringRequest = [&] {  // the caller's buffer is no longer the one sent
            station.machine.WriteBytes(kCallerBuffer.Linear(), std::vector<std::uint8_t>(54, 0xEE));
        };
        station.Send(notice);
        EXPECT_EQ(station.screen, screen) << what;
        EXPECT_EQ(station.beeps, screen.empty() ? 0 : 1) << what;
        // A refused request returns before the model records anything, whereas one that fails with
        // a status is recorded first and can be compared.
        if (!refused) {
            ASSERT_EQ(station.vines.sent.size(), 1u) << what;
            EXPECT_EQ(station.vines.sent.front(), notice) << what;
            EXPECT_EQ(station.vines.lastDestination, std::vector<std::uint8_t>(6, 0xFF)) << what;
        }
    }
}

// A call that arrives while one is in progress does nothing; a notice that arrives during a call is
// filtered all the same, and leaves the call's own request as it was, whichever way the direction flag
// points when VINES calls back.
TEST(VinesMessage, StaysOutOfACallInProgress)
{
    for (const bool down : {false, true}) {
        TWorkstation station;
        station.Start();
        station.machine.SetDirectionFlag(down);
        std::optional<Registers> inner;
        bool delivered = false;
        // The delivery makes the module post its receive again, which is a request and enters this
        // hook a second time. The flag is therefore set before Deliver, and each action happens
        // once.
        station.vines.duringRequest = [&] {
            if (!inner)
                inner = station.machine.CallFar({kModule, 0}, {.ax = 0x0099});
            if (!delivered) {
                delivered = true;
                EXPECT_TRUE(station.vines.Deliver(Notice(qv::NoticeKind::Test))) << down;
            }
        };
        const auto notice = Notice(qv::NoticeKind::NewEntry);
        station.Send(notice);
        ASSERT_TRUE(inner) << down;
        // Function 0 would have answered 156, which is 9Ch. AX still holding 0099h shows that the
        // inner call was turned away.
        EXPECT_EQ(inner->ax, 0x0099) << down;
        EXPECT_EQ(station.Status(kWaiting), 2) << down;
        EXPECT_TRUE(station.vines.pendingReceive) << down;
        // The delivery ran before the model read the send block, so an equal message shows that
        // the routine did not disturb it.
        EXPECT_EQ(station.vines.sent, std::vector<std::vector<std::uint8_t>>{notice}) << down;
        EXPECT_EQ(station.screen, "") << down;
    }
}

// Shut-down takes the routine away and closes the socket, whatever came before, and sounds nothing however
// VINES answers; a receive that completes as the module shuts down is not posted again.
TEST(VinesMessage, ShutDownRemovesTheRoutineAndClosesTheSocket)
{
    const struct {
        const char* what;
        std::uint16_t openStatus, routineStatus;
    } cases[] = {
        {"started", 0, 0},
        {"the socket did not open", 0x0C, 0},
        {"the routine is not taken away", 0, 0x0302},
    };
    // The start is spelled out here because Start insists on a pending receive, which the case
    // with the failed open cannot have.
    for (const auto& [what, openStatus, routineStatus] : cases) {
        TWorkstation station;
        station.vines.openStatus = openStatus;
        ASSERT_EQ(station.Call(4).ax, 3) << what;
        station.Call(1, {.di = kStatus.offset, .es = kStatus.segment});
        station.Call(2, {.bx = kSlot});
        station.Call(9);
        const bool opened = openStatus == 0;
        ASSERT_EQ(station.vines.pendingReceive.has_value(), opened) << what;
        // A failed open has already beeped once, so shut-down is measured against this count and
        // not against 0.
        const int beeps = station.beeps;
        const FarPointer routine = station.vines.routine;
        // Set only now, so that function 9 could name the routine and just its removal is refused.
        station.vines.routineStatus = routineStatus;
        const auto before = station.vines.requests.size();
        station.Call(8);
        const auto codes = station.Codes();
        // The routine goes before the socket, and both requests are made even if no socket was
        // opened or the first one failed.
        EXPECT_EQ(
            std::vector<std::uint16_t>(codes.begin() + static_cast<std::ptrdiff_t>(before), codes.end()),
            (std::vector<std::uint16_t>{TVinesModel::kRoutine, TVinesModel::kClose}))
            << what;
        EXPECT_EQ(station.beeps, beeps) << what;
        EXPECT_EQ(station.vines.routine.offset == 0, routineStatus == 0) << what;
        // Without an opened socket the close request carries handle 0.
        EXPECT_EQ(station.vines.closedHandle, opened ? TVinesModel::kHandle : 0) << what;
        if (opened) {
            station.vines.routine = routine;  // its completion was under way
            ASSERT_TRUE(station.vines.Deliver(Notice(qv::NoticeKind::Test))) << what;
            EXPECT_EQ(station.Status(kWaiting), 2) << what;
            EXPECT_FALSE(station.vines.pendingReceive) << what << ": posted again after shut-down";
        }
        // Emptied so that a receive seen after the next call must have been posted by it.
        station.vines.pendingReceive.reset();
        station.Call(0x0A);
        EXPECT_FALSE(station.vines.pendingReceive) << what << ": posted on a closed socket";
    }
}

// Whichever way the direction flag points when the client calls or VINES calls back, the notice gets
// through and the caller gets its flag back.
TEST(VinesMessage, TwoCopiesPassANoticeFromOneToTheOther)
{
    for (const bool down : {false, true}) {
        TWorkstation sender, receiver;
        sender.machine.SetDirectionFlag(down);
        receiver.machine.SetDirectionFlag(down);
        // A successful send now ends in Deliver on the other station's model, which calls the
        // routine on that station's own machine. The receiver has to be started first, or Deliver
        // finds no receive and the notice is lost.
        sender.vines.peer = &receiver.vines;
        receiver.Start(200);
        sender.Start();
        // The notice names slot 200, which is the receiver's. Its last two values, 12345678h and
        // 42, must turn up as the earliest alarm and the urgent record there.
        const auto notice = Notice(qv::NoticeKind::UrgentMessage, {200}, kSystem, 1, 0x1234'5678, 42);
        sender.Send(notice);
        EXPECT_EQ((sender.machine.Flags() & TRealModeMachine::kDirectionFlag) != 0, down) << down;
        ASSERT_EQ(sender.vines.sent.size(), 1u) << down;
        EXPECT_EQ(sender.vines.sent.front(), notice) << down;
        EXPECT_EQ(receiver.Status(kWaiting), 2) << down;
        EXPECT_EQ(receiver.Status(kUrgentRecord), 42) << down;
        EXPECT_EQ(receiver.machine.Dword(kStatus.Linear() + kEarliestAlarm), 0x1234'5678u) << down;
        EXPECT_TRUE(receiver.vines.pendingReceive) << down;
        EXPECT_EQ(receiver.vines.receiveHandle, TVinesModel::kHandle) << down;
        EXPECT_EQ(sender.Status(kWaiting), 0) << down << ": the sender is not slot 200";
    }
}

}  // namespace
