#include "printing/canvas/Canvas.h"

namespace qv {

void TSheetRecording::StartSheet()
{
    sheets_.emplace_back();
    open_ = true;
}

void TSheetRecording::EndSheet()
{
    open_ = false;
}

void TSheetRecording::Clear()
{
    sheets_.clear();
    open_ = false;
}

Rect TSheetRecording::Moved(const Rect& rect) const
{
    return {rect.left + offset_.x, rect.top + offset_.y, rect.right + offset_.x, rect.bottom + offset_.y};
}

void TSheetRecording::Add(DrawOp op)
{
    // Drawing between sheets has nowhere to go; a printer that does so has a fault, which the sheet count of
    // its tests shows.
    if (open_)
        sheets_.back().ops.push_back(std::move(op));
}

void TSheetRecording::SetFont(const PrintFont& font)
{
    Add(draw::SetFont{font});
}

void TSheetRecording::SetPen(Pen pen)
{
    Add(draw::SetPen{pen});
}

void TSheetRecording::Text(Point at, std::string_view text, const std::optional<Rect>& clip)
{
    if (text.empty())
        return;
    std::optional<Rect> moved;
    if (clip)
        moved = Moved(*clip);
    Add(draw::Text{Moved(at), std::string(text), moved});
}

void TSheetRecording::Line(Point from, Point to)
{
    Add(draw::Line{Moved(from), Moved(to)});
}

void TSheetRecording::Polyline(const std::vector<Point>& points)
{
    draw::Polyline line;
    line.points.reserve(points.size());
    for (const Point point : points)
        line.points.push_back(Moved(point));
    Add(std::move(line));
}

void TSheetRecording::Frame(const Rect& rect)
{
    Add(draw::Frame{Moved(rect)});
}

void TSheetRecording::Fill(const Rect& rect, Colour colour)
{
    Add(draw::Fill{Moved(rect), colour});
}

void TSheetRecording::RoundFrame(const Rect& rect, int cornerWidth, int cornerHeight)
{
    Add(draw::RoundFrame{Moved(rect), cornerWidth, cornerHeight});
}

void TSheetRecording::Month(Point at, const MonthCalendar& calendar)
{
    Add(draw::Month{Moved(at), calendar});
}

}  // namespace qv
