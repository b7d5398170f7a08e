/*
 * Shows a labelled bar of check boxes that stand for a mask of entry types. A click changes the
 * mask and emits TypesChanged; UpdateCheckBoxes goes the other way and sets the boxes from a mask
 * without that signal. The label is painted while the boxes are child widgets, so paintEvent and
 * resizeEvent must agree on the space the label takes.
 */
#include "views/monthly/EntryTypesBar.h"

#include "resources/Strings.h"
#include "views/monthly/MonthGrid.h"
#include "widgets/QtText.h"
#include "widgets/pictures/Drawing.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QPainter>

namespace qv {

namespace {

const QColor kBarGrey(192, 192, 192);

// Shares its index with kBoxNames, boxes_ and kEntryTypeBoxes, so the order must match in all of
// them.
constexpr StringId kBoxTexts[] = {
    StringId::DailySchedule,
    StringId::MonthlyTypeTask,
    StringId::MonthlyTypeNote,
    StringId::MonthlyTypeAddress,
};
constexpr const char* kBoxNames[] = {"scheduleBox", "taskBox", "noteBox", "addressBox"};

}  // namespace

TEntryTypesBar::TEntryTypesBar(QWidget* parent) : QWidget(parent)
{
    setObjectName("entryTypesBar");
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kBarGrey);
    colours.setColor(QPalette::Button, kBarGrey);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    for (std::size_t n = 0; n < boxes_.size(); ++n) {
        auto* box = new QCheckBox(LoadText(kBoxTexts[n]), this);
        box->setObjectName(kBoxNames[n]);
        // Qt emits clicked for the user's clicks but not for setChecked, so UpdateCheckBoxes does
        // not come back through BoxClicked.
        connect(box, &QCheckBox::clicked, this, [this, n](bool checked) { BoxClicked(n, checked); });
        boxes_[n] = box;
    }
    UpdateCheckBoxes(kAllTypes);
}

void TEntryTypesBar::UpdateCheckBoxes(TypeMask mask)
{
    mask_ = mask;
    for (std::size_t n = 0; n < boxes_.size(); ++n)
        boxes_[n]->setChecked(TypeBoxChecked(mask, kEntryTypeBoxes[n].bit));
}

int TEntryTypesBar::BarHeight() const
{
    // Text 16 high gives 24, and paintEvent then puts the label at 23 - 16 - 4 = 3.
    return fontMetrics().height() + fontMetrics().leading() + 8;
}

void TEntryTypesBar::BoxClicked(std::size_t box, bool checked)
{
    mask_ = ToggleTypeBox(mask_, kEntryTypeBoxes[box].bit, checked);
    // The mask is stored first, so receivers find the bar up to date.
    Q_EMIT TypesChanged(mask_, checked);
}

QString TEntryTypesBar::Label() const
{
    return LoadText(StringId::MonthlyEntryTypes) + ':';
}

void TEntryTypesBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, kBarGrey);
    const QRect outer = area.adjusted(0, 0, -1, -1);
    DrawBevel(painter, outer, false);
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    DrawBevel(painter, inner, false);
    painter.setClipRect(inner);
    const QFontMetrics metrics = fontMetrics();
    const int textHeight = metrics.height() + metrics.leading();
    int top = area.bottom() - textHeight - 4;
    // In a bar 20 high, text 16 high would start at 19 - 16 - 4 = -1, so it starts at 3 instead.
    if (top < area.top() + 1)
        top = area.top() + 3;
    painter.setPen(Qt::black);
    painter.drawText(QRect(area.left() + 7, top, metrics.horizontalAdvance(Label()), textHeight),
                     Qt::AlignLeft | Qt::AlignTop, Label());
}

void TEntryTypesBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QFontMetrics metrics = fontMetrics();
    const int height = metrics.height() + metrics.leading();
    int top = rect().bottom() - height - 4;
    if (top < rect().top())
        top = rect().top() + 2;
    // The label is painted from 7, which leaves 23 pixels between its end and the first box.
    int left = metrics.horizontalAdvance(Label()) + 30;
    for (QCheckBox* box : boxes_) {
        const int width = metrics.horizontalAdvance(box->text()) + 40;
        // With a label 80 wide the first box starts at 110; a text 60 wide makes it 100 wide, so
        // the second starts at 210.
        box->setGeometry(left, top, width, height);
        left += width;
    }
}

}  // namespace qv
