#pragma once

#include "entries/people/WhoCatList.h"
#include "entries/recurrence/RecurrencePattern.h"
#include "storage/StoredDirectory.h"
#include "storage/storfmgr/RecordTypes.h"

namespace qv {

enum class AlarmState : std::uint8_t {
    Free = 0,
    Urgent = 2,
    Armed = 3,
    Snoozed = 4,
    Rearmed = 5,  ///< moved on by its pattern alone: the entry may have lost that occurrence
};

/// One alarm or urgent message in a mailbox. It carries all that ringing needs, because its database may not
/// be the open one. The default is a free slot.
struct AlarmRecord {
    static constexpr std::size_t kStoredSize = 128;

    PackedDateTime time;
    RecurrencePattern pattern{RecurrenceKind::Weekly, 0, 0};  ///< has the state where a key has the type
    PackedDateTime lastOccurrence;
    std::uint32_t databaseId = 0;
    ShortId entry = 0;
    PaddedText<StoredBaseName::kCapacity> databaseName;
    PaddedText<kItemNameLength> name;  ///< whom it is for, or from whom an urgent message comes
    PackedDateTime initialTime;        ///< snoozing leaves it, so its minute is the alarm's time of day
    std::array<std::uint8_t, 86> rotatedText{};

    AlarmState State() const { return static_cast<AlarmState>(pattern.Type()); }
    void SetState(AlarmState state) { pattern.SetType(static_cast<EntryType>(state)); }
    bool IsFree() const { return State() == AlarmState::Free; }
    bool IsUrgent() const { return State() == AlarmState::Urgent; }

    /// Armed, snoozed or re-armed.
    bool IsPending() const { return State() >= AlarmState::Armed && State() <= AlarmState::Rearmed; }

    /// Whether it is to ring again after it was dismissed.
    bool Recurs() const { return !IsUrgent() && pattern.Kind() != RecurrenceKind::None; }

    /// A text that fills the field ends at its first line; a shorter one keeps its line breaks.
    void SetText(std::string_view text);
    std::string Text() const;

    bool operator==(const AlarmRecord&) const = default;
    void Fields(auto& io)
    {
        io(time, pattern, lastOccurrence, databaseId, entry, databaseName, name, initialTime, rotatedText);
    }
};

}  // namespace qv
