#pragma once

#include "RealModeMachine.h"

#include <optional>
#include <string>
#include <string_view>

/// Puts a handler behind vector number with the four bytes mark just before it, as VINES marks its
/// service interrupt, and returns the handler's address. The modules only read the mark; the interrupt
/// itself is served by a model's handler.
FarPointer InstallVinesVector(TRealModeMachine& machine, std::uint8_t number, std::string_view mark = "BANV",
                              FarPointer handler = {0xF100, 0x0014});

/// The VINES datagram service as vinmsg sees it: requests with AX = 1 and DS:BX = a request block on the
/// marked interrupt. Requests complete at once; a posted receive stays pending until the test delivers a
/// message, when the model calls the registered receive routine far.
class TVinesModel {
public:
    static constexpr std::uint8_t kInterrupt = 0x63;
    // Request codes and block fields.
    static constexpr std::uint16_t kOpen = 1, kSend = 2, kReceive = 3, kClose = 4, kPresence = 8,
                                   kRoutine = 11, kAddress = 20;
    static constexpr std::uint32_t kCode = 0, kStatus = 2, kSocket = 4, kOpenSocket = 6, kBuffer = 6,
                                   kSize = 10, kReceived = 12, kDestination = 12;
    static constexpr std::uint16_t kHandle = 0x4D21;
    static constexpr std::uint16_t kBadSize = 0x0111, kBadSocket = 0x0115;  ///< statuses for a wrong request
    static constexpr std::uint8_t kStation[6] = {0x00, 0x2A, 0x91, 0x10, 0x00, 0x07};

    /// marked = false leaves no VINES behind the vectors; running = false answers presence with a status.
    explicit TVinesModel(TRealModeMachine& machine, bool marked = true, bool running = true);

    /// Completes the pending receive with this message (of any length) and status, and calls the
    /// registered routine. Returns false when no receive was pending or no routine is registered.
    bool Deliver(std::span<const std::uint8_t> message, std::uint16_t status = 0);

    struct Request {
        std::uint16_t code;
        FarPointer stack;       ///< SS:SP of the module as it asked
        std::uint16_t process;  ///< the DOS process current at the time
    };
    std::uint16_t openStatus = 0, sendStatus = 0, receiveStatus = 0, routineStatus = 0;
    bool refuseSends = false;                ///< the send request cannot be made at all
    bool takesPresence = true;               ///< false: the presence request cannot be made (AX != 0)
    std::function<std::uint16_t()> process;  ///< which DOS process is current
    std::function<void()> duringRequest;     ///< runs inside each request, before VINES reads the block
    std::vector<Request> requests;
    std::vector<std::vector<std::uint8_t>> sent;
    std::vector<std::uint8_t> lastDestination;
    std::optional<FarPointer> pendingReceive;
    int resubmittedWhilePending = 0;
    FarPointer routine;
    std::optional<std::uint16_t> closedHandle, receiveHandle;
    std::uint16_t routineAnswer = 0;   ///< AX from the last call of the receive routine
    bool routineKeptRegisters = true;  ///< whether every call of it gave back all other registers
    TVinesModel* peer = nullptr;       ///< receives what this one sends

private:
    void OnRequest(Registers& r);

    TRealModeMachine& machine_;
    bool running_;
};

/// VINES StreetTalk as vinusers sees it: AX = 7 on the marked interrupt; BX = 5 reads the own name into the
/// 1,024 bytes at DS:DX, BX = 8 enumerates with the request at DS:DX. The directory delivers, batch by
/// batch, the names whose "@group@organisation" the pattern names.
class TStreetTalkModel {
public:
    static constexpr std::uint8_t kInterrupt = 0x61;
    /// How a directory that never finishes behaves once its names are all delivered.
    enum class Endless { No, EmptyBatches, Repeats };

    explicit TStreetTalkModel(TRealModeMachine& machine, bool marked = true);

    std::optional<std::string> ownName = "MARTA Q@Sales@Quorvane";  ///< nullopt: it cannot be read
    std::vector<std::string> names;                                 ///< in delivery order
    std::size_t batch = 16;
    std::optional<std::uint16_t> claimedCount;  ///< what the count says instead of the truth
    bool emptyLeavesCount = false;              ///< a batch without names leaves the count as it was
    Endless endless = Endless::No;
    std::string pattern;  ///< as the last enumeration gave it
    int enumerations = 0;
    std::vector<FarPointer> stacks;  ///< SS:SP at each call

private:
    void OnCall(Registers& r);
    bool Enumerate(std::uint32_t request);

    TRealModeMachine& machine_;
};
