/*
 * Works out how many pages labels must span before a page break meets a label boundary again, and
 * splits drawings recorded over such a span into single pages. The split assigns a drawing by its
 * highest point and replays it under an offset. Heights run downwards from 0 as negative y.
 */
#include "printing/labels/ContinuousStock.h"

#include <algorithm>

namespace qv {
namespace {

constexpr int kMostSheets = 11;
constexpr int kMostLongSheets = 9;
constexpr long long kElevenInches = 11000;

// Joins one lambda per drawing kind into a single visitor; a kind that no lambda accepts fails to
// compile.
template <class... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};

/// The highest point of a drawing, or none for a font or pen.
std::optional<int> TopOf(const DrawOp& op)
{
    return std::visit(
        Overloaded{
            [](const draw::SetFont&) -> std::optional<int> { return std::nullopt; },
            [](const draw::SetPen&) -> std::optional<int> { return std::nullopt; },
            [](const draw::Text& text) -> std::optional<int> { return text.at.y; },
            [](const draw::Line& line) -> std::optional<int> { return std::max(line.from.y, line.to.y); },
            [](const draw::Polyline& line) -> std::optional<int> {
                // The maximum of an empty range is undefined, so a polyline without points has no
                // top.
                if (line.points.empty())
                    return std::nullopt;
                return std::ranges::max(line.points, {}, &Point::y).y;
            },
            [](const draw::Frame& frame) -> std::optional<int> { return frame.rect.top; },
            [](const draw::Fill& fill) -> std::optional<int> { return fill.rect.top; },
            [](const draw::RoundFrame& frame) -> std::optional<int> { return frame.rect.top; },
            [](const draw::Month& month) -> std::optional<int> { return month.at.y; },
        },
        op);
}

void Replay(TCanvas& canvas, const DrawOp& op)
{
    std::visit(Overloaded{
                   [&](const draw::SetFont& font) { canvas.SetFont(font.font); },
                   [&](const draw::SetPen& pen) { canvas.SetPen(pen.pen); },
                   [&](const draw::Text& text) { canvas.Text(text.at, text.text, text.clip); },
                   [&](const draw::Line& line) { canvas.Line(line.from, line.to); },
                   [&](const draw::Polyline& line) { canvas.Polyline(line.points); },
                   [&](const draw::Frame& frame) { canvas.Frame(frame.rect); },
                   [&](const draw::Fill& fill) { canvas.Fill(fill.rect, fill.colour); },
                   [&](const draw::RoundFrame& frame) {
                       canvas.RoundFrame(frame.rect, frame.cornerWidth, frame.cornerHeight);
                   },
                   [&](const draw::Month& month) { canvas.Month(month.at, month.calendar); },
               },
               op);
}

}  // namespace

ContinuousRun LayOutContinuousStock(int pageHeight, int pitch)
{
    // Tenths of a millimetre become thousandths of an inch, rounded to nearest: 2794 gives 11000.
    // The wide type keeps the product from overflowing.
    const long long length = (static_cast<long long>(pageHeight) * 1000 + 127) / 254;
    if (pitch <= 0 || length <= 0)
        return {};
    const int limit = length > kElevenInches ? kMostLongSheets : kMostSheets;
    long long best = pitch;
    int sheets = 1;
    for (int i = 1; i < limit; ++i) {
        const long long remainder = i * length % pitch;
        // The break may fall just after a boundary or just before one, so the shorter distance
        // counts. For a length of 11000 and a pitch of 4000, one page misses by 1000 and four by
        // 0, giving 11 labels over 4 sheets.
        const long long miss = std::min(remainder, pitch - remainder);
        // A strict comparison keeps the fewest pages among equal misses.
        if (miss < best) {
            best = miss;
            sheets = i;
        }
    }
    const long long down = length * sheets / pitch;
    // A pitch longer than the whole run would give 0 labels; at least one is laid out.
    return {static_cast<int>(std::clamp<long long>(down, 1, length)), sheets};
}

TSheetRecording CutIntoPages(const TSheetRecording& tall, int pageHeight, int sheets)
{
    TSheetRecording pages;
    if (pageHeight <= 0 || sheets <= 1) {
        pages = tall;
        return pages;
    }
    for (const Sheet& sheet : tall.Sheets()) {
        // Starting at 0 gives a sheet with no drawings one page still.
        int last = 0;
        for (const DrawOp& op : sheet.ops) {
            if (const auto top = TopOf(op))
                last = std::max(last, std::clamp(-*top / pageHeight, 0, sheets - 1));
        }
        for (int page = 0; page <= last; ++page) {
            pages.StartSheet();
            pages.SetOffset({0, page * pageHeight});
            for (const DrawOp& op : sheet.ops) {
                const auto top = TopOf(op);
                // This must choose the same page as the pass above, or a drawing could be lost.
                // With pages of 2794, a top at -3000 goes to page 1 and lands at -206. Fonts and
                // pens have no top and are replayed in their place, so each drawing keeps the
                // settings it was recorded with.
                if (!top || std::clamp(-*top / pageHeight, 0, sheets - 1) == page)
                    Replay(pages, op);
            }
            pages.EndSheet();
        }
    }
    return pages;
}

}  // namespace qv
