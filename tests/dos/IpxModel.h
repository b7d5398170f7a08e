#pragma once

#include "RealModeMachine.h"

#include <array>
#include <optional>

/// IPX as a module sees it: the multiplex interrupt that finds it, its far entry point and the event control
/// blocks handed to it. A network joins several models, so that what one sends the others receive.
class TIpxModel {
public:
    static constexpr std::uint8_t kEntryInterrupt = 0xE0;
    // Event control block and IPX header fields that the model reads and fills.
    static constexpr std::uint32_t kEsr = 4, kInUse = 8, kCompletion = 9, kSocket = 10, kImmediate = 28,
                                   kFragments = 34;
    static constexpr std::uint8_t kSocketTableFull = 0xFE;

    /// A packet as sent, with the send block's own fields.
    struct Packet {
        std::array<std::uint8_t, 30> header{};
        std::vector<std::uint8_t> notice;
        std::vector<std::uint8_t> socket, immediate;
        FarPointer esr;
    };

    /// present = false leaves the multiplex interrupt saying that there is no IPX.
    TIpxModel(TRealModeMachine& machine, bool present = true);

    /// Completes the pending listen with this notice (of any length) and calls its event service routine.
    /// Returns false when no listen was pending.
    bool Deliver(std::span<const std::uint8_t> notice, std::uint8_t completion = 0);

    std::uint8_t openAnswer = 0;          ///< what Open Socket answers
    std::optional<std::uint16_t> assign;  ///< the socket Open Socket gives in DX instead of the one asked for
    bool holdSends = false;               ///< sends stay in flight until the module relinquishes
    std::function<void()> duringListen;   ///< runs inside each Listen For Packet
    std::vector<Packet> sent;
    std::optional<FarPointer> pendingListen;
    int listens = 0, relinquishes = 0, sendsWhileInFlight = 0;
    std::vector<std::uint16_t> closedSockets;
    std::optional<std::uint8_t> openedLongevity;
    std::optional<std::uint16_t> openedSocket;  ///< as DX held it
    FarPointer stackAtLastCall;                 ///< SS:SP when the module last called IPX
    TIpxModel* peer = nullptr;                  ///< receives what this one sends

private:
    void OnEntry(Registers& r);
    std::vector<std::uint8_t> Fragment(std::uint32_t ecb, int index, std::uint16_t& size) const;

    TRealModeMachine& machine_;
    std::optional<std::uint32_t> sendInFlight_;
};
