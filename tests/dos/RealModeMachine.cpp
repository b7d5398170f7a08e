/*
 * Runs 16-bit code in x86emu and lets C++ functions answer the interrupts it raises. Run writes a
 * stub that calls the target, starts the emulator there and collects the registers when the stub's
 * HLT stops it. Meanwhile the emulator calls OnInterrupt, which looks up the handler by number,
 * and OnInstruction, which counts down to the event set with After. Handlers and events may call
 * CallFar themselves; depth_ gives such a nested run its own stub and stack.
 */
#include "RealModeMachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

extern "C" {
#include <x86emu.h>
}

namespace {

// The caller's code: CALL FAR target, then HLT, which ends the run. Nested calls get a stub and a stack
// of their own.
constexpr std::uint32_t kCallerCode = 0x0500;
constexpr std::uint32_t kCallerCodeSpacing = 0x10;
constexpr std::uint16_t kGateSegment = 0xF000;
constexpr std::uint8_t kCallFar = 0x9A, kPushFlags = 0x9C, kNoOperation = 0x90, kHalt = 0xF4, kInt = 0xCD,
                       kReturnFar = 0xCB;

Registers ReadRegisters(const x86emu_t& emu)
{
    const auto& x = emu.x86;
    return {x.R_AX, x.R_BX, x.R_CX, x.R_DX, x.R_SI, x.R_DI, x.R_BP, x.R_DS, x.R_ES};
}

void WriteRegisters(x86emu_t& emu, const Registers& r)
{
    auto& x = emu.x86;
    x.R_AX = r.ax, x.R_BX = r.bx, x.R_CX = r.cx, x.R_DX = r.dx;
    x.R_SI = r.si, x.R_DI = r.di, x.R_BP = r.bp;
    // Setting the segment through the emulator's function also updates its cached base; with a
    // bare selector the code would still address the old segment.
    x86emu_set_seg_register(&emu, x.R_DS_SEL, r.ds);
    x86emu_set_seg_register(&emu, x.R_ES_SEL, r.es);
}

}  // namespace

TRealModeMachine::TRealModeMachine() : emu_(x86emu_new(X86EMU_PERM_RWX, X86EMU_PERM_RW))
{
    emu_->_private = this;
    x86emu_set_intr_handler(emu_, &OnInterrupt);
    x86emu_set_code_handler(emu_, &OnInstruction);
}

TRealModeMachine::~TRealModeMachine()
{
    x86emu_done(emu_);
}

void TRealModeMachine::LoadImage(const std::string& name, std::uint16_t segment)
{
    std::ifstream file(std::string(QV_DOS_IMAGES) + "/" + name, std::ios::binary);
    ASSERT_TRUE(file) << name;
    const std::vector<std::uint8_t> image{std::istreambuf_iterator<char>(file), {}};
    ASSERT_FALSE(image.empty()) << name;
    WriteBytes(FarPointer{segment, 0}.Linear(), image);
}

Registers TRealModeMachine::CallFar(FarPointer target, const Registers& in, Interrupts interrupts)
{
    return Run(target, in, false, interrupts);
}

Registers TRealModeMachine::Run(FarPointer target, const Registers& in, bool asInterrupt,
                                Interrupts interrupts)
{
    const x86emu_regs_t outer = emu_->x86;  // a nested call resumes the interrupted code afterwards
    const std::uint32_t code = kCallerCode + depth_ * kCallerCodeSpacing;
    // IRET takes six bytes off the stack where the far call pushes four, so PUSHF adds the flags.
    // From FFF0h the routine starts at FFEAh and IRET brings SP back to FFF0h; a RETF would leave
    // FFEEh and fail the check below. NOP keeps the stub the same length for a plain call.
    const std::uint8_t stub[] = {asInterrupt ? kPushFlags : kNoOperation,
                                 kCallFar,
                                 static_cast<std::uint8_t>(target.offset),
                                 static_cast<std::uint8_t>(target.offset >> 8),
                                 static_cast<std::uint8_t>(target.segment),
                                 static_cast<std::uint8_t>(target.segment >> 8),
                                 kHalt};
    WriteBytes(code, stub);
    // Each level moves the stack down 64 KB: 7000h for the first call, 6000h for one made from its
    // handler, so that a nested call doesn't overwrite the stack it interrupted.
    const std::uint16_t stackSegment = kCallerStackSegment - depth_ * 0x1000;

    auto& x = emu_->x86;
    x86emu_set_seg_register(emu_, x.R_CS_SEL, 0);
    x.R_EIP = code;
    x86emu_set_seg_register(emu_, x.R_SS_SEL, stackSegment);
    x.R_ESP = kCallerStackTop;
    x.R_EFLG = 0x0002;  // the bit that is always set
    if (interrupts == Interrupts::On)
        x.R_EFLG |= kInterruptFlag;
    if (directionDown_)
        x.R_EFLG |= kDirectionFlag;
    WriteRegisters(*emu_, in);
    emu_->max_instr = limit_;
    x.intr_type = 0;  // inside a handler the interrupt being served is still marked pending

    ++depth_;
    const unsigned stop = x86emu_run(emu_, X86EMU_RUN_MAX_INSTR);
    --depth_;
    const Registers out = ReadRegisters(*emu_);
    flags_ = static_cast<std::uint16_t>(x.R_EFLG);
    // HLT leaves IP just past itself, at 0507h for the outermost stub of seven bytes at 0500h.
    const bool returned = x.R_CS == 0 && x.R_IP == code + sizeof stub;
    EXPECT_FALSE(stop & X86EMU_RUN_MAX_INSTR) << "ran past the instruction limit";
    EXPECT_TRUE(returned) << "stopped at " << std::hex << x.R_CS << ':' << x.R_IP;
    EXPECT_EQ(x.R_SS, stackSegment);
    EXPECT_EQ(x.R_SP, kCallerStackTop) << "the caller's stack was left moved";
    emu_->x86 = outer;
    return out;
}

