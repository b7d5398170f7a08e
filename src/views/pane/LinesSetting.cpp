/*
 * Keeps the lines per entry in a profile, reading through a 16-bit local so that a missing or
 * out-of-range number never touches the caller's count.
 */
#include "views/pane/LinesSetting.h"

#include "storage/settings/Profile.h"
#include "views/pane/ViewPane.h"

namespace qv {

void ReadLinesPerEntry(const TProfile& reader, int& lines)
{
    std::uint16_t number = 0;
    if (reader.ReadInt(kLinesPerEntryKey, number) && number >= TViewPane::kMinLines &&
        number <= TViewPane::kMaxLines)
        lines = number;
}

bool WriteLinesPerEntry(TProfile& profile, int lines)
{
    return profile.WriteInt(kLinesPerEntryKey, lines);
}

}  // namespace qv
