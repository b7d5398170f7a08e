/*
 * Builds the complete user-definition file as one image in memory, then creates it on disk with a
 * single call. Each section is encoded and copied to the offset that the layout gives it. The lock
 * ranges play no part here, since the image is private until the file exists.
 */
#include "storage/userdef/NewSystem.h"

#include "platform/WholeFile.h"
#include "storage/Error.h"
#include "storage/userdef/DialSettings.h"
#include "storage/userdef/FileLayout.h"
#include "storage/userdef/Preferences.h"
#include "storage/userdef/UserNameTable.h"

#include <limits>
#include <random>

namespace qv {

namespace {

// Starts at 1 because IsSameSystem does not compare an id of 0.
std::int32_t RandomSystemId()
{
    std::random_device source;
    return std::uniform_int_distribution<std::int32_t>(1, std::numeric_limits<std::int32_t>::max())(source);
}

TUserNameTable ReservedUsers()
{
    TUserNameTable table;
    for (const char* name : {kSupervisorName, kPublicName}) {
        UserSetupRecord user{.loginName = name};
        static_cast<void>(table.Edit(NameEdit::Add, user));  // an empty table refuses nobody
    }
    return table;
}

PreferencesData FactoryPreferences(int slot)
{
    constexpr std::uint8_t kMonday = 1;
    constexpr std::uint8_t kFriday = 5;
    return {
        .userIndex = static_cast<std::uint16_t>(slot),
        .businessDayStart = 8 * 60,
        .businessDayEnd = 17 * 60,
        .workWeekFirst = kMonday,
        .workWeekLast = kFriday,
        .snoozeInterval = 5,
        .displayOptions = DisplayOption::FindConflicts,
    };
}

Bytes NewSystemImage()
{
    Bytes image(userdef::kFileSize);
    const auto put = [&](SectionPlace place, const auto& section) {
        std::ranges::copy(Encode(section), image.begin() + place.offset);
    };

    put(userdef::kSystemId, RandomSystemId());
    put(userdef::kUserNameTable, ReservedUsers());

    DialSettingsData dialSettings;
    dialSettings.SetFactorySettings();
    // Every slot gets its settings now, whether or not a user has it, and its number as userIndex.
    // The preferences of slot 2 start at 3396 + 2 * 2576 = 8548.
    for (int slot = 0; slot < kUserSlots; ++slot) {
        put(userdef::PlaceOf(slot, UserPart::Preferences), FactoryPreferences(slot));
        put(userdef::PlaceOf(slot, UserPart::DialSettings), dialSettings);
    }
    return image;
}

}  // namespace

bool CreateUserDefFile(const std::string& path)
{
    const FileError error = CreateWholeFile(path, NewSystemImage());
    if (error == FileError::None)
        return true;
    // Only an existing file has a code of its own; every other cause becomes CreateFailed.
    return Fail(error == FileError::AlreadyExists ? Error::FileExists : Error::CreateFailed);
}

}  // namespace qv
