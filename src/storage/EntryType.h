#pragma once

#include <cstdint>

namespace qv {

enum class EntryType : std::uint8_t {
    Schedule,
    Task,
    RUrezu,  ///< a task with a stopwatch
    Address,
    Note,
    Message,
    Multiple,  ///< the template of Multiple Modify; never stored
};

constexpr bool IsTask(EntryType type)
{
    return type == EntryType::Task || type == EntryType::RUrezu;
}

/// A task's priority: 1-9 are digits, 10-99 a letter and a digit. Lower numbers come first.
inline constexpr std::uint8_t kHighPriority = 0;
inline constexpr std::uint8_t kLowPriority = 100;
inline constexpr std::uint8_t kNoPriority = 255;

/// Bit t admits entry type t.
using TypeMask = std::uint8_t;
inline constexpr TypeMask kAllTypes = 0xFF;

constexpr TypeMask MaskOf(EntryType type)
{
    return static_cast<TypeMask>(1U << static_cast<unsigned>(type));
}

}  // namespace qv
