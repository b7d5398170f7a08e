/*
 * Draws a recorded sheet with a QPainter and measures text and months with the same fonts.
 * PlaySheet visits the recorded operations in order with a single TOpPlayer, which turns the y
 * coordinates round and carries the current font's ascent from SetFont to the Text operations
 * after it. Months go through a month painter whose layout MeasureMonth shares, so the space
 * reserved matches what is drawn.
 */
#include "printing/ui/SheetPlayer.h"

#include "entries/format/DateText.h"
#include "widgets/QtText.h"
#include "widgets/calendar/MonthPainter.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace qv {
namespace {

constexpr double kTenthsOfMillimetrePerPoint = 254.0 / 72.0;
constexpr double kTenthsOfMillimetrePerInch = 254.0;
constexpr int kDotSpacing = 4;  ///< a dotted line sets one dot in this many pen widths

/// The month painter measures in whole units; a tenth of a millimetre is fine enough.
constexpr int kMonthDotsPerInch = 254;

QPointF Flipped(Point point)
{
    return {static_cast<double>(point.x), static_cast<double>(-point.y)};
}

// The recording's y grows upwards, so the top edge is negated: a top of -500 becomes y 500, and
// the height runs down from there.
QRectF Flipped(const Rect& rect)
{
    return {static_cast<double>(rect.left), static_cast<double>(-rect.top), static_cast<double>(rect.Width()),
            static_cast<double>(rect.Height())};
}

QColor ToQColor(Colour colour)
{
    return {colour.red, colour.green, colour.blue};
}

QPen ToQPen(Pen pen)
{
    QPen qpen(Qt::black);
    qpen.setWidth(pen.width);
    qpen.setCosmetic(pen.width == 0);
    if (pen.style == PenStyle::Dotted) {
        // The dash pattern counts in pen widths, so a dotted pen needs a real one. At width 1 the
        // pattern of 1 on and 3 off repeats every 4 units, or 0.4 mm.
        qpen.setWidth(std::max(pen.width, 1));
        qpen.setCosmetic(false);
        qpen.setDashPattern({1.0, static_cast<double>(kDotSpacing - 1)});
    }
    return qpen;
}

TPrintMonthPainter LaidOutMonth(const QFont& font, QPoint origin)
{
    TPrintMonthPainter painter;
    painter.Layout(TextMetrics::Of(font), origin, TMonthPainter::Units::TenthsOfMillimetre,
                   kMonthDotsPerInch);
    return painter;
}

void PlayMonth(QPainter& painter, const draw::Month& month)
{
    const QFont font = ToQFont(month.calendar.font);
    const QFontMetrics metrics(font);
    const QPoint at(month.at.x, -month.at.y);
    // The month's name and year stand on the line above the grid.
    TPrintMonthPainter grid = LaidOutMonth(font, at + QPoint(0, metrics.height()));
    const PackedDateTime first(month.calendar.year, month.calendar.month, 1, kNoTime);
    // The marked date is used only if it lies in the month shown and has a time; otherwise the
    // first of the month, which has none, is selected.
    const bool marks = month.calendar.marked.Month() == first.Month() &&
                       month.calendar.marked.Year() == first.Year() &&
                       month.calendar.marked.Minute() != kNoTime;
    grid.selectedDate = marks ? month.calendar.marked : first;
    grid.firstShown = GridStart(first);

    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setBackground(Qt::white);
    painter.drawText(QPoint(at.x() + 1, at.y() + metrics.ascent()), FromAnsi(MonthName(first.Month())));
    const QString year = QString::number(first.Year());
    painter.drawText(QPoint(grid.Outer().right - metrics.horizontalAdvance(year), at.y() + metrics.ascent()),
                     year);
    for (int row = 0; row < TMonthPainter::kRows; ++row) {
        const auto weekStart = DayInGrid(grid.firstShown, kDaysPerWeek * row);
        if (!weekStart)
            break;  // past the last date there is nothing more to show
        grid.PaintWeek(painter, *weekStart, row, TPrintDayColors());
    }
    grid.PaintDayHeader(painter);
    painter.restore();
}

/// The average width of a character in running text: the widths of the lower-case letters and the blank,
/// weighted by how often each occurs in English. The reports size their columns in such widths; the average
/// over all of a font's glyphs, which fonts may also report, is wider by half and would crowd them out.
double AverageWidth(const QFontMetricsF& metrics)
{
    static constexpr struct {
        char character;
        int weight;  ///< per thousand characters
    } kFrequencies[] = {
        {'a', 64}, {'b', 14}, {'c', 27}, {'d', 35}, {'e', 100}, {'f', 20}, {'g', 14}, {'h', 42}, {'i', 63},
        {'j', 3},  {'k', 6},  {'l', 35}, {'m', 20}, {'n', 56},  {'o', 56}, {'p', 17}, {'q', 4},  {'r', 49},
        {'s', 56}, {'t', 71}, {'u', 31}, {'v', 10}, {'w', 18},  {'x', 3},  {'y', 18}, {'z', 2},  {' ', 166},
    };
    double total = 0;
    for (const auto& [character, weight] : kFrequencies)
        total += weight * metrics.horizontalAdvance(QLatin1Char(character));
    // The weights add up to 1000 and must go on doing so: if each character were 20 wide, the
    // total would be 20000 and the average 20.
    return total / 1000;
}

class TOpPlayer {
public:
    TOpPlayer(QPainter& painter, Colour shade) : painter_(painter), shade_(shade) {}

