#pragma once

#include <QWidget>

#include <cstdint>

// A window's state as the settings files store it: the bits of a 32-bit style word. The maximised and
// minimised bits are what matters when it is read back; the rest say "an ordinary visible window".

namespace qv {

namespace window_style {
inline constexpr std::uint32_t kOverlappedWindow = 0x00CF0000;
inline constexpr std::uint32_t kClipChildren = 0x02000000;
inline constexpr std::uint32_t kMaximized = 0x01000000;
inline constexpr std::uint32_t kVisible = 0x10000000;
inline constexpr std::uint32_t kMinimized = 0x20000000;
}  // namespace window_style

constexpr std::uint32_t StyleOfState(Qt::WindowStates state)
{
    using namespace window_style;
    std::uint32_t style = kOverlappedWindow | kClipChildren | kVisible;
    if (state & Qt::WindowMaximized)
        style |= kMaximized;
    if (state & Qt::WindowMinimized)
        style |= kMinimized;
    return style;
}

/// Minimised wins when both bits are set.
constexpr Qt::WindowStates StateOfStyle(std::uint32_t style)
{
    using namespace window_style;
    if (style & kMinimized)
        return Qt::WindowMinimized;
    if (style & kMaximized)
        return Qt::WindowMaximized;
    return Qt::WindowNoState;
}

}  // namespace qv
