#pragma once

#include "controls/Controls.h"

#include <QWidget>

namespace qv {

/// The progress bar "QVThermo".
class TThermoBar : public QWidget, public TQvThermo {
    Q_OBJECT

public:
    static inline const QColor kFillColor{255, 0, 0};
    static inline const QColor kEmptyColor{192, 192, 192};

    explicit TThermoBar(QWidget* parent = nullptr);

    QWidget* Widget() override { return this; }
    const char* ClassName() const override { return kThermoClassName; }
    TQvThermo* AsThermo() override { return this; }

    void SetMaximum(std::uint32_t maximum) override { maximum_ = maximum; }
    std::uint32_t Maximum() const override { return maximum_; }
    void SetPosition(std::uint32_t position) override { position_ = position; }
    std::uint32_t Position() const override { return position_; }
    void SetShowCount(bool show) override { showCount_ = show; }
    bool ShowCount() const override { return showCount_; }
    void SetLabel(const QString& label) override { label_ = label; }
    QString Label() const override { return label_; }
    void Update() override;

    /// How many pixels of a bar of `inner` pixels the value fills. The product needs 64 bits: a value
    /// near four thousand million times a bar of some hundred pixels does not fit in 32.
    static int FilledWidth(std::uint32_t value, std::uint32_t maximum, int inner);

    /// The count text as it shows now, empty while it is hidden.
    QString CountText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint32_t maximum_ = 0;
    std::uint32_t position_ = 0;
    bool showCount_ = false;
    bool updated_ = false;
    QString label_ = QStringLiteral("Entry");
};

}  // namespace qv
