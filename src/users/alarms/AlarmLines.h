#pragma once

#include "users/alarms/AlarmRecord.h"

#include <string>

namespace qv {

/// What the Alarm dialog says of an alarm, in the stored code page.
struct AlarmLines {
    std::string alarm;   ///< when it rings, and in which database; or that an urgent message has come
    std::string person;  ///< whom it is for or from; a blank when it is the user's own
    std::string text;    ///< the entry's first line, or the person's name
};

/// The record may come from any workstation, so each text stops at the end of its field.
AlarmLines LinesOf(const AlarmRecord& alarm);

}  // namespace qv
