#pragma once

namespace qv {

/// Plays the desktop's alarm sound and returns at once; a sound that is still playing starts again from its
/// beginning. Where no sound can be played (no sound device, or no such sound in the theme) the program
/// beeps four times instead, and the alarm is shown all the same. True when the sound plays.
bool PlayAlarmSound();

}  // namespace qv
