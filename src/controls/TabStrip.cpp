/*
 * Paints a strip of equally wide tabs and turns presses and keys into a choice of tab. Create
 * replaces the tabs and clears the layout, and the next paint measures the tab width. Each paint
 * then works out how many whole tabs fit, whether arrows are needed and which tab comes first. The
 * mouse and key handlers read that layout instead of computing their own, so they act on what was
 * last painted. A choice by the user goes through ChooseByUser, which calls the select handler,
 * while Select changes the current tab without calling it.
 */
#include "controls/TabStrip.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace qv {

namespace {

/// Draws in the strip's own terms: `a` runs along the strip, `c` across it.
class TStripPainter {
public:
    TStripPainter(QPainter& painter, bool vertical) : painter_(painter), vertical_(vertical) {}

    QPoint At(int a, int c) const { return vertical_ ? QPoint(c, a) : QPoint(a, c); }

    /// The rectangle between two corners, both included.
    QRect Box(int a1, int c1, int a2, int c2) const
    {
        return QRect(At(std::min(a1, a2), std::min(c1, c2)), At(std::max(a1, a2), std::max(c1, c2)));
    }

    void Line(int a1, int c1, int a2, int c2, const QColor& color)
    {
        painter_.setPen(QPen(color, 1));
        painter_.drawLine(At(a1, c1), At(a2, c2));
    }

    void Fill(int a1, int c1, int a2, int c2, const QColor& color)
    {
        // An empty span must stop here, because Box sorts its corners and would turn it into a
        // filled one. A cell from 15 to 16 asks for 16 to 15, which Box would make two pixels
        // wide.
        if (a2 >= a1 && c2 >= c1)
            painter_.fillRect(Box(a1, c1, a2, c2), color);
    }

    /// The notch between two tabs: three pixels along and two across, in the book colour but for the two
    /// outer pixels of the row nearer the page, which are black.
    void Corner(int a, int edge, int step, const QColor& book)
    {
        // The step is -1 in a flipped strip, so the two rows are sorted before Fill sees them;
        // otherwise Fill would take them for an empty span.
        Fill(a - 1, std::min(edge, edge + step), a + 1, std::max(edge, edge + step), book);
        Fill(a - 1, edge + step, a - 1, edge + step, Qt::black);
        Fill(a + 1, edge + step, a + 1, edge + step, Qt::black);
    }

private:
    QPainter& painter_;
    bool vertical_;
};

/// An arrow button: the outline of an arrow ten pixels square, pointing left (0), right (1), up (2) or down
/// (3), centred in the button.
void Arrow(QPainter& painter, QRect box, int kind, const QColor& window)
{
    painter.fillRect(box, window);
    static constexpr QPoint kOutline[] = {{0, 5}, {5, 0}, {5, 3}, {10, 3}, {10, 7}, {5, 7}, {5, 10}, {0, 5}};
    // Left plus right plus one is twice the left edge plus the width, so half of it is the middle.
    // An odd sum rounds down, except that the right and down arrows round up along their own axis:
    // a sum of 15 gives an offset of 2 for the left arrow and 3 for the right one.
    const int across = box.left() + box.right() + 1;
    const int down = box.top() + box.bottom() + 1;
    const int dx = (across + (kind == 1 && across % 2 != 0 ? 1 : 0)) / 2 - 5;
    const int dy = (down + (kind == 3 && down % 2 != 0 ? 1 : 0)) / 2 - 5;
    QPolygon outline;
    for (QPoint point : kOutline) {
        // Bit 0 mirrors the arrow and bit 1 swaps its axes, in that order. For kind 3 the tip goes
        // from (0, 5) to (10, 5) and then to (5, 10), the bottom; swapping first would leave it at
        // the top.
        if (kind & 1)
            point.setX(10 - point.x());
        if (kind & 2)
            point = QPoint(point.y(), point.x());
        outline << point + QPoint(dx, dy);
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(outline);
}

}  // namespace

TTabStrip::TTabStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(kTabsClassName));
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not erase the background under this attribute, so paintEvent has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(TabFont());
}

QFont TTabStrip::TabFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