    // Recorded text is placed by the top of its line but drawText wants the baseline, so the
    // ascent is kept here for each Text to add. It starts at 0, so a sheet must set its font
    // before its first text.
    void operator()(const draw::SetFont& op)
    {
        font_ = ToQFont(op.font);
        painter_.setFont(font_);
        ascent_ = QFontMetricsF(font_).ascent();
    }
    void operator()(const draw::SetPen& op) { painter_.setPen(ToQPen(op.pen)); }
    void operator()(const draw::Text& op)
    {
        if (op.clip) {
            painter_.save();
            painter_.setClipRect(Flipped(*op.clip), Qt::IntersectClip);
        }
        const QPointF at = Flipped(op.at);
        painter_.drawText(QPointF(at.x(), at.y() + ascent_), FromAnsi(op.text));
        if (op.clip)
            painter_.restore();
    }
    void operator()(const draw::Line& op) { painter_.drawLine(Flipped(op.from), Flipped(op.to)); }
    void operator()(const draw::Polyline& op)
    {
        QPolygonF points;
        for (const Point point : op.points)
            points << Flipped(point);
        painter_.drawPolyline(points);
    }
    void operator()(const draw::Frame& op)
    {
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(Flipped(op.rect));
    }
    // Either grey is exchanged for shade_, so one recording serves paper and preview: a fill in
    // kPreviewShade comes out in kPaperShade when the player was given that. Other colours pass
    // unchanged.
    void operator()(const draw::Fill& op)
    {
        // Shading is drawn in the grey of the device that shows it.
        const Colour colour = op.colour == kPaperShade || op.colour == kPreviewShade ? shade_ : op.colour;
        painter_.fillRect(Flipped(op.rect), ToQColor(colour));
    }
    void operator()(const draw::RoundFrame& op)
    {
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRoundedRect(Flipped(op.rect), op.cornerWidth / 2.0, op.cornerHeight / 2.0);
    }
    void operator()(const draw::Month& op) { PlayMonth(painter_, op); }

private:
    QPainter& painter_;
    Colour shade_;
    QFont font_;
    double ascent_ = 0;
};

}  // namespace

QFont ToQFont(const PrintFont& font)
{
    QFont qfont(FromAnsi(font.face));
    // A pixel size counts in the painter's units, while a point size would depend on the device's
    // resolution. 10 points times 254/72 is 35.28, so 35 units; the minimum of 1 is there because
    // Qt refuses a pixel size of 0.
    qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(font.points * kTenthsOfMillimetrePerPoint))));
    qfont.setWeight(font.weight >= 600 ? QFont::Bold : QFont::Normal);
    qfont.setItalic(font.italic);
    qfont.setHintingPreference(QFont::PreferNoHinting);
    qfont.setStyleStrategy(QFont::ForceOutline);
    return qfont;
}

FontMetrics TQtTextMeasurer::Metrics(const PrintFont& font) const
{
    const QFontMetricsF metrics(ToQFont(font));
    return {static_cast<int>(std::lround(metrics.height())), static_cast<int>(std::lround(metrics.ascent())),
            std::max(1, static_cast<int>(std::lround(AverageWidth(metrics))))};
}

int TQtTextMeasurer::TextWidth(const PrintFont& font, std::string_view text) const
{
    // Rounded up so that the width does not fall short of the text: 41.2 gives 42.
    return static_cast<int>(std::ceil(QFontMetricsF(ToQFont(font)).horizontalAdvance(FromAnsi(text))));
}

MonthCalendarExtent TQtTextMeasurer::MeasureMonth(const PrintFont& font) const
{
    const QFont qfont = ToQFont(font);
    const TPrintMonthPainter grid = LaidOutMonth(qfont, QPoint(0, 0));
    // The added font height is the title line, by which PlayMonth moves the grid down; the two
    // must change together.
    return {grid.Outer().Width() + 1, grid.Outer().Height() + 1 + QFontMetrics(qfont).height()};
}

void PlaySheet(QPainter& painter, const Sheet& sheet, Colour shade)
{
    painter.save();
    // A pen left on the painter by its owner must not show in lines drawn before the sheet's first
    // SetPen.
    painter.setPen(ToQPen(Pen{}));
    painter.setBrush(Qt::NoBrush);
    TOpPlayer player(painter, shade);
    for (const DrawOp& op : sheet.ops)
        std::visit(player, op);
    painter.restore();
}

void UseTenthsOfMillimetre(QPainter& painter, double dotsPerInch)
{
    // At 600 dots per inch the factor is 600 / 254, about 2.36 pixels a unit. It multiplies the
    // painter's present transform, so a second call on the same painter would scale twice.
    const double scale = dotsPerInch / kTenthsOfMillimetrePerInch;
    painter.scale(scale, scale);
}

}  // namespace qv
