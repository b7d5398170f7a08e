#pragma once

#include "entries/people/Members.h"
#include "entries/recurrence/RecurrencePattern.h"
#include "storage/EntryType.h"
#include "storage/Flags.h"
#include "storage/PackedDate.h"
#include "storage/storfmgr/RecordTypes.h"

#include <array>

namespace qv {

/// The bits that share a byte with the entry's type.
enum class TypeFlag : std::uint8_t {
    Keep = 0x10,  ///< "Keep After 60 Days"
    Finished = 0x40,
    StopwatchStopped = 0x80,
};

enum class EntryFlag : std::uint8_t {
    IndexerProgress = 0x01,
    Urgent = 0x02,
    MadeInSingleUser = 0x08,  ///< created in a database that is no network database
    ModifiersMayDelete = 0x10,
    IndexerFailed = 0x40,  ///< nobody may modify the entry until the indexer has completed it
    AnsiText = 0x80,       ///< clear: text and address strings are OEM
};

/// The bits that share a word with the owner's member number.
enum class Right : std::uint16_t {
    EveryoneViews = 0x01,
    EveryoneModifies = 0x02,
    ViewShared = 0x04,
    ModifyShared = 0x08,
    Chosen = 0x10,  ///< always set, except that Multiple Modify applies its rights only with it
};

// The last 14 bytes of the header, by type of entry.

struct ScheduleFields {
    static constexpr std::uint16_t kNoEnd = 1;

    /// Odd: twice the duration in minutes, plus one. Even: the entry spans several days; twice their number
    /// less one.
    std::uint16_t end = 0;
    std::array<std::uint8_t, 12> unused{};

    static constexpr std::uint16_t EndAfter(int minutes)
    {
        return static_cast<std::uint16_t>(2 * minutes + 1);
    }
    bool HasEnd() const { return end > kNoEnd; }
    bool EndsSameDay() const { return end % 2 == 1; }
    int Length() const { return end / 2; }  ///< in minutes, or in days when it does not end the same day

    bool operator==(const ScheduleFields&) const = default;
    void Fields(auto& io) { io(end, unused); }
};

struct TaskFields {
    PackedDateTime finished;
    std::uint8_t priority = 0;
    std::uint8_t unused = 0;
    PackedDateTime stopwatchStart;
    std::int32_t stopwatchTenths = 0;  ///< of a minute: elapsed once it is stopped, else to be deducted

    bool operator==(const TaskFields&) const = default;
    void Fields(auto& io) { io(finished, priority, unused, stopwatchStart, stopwatchTenths); }
};

struct AddressFields {
    std::uint16_t addressSize = 0;

    // These order the entries whose keys start with the same five characters.
    std::uint16_t personOrder = 0;
    std::uint16_t organizationOrder = 0;
    std::uint16_t zipOrder = 0;
    std::array<std::uint8_t, 6> unused{};

    bool operator==(const AddressFields&) const = default;
    void Fields(auto& io) { io(addressSize, personOrder, organizationOrder, zipOrder, unused); }
};

struct NoteFields {
    std::array<std::uint8_t, 8>
        listOrder{};  ///< the note's key in the notebook: its position, plus 1 when it is dated
    std::array<std::uint8_t, 6> unused{};

    /// An even number. Setting it leaves the mark of a dated note.
    std::uint64_t Position() const;
    void SetPosition(std::uint64_t position);
    void SetDated(bool dated) { SetBit(ByteSpan(listOrder).last(1), 0, dated); }

    bool operator==(const NoteFields&) const = default;
    void Fields(auto& io) { io(listOrder, unused); }
};

struct MessageFields {
    static constexpr std::uint8_t kSentExternally = 0x01;
    static constexpr std::uint8_t kIsAnswer = 0x02;         ///< to `answeredEntry`
    static constexpr std::uint8_t kReadAfterAnswer = 0x04;  ///< re-read after an answer is saved

    std::uint8_t flags = 0;
    std::uint8_t unused1 = 0;
    ShortId answeredEntry = 0;
    std::array<std::uint8_t, 10> unused4{};

