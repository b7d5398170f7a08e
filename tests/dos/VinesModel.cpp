/*
 * Plays the VINES message service and StreetTalk for programs on the emulated machine, reading and
 * filling their request blocks in machine memory. AX tells whether a request was made at all, and
 * for messages a status word in the block tells how it went. A posted receive is remembered by the
 * address of its block until Deliver fills it and calls the routine the program named. StreetTalk
 * lists names in batches and keeps its place in the caller's own request, not in the model. The
 * tests steer the failures through the models' fields.
 */
#include "VinesModel.h"

namespace {
constexpr std::uint8_t kInterruptReturn = 0xCF;
constexpr std::uint16_t kMessageService = 1;
constexpr std::uint16_t kNotRunning = 0x0102;
constexpr std::uint16_t kStreetTalk = 7, kOwnName = 5, kEnumerate = 8;
constexpr std::size_t kOwnNameSize = 1024, kResultName = 64;
// Enumeration request fields.
constexpr std::uint32_t kDone = 0, kPattern = 2, kScope = 6, kKind = 8, kReserved = 10, kResults = 12,
                        kCount = 16, kContinue = 18;
// Tells a continuation area written by the model from a fresh one.
constexpr std::uint16_t kPlaceMark = 0x5354;
}  // namespace

FarPointer InstallVinesVector(TRealModeMachine& machine, std::uint8_t number, std::string_view mark,
                              FarPointer handler)
{
    // The mark lies just before the handler, and also where a reader of segment:offset - 4 finds it when
    // the offset is too small for that (the offset wraps within the segment; with and without the
    // address wrapping at 1 MB), so that only a reader that tests the offset is kept from it.
    const std::uint32_t at = handler.Linear();
    // For F200:0000 the offset wraps to FFFCh, which gives 101FFCh, or 01FFCh once the address
    // wraps at 1 MB. For F100:0014 all three places are the same, F1010h, and the mark is simply
    // written again.
    const std::uint32_t wrapped =
        (std::uint32_t{handler.segment} << 4) + static_cast<std::uint16_t>(handler.offset - mark.size());
    for (const std::uint32_t before :
         {at - static_cast<std::uint32_t>(mark.size()), wrapped, wrapped & 0xFFFFF})
        for (std::size_t i = 0; i < mark.size(); ++i)
            machine.WriteByte(before + i, static_cast<std::uint8_t>(mark[i]));
    machine.WriteByte(at, kInterruptReturn);
    machine.SetVector(number, handler);
    return handler;
}

TVinesModel::TVinesModel(TRealModeMachine& machine, bool marked, bool running)
    : machine_(machine), running_(running)
{
    if (marked)
        InstallVinesVector(machine, kInterrupt);
    // Set even without a mark, so a program that raises this number without having found the
    // vector is still answered and recorded.
    machine.SetInterrupt(kInterrupt, [this](Registers& r) { OnRequest(r); });
}

void TVinesModel::OnRequest(Registers& r)
{
    // Another service number leaves AX and memory alone and is not recorded.
    if (r.ax != kMessageService)
        return;
    const FarPointer block{r.ds, r.bx};
    const std::uint32_t at = block.Linear();
    const std::uint16_t code = machine_.Word(at + kCode);
    // Recorded before the hook runs, so requests made from inside the hook come later in the list.
    requests.push_back({code, machine_.Stack(), process ? process() : std::uint16_t{0}});
    // Before the block is read, as a network that transmits from the sender's memory some time later.
    if (duringRequest)
        duringRequest();
    std::uint16_t status = 0;
    r.ax = 0;
    switch (code) {
    case kAddress:
        machine_.WriteBytes(at + 4, kStation);
        break;
    case kPresence:
        if (!takesPresence) {
            // The early return leaves the status word as the caller had it; only AX reports that
            // nothing was done.
            r.ax = 1;
            return;
        }
        status = running_ ? 0 : kNotRunning;
        break;
    case kRoutine:
        status = routineStatus;
        // A pointer with offset 0 takes the routine away, since Deliver treats that offset as no
        // routine. A refused request keeps the old one.
        if (status == 0)
            routine = machine_.Far(at + 4);
        break;
    case kOpen:
        // The same field carries the message size when a socket is opened and the handle in later
        // requests.
        status = machine_.Word(at + kSocket) != 54 ? kBadSize : openStatus;  // the message size
        if (status == 0)
            machine_.WriteWord(at + kOpenSocket, kHandle);
        break;
    case kClose:
        closedHandle = machine_.Word(at + kSocket);
        break;
    case kReceive:
        status = receiveStatus;
        if (status != 0)
            break;
        // Posting the same block while it is still pending is counted, not refused, so that tests
        // can see it.
        if (pendingReceive == block)
            ++resubmittedWhilePending;
        pendingReceive = block;
        receiveHandle = machine_.Word(at + kSocket);
        break;
    case kSend:
        if (refuseSends) {
            r.ax = 1;
            return;
        }
        // A wrong handle is a status and not a refusal: AX stays 0, and nothing is recorded as
        // sent.
        if (machine_.Word(at + kSocket) != kHandle) {
            status = kBadSocket;
            break;
        }
        // The bytes are copied here, after the hook, and are kept even when the send is then given
        // a failing status.
        sent.push_back(machine_.Bytes(machine_.Far(at + kBuffer).Linear(), machine_.Word(at + kSize)));
        lastDestination = machine_.Bytes(at + kDestination, 6);
        status = sendStatus;
        break;
    default:
        status = 0xFFFF;
        break;
    }
    machine_.WriteWord(at + kStatus, status);
    // The sender's status is already in its block when the peer's routine runs. The result of
    // Deliver is dropped: a peer with no receive posted misses the message while the sender still
    // sees success.
    if (code == kSend && status == 0 && peer)
        peer->Deliver(sent.back());
}

