#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

struct x86emu_s;

/// A far address in real mode.
struct FarPointer {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
    constexpr std::uint32_t Linear() const { return (std::uint32_t{segment} << 4) + offset; }
    bool operator==(const FarPointer&) const = default;
};

/// The registers that a far call passes in and gets back.
struct Registers {
    std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0, ds = 0, es = 0;
    bool operator==(const Registers&) const = default;
};

/// A 1 MB real-mode PC in an emulator, for running the DOS module images as their client does.
/// Interrupts go to handlers that the test sets; an interrupt without one is counted and otherwise ignored,
/// as if its vector led to an IRET. A handler may call back into emulated code (CallFar), as a network's
/// receive routine calls the module while the module is still inside the network.
class TRealModeMachine {
public:
    /// Sees the registers at the INT instruction and changes them as the interrupt's service would.
    using InterruptHandler = std::function<void(Registers&)>;

    static constexpr std::uint64_t kInstructionLimit = 200'000;
    /// Where the caller's stack is; the module must leave it as it found it.
    static constexpr std::uint16_t kCallerStackSegment = 0x7000;
    static constexpr std::uint16_t kCallerStackTop = 0xFFF0;
    static constexpr std::uint16_t kInterruptFlag = 0x0200, kDirectionFlag = 0x0400;
    /// Whether the code calls with interrupts enabled, as a program does, or disabled, as an interrupt or a
    /// driver does.
    enum class Interrupts { On, Off };

    TRealModeMachine();
    ~TRealModeMachine();
    TRealModeMachine(const TRealModeMachine&) = delete;
    TRealModeMachine& operator=(const TRealModeMachine&) = delete;

    /// Reads an image built with the project (ipxmsg.bin) and copies it to segment:0.
    void LoadImage(const std::string& name, std::uint16_t segment);

    /// Calls target far with the registers as given, from a caller whose stack is at kCallerStackSegment.
    /// Returns the registers after the far return; fails the test when the call runs past the instruction
    /// limit, does not return, or leaves the caller's stack pointer moved.
    Registers CallFar(FarPointer target, const Registers& in, Interrupts interrupts = Interrupts::On);
    /// The same for a routine that returns with IRET, entered as a hardware interrupt is: interrupts off.
    Registers CallInterruptRoutine(FarPointer target, const Registers& in)
    {
        return Run(target, in, true, Interrupts::Off);
    }
    /// Every call from now on, the client's and those that the models make, starts with the direction flag
    /// set (down) or clear, as code that left it either way would call or be interrupted.
    void SetDirectionFlag(bool down) { directionDown_ = down; }
    /// The flags as the last call returned them.
    std::uint16_t Flags() const { return flags_; }

    void SetInterrupt(std::uint8_t number, InterruptHandler handler)
    {
        handlers_[number] = std::move(handler);
    }
    int InterruptCount(std::uint8_t number) const;
    /// SS:SP of the code now running, as an interrupt handler sees it.
    FarPointer Stack() const;

    /// A far address that, when called, raises software interrupt number and returns far; stands for a
    /// network driver's far entry point.
    FarPointer FarGate(std::uint8_t number);
    /// Installs a vector (for code that reads the interrupt table itself).
    void SetVector(std::uint8_t number, FarPointer handler);

    /// Runs event once the emulated code has run instructions more, as a network adapter finishes a
    /// command while the program spins waiting for it. It is an interrupt: while the code has interrupts
    /// off it waits, until they are on again. One event at a time.
    void After(std::uint64_t instructions, std::function<void()> event);
    bool EventPending() const { return static_cast<bool>(event_); }
    /// For modules that walk a whole directory in one call: a larger bound than kInstructionLimit, which
    /// still ends a call that never returns.
    void SetInstructionLimit(std::uint64_t limit) { limit_ = limit; }

    std::uint8_t Byte(std::uint32_t linear) const;
    std::uint16_t Word(std::uint32_t linear) const;
    std::uint32_t Dword(std::uint32_t linear) const;
    FarPointer Far(std::uint32_t linear) const { return {Word(linear + 2), Word(linear)}; }
    std::vector<std::uint8_t> Bytes(std::uint32_t linear, std::size_t size) const;
    void WriteByte(std::uint32_t linear, std::uint8_t value);
    void WriteWord(std::uint32_t linear, std::uint16_t value);
    void WriteDword(std::uint32_t linear, std::uint32_t value);
    void WriteBytes(std::uint32_t linear, std::span<const std::uint8_t> bytes);

private:
    Registers Run(FarPointer target, const Registers& in, bool asInterrupt, Interrupts interrupts);
    static int OnInterrupt(x86emu_s* emu, std::uint8_t number, unsigned type);
    static int OnInstruction(x86emu_s* emu);

    x86emu_s* emu_;
    std::map<std::uint8_t, InterruptHandler> handlers_;
    std::map<std::uint8_t, int> counts_;
    std::uint16_t nextGate_ = 0x0100;
    int depth_ = 0;
    std::uint64_t limit_ = kInstructionLimit;
    std::uint64_t untilEvent_ = 0;
    std::function<void()> event_;
    bool directionDown_ = false;
    std::uint16_t flags_ = 0;
};