int TRealModeMachine::OnInterrupt(x86emu_s* emu, std::uint8_t number, unsigned type)
{
    auto& self = *static_cast<TRealModeMachine*>(emu->_private);
    if ((type & 0xFF) != INTR_TYPE_SOFT) {
        ADD_FAILURE() << "processor exception " << int{number} << " at " << std::hex << emu->x86.R_CS << ':'
                      << emu->x86.R_IP;
        x86emu_stop(emu);
        return 1;
    }
    ++self.counts_[number];
    const auto handler = self.handlers_.find(number);
    // Returning 1 tells the emulator that the interrupt is done, so it doesn't go through the
    // vector table.
    if (handler == self.handlers_.end())
        return 1;
    Registers registers = ReadRegisters(*emu);
    handler->second(registers);
    // Registers holds neither the flags nor SS:SP, so a handler can't change those through it, not
    // even to return a carry.
    WriteRegisters(*emu, registers);
    return 1;
}

int TRealModeMachine::OnInstruction(x86emu_s* emu)
{
    auto& self = *static_cast<TRealModeMachine*>(emu->_private);
    if (self.untilEvent_ > 0)
        --self.untilEvent_;
    if (self.event_ && self.untilEvent_ == 0 && (emu->x86.R_EFLG & kInterruptFlag)) {
        // Taken out before it runs, so that the event can set another with After and the
        // instructions of a nested call don't start it a second time. A moved-from function has no
        // specified content, hence the null.
        const auto event = std::move(self.event_);
        self.event_ = nullptr;
        event();
    }
    return 0;
}

// A new event replaces one still waiting. With 3 instructions the third OnInstruction call brings
// the count to 0 and runs the event, if interrupts are on.
void TRealModeMachine::After(std::uint64_t instructions, std::function<void()> event)
{
    untilEvent_ = std::max<std::uint64_t>(instructions, 1);
    event_ = std::move(event);
}

int TRealModeMachine::InterruptCount(std::uint8_t number) const
{
    const auto count = counts_.find(number);
    return count == counts_.end() ? 0 : count->second;
}

FarPointer TRealModeMachine::Stack() const
{
    return {emu_->x86.R_SS, emu_->x86.R_SP};
}

FarPointer TRealModeMachine::FarGate(std::uint8_t number)
{
    const FarPointer gate{kGateSegment, nextGate_};
    const std::uint8_t code[] = {kInt, number, kReturnFar};
    WriteBytes(gate.Linear(), code);
    nextGate_ += sizeof code;
    return gate;
}

// A vector takes four bytes, offset first: INT 5Ch has its offset at 0170h and its segment at
// 0172h.
void TRealModeMachine::SetVector(std::uint8_t number, FarPointer handler)
{
    WriteWord(number * 4u, handler.offset);
    WriteWord(number * 4u + 2, handler.segment);
}

std::uint8_t TRealModeMachine::Byte(std::uint32_t linear) const
{
    return x86emu_read_byte_noperm(emu_, linear);
}

std::uint16_t TRealModeMachine::Word(std::uint32_t linear) const
{
    return static_cast<std::uint16_t>(Byte(linear) | Byte(linear + 1) << 8);
}

std::uint32_t TRealModeMachine::Dword(std::uint32_t linear) const
{
    return Word(linear) | std::uint32_t{Word(linear + 2)} << 16;
}

// Addresses run on linearly and don't wrap at the end of a 64 KB segment as an offset would.
std::vector<std::uint8_t> TRealModeMachine::Bytes(std::uint32_t linear, std::size_t size) const
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = Byte(linear + i);
    return bytes;
}

void TRealModeMachine::WriteByte(std::uint32_t linear, std::uint8_t value)
{
    x86emu_write_byte_noperm(emu_, linear, value);
}

void TRealModeMachine::WriteWord(std::uint32_t linear, std::uint16_t value)
{
    WriteByte(linear, static_cast<std::uint8_t>(value));
    WriteByte(linear + 1, static_cast<std::uint8_t>(value >> 8));
}

void TRealModeMachine::WriteDword(std::uint32_t linear, std::uint32_t value)
{
    WriteWord(linear, static_cast<std::uint16_t>(value));
    WriteWord(linear + 2, static_cast<std::uint16_t>(value >> 16));
}

void TRealModeMachine::WriteBytes(std::uint32_t linear, std::span<const std::uint8_t> bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        WriteByte(linear + i, bytes[i]);
}
