/*
 * Plays the IPX driver for a module under test: it answers the multiplex query with a far entry
 * point and carries out the calls that arrive there, recording what the tests want to see.
 * OnEntry() picks the operation by BX and works on the control block at ES:SI in the machine's
 * memory. A listen only leaves its block pending; Deliver() later completes it and calls its
 * service routine. A send reads its fragments and passes the notice to the peer at once.
 */
#include "IpxModel.h"

namespace {
constexpr std::uint16_t kOpenSocket = 0, kCloseSocket = 1, kSendPacket = 3, kListen = 4, kGetAddress = 9,
                        kRelinquish = 0x0A;
constexpr std::uint8_t kMultiplex = 0x2F;
constexpr std::uint16_t kIpxInstalledCheck = 0x7A00;
}  // namespace

TIpxModel::TIpxModel(TRealModeMachine& machine, bool present) : machine_(machine)
{
    // The gate is a far address that leads to the entry interrupt, so a module's far call to IPX
    // ends up in OnEntry().
    const FarPointer entry = machine.FarGate(kEntryInterrupt);
    machine.SetInterrupt(kMultiplex, [present, entry](Registers& r) {
        if (r.ax == kIpxInstalledCheck && present) {
            r.ax = 0x7AFF;
            r.es = entry.segment;
            r.di = entry.offset;
        }
    });
    // The handler keeps a pointer to this model, so the model must stay where it is for as long as
    // the machine can raise the interrupt.
    machine.SetInterrupt(kEntryInterrupt, [this](Registers& r) { OnEntry(r); });
}

void TIpxModel::OnEntry(Registers& r)
{
    stackAtLastCall = machine_.Stack();
    const std::uint32_t ecb = FarPointer{r.es, r.si}.Linear();
    switch (r.bx) {
    case kOpenSocket:
        openedLongevity = static_cast<std::uint8_t>(r.ax);
        openedSocket = r.dx;
        if (assign)
            r.dx = *assign;
        // Only AL carries the answer and AH keeps what the module had in it. DX is replaced above
        // even when the answer is a failure.
        r.ax = (r.ax & 0xFF00) | openAnswer;
        break;
    case kCloseSocket:
        closedSockets.push_back(r.dx);
        break;
    case kGetAddress: {
        const std::uint8_t address[] = {0, 0, 0x12, 0x34, 2, 0x60, 0x8C, 0x11, 0x22, 0x33};
        machine_.WriteBytes(ecb, address);
        break;
    }
    case kListen:
        ++listens;
        machine_.WriteByte(ecb + kInUse, 0xFE);
        pendingListen = FarPointer{r.es, r.si};
        // The hook runs after the listen has been recorded, so it may call Deliver() and find this
        // very block pending.
        if (duringListen)
            duringListen();
        break;
    case kSendPacket: {
        if (machine_.Byte(ecb + kInUse) != 0 || sendInFlight_ == ecb)
            ++sendsWhileInFlight;
        Packet packet;
        std::uint16_t size = 0;
        const auto header = Fragment(ecb, 0, size);
        std::copy_n(header.begin(), std::min(header.size(), packet.header.size()), packet.header.begin());
        packet.notice = Fragment(ecb, 1, size);
        packet.socket = machine_.Bytes(ecb + kSocket, 2);
        packet.immediate = machine_.Bytes(ecb + kImmediate, 6);
        packet.esr = machine_.Far(ecb + kEsr);
        sent.push_back(packet);
        // A held send is marked in use until a relinquish completes it. The peer still receives
        // the notice immediately, held or not.
        if (holdSends) {
            machine_.WriteByte(ecb + kInUse, 0xFF);
            sendInFlight_ = ecb;
        } else {
            machine_.WriteByte(ecb + kCompletion, 0);
        }
        if (peer)
            peer->Deliver(packet.notice);
        break;
    }
    case kRelinquish:
        ++relinquishes;
        if (sendInFlight_) {
            machine_.WriteByte(*sendInFlight_ + kInUse, 0);
            machine_.WriteByte(*sendInFlight_ + kCompletion, 0);
            sendInFlight_.reset();
        }
        break;
    default:
        break;
    }
}

std::vector<std::uint8_t> TIpxModel::Fragment(std::uint32_t ecb, int index, std::uint16_t& size) const
{
    // Descriptors follow the two-byte count and take six bytes each: for index 1 the pointer is at
    // 34 + 2 + 6 = 42 and the size at 46.
    const std::uint32_t descriptor = ecb + kFragments + 2 + 6 * index;
    size = machine_.Word(descriptor + 4);
    return machine_.Bytes(machine_.Far(descriptor).Linear(), size);
}

bool TIpxModel::Deliver(std::span<const std::uint8_t> notice, std::uint8_t completion)
{
    if (!pendingListen)
        return false;
    const FarPointer block = *pendingListen;
    // The pending listen is cleared before the service routine runs, since that routine may submit
    // a new one that must survive this call.
    pendingListen.reset();
    const std::uint32_t ecb = block.Linear();
    const std::uint32_t header = machine_.Far(ecb + kFragments + 2).Linear();
    const std::uint32_t buffer = machine_.Far(ecb + kFragments + 8).Linear();
    const std::uint16_t room = machine_.Word(ecb + kFragments + 12);
    // The header states the full length in network order, 30 + 54 = 84 for a whole notice, even
    // where the copy below is cut to the room in the buffer.
    const auto length = static_cast<std::uint16_t>(30 + notice.size());
    machine_.WriteByte(header + 2, static_cast<std::uint8_t>(length >> 8));
    machine_.WriteByte(header + 3, static_cast<std::uint8_t>(length));
    machine_.WriteBytes(buffer, notice.first(std::min<std::size_t>(notice.size(), room)));
    machine_.WriteByte(ecb + kCompletion, completion);
    machine_.WriteByte(ecb + kInUse, 0);
    Registers r;
    r.es = block.segment;
    r.si = block.offset;
    machine_.CallFar(machine_.Far(ecb + kEsr), r, TRealModeMachine::Interrupts::Off);  // as IPX calls it
    return true;
}
