#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace qv {

struct LocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

LocalTime LocalNow();

/// The seconds since local midnight times 18.2065: the unit of creation stamps and database ids.
std::uint32_t TicksSinceMidnight();

/// Blocks the thread. No event is handled meanwhile.
void Delay(std::chrono::microseconds time);

/// Stops the calendar clock at the given time, or with nothing lets it follow the system again. For tests.
void SetClock(std::optional<LocalTime> time);

}  // namespace qv
