/*
 * Joins a number field and the library's spin button into one control. Steps start from what is
 * typed, through TypedPosition(), and the new position comes back through OnSpinChanged(), which
 * writes it into the field. SetRange() must come before reading or stepping, as it sets the limits
 * and flags used for both.
 */
#include "widgets/controls/SpinEdit.h"

#include "controls/Controls.h"
#include "storage/Scoped.h"
#include "widgets/controls/ControlsLibrary.h"
#include "widgets/fields/AmountFields.h"

#include <QHBoxLayout>
#include <QKeyEvent>

#include <algorithm>

namespace qv {

TSpinEdit::TSpinEdit(QWidget* parent) : QWidget(parent), edit_(new TNumberEdit)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_, 1);
    setFocusProxy(edit_);
    edit_->installEventFilter(this);

    if (const ControlsTable* controls = Controls())
        spin_ = controls->CreateSpin(this, 0);
    if (spin_) {
        QWidget* button = spin_->Widget();
        button->setObjectName(QStringLiteral("spin"));
        // Clicking the button leaves the focus, and so the typing, in the field.
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
        spin_->SetStepOrigin([this] { return TypedPosition(); });
        spin_->SetChangeHandler([this](std::int16_t position, SpinCause) { OnSpinChanged(position); });
    }
}

void TSpinEdit::SetRange(int minimum, int maximum, unsigned flags, int value)
{
    flags_ = flags;
    minimum_ = minimum;
    // The words None and Last need a position of their own: 1 to 10 with kSpinLast gives positions
    // 1 to 11, and 11 shows as "Last".
    maximum_ = maximum + (flags & (kSpinNone | kSpinLast) ? 1 : 0);
    if (spin_)
        spin_->SetRange(static_cast<std::int16_t>(minimum_), static_cast<std::int16_t>(maximum_));
    lastPosition_ = value;
    if (spin_) {
        // Setting the position calls the handler, which would take the focus and show the position's text.
        const TScopedValue quiet(settingRange_, true);
        spin_->SetPosition(static_cast<std::int16_t>(value));
    }
    edit_->SetNumber(value);
}

QString TSpinEdit::PositionText(int position) const
{
    if (flags_ & kSpinLast && position == maximum_)
        return QStringLiteral("Last");
    if (flags_ & kSpinNone && position == minimum_)
        return QStringLiteral("None");
    return QString::number(position - NoneShift());
}

TSpinEdit::Read TSpinEdit::GetValue(int& value, bool report)
{
    std::optional<std::int32_t> number;
    const std::optional<std::int32_t> last = flags_ & kSpinLast ? std::optional(maximum_) : std::nullopt;
    if (!edit_->GetNumber(number, last, report))
        return Read::Unreadable;
    // A field without a number reads as 0, which is out of range when the minimum is 1. The
    // caller's value is written only on success.
    const int read = number.value_or(0);
    if (read < minimum_ || (read > maximum_ - NoneShift() && read != maximum_))
        return Read::OutOfRange;
    value = read;
    return Read::Value;
}

std::optional<std::int16_t> TSpinEdit::TypedPosition()
{
    std::optional<std::int32_t> number;
    const std::optional<std::int32_t> last = flags_ & kSpinLast ? std::optional(maximum_) : std::nullopt;
    if (!edit_->GetNumber(number, last, false))
        return std::nullopt;
    int position = minimum_;
    if (number)
        position = *number == maximum_ && flags_ & kSpinLast ? maximum_ : *number + NoneShift();
    // Clamping comes before the narrowing, so a typed 70000 ends at the maximum instead of
    // wrapping round in 16 bits.
    return static_cast<std::int16_t>(std::clamp(position, minimum_, maximum_));
}

void TSpinEdit::OnSpinChanged(int position)
{
    if (settingRange_)
        return;
    if (!edit_->hasFocus())
        edit_->setFocus(Qt::OtherFocusReason);
    lastPosition_ = position;
    edit_->ShowValueText(PositionText(position));
    // The text is selected last, so the next key typed replaces it.
    edit_->selectAll();
}

bool TSpinEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_ && spin_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            spin_->Step(key == Qt::Key_Up ? SpinHalf::Up : SpinHalf::Down);
            // Returning true keeps the arrow key from the field. Without a spin button the field
            // handles it itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace qv
