/*
 * Stores an alarm's text padded with NULs and byte-rotated in its fixed field, and reads it back.
 */
#include "users/alarms/AlarmRecord.h"

#include "storage/Rotation.h"
#include "storage/Text.h"

namespace qv {

void AlarmRecord::SetText(std::string_view text)
{
    const std::size_t room = rotatedText.size() - 1;
    rotatedText = {};
    std::ranges::copy(AsBytes(text.substr(0, room)), rotatedText.begin());
    // From 85 bytes on, NULs replace the line breaks, so Text() stops at the first.
    if (text.size() >= room)
        std::ranges::replace(rotatedText, '\n', '\0');
    RotateBytesRight(rotatedText);
}

std::string AlarmRecord::Text() const
{
    auto text = rotatedText;
    RotateBytesLeft(text);
    return std::string(UpToNul(AsText(text)));
}

}  // namespace qv