// Completes the pending receive and calls the routine as VINES would. Returns false and changes
// nothing when there is no receive or no routine.
bool TVinesModel::Deliver(std::span<const std::uint8_t> message, std::uint16_t status)
{
    if (!pendingReceive || routine.offset == 0)
        return false;
    const std::uint32_t at = pendingReceive->Linear();
    // Cleared before the routine is called, because the routine normally posts the same block
    // again; clearing afterwards would wipe out that new receive.
    pendingReceive.reset();
    const std::uint16_t room = machine_.Word(at + kSize);
    // A message longer than the buffer is cut: 60 bytes into room for 54 stores and reports 54. A
    // shorter one leaves the rest of the buffer as it was.
    const auto size = std::min<std::size_t>(message.size(), room);
    machine_.WriteBytes(machine_.Far(at + kBuffer).Linear(), message.first(size));
    machine_.WriteWord(at + kReceived, static_cast<std::uint16_t>(size));
    machine_.WriteWord(at + kStatus, status);
    // Every register but AX gets a value of its own, so that one lost or swapped shows in the
    // comparison. AX is left out because the routine answers in it.
    const Registers in{.bx = 0x1B1B,
                       .cx = 0x2C2C,
                       .dx = 0x3D3D,
                       .si = 0x4E4E,
                       .di = 0x5F5F,
                       .bp = 0x6A6A,
                       .ds = 0x7B7B,
                       .es = 0x8C8C};
    Registers out = machine_.CallFar(routine, in);
    routineAnswer = out.ax;
    out.ax = in.ax;
    routineKeptRegisters = routineKeptRegisters && out == in;
    return true;
}

TStreetTalkModel::TStreetTalkModel(TRealModeMachine& machine, bool marked) : machine_(machine)
{
    if (marked)
        InstallVinesVector(machine, kInterrupt);
    machine.SetInterrupt(kInterrupt, [this](Registers& r) { OnCall(r); });
}

void TStreetTalkModel::OnCall(Registers& r)
{
    if (r.ax != kStreetTalk)
        return;
    const std::uint32_t area = FarPointer{r.ds, r.dx}.Linear();
    stacks.push_back(machine_.Stack());
    bool done = false;
    if (r.bx == kOwnName && ownName) {
        std::vector<std::uint8_t> bytes(ownName->begin(), ownName->end());
        // One byte is added for the closing NUL as long as the area has room: a 10-character name
        // writes 11 bytes, but one of 1024 or more fills the area without a NUL.
        bytes.resize(std::min(kOwnNameSize, bytes.size() + 1), 0);
        machine_.WriteBytes(area, bytes);
        done = true;
    } else if (r.bx == kEnumerate) {
        done = Enumerate(area);
    }
    r.ax = done ? 0 : 1;
}

bool TStreetTalkModel::Enumerate(std::uint32_t request)
{
    ++enumerations;
    if (machine_.Word(request + kScope) != 300 || machine_.Word(request + kKind) != 1 ||
        machine_.Word(request + kReserved) != 0)
        return false;
    pattern.clear();
    for (std::uint32_t at = machine_.Far(request + kPattern).Linear(); machine_.Byte(at) != 0; ++at)
        pattern += static_cast<char>(machine_.Byte(at));
    std::vector<std::string> matching;
    // The domain starts at the first '@', so "Ann@Sales@Org" matches "*@Sales@Org" and nothing
    // wider. A name without '@' is never listed.
    for (const auto& name : names)
        if (const auto at = name.find('@'); at != std::string::npos && "*" + name.substr(at) == pattern)
            matching.push_back(name);
    // Our place is kept in the continuation area, which the caller must hand back as it got it.
    std::size_t place = 0;
    // A first call has no mark and must have 0 in the first word; anything else there is turned
    // down.
    if (machine_.Word(request + kContinue + 2) == kPlaceMark)
        place = machine_.Word(request + kContinue);
    else if (machine_.Word(request + kContinue) != 0)
        return false;
    if (endless == Endless::Repeats && place >= matching.size())
        place = 0;
    // With five names and a batch of 2 the calls end at 2, 4 and 5, and each batch starts again at
    // the first result slot.
    const std::size_t end = std::min(place + batch, matching.size());
    const std::uint32_t results = machine_.Far(request + kResults).Linear();
    for (std::size_t i = place; i < end; ++i) {
        std::vector<std::uint8_t> bytes(matching[i].begin(), matching[i].end());
        bytes.resize(kResultName, 0);
        machine_.WriteBytes(results + kResultName * (i - place), bytes);
    }
    // An empty batch can leave the count from the call before in place, and a claimed count can
    // differ from the number of names written.
    if (end > place || !emptyLeavesCount)
        machine_.WriteWord(request + kCount, claimedCount.value_or(static_cast<std::uint16_t>(end - place)));
    machine_.WriteWord(request + kContinue, static_cast<std::uint16_t>(end));
    machine_.WriteWord(request + kContinue + 2, kPlaceMark);
    // Set on the call that gives the last names, not on one after it, and on the first call when
    // nothing matches. It is never cleared here, so the caller must start with 0.
    if (end >= matching.size() && endless == Endless::No)
        machine_.WriteWord(request + kDone, 1);
    return true;
}
