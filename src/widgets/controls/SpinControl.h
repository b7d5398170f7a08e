#pragma once

#include <QWidget>

#include <cstdint>

namespace qv {

class TQvSpin;

/// The spin button of the controls library ("QVSpin") alone, as a widget of a layout, for a dialog that
/// shows the value itself. A number field with its spin button is TSpinEdit. Without the library it is an
/// empty widget whose position stays 0.
class TSpinControl : public QWidget {
    Q_OBJECT

public:
    /// `style` is that of TQvSpin: kSpinWrap, or 0.
    explicit TSpinControl(QWidget* parent = nullptr, std::uint32_t style = 0);

    /// The range, and the position within it; positionChanged follows.
    void SetRangeAndPos(std::int16_t minimum, std::int16_t maximum, std::int16_t position);
    std::int16_t Position() const;

    /// The control of the library; null without it.
    TQvSpin* Control() const { return control_; }

Q_SIGNALS:
    /// After every change of the position: a step of the user's, or SetRangeAndPos.
    void positionChanged(int position);

private:
    TQvSpin* control_ = nullptr;
};

}  // namespace qv
