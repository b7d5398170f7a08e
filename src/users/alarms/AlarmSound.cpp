#include "users/alarms/AlarmSound.h"

#include "storage/Messages.h"

#include <cstdint>

#include <canberra.h>

namespace qv {
namespace {

/// The event of the desktop's sound theme that asks the user to attend to an alarm.
constexpr const char* kAlarmEvent = "alarm-clock-elapsed";

/// Each play of the alarm sound has this number, so that a repeat can stop the one before.
constexpr std::uint32_t kAlarmSoundId = 1;

constexpr int kBeepsInsteadOfSound = 4;

/// The sound system, reached once and kept while the program runs: a sound stops when its context goes.
class TSoundContext {
public:
    TSoundContext()
    {
        if (ca_context_create(&context_) != CA_SUCCESS) {
            context_ = nullptr;
            return;
        }
        ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Quorvane", CA_PROP_APPLICATION_ID,
                                "quorvane", nullptr);
    }
    TSoundContext(const TSoundContext&) = delete;
    TSoundContext& operator=(const TSoundContext&) = delete;
    ~TSoundContext()
    {
        if (context_ != nullptr)
            ca_context_destroy(context_);
    }

    /// The sound system plays it on threads of its own.
    bool PlayAlarm()
    {
        if (context_ == nullptr)
            return false;
        ca_context_cancel(context_, kAlarmSoundId);
        return ca_context_play(context_, kAlarmSoundId, CA_PROP_EVENT_ID, kAlarmEvent,
                               CA_PROP_EVENT_DESCRIPTION, "Alarm", nullptr) == CA_SUCCESS;
    }

private:
    ca_context* context_ = nullptr;
};

}  // namespace

bool PlayAlarmSound()
{
    static TSoundContext sounds;
    if (sounds.PlayAlarm())
        return true;
    for (int beep = 0; beep < kBeepsInsteadOfSound; ++beep)
        gMessenger->Beep("The alarm sound cannot be played");
    return false;
}

}  // namespace qv
