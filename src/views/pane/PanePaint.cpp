/*
 * Paints the pane in layers: the base colour, the header strip, then the entry boxes out of the
 * row cache. Positions come from the layout kept in the columns, and cache_ is shared by RecordRow
 * and PaintBox. A resize lays the pane out anew and so makes the cache invalid, which is why it
 * also asks for a fill. The boxes are drawn on a painter shifted by hOffset_, while the header
 * subtracts that offset itself.
 */
#include "views/pane/PaneHost.h"
#include "views/pane/ViewPane.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

namespace qv {

// The qv:: in the body is needed: without it the name would find this member first and not the
// free function.
bool TViewPane::RecordRow(const TEntry& entry, TEntryBox& box, const RowContext& context)
{
    return qv::RecordRow(entry, box, cache_, context);
}

bool TViewPane::PaintBox(QPainter& painter, const TEntryBox& box, const RowContext& context)
{
    return qv::PaintRow(painter, box, cache_, context);
}

void TViewPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Resize();
    ScheduleFill();
}

void TViewPane::paintEvent(QPaintEvent* event)
{
    if (event->rect().isEmpty())
        return;
    QPainter painter(this);
    // The pane has WA_OpaquePaintEvent set, so Qt erases nothing beforehand and anything left
    // unfilled here would keep its old pixels.
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    PaintHeader(painter);
    // The page is read outside painting: a paint that finds no valid cache asks for a fill and shows the
    // boxes empty meanwhile.
    if (!cacheValid_ || !cache_.HasBlock()) {
        ScheduleFill();
        return;
    }
    PaintEntries(painter);
    firstPaint_ = false;
}

void TViewPane::PaintEntries(QPainter& painter)
{
    TPaneColumn* column = CurrentColumn();
    if (column == nullptr)
        return;
    const QFontMetrics metrics(view_.ViewFont());
    if (!cache_.Open(width(), height(), metrics.averageCharWidth(), metrics.height()))
        return;
    const RowContext context = RowContextOf();
    const QRect usable(column->rect.left() + sideMargin_ + ((options_ & kBarOnLeft) != 0 ? BarWidth() : 0),
                       HeaderHeight(), column->rect.width() - 2 * sideMargin_ - BarWidth(),
                       column->rect.height() - HeaderHeight() - (hScrolling_ ? BarWidth() : 0));
    painter.save();
    // The clip is set before the translation, so it stays fixed on the pane while the rows slide
    // beneath it by hOffset_.
    painter.setClipRect(usable);
    painter.translate(-hOffset_, 0);
    painter.setFont(context.font);
    for (const TEntryBox& box : column->boxes) {
        if (!PaintBox(painter, box, context))
            break;
        DrawBoxFrame(painter, box);
    }
    painter.restore();
    cache_.Close();
}

void TViewPane::DrawBoxFrame(QPainter& painter, const TEntryBox& box)
{
    const bool selected = view_.IsSelected(box);
    const bool current = view_.IsCurrentEntry(*this, box);
    const QColor highlight = palette().color(QPalette::Highlight);
    const QColor window = palette().color(QPalette::Base);
    // The frame keeps within kBoxFrameWidth, which the rows' spacing keeps their letters clear of: the
    // focus rectangle is dotted over the innermost ring.
    QRect ring = box.rect.adjusted(0, 0, -1, -1);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    const QColor rings[kBoxFrameWidth] = {selected ? highlight : QColor(Qt::lightGray),
                                          selected ? highlight : window, selected ? highlight : window};
    for (const QColor& colour : rings) {
        painter.setPen(QPen(colour, 0));
        painter.drawRect(ring);
        ring.adjust(1, 1, -1, -1);
    }
    if (current) {
        QPen focus(palette().color(QPalette::WindowText), 0, Qt::DotLine);
        painter.setPen(focus);
        // The loop shrank ring once more after its last rectangle, so growing it by one pixel
        // lands on the innermost ring again.
        painter.drawRect(ring.adjusted(-1, -1, 1, 1));
    }
    painter.restore();
}

void TViewPane::PaintHeader(QPainter& painter)
{
    if ((options_ & kHeaderStrip) == 0)
        return;
    const int strip = HeaderHeight();
    const QRect area(0, 0, width() - ((options_ & kBarOnLeft) != 0 ? 0 : BarWidth()), strip);
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(background_);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    TPaneColumn* column = CurrentColumn();
    if (column != nullptr && !column->boxes.empty()) {
        painter.setFont(view_.HeaderFont());
        const QFontMetrics metrics(view_.HeaderFont());
        for (const PaneItem& item : column->boxes.front().items) {
            if (item.field == field::kText || item.field == field::kGap)
                continue;
            const QString title = view_.GetFieldName(item.field).left(30);
            if (title.isEmpty())
                continue;
            // The painter is not translated here: with hOffset_ at 40, an item at 100 gets its
            // title at 60, clipped to the item's width and to the strip.
            const QRect cell(item.rect.left() - hOffset_, 0, item.rect.width(), strip);
            painter.setClipRect(cell.intersected(area));
            painter.drawText(cell.left(), metrics.ascent(), title);
        }
    }
    painter.restore();
}

}  // namespace qv
