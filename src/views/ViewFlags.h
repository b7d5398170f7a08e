#pragma once

#include <cstdint>

namespace qv {

/// Bits of a view's flags, which every entry made for the view receives as its view parameter.
namespace view_flag {
inline constexpr std::uint32_t kSortedByPosition = 0x200;  ///< the Notebook
inline constexpr std::uint32_t kIncomingMessages = 0x400;  ///< the Messages view

inline constexpr std::uint32_t kShowTimeOnList = 0x1;  ///< the list views' time column
inline constexpr std::uint32_t kTimer = 0x4;
inline constexpr std::uint32_t kAddresses = 0x100;
inline constexpr std::uint32_t kCalendarShown = 0x2000;
}  // namespace view_flag

}  // namespace qv
