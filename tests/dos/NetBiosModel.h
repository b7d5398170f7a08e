#pragma once

#include "RealModeMachine.h"

#include <optional>

/// NetBIOS as a module sees it: the redirector's installation check and INT 5Ch taking network control
/// blocks. Commands complete at once; a receive stays pending until the test delivers a datagram.
class TNetBiosModel {
public:
    static constexpr std::uint8_t kInterrupt = 0x5C;
    static constexpr std::uint32_t kCommand = 0, kReturn = 1, kNameNumber = 3, kBuffer = 4, kLength = 8,
                                   kCallName = 10, kName = 26, kPost = 44;
    static constexpr std::uint8_t kNameNumberGiven = 5;

    /// redirector = false: the installation check answers 0; vector = false: INT 5Ch's vector is empty.
    TNetBiosModel(TRealModeMachine& machine, bool redirector = true, bool vector = true);

    /// Completes the pending receive with this datagram and calls its post routine.
    bool Deliver(std::span<const std::uint8_t> datagram, std::uint8_t returnCode = 0);

    std::uint8_t addAnswer = 0;           ///< final return code of Add Group Name
    bool addCompletesLater = false;       ///< Add Group Name stays pending until CompleteAdd
    std::function<void()> duringCommand;  ///< runs inside each command but receives
    std::vector<std::uint8_t> commands;   ///< in the order submitted
    std::vector<std::vector<std::uint8_t>> sent;
    std::optional<FarPointer> pendingReceive;
    int resubmittedWhilePending = 0;
    std::uint8_t lastReceiveName = 0;
    TNetBiosModel* peer = nullptr;  ///< receives what this one sends

    void CompleteAdd();

private:
    void OnCommand(Registers& r);
    void Post(FarPointer ncb);

    TRealModeMachine& machine_;
    std::optional<FarPointer> pendingAdd_;
};
