#pragma once

#include "storage/Flags.h"
#include "storage/Password.h"
#include "storage/StoredDirectory.h"
#include "storage/userdef/StoredRecord.h"

#include <array>
#include <cstdint>

namespace qv {

enum class DisplayOption : std::uint8_t {
    ErrorBell = 0x01,
    DisplayCategory = 0x02,
    MilitaryTime = 0x04,
    FindConflicts = 0x10,
    DayBeforeMonth = 0x40,
    WeekStartsMonday = 0x80,
};

/// The types of entry whose assignees are told of it without being asked for.
enum class NotifyOption : std::uint8_t { Schedule = 0x02, Tasks = 0x04 };

enum class UserOption : std::uint8_t {
    MayIndexText = 0x02,  ///< may run the word indexer without being the database manager
    DialLocalAreaCode = 0x80,
};

/// One user's personal settings.
struct PreferencesData {
    static constexpr std::size_t kStoredSize = 302;

    std::uint16_t userIndex = 0;
    StoredDirectory databaseDirectory;
    StoredBaseName databaseName;
    std::array<std::uint8_t, 152> unused87{};
    StoredPassword loginPassword;
    Flags<NotifyOption> notifyOptions;
    std::uint8_t unused249 = 0;
    std::uint16_t businessDayStart = 0;  ///< minute of the day
    std::uint16_t businessDayEnd = 0;
    std::uint8_t workWeekFirst = 0;  ///< 0 Sunday to 6 Saturday
    std::uint8_t workWeekLast = 0;
    std::uint16_t snoozeInterval = 0;       ///< minutes
    std::uint16_t autoSnoozeInterval = 0;   ///< minutes; 0 = an unanswered alarm stays up
    std::uint16_t audioRepeatInterval = 0;  ///< minutes; 0 = the sound is not repeated
    Flags<DisplayOption> displayOptions;
    Flags<UserOption> userOptions;
    std::uint8_t alarmSetting1 = 0;
    std::uint8_t alarmSetting2 = 0;
    std::array<std::uint8_t, 9> unused266{};
    std::uint8_t alarmSetting3 = 0;
    std::array<std::uint8_t, 26> unused276{};

    /// 0-5, kept among the user options.
    int AlarmSound() const { return userOptions.Bits() >> 2 & 7; }

    void Fields(auto& io)
    {
        io(userIndex, databaseDirectory, databaseName, unused87, loginPassword, notifyOptions, unused249,
           businessDayStart, businessDayEnd, workWeekFirst, workWeekLast, snoozeInterval, autoSnoozeInterval,
           audioRepeatInterval, displayOptions, userOptions, alarmSetting1, alarmSetting2, unused266,
           alarmSetting3, unused276);
    }
};

using TPreferencesRecord = TStoredRecord<PreferencesData, UserPart::Preferences>;

/// The current user's copy.
inline TPreferencesRecord gPreferences;
inline Flags<DisplayOption>& gDisplayOptions = gPreferences.displayOptions;

}  // namespace qv
