#pragma once

#include <QWidget>

#include <cstdint>

namespace qv {

class TQvThermo;

/// The progress bar of long jobs ("QVThermo" of the controls library), as a widget of a layout. Its label is
/// the control's own copy, so the text passed may go at once. Without the library it is an empty widget.
class TThermometer : public QWidget {
    Q_OBJECT

public:
    explicit TThermometer(QWidget* parent = nullptr);

    /// Position and maximum, and whether the count text shows; nothing is repainted yet.
    void Init(std::uint32_t position, std::uint32_t maximum, bool showCount);

    /// Sets both, and repaints at once.
    void SetProgress(std::uint32_t position, std::uint32_t maximum);

    /// The word before the count: "Entry 12 of 40".
    void SetLabel(const QString& label);

    std::uint32_t GetMax() const;
    std::uint32_t GetPos() const;

    /// The control of the library; null without it.
    TQvThermo* Control() const { return control_; }

private:
    TQvThermo* control_ = nullptr;
};

}  // namespace qv
