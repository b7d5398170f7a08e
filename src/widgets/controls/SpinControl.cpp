/*
 * Wraps the library's spin button in a plain widget, forwarding its changes as a Qt signal; each
 * method tolerates a missing control.
 */
#include "widgets/controls/SpinControl.h"

#include "controls/Controls.h"
#include "widgets/controls/ControlsLibrary.h"

#include <QVBoxLayout>

namespace qv {

TSpinControl::TSpinControl(QWidget* parent, std::uint32_t style) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (const ControlsTable* controls = Controls())
        control_ = controls->CreateSpin(this, style);
    if (control_) {
        QWidget* button = control_->Widget();
        button->setObjectName(QStringLiteral("spinButton"));
        // Focus given to the wrapper goes on to the button.
        setFocusProxy(button);
        layout->addWidget(button);
        control_->SetChangeHandler(
            [this](std::int16_t position, SpinCause) { Q_EMIT positionChanged(position); });
    }
}

void TSpinControl::SetRangeAndPos(std::int16_t minimum, std::int16_t maximum, std::int16_t position)
{
    if (!control_)
        return;
    // The range goes first, so that the position is set against the new limits.
    control_->SetRange(minimum, maximum);
    control_->SetPosition(position);
}

std::int16_t TSpinControl::Position() const
{
    return control_ ? control_->Position() : std::int16_t{0};
}

}  // namespace qv
