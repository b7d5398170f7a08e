#pragma once

#include "controls/SpinButton.h"

#include <algorithm>
#include <limits>

/// The spin button under its registered class name, which is the name that the dialog editor writes into a
/// form. Its properties are what the editor shows and stores; their setters carry the names that the form
/// compiler calls (set + the property's name), so that the code generated from a form builds as it is.
class QVSpin : public qv::TSpinButton {
    Q_OBJECT
    Q_PROPERTY(bool wrap READ wrap WRITE setWrap)
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int position READ position WRITE setPosition)

public:
    using TSpinButton::TSpinButton;

    /// The editor offers any int; the control holds 16 bits, so a number beyond them stops at their end.
    static std::int16_t Narrow(int value)
    {
        return static_cast<std::int16_t>(std::clamp<int>(value, std::numeric_limits<std::int16_t>::min(),
                                                         std::numeric_limits<std::int16_t>::max()));
    }

    bool wrap() const { return (Style() & qv::kSpinWrap) != 0; }
    void setWrap(bool wrap) { SetStyle(wrap ? (Style() | qv::kSpinWrap) : (Style() & ~qv::kSpinWrap)); }
    int minimum() const { return Range().first; }
    void setMinimum(int minimum) { SetRange(Narrow(minimum), Range().second); }
    int maximum() const { return Range().second; }
    void setMaximum(int maximum) { SetRange(Range().first, Narrow(maximum)); }
    int position() const { return Position(); }
    void setPosition(int position) { SetPosition(Narrow(position)); }
};
