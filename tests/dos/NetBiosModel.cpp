/*
 * Answers INT 2Fh and INT 5Ch for a module in the emulator, with no network behind them. INT 5Ch
 * goes to OnCommand, which reads the control block at ES:BX and puts the return code both into the
 * block and into AL. A block left pending is remembered by its far address until CompleteAdd,
 * Deliver, a cancel or the machine's After event finishes it. Post routines run as nested calls
 * into the emulated code, before the function that completed the block returns.
 */
#include "NetBiosModel.h"

namespace {
constexpr std::uint8_t kSendDatagram = 0xA0, kReceiveDatagram = 0xA1, kAddGroupName = 0xB6, kCancel = 0x35,
                       kDeleteName = 0x31, kPending = 0xFF, kCancelled = 0x0B;
constexpr std::uint16_t kRedirectorCheck = 0x1100;
}  // namespace

TNetBiosModel::TNetBiosModel(TRealModeMachine& machine, bool redirector, bool vector) : machine_(machine)
{
    machine.SetInterrupt(0x2F, [redirector](Registers& r) {
        if (r.ax == kRedirectorCheck && redirector)
            r.ax = 0x11FF;
    });
    if (vector)
        machine.SetVector(kInterrupt, machine.FarGate(kInterrupt));
    machine.SetInterrupt(kInterrupt, [this](Registers& r) { OnCommand(r); });
}

void TNetBiosModel::OnCommand(Registers& r)
{
    stackAtLastCommand = machine_.Stack();
    const FarPointer ncb{r.es, r.bx};
    const std::uint32_t at = ncb.Linear();
    const std::uint8_t command = machine_.Byte(at + kCommand);
    commands.push_back(command);
    // Blocks are compared as segment and offset, not as linear addresses: 1000:0010 and 1001:0000
    // count as different blocks.
    if (pendingSend_ == ncb)
        ++submittedOverPendingSend;
    if (machine_.Byte(at + kAdapter) != 0) {
        ++otherAdapters;
        machine_.WriteByte(at + kReturn, kInvalidAdapter);
        r.ax = (r.ax & 0xFF00) | kInvalidAdapter;
        return;
    }
    const auto name = [&](std::uint32_t field) {
        const auto bytes = machine_.Bytes(at + field, 16);
        return std::string(bytes.begin(), bytes.end());
    };
    std::uint8_t answer = 0;
    switch (command) {
    case kReceiveDatagram:
        if (pendingReceive == ncb)
            ++resubmittedWhilePending;
        pendingReceive = ncb;
        lastReceiveName = machine_.Byte(at + kNameNumber);
        machine_.WriteByte(at + kReturn, kPending);
        r.ax = (r.ax & 0xFF00) | kPending;
        // The block is already pending here, so the callback may call Deliver at once. The block
        // then keeps Deliver's return code, while AL still comes back as FFh.
        if (onReceive)
            onReceive();
        return;
    case kAddGroupName:
        addedName = name(kName);
        machine_.WriteByte(at + kNameNumber, kNameNumberGiven);
        if (addCompletesLater) {
            pendingAdd_ = ncb;
            machine_.WriteByte(at + kReturn, kPending);
            r.ax = (r.ax & 0xFF00) | kPending;
            return;
        }
        answer = addAnswer;
        break;
    case kSendDatagram:
        if (machine_.Byte(at + kNameNumber) != kNameNumberGiven) {
            answer = kIllegalNameNumber;
            break;
        }
        sent.push_back(machine_.Bytes(machine_.Far(at + kBuffer).Linear(), machine_.Word(at + kLength)));
        lastCallName = name(kCallName);
        if (machine_.Far(at + kPost) != FarPointer{})
            ++sendsWithPost;
        // The peer's post routine runs inside this send, before the sender gets its return code.
        // Deliver's result is ignored: with no receive pending at the peer the datagram is dropped
        // and the send still succeeds.
        if (peer && !peer->addedName.empty() && peer->addedName == lastCallName)
            peer->Deliver(sent.back());
        if (sendCompletesAfter) {
            pendingSend_ = ncb;
            machine_.WriteByte(at + kReturn, kPending);
            r.ax = (r.ax & 0xFF00) | kPending;
            machine_.After(*sendCompletesAfter, [this, at] {
                machine_.WriteByte(at + kReturn, 0);
                pendingSend_.reset();
                ++completedSends;
            });
            return;
        }
        break;
    case kCancel:
        // The cancel's buffer field holds the far address of the block to cancel. The cancel
        // itself answers 0 whether or not that receive was pending.
        if (pendingReceive && machine_.Far(at + kBuffer) == *pendingReceive) {
            const FarPointer receive = *pendingReceive;
            // Cleared before Post, so that the post routine can submit the same block again and
            // leave it pending.
            pendingReceive.reset();
            machine_.WriteByte(receive.Linear() + kReturn, kCancelled);
            Post(receive);
        }
        break;
    default:
        break;
    }
    if (duringCommand)
        duringCommand();
    machine_.WriteByte(at + kReturn, answer);
    r.ax = (r.ax & 0xFF00) | answer;
    Post(ncb);
}

void TNetBiosModel::Post(FarPointer ncb)
{
    const FarPointer post = machine_.Far(ncb.Linear() + kPost);
    if (post == FarPointer{})
        return;
    machine_.CallInterruptRoutine(post, {.bx = ncb.offset, .es = ncb.segment});
}

void TNetBiosModel::CompleteAdd()
{
    if (!pendingAdd_)
        return;
    const FarPointer ncb = *pendingAdd_;
    pendingAdd_.reset();
    machine_.WriteByte(ncb.Linear() + kReturn, addAnswer);
    Post(ncb);
}

// The length field is the room on entry and the stored size afterwards: 6 bytes for a buffer of 4
// store 4 and leave 4 there, and the cut doesn't change the return code.
bool TNetBiosModel::Deliver(std::span<const std::uint8_t> datagram, std::uint8_t returnCode)
{
    if (!pendingReceive)
        return false;
    const FarPointer ncb = *pendingReceive;
    pendingReceive.reset();
    const std::uint32_t at = ncb.Linear();
    const std::uint16_t room = machine_.Word(at + kLength);
    const auto size = std::min<std::size_t>(datagram.size(), room);
    machine_.WriteBytes(machine_.Far(at + kBuffer).Linear(), datagram.first(size));
    machine_.WriteWord(at + kLength, static_cast<std::uint16_t>(size));
    machine_.WriteByte(at + kReturn, returnCode);
    Post(ncb);
    return true;
}