bool TTabStrip::Create(int count, std::uint32_t flags)
{
    // A new set of tabs replaces the old one whole.
    tabs_.clear();
    // A zero width makes the next paint measure the texts again.
    tabWidth_ = 0;
    onScreen_ = 0;
    firstShown_ = 0;
    // A refused count leaves the strip empty, as the old tabs are already gone, and keeps the old
    // flags. The current index is kept in either case.
    if (count < 1 || count > kMaxTabs) {
        update();
        return false;
    }
    tabs_.resize(static_cast<std::size_t>(count));
    flags_ = flags;
    updateGeometry();
    update();
    return true;
}

const TTabStrip::Tab* TTabStrip::TabAt(int index) const
{
    return index >= 0 && index < Count() ? &tabs_[static_cast<std::size_t>(index)] : nullptr;
}

bool TTabStrip::SetText(int index, const QString& text)
{
    if (!TabAt(index))
        return false;
    // A text set after the first paint does not widen the tabs; it is clipped to its cell until
    // Create has the width measured again.
    tabs_[static_cast<std::size_t>(index)].text = text.left(kMaxTextLength);
    update();
    return true;
}

QString TTabStrip::Text(int index) const
{
    const Tab* tab = TabAt(index);
    return tab ? tab->text : QString();
}

bool TTabStrip::SetBackColor(int index, QColor color)
{
    if (!TabAt(index))
        return false;
    tabs_[static_cast<std::size_t>(index)].back = color;
    update();
    return true;
}

QColor TTabStrip::BackColor(int index) const
{
    const Tab* tab = TabAt(index);
    return tab ? tab->back : QColor(0, 0, 0);
}

bool TTabStrip::SetTextColor(int index, QColor color)
{
    if (!TabAt(index))
        return false;
    tabs_[static_cast<std::size_t>(index)].ink = color;
    update();
    return true;
}

QColor TTabStrip::TextColor(int index) const
{
    const Tab* tab = TabAt(index);
    return tab ? tab->ink : QColor(0, 0, 0);
}

void TTabStrip::SetBookColor(QColor color)
{
    book_ = color;
    update();
}

QColor TTabStrip::BookColor() const
{
    return book_.isValid() ? book_ : palette().color(QPalette::Window);
}

bool TTabStrip::Select(int index)
{
    // The limit is kMaxTabs and not Count(), so a tab can be selected before it exists. Code that
    // uses current_ must therefore allow for an index past the last tab.
    if (index < 0 || index >= kMaxTabs)
        return false;
    current_ = index;
    update();
    return true;
}

void TTabStrip::MeasureTabs()
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const Tab& tab : tabs_)
        widest = std::max(widest, metrics.horizontalAdvance(tab.text));
    // The margin also keeps the width above zero when there are no tabs or no texts, which
    // paintEvent needs because it divides by it.
    tabWidth_ = widest + kTextMargin;
}

QSize TTabStrip::sizeHint() const
{
    // The texts are measured afresh, since tabWidth_ is still 0 before the first paint. An empty
    // strip gets the room of one tab. Two tabs with a widest text of 40 pixels ask for 2 * 48 + 1
    // = 97.
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const Tab& tab : tabs_)
        widest = std::max(widest, metrics.horizontalAdvance(tab.text));
    const int along = std::max(1, Count()) * (widest + kTextMargin) + 1;
    const int across = metrics.height() + 8;
    return Vertical() ? QSize(across, along) : QSize(along, across);
}

