/*
 * Turns the profile's Date list into one moment, starting from kNoExportYet and replacing date and
 * time separately, so that one unreadable part does not cost the other.
 */
#include "transfer/import/ImportSettings.h"

#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "transfer/ascii/AsciiText.h"
#include "transfer/settings/TransferSettings.h"

namespace qv {

PackedDateTime ReadLastExportDate(const TProfile& constProfile)
{
    constexpr std::string_view kDateKey = "Date";
    constexpr std::size_t kItemLength = 40;

    // Reading a list moves the profile's cursor, which is all that changes.
    TProfile profile = constProfile;
    PackedDateTime moment = kNoExportYet;
    if (profile.OpenSection(kTransferSection) && profile.ReadList(kDateKey)) {
        if (const auto date = profile.NextListItem()) {
            if (const auto parsed = ParseAsciiDate(std::string_view(*date).substr(0, kItemLength));
                parsed && parsed.value.IsDated())
                moment = parsed.value;
            // Applied even when the date was unreadable: the moment is then 1 January 1753 at that
            // time.
            if (const auto time = profile.NextListItem()) {
                const auto minute = ParseAsciiTime(std::string_view(*time).substr(0, kItemLength));
                moment = moment.WithMinute(minute ? minute.value : 0);
            }
        }
    }
    ErrorCode = Error::None;
    return moment;
}

}  // namespace qv
