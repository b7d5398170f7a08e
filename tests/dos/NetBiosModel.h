#pragma once

#include "RealModeMachine.h"

#include <optional>
#include <string>

/// NetBIOS as a module sees it: the redirector's installation check and INT 5Ch taking network control
/// blocks. Commands complete at once; a receive stays pending until the test delivers a datagram.
class TNetBiosModel {
public:
    static constexpr std::uint8_t kInterrupt = 0x5C;
    static constexpr std::uint32_t kCommand = 0, kReturn = 1, kNameNumber = 3, kBuffer = 4, kLength = 8,
                                   kCallName = 10, kName = 26, kPost = 44, kAdapter = 48;
    static constexpr std::uint8_t kInvalidAdapter = 0x23, kIllegalNameNumber = 0x13;
    static constexpr std::uint8_t kNameNumberGiven = 5;

    /// redirector = false: the installation check answers 0; vector = false: INT 5Ch's vector is empty.
    TNetBiosModel(TRealModeMachine& machine, bool redirector = true, bool vector = true);

    /// Completes the pending receive with this datagram and calls its post routine. A datagram sent to a
    /// name reaches a peer only when the peer has added that name.
    bool Deliver(std::span<const std::uint8_t> datagram, std::uint8_t returnCode = 0);

    std::uint8_t addAnswer = 0;           ///< final return code of Add Group Name
    bool addCompletesLater = false;       ///< Add Group Name stays pending until CompleteAdd
    std::function<void()> duringCommand;  ///< runs inside each command but receives
    /// Send Datagram stays pending until the module has run this many instructions more, as an adapter
    /// finishes while the program waits for it.
    std::optional<std::uint64_t> sendCompletesAfter;
    int completedSends = 0;
    int submittedOverPendingSend = 0;             ///< commands put into the NCB of a send still pending
    std::vector<std::uint8_t> commands;           ///< in the order submitted
    std::vector<std::vector<std::uint8_t>> sent;  ///< datagrams sent on the name number that Add gave
    std::optional<FarPointer> pendingReceive;
    int resubmittedWhilePending = 0;
    std::uint8_t lastReceiveName = 0;
    std::function<void()> onReceive;  ///< runs when a receive is submitted
    std::string addedName;            ///< the group name, as the last Add Group Name gave it
    std::string lastCallName;         ///< the call name of the last Send Datagram
    int sendsWithPost = 0;            ///< sends that asked for a post routine
    int otherAdapters = 0;            ///< commands for an adapter other than 0, refused
    FarPointer stackAtLastCommand;    ///< SS:SP when the module last raised INT 5Ch
    TNetBiosModel* peer = nullptr;    ///< receives what this one sends

    void CompleteAdd();

private:
    void OnCommand(Registers& r);
    void Post(FarPointer ncb);

    TRealModeMachine& machine_;
    std::optional<FarPointer> pendingAdd_;
    std::optional<FarPointer> pendingSend_;
};