void TTabStrip::paintEvent(QPaintEvent*)
{
    // The width of the tabs is fixed by their texts at the first paint after they were made.
    if (tabWidth_ == 0)
        MeasureTabs();

    QPainter painter(this);
    TStripPainter strip(painter, Vertical());
    const QColor window = palette().color(QPalette::Base);
    const int length = Length();
    const int across = Across();
    const int right = length - 1;
    const QColor book = BookColor();
    painter.fillRect(rect(), window);

    // The first division assumes no arrows; only if some tab is left over do the two arrows take
    // their share. With a length of 200, tabs of 48 and five of them, 4 would fit, so the strip
    // scrolls and 3 remain on screen.
    int fit = length / tabWidth_;
    const bool scrolls = fit < Count();
    if (scrolls)
        fit = std::max(0, (length - 2 * kArrowLength) / tabWidth_);
    onScreen_ = fit;
    // After the strip has grown, this pulls the first tab back so that no room is wasted behind
    // the last one. With five tabs and three on screen it is at most 2.
    firstShown_ = std::clamp(firstShown_, 0, std::max(0, Count() - onScreen_));

    // e is the line of the tab tops, o the open edge where the current tab joins its page.
    const int edge = Flipped() ? across - 1 : 0;
    const int open = Flipped() ? 0 : across - 1;
    // One step leads from the tab tops towards the page, so the same expressions serve both
    // orientations. With 24 pixels across, edge + 2 * step is 2, or 21 when flipped.
    const int step = Flipped() ? -1 : 1;
    const auto outline = [&] {
        strip.Line(2, edge, right - 1, edge, Qt::black);
        strip.Line(right - 1, edge, right, edge + 2 * step, Qt::black);
        strip.Line(right, edge + 2 * step, right, open, Qt::black);
        strip.Line(right, open, 0, open, Qt::black);
        strip.Line(0, open, 0, edge + 2 * step, Qt::black);
        strip.Line(0, edge + 2 * step, 2, edge, Qt::black);
        // The book colour goes over the black lines to cut the corners off outside the slanted
        // ones, so it has to be drawn after them.
        strip.Line(0, edge + step, 0, edge, book);
        strip.Line(0, edge, 2, edge, book);
        strip.Line(right, edge + step, right, edge, book);
        strip.Line(right, edge, right - 2, edge, book);
    };
    outline();

    const auto separator = [&](int a) {
        strip.Line(a, edge, a, open, Qt::black);
        strip.Corner(a, edge, step, book);
    };

    int a = 0;
    if (scrolls) {
        Arrow(painter, strip.Box(1, 1, kArrowLength - 1, across - 2), Vertical() ? 2 : 0, window);
        separator(0);
        a = kArrowLength;
    }
    const int tabsEnd = scrolls ? length - kArrowLength : length;
    const QFontMetrics metrics(font());
    // One cell more than the whole tabs is visited: the cut tab of a scrolling strip, or the empty
    // rest of one that does not scroll. In the example of 200 pixels the whole cells start at 15,
    // 63 and 111, and the cut one runs from 159 to 185.
    for (int cell = 0; cell <= fit && a < tabsEnd; ++cell) {
        const int end = std::min(a + tabWidth_, tabsEnd);
        const bool cut = scrolls && cell == fit;
        const bool last = end >= tabsEnd;
        const int k = cell + firstShown_;
        const Tab* tab = TabAt(k);
        strip.Fill(a + 1, 1, end - 1, across - 2, tab ? tab->back : window);
        if (tab && !tab->text.isEmpty()) {
            const QRect box = strip.Box(a + 1, 1, end - 1, across - 2);
            painter.save();
            painter.setClipRect(box);
            painter.setPen(tab->ink);
            Qt::Alignment along = cut ? Qt::AlignLeft : Qt::AlignHCenter;
            if (!Vertical()) {
                painter.drawText(box.adjusted(cut ? 4 : 0, 0, 0, 0), int(along | Qt::AlignVCenter),
                                 tab->text);
            } else {
                // Upwards, or downwards when flipped; a cut cell shows the text's beginning at its top.
                painter.translate(QRectF(box).center());
                painter.rotate(Flipped() ? 90 : -90);
                if (cut)
                    along = Flipped() ? Qt::AlignLeft : Qt::AlignRight;
                // After the quarter turn about the centre the painter's x axis runs along the
                // strip, so the box's height becomes the width of the text rectangle.
                const QRect turned(-box.height() / 2, -box.width() / 2, box.height(), box.width());
                painter.drawText(turned.adjusted(cut ? 4 : 0, 0, cut ? -4 : 0, 0),
                                 int(along | Qt::AlignVCenter), tab->text);
            }
            // The clip and the turn must end here, because the focus frame and the separator use
            // the widget's own coordinates.
            painter.restore();
            if (k == current_ && hasFocus()) {
                painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
                painter.setBrush(Qt::NoBrush);
                // A rectangle drawn with a one-pixel pen reaches one pixel beyond its size, so the
                // uneven insets leave an even margin of one pixel.
                painter.drawRect(box.adjusted(1, 1, -2, -2));
            }
        }
        separator(a);

        // The current tab opens onto its page; its neighbours bend towards it.
        const int first = a == 0 ? a + 1 : a;
        if (k + 1 == current_)
            strip.Line(end, open - 2 * step, end - 2, open, Qt::black);
        if (k == current_ && tab) {
            // The tab's own colour wipes out the outline on the page side. In the open row it
            // starts one pixel before the cell, in the next row at the cell itself, so the bend
            // drawn by the tab before stays visible. At the strip's start it begins one pixel in
            // and spares the outer line.
            strip.Line(first, open - step, last ? end : end + 1, open - step, tab->back);
            strip.Line(a == 0 ? a + 1 : a - 1, open, last ? end : end + 2, open, tab->back);
        }
        if (k == current_ + 1)
            strip.Line(a, open - 2 * step, a + 2, open, Qt::black);
        a = end;
    }
    if (scrolls) {
        Arrow(painter, strip.Box(length - kArrowLength + 1, 1, length - 1, across - 2), Vertical() ? 3 : 1,
              window);
        separator(length - kArrowLength);
        a = length;
    }
    // By now a equals the length, with or without arrows, so this line falls on the strip's last
    // pixel.
    strip.Line(a - 1, edge, a - 1, open, Qt::black);
    strip.Corner(a - 2, edge, step, book);
}

void TTabStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPoint point = event->position().toPoint();
    const int a = Vertical() ? point.y() : point.x();
    const int length = Length();
    const bool scrolls = Scrolls();
    if (scrolls && a <= kArrowLength) {
        if (firstShown_ > 0)
            --firstShown_;
        return update();
    }
    if (scrolls && a >= length - kArrowLength) {
        if (firstShown_ < Count() - onScreen_)
            ++firstShown_;
        return update();
    }
    // The cells are searched from the left; a point on the line between two belongs to the first.
    const int start = scrolls ? kArrowLength : 0;
    int cell = 0;
    // The search includes the cut cell after the whole ones, so a partly visible tab can be chosen
    // too. A press at 170 in the example falls in cell 3, which spans 159 to 207.
    while (cell <= onScreen_ && !(a >= start + cell * tabWidth_ && a <= start + (cell + 1) * tabWidth_))
        ++cell;
    const int k = firstShown_ + cell;
    // A press on the empty rest behind the last tab chooses nothing.
    if (k < Count())
        ChooseByUser(k);
}

void TTabStrip::keyPressEvent(QKeyEvent* event)
{
    if (Count() == 0)
        return QWidget::keyPressEvent(event);
    // Select may have left current_ past the last tab. With three tabs and current_ at 7, the back
    // key goes to tab 2, the last one; from tab 2 it goes to 1.
    const int from = std::min(current_, Count() - 1);
    const bool back = event->key() == (Vertical() ? Qt::Key_Up : Qt::Key_Left);
    const bool forward = event->key() == (Vertical() ? Qt::Key_Down : Qt::Key_Right);
    // An arrow key along the strip that has nowhere to go is swallowed and not passed on to the
    // base class.
    if (back && current_ > 0)
        ChooseByUser(from - (current_ < Count() ? 1 : 0));
    else if (forward && current_ < Count() - 1)
        ChooseByUser(current_ + 1);
    else if (event->key() == Qt::Key_Home)
        ChooseByUser(0);
    else if (event->key() == Qt::Key_End)
        ChooseByUser(Count() - 1);
    else if (!back && !forward)
        QWidget::keyPressEvent(event);
}

// The index must be that of an existing tab, which both event handlers see to. A tab to the left
// becomes the first shown, one to the right the last whole one.
void TTabStrip::ChooseByUser(int index)
{
    current_ = index;
    // A tab chosen by key scrolls into view.
    if (Scrolls() && onScreen_ > 0) {
        if (index < firstShown_)
            firstShown_ = index;
        else if (index >= firstShown_ + onScreen_)
            firstShown_ = std::min(index - onScreen_ + 1, Count() - onScreen_);
    }
    update();
    // The handler is called last, so it finds the new current tab in place. It also runs when the
    // user picks the tab that was current already.
    if (selected_)
        selected_(index);
}

}  // namespace qv
