#pragma once

#include "entries/parse/PriorityParser.h"

#include <QComboBox>

#include <cstdint>
#include <optional>

namespace qv {

/// A priority, typed ("a2", "hi") or chosen from the list "High", "1" ... "C3", "Low", "None".
class TPriorityEdit : public QComboBox {
    Q_OBJECT

public:
    static constexpr int kTextLength = 4;

    explicit TPriorityEdit(QWidget* parent = nullptr);

    /// Shows the priority's text (FormatPriority) for 0 to 255, else an empty field.
    void SetPriority(int priority);

    /// The priority typed or chosen: 0 High, 1-99, 100 Low, 255 None (also for an empty field). Unreadable
    /// text gives nothing, with a beep when `report` is set, and the field shows the priority set last.
    std::optional<std::uint8_t> GetPriority(ZeroDigit zeroDigit = ZeroDigit::Refuse, bool report = true);

private:
    int shown_ = -1;
};

}  // namespace qv
