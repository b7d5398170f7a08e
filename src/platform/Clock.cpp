/*
 * Reads the system's local time unless a stopped time is set; the tick count derives from the same
 * reading, so it stops as well, while Delay still waits in real time.
 */
#include "platform/Clock.h"

#include <ctime>
#include <thread>

namespace qv {
namespace {

std::optional<LocalTime> stoppedAt;

}  // namespace

LocalTime LocalNow()
{
    if (stoppedAt)
        return *stoppedAt;
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

std::uint32_t TicksSinceMidnight()
{
    const LocalTime now = LocalNow();
    const std::int64_t seconds = (now.hour * 60 + now.minute) * 60 + now.second;
    // One hour is 3600 * 182065 / 10000 = 65543 ticks, rounded down; the product for a late hour
    // needs the 64 bits.
    return static_cast<std::uint32_t>(seconds * 182'065 / 10'000);
}

void Delay(std::chrono::microseconds time)
{
    std::this_thread::sleep_for(time);
}

void SetClock(std::optional<LocalTime> time)
{
    stoppedAt = time;
}

}  // namespace qv
