/*
 * Wraps the library's progress bar for a layout. The pointer is fetched once, in the constructor;
 * while it is null the setters do nothing and the getters answer 0.
 */
#include "widgets/controls/Thermometer.h"

#include "controls/Controls.h"
#include "widgets/controls/ControlsLibrary.h"

#include <QVBoxLayout>

namespace qv {

TThermometer::TThermometer(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (const ControlsTable* controls = Controls())
        control_ = controls->CreateThermo(this);
    if (control_) {
        control_->Widget()->setObjectName(QStringLiteral("thermoBar"));
        layout->addWidget(control_->Widget());
    }
}

void TThermometer::Init(std::uint32_t position, std::uint32_t maximum, bool showCount)
{
    if (!control_)
        return;
    control_->SetPosition(position);
    control_->SetMaximum(maximum);
    control_->SetShowCount(showCount);
}

void TThermometer::SetProgress(std::uint32_t position, std::uint32_t maximum)
{
    if (!control_)
        return;
    control_->SetMaximum(maximum);
    control_->SetPosition(position);
    // Maximum and position are both in place before this one update, so it never asks for a new
    // maximum to be painted with an old position.
    control_->Update();
}

void TThermometer::SetLabel(const QString& label)
{
    if (control_)
        control_->SetLabel(label);
}

std::uint32_t TThermometer::GetMax() const
{
    // 0 can also mean that there is no control, so test it before dividing by it.
    return control_ ? control_->Maximum() : 0;
}

std::uint32_t TThermometer::GetPos() const
{
    return control_ ? control_->Position() : 0;
}

}  // namespace qv
