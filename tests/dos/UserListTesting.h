#pragma once

#include "RealModeMachine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// What the tests of the user-list modules share: the client's three buffers and how to read them.

/// The client's side of a user-list module: its buffers, filled with a pattern first so that what the
/// module clears or leaves alone shows, and the far call that hands them over.
class TUserListClient {
public:
    static constexpr std::uint16_t kModule = 0x1000;
    // Each buffer at an offset so high that its table runs past the end of the segment, so that the module
    // must fold the offset into the segment; the group descriptions lie 20,896 bytes before the full names.
    static constexpr FarPointer kFullNames{0x3100, 0xF000};
    static constexpr FarPointer kUsers{0x4200, 0xE000};
    static constexpr FarPointer kGroups{0x4500, 0xF010};
    static constexpr std::uint32_t kGroupNotes = kFullNames.Linear() - 20896;
    static constexpr std::uint8_t kUntouched = 0xCC;
    static constexpr std::uint64_t kInstructionLimit = 40'000'000;
    // The lists' fields, and the sizes of their slots.
    static constexpr std::uint32_t kUserCount = 18, kUserIndex = 200, kUserNames = 1640, kGroupCount = 14,
                                   kGroupIndex = 28, kGroupNames = 124, kGroupMembers = 700;
    static constexpr std::uint32_t kNameSlot = 12, kLongSlot = 62, kMemberSet = 90, kMostUsers = 720,
                                   kMostGroups = 48;

    TUserListClient(TRealModeMachine& machine, const std::string& image) : machine_(machine)
    {
        machine.LoadImage(image, kModule);
        machine.SetInstructionLimit(kInstructionLimit);
        machine.WriteBytes(kGroupNotes, std::vector<std::uint8_t>(kBuffers, kUntouched));
    }

    /// Calls the module with the three pointers; returns the registers it gives back.
    Registers Call(TRealModeMachine::Interrupts interrupts = TRealModeMachine::Interrupts::On)
    {
        in_ = {.ax = 0x5A5A,
               .bx = kUsers.offset,
               .cx = kGroups.segment,
               .dx = kGroups.offset,
               .si = kUsers.segment,
               .di = kFullNames.offset,
               .bp = 0x1234,
               .ds = 0x2222,
               .es = kFullNames.segment};
        return machine_.CallFar({kModule, 0}, in_, interrupts);
    }
    /// Whether every register but AX came back as it went.
    bool KeptRegisters(Registers out) const
    {
        out.ax = in_.ax;
        return out == in_;
    }

    std::uint16_t UserCountWord() const { return machine_.Word(kUsers.Linear() + kUserCount); }
    std::uint16_t GroupCountWord() const { return machine_.Word(kGroups.Linear() + kGroupCount); }
    std::vector<std::uint16_t> UserIndex(int count) const
    {
        return Index(kUsers.Linear() + kUserIndex, count);
    }
    std::vector<std::uint16_t> GroupIndex(int count) const
    {
        return Index(kGroups.Linear() + kGroupIndex, count);
    }
    /// A 12-byte name slot as bytes, for exact comparison of its padding.
    std::vector<std::uint8_t> UserSlot(int slot) const
    {
        return machine_.Bytes(kUsers.Linear() + kUserNames + kNameSlot * slot, kNameSlot);
    }
    std::vector<std::uint8_t> GroupSlot(int slot) const
    {
        return machine_.Bytes(kGroups.Linear() + kGroupNames + kNameSlot * slot, kNameSlot);
    }
    std::vector<std::uint8_t> FullName(int slot) const
    {
        return machine_.Bytes(kFullNames.Linear() + kLongSlot * slot, kLongSlot);
    }
    std::vector<std::uint8_t> GroupNote(int slot) const
    {
        return machine_.Bytes(kGroupNotes + kLongSlot * slot, kLongSlot);
    }
    /// The user slots whose bits are set in group slot's member set.
    std::vector<int> Members(int slot) const
    {
        std::vector<int> members;
        const auto set = machine_.Bytes(kGroups.Linear() + kGroupMembers + kMemberSet * slot, kMemberSet);
        for (int user = 0; user < static_cast<int>(kMostUsers); ++user)
            if (set[user / 8] & 1 << user % 8)
                members.push_back(user);
        return members;
    }
    /// Everything the module may write, for a check that it wrote nothing.
    std::vector<std::uint8_t> Buffers() const { return machine_.Bytes(kGroupNotes, kBuffers); }

    /// A name slot's expected bytes: the text, then NULs.
    static std::vector<std::uint8_t> Slot(const std::string& text)
    {
        std::vector<std::uint8_t> slot(text.begin(), text.end());
        slot.resize(kNameSlot, 0);
        return slot;
    }
    /// A long-name slot's expected bytes: the text and NULs over the 61 cleared bytes, the last one left.
    static std::vector<std::uint8_t> LongSlot(const std::string& text)
    {
        std::vector<std::uint8_t> slot(text.begin(), text.end());
        slot.resize(kLongSlot - 1, 0);
        slot.push_back(kUntouched);
        return slot;
    }

private:
    // From the group descriptions to the end of the group list.
    static constexpr std::size_t kBuffers =
        kGroups.Linear() + kGroupMembers + kMemberSet * kMostGroups - kGroupNotes;

    std::vector<std::uint16_t> Index(std::uint32_t at, int count) const
    {
        std::vector<std::uint16_t> index;
        for (int i = 0; i < count; ++i)
            index.push_back(machine_.Word(at + 2 * i));
        return index;
    }

    TRealModeMachine& machine_;
    Registers in_;
};

/// Calls a module with the caller's flags each way, interrupts on or off and the direction flag up or down,
/// each time in a fresh Network (with members machine and client) that prepare fills with some users. The
/// call must give result, list them and hand the caller back its flags; an interrupt that comes due in the
/// middle of the scan must be served there, on the module's stack, when the caller had interrupts on, and
/// wait until the call is over when it had them off.
template <class Network, class Prepare>
void ExpectTheCallersFlagsKept(Prepare prepare, std::uint16_t result)
{
    using Interrupts = TRealModeMachine::Interrupts;
    constexpr std::uint64_t kInTheScan = 300;  // instructions: well past the entry
    for (const Interrupts interrupts : {Interrupts::On, Interrupts::Off}) {
        for (const bool down : {false, true}) {
            const bool on = interrupts == Interrupts::On;
            const std::string what =
                std::string(on ? "interrupts on" : "interrupts off") + (down ? ", down" : ", up");
            Network net;
            prepare(net);
            net.machine.SetDirectionFlag(down);
            std::optional<std::uint16_t> servedOnStack;
            net.machine.After(kInTheScan, [&] { servedOnStack = net.machine.Stack().segment; });
            EXPECT_EQ(net.client.Call(interrupts).ax, result) << what;
            EXPECT_GT(net.client.UserCountWord(), 1) << what << ": nobody listed";
            EXPECT_EQ((net.machine.Flags() & TRealModeMachine::kInterruptFlag) != 0, on) << what;
            EXPECT_EQ((net.machine.Flags() & TRealModeMachine::kDirectionFlag) != 0, down) << what;
            if (on)
                EXPECT_EQ(servedOnStack, TUserListClient::kModule) << what << ": not served during the scan";
            else
                EXPECT_FALSE(servedOnStack) << what << ": let in although the caller had interrupts off";
        }
    }
}
