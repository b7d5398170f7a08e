#include "controls/ThermoBar.h"

#include <QPainter>

#include <algorithm>

namespace qv {

TThermoBar::TThermoBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(kThermoClassName));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TThermoBar::Update()
{
    updated_ = true;
    repaint();
}

int TThermoBar::FilledWidth(std::uint32_t value, std::uint32_t maximum, int inner)
{
    if (maximum == 0 || inner <= 0)
        return 0;
    const std::uint64_t shown = std::min(value, maximum);
    return static_cast<int>(shown * static_cast<std::uint64_t>(inner) / maximum);
}

QString TThermoBar::CountText() const
{
    if (!updated_ || !showCount_)
        return {};
    return QStringLiteral("%1 %2 of %3").arg(label_).arg(std::min(position_, maximum_)).arg(maximum_);
}

QSize TThermoBar::sizeHint() const
{
    return {240, fontMetrics().lineSpacing() + 18};
}

void TThermoBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int width = this->width();
    const int height = this->height();
    const int line = fontMetrics().lineSpacing();
    const int barBottom = height - line;  // the text row lies below the bar
    painter.fillRect(rect(), kEmptyColor);

    // The texts under the bar, each clipped to its own cell.
    painter.setPen(Qt::black);
    const auto text = [&](int left, int right, Qt::Alignment align, const QString& words) {
        if (right <= left)
            return;
        const QRect cell(left, barBottom, right - left, line);
        painter.save();
        painter.setClipRect(cell);
        painter.drawText(cell, int(align | Qt::AlignVCenter), words);
        painter.restore();
    };
    // "0%" and "100%" have the outer eighths of the row, and more where a font needs it to show them whole
    // while the bar has room for both; the count text has what lies between.
    const QString none = QStringLiteral("0%");
    const QString full = QStringLiteral("100%");
    int left = width / 8;
    int right = 7 * width / 8;
    const int noneWidth = fontMetrics().horizontalAdvance(none);
    const int fullWidth = fontMetrics().horizontalAdvance(full);
    if (noneWidth + fullWidth <= width) {
        left = std::max(left, noneWidth);
        right = std::min(right, width - fullWidth);
    }
    text(0, left, Qt::AlignLeft, none);
    text(right, width, Qt::AlignRight, full);
    text(left, right, Qt::AlignHCenter, CountText());

    if (barBottom < 2 || width < 2)
        return;
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRect(0, 0, width, 1), Qt::black);
    painter.fillRect(QRect(0, barBottom - 1, width, 1), Qt::black);
    painter.fillRect(QRect(0, 0, 1, barBottom), Qt::black);
    painter.fillRect(QRect(width - 1, 0, 1, barBottom), Qt::black);
    const int filled = FilledWidth(position_, maximum_, width - 2);
    if (filled > 0 && barBottom > 2)
        painter.fillRect(QRect(1, 1, filled, barBottom - 2), kFillColor);
}

}  // namespace qv
