/*
 * Formats the date, the time and the dialer number that editor commands use.
 */
#include "editing/text/Stamps.h"

#include "entries/format/DateText.h"

namespace qv {

std::string DateStampText(PackedDateTime date)
{
    std::string text = FormatDate(date, DateStyle::Year, 40);
    // "Jan 5,1994" becomes "Jan 5, 1994"; the size test comes first because the unsigned
    // subtraction would wrap on a shorter text.
    if (text.size() >= 5 && text[text.size() - 5] == ',')
        text.insert(text.size() - 4, 1, ' ');
    return text;
}

std::string TimeStampText(PackedDateTime time)
{
    return FormatTime(time.Minute(), TimePadding::None);
}

std::string DialerNumber(std::string_view selected)
{
    selected = selected.substr(0, 39);
    return std::string(selected.substr(0, selected.find_first_of("\r\n")));
}

}  // namespace qv
