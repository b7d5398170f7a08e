#pragma once

#include <cstdint>

namespace qv {

/// The numbers are stored in the saved settings of views.
enum class ViewType : std::uint16_t {
    None = 0,
    TaskList = 2,
    Notebook,
    AddressBook,
    Messages,
    GlobalList,
    DailyPlanner,
    WeeklyPlanner,
    MonthlyPlanner,
    Scheduler,
};

constexpr bool IsPlanner(ViewType view)
{
    return view == ViewType::DailyPlanner || view == ViewType::WeeklyPlanner ||
           view == ViewType::MonthlyPlanner;
}

}  // namespace qv
