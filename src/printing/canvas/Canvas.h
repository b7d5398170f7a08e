#pragma once

#include "printing/PrintJob.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// What a report printer draws on. Coordinates are tenths of a millimetre with y growing upwards, so the top
// edge of a page is y = 0 and all on it has a negative y. Text is ANSI, as the entries hold it.
//
// A report is laid out into recordings of whole sheets before anything goes to the printer, so that no index
// lock is held while the printer or the user is waited for. One player in the windows layer plays a
// recording to paper, PDF and the preview.

namespace qv {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

/// left < right; top > bottom, since y grows upwards.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return top - bottom; }
    bool operator==(const Rect&) const = default;
};

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Colour&) const = default;
};

inline constexpr Colour kBlack{0, 0, 0};
/// The grey of title bars and shaded time slots: lighter on paper, darker on the screen.
inline constexpr Colour kPaperShade{240, 240, 240};
inline constexpr Colour kPreviewShade{192, 192, 192};

enum class PenStyle : std::uint8_t { Solid, Dotted };

struct Pen {
    int width = 0;  ///< 0 is the device's thinnest line
    PenStyle style = PenStyle::Solid;
    bool operator==(const Pen&) const = default;
};

/// A font's measures on the device that prints, in tenths of a millimetre.
struct FontMetrics {
    int height = 0;  ///< ascent + descent: one line of text
    int ascent = 0;
    int averageWidth = 0;
};

/// Measures text as the printing device will draw it.
class TTextMeasurer {
public:
    virtual ~TTextMeasurer() = default;
    virtual FontMetrics Metrics(const PrintFont& font) const = 0;
    virtual int TextWidth(const PrintFont& font, std::string_view text) const = 0;
};

/// A small month calendar as reports print it: the grid of the calendar control, drawn for paper.
struct MonthCalendar {
    int month = 1;  ///< 1-12
    int year = 0;
    PackedDateTime marked;  ///< the day to mark; one of another month, or without a time, marks nothing
    PrintFont font;         ///< the small font of the grid
};

/// The size of one small month calendar, as MonthCalendar draws it.
struct MonthCalendarExtent {
    int width = 0;
    int height = 0;
};

/// Measures month calendars as the printing device will draw them.
class TMonthMeasurer {
public:
    virtual ~TMonthMeasurer() = default;
    virtual MonthCalendarExtent MeasureMonth(const PrintFont& font) const = 0;
};

// The drawing operations, as recorded. Positions are on the sheet: the offset has been applied.
namespace draw {
struct SetFont {
    PrintFont font;
};
struct SetPen {
    Pen pen;
};
/// Text whose top-left corner is at `at`, cut off at the clip rectangle when there is one.
struct Text {
    Point at;
    std::string text;
    std::optional<Rect> clip;
};
struct Line {
    Point from;
    Point to;
};
struct Polyline {
    std::vector<Point> points;
};
struct Frame {
    Rect rect;
};
struct Fill {
    Rect rect;
    Colour colour;
};
struct RoundFrame {
    Rect rect;
    int cornerWidth = 0;
    int cornerHeight = 0;
};
/// A month calendar whose top-left corner is at `at`.
struct Month {
    Point at;
    MonthCalendar calendar;
};
}  // namespace draw

using DrawOp = std::variant<draw::SetFont, draw::SetPen, draw::Text, draw::Line, draw::Polyline, draw::Frame,
                            draw::Fill, draw::RoundFrame, draw::Month>;

/// The operations of one sheet, in order. A new sheet starts with the body font and a thin solid pen.
struct Sheet {
    std::vector<DrawOp> ops;
};

/// Where drawing goes. Each sheet starts with StartSheet and ends with EndSheet.
class TCanvas {
public:
    virtual ~TCanvas() = default;

    virtual void StartSheet() = 0;
    virtual void EndSheet() = 0;

    /// Where the logical origin lies on the sheet: every later coordinate is moved by it.
    virtual void SetOffset(Point offset) = 0;
    virtual Point Offset() const = 0;

    virtual void SetFont(const PrintFont& font) = 0;
    virtual void SetPen(Pen pen) = 0;
    /// An empty text draws nothing, so that callers need not test for one.
    virtual void Text(Point at, std::string_view text, const std::optional<Rect>& clip = std::nullopt) = 0;
    virtual void Line(Point from, Point to) = 0;
    virtual void Polyline(const std::vector<Point>& points) = 0;
    virtual void Frame(const Rect& rect) = 0;
    virtual void Fill(const Rect& rect, Colour colour) = 0;
    virtual void RoundFrame(const Rect& rect, int cornerWidth, int cornerHeight) = 0;
    virtual void Month(Point at, const MonthCalendar& calendar) = 0;
};

/// Records sheets for a later play. It measures nothing itself, and records no empty text.
class TSheetRecording : public TCanvas {
public:
    void StartSheet() override;
    void EndSheet() override;
    void SetOffset(Point offset) override { offset_ = offset; }
    Point Offset() const override { return offset_; }
    void SetFont(const PrintFont& font) override;
    void SetPen(Pen pen) override;
    void Text(Point at, std::string_view text, const std::optional<Rect>& clip = std::nullopt) override;
    void Line(Point from, Point to) override;
    void Polyline(const std::vector<Point>& points) override;
    void Frame(const Rect& rect) override;
    void Fill(const Rect& rect, Colour colour) override;
    void RoundFrame(const Rect& rect, int cornerWidth, int cornerHeight) override;
    void Month(Point at, const MonthCalendar& calendar) override;

    /// The finished sheets, and the one being drawn while a sheet is open.
    const std::vector<Sheet>& Sheets() const { return sheets_; }
    bool SheetOpen() const { return open_; }
    void Clear();

private:
    Point Moved(Point point) const { return {point.x + offset_.x, point.y + offset_.y}; }
    Rect Moved(const Rect& rect) const;
    void Add(DrawOp op);

    std::vector<Sheet> sheets_;
    bool open_ = false;
    Point offset_;
};

}  // namespace qv