    bool operator==(const MessageFields&) const = default;
    void Fields(auto& io) { io(flags, unused1, answeredEntry, unused4); }
};

/// The start of every stored entry.
struct EntryHeader {
    static constexpr std::size_t kStoredSize = 76;
    static constexpr std::uint16_t kNoRightMargin = 0x7FFF;

    ShortId queueNext = 0;  ///< the links of the indexing queue, which the record engine keeps
    ShortId queuePrev = 0;
    std::uint16_t textSize = 0;  ///< with the terminating NUL
    std::uint32_t creationStamp = 0;
    ShortId originRecord = 0;  ///< the number under which the entry was first saved
    std::uint32_t databaseId = 0;
    RecordId oldWordList = 0;  ///< the words that the indexer is to take out; 0 = none
    RecordId newWordList = 0;  ///< and those that it is to put in
    std::uint16_t reserved24 = 0;
    std::uint16_t reserved26 = 0;
    PackedDateTime mainDate;
    AdvanceNotice advanceNotice;
    PackedDateTime alarm;
    PackedDateTime created;
    PackedDateTime modified;
    std::uint16_t hasRepeatKey = 0;
    RepeatSlot repeatSlot = kNoRepeatSlot;
    std::uint16_t leftMargin = 0;
    std::uint16_t rightMargin = 0;
    std::uint8_t reserved54 = 0;
    std::uint8_t tabInterval = 0;
    Flags<TypeFlag> typeByte;
    Flags<EntryFlag> flagByte;
    std::uint16_t whoCatSize = 0;
    Flags<Right> rights;

    // Only the one that belongs to the type is stored.
    ScheduleFields schedule;
    TaskFields task;
    AddressFields address;
    NoteFields note;
    MessageFields message;

    EntryType Type() const { return static_cast<EntryType>(typeByte.Bits() & kTypeBits); }
    void SetType(EntryType type)
    {
        typeByte.Clear(Flags<TypeFlag>::FromBits(kTypeBits));
        typeByte.Set(Flags<TypeFlag>::FromBits(static_cast<std::uint8_t>(type)));
    }

    void ClearTypeFields();

    MemberNumber Owner() const { return rights.Bits() >> kOwnerShift; }
    void SetOwner(MemberNumber owner)
    {
        const unsigned flags = rights.Bits() & ((1U << kOwnerShift) - 1);
        rights = Flags<Right>::FromBits(static_cast<std::uint16_t>(owner << kOwnerShift | flags));
    }

    bool HasAlarm() const { return alarm.Minute() != kNoTime; }
    bool HasRepeatSlot() const { return repeatSlot != kNoRepeatSlot; }
    bool IsFinished() const { return typeByte.Has(TypeFlag::Finished); }
    bool IsAnsi() const { return flagByte.Has(EntryFlag::AnsiText); }
    bool IsMultiDay() const { return Type() == EntryType::Schedule && !schedule.EndsSameDay(); }

    /// Of a Schedule entry that ends on the day on which it starts.
    int EndMinute() const { return mainDate.Minute() + schedule.Length(); }

    /// A deleted entry stays, with no key, until the indexer has taken its words out of the word index.
    bool IsOnItsWayOut() const { return oldWordList != 0 && newWordList == 0; }

    bool operator==(const EntryHeader&) const = default;

    void Fields(auto& io)
    {
        io(queueNext, queuePrev, textSize, creationStamp, originRecord, databaseId, oldWordList, newWordList,
           reserved24, reserved26, mainDate, advanceNotice, alarm, created, modified, hasRepeatKey,
           repeatSlot, leftMargin, rightMargin, reserved54, tabInterval, typeByte, flagByte, whoCatSize,
           rights);
        switch (Type()) {
        case EntryType::Schedule:
            return io(schedule);
        case EntryType::Address:
            return io(address);
        case EntryType::Note:
            return io(note);
        case EntryType::Message:
            return io(message);
        default:
            return io(task);
        }
    }

private:
    static constexpr std::uint8_t kTypeBits = 0x07;
    static constexpr int kOwnerShift = 5;
};

}  // namespace qv
