#include "printing/text/PrintText.h"

#include "editing/text/LineBreaker.h"
#include "editing/text/PrintLayout.h"
#include "editing/text/TextLines.h"
#include "entries/Entry.h"
#include "entries/Now.h"
#include "entries/format/AddressText.h"
#include "printing/ReportPrinter.h"
#include "storage/Text.h"
#include "storage/keyindex/KeyEncoders.h"

#include <algorithm>
#include <array>

namespace qv {
namespace {

constexpr std::size_t kCaptionNameLength = 40;
constexpr std::size_t kPhoneLineLength = 40;
constexpr int kMaxIndent = 22;
/// What an entry's tab interval of 0 stands for, since a tab must move the pen.
constexpr int kDefaultTabInterval = 8;

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

/// The length of the line break at `at`: CR LF, CR or LF, or none.
std::size_t LineBreakLength(std::string_view text, std::size_t at)
{
    if (at >= text.size() || !IsLineBreak(text[at]))
        return 0;
    return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

/// How many of a word's characters fit the width, at least one: the rest goes on in the next line.
std::size_t BreakWideWord(const TTextMeasurer& measurer, const PrintFont& font, std::string_view word,
                          int width)
{
    // The widths grow with the length, so the longest part that fits is found by halving.
    std::size_t fits = 1;
    std::size_t tooLong = word.size();
    while (tooLong - fits > 1) {
        const std::size_t middle = fits + (tooLong - fits) / 2;
        if (measurer.TextWidth(font, word.substr(0, middle)) <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    return fits;
}

/// The text with each tab made a blank.
std::string TabsAsBlanks(std::string_view text)
{
    std::string plain(text);
    std::ranges::replace(plain, '\t', ' ');
    return plain;
}

/// The blanks between words: a tab is one too, since a wrapped line has no tab stops.
constexpr std::string_view kBlanks = " \t";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Name(const std::string& name, bool present)
{
    return present ? std::string_view(name).substr(0, kCaptionNameLength) : std::string_view();
}

void AddPart(std::string& text, std::string_view part, std::string_view separator)
{
    if (part.empty())
        return;
    if (!text.empty())
        text += separator;
    text += part;
}

/// A line of the editor's layout as it is printed: without its indent markers and the CR of a line end.
std::string Printable(std::string_view line)
{
    std::string shown;
    shown.reserve(line.size());
    std::ranges::copy_if(line, std::back_inserter(shown),
                         [](char c) { return c != kIndentMarker && c != '\r'; });
    return shown;
}

/// The measures of the printer's body font, for the editor's line breaker. Only the characters of the text
/// are measured: a text uses few of the 256.
class TPrinterMeasure : public TTextMeasure {
public:
    TPrinterMeasure(const TTextMeasurer& measurer, const PrintFont& font) : measurer_(measurer), font_(font)
    {
    }

    int Extent(std::string_view text, int tabWidth) const override
    {
        return WalkPieces(text, 0, tabWidth, [](int, std::string_view) {});
    }

    /// Walks a line's pieces between its tabs from `pen` on: each piece goes to `visit` with the pen where
    /// it starts, and each tab moves the pen to the next stop. Returns the pen after the last piece.
    template <class Visit>
    int WalkPieces(std::string_view text, int pen, int tabWidth, Visit visit) const
    {
        for (std::size_t from = 0;;) {
            const std::size_t tab = std::min(text.find('\t', from), text.size());
            const std::string_view piece = text.substr(from, tab - from);
            visit(pen, piece);
            pen += PieceWidth(piece);
            if (tab == text.size())
                return pen;
            pen = NextTabStop(pen, tabWidth);
            from = tab + 1;
        }
    }

    int PieceWidth(std::string_view piece) const
    {
        const std::string shown = Printable(piece);
        return shown.empty() ? 0 : measurer_.TextWidth(font_, shown);
    }

    TCharWidths WidthsOf(std::string_view text) const
    {
        TCharWidths widths;
        std::array<bool, 256> measured{};
        for (const char c : text) {
            const auto index = static_cast<unsigned char>(c);
            if (measured[index] || c == '\t' || IsLineBreak(c))
                continue;
            measured[index] = true;
            widths.Set(index, measurer_.TextWidth(font_, std::string_view(&c, 1)));
        }
        return widths;
    }

private:
    const TTextMeasurer& measurer_;
    const PrintFont& font_;
};

/// Draws a printed line's pieces between its tabs, each tab moving the pen to the next stop from `left`.
void DrawTabbedLine(TCanvas& canvas, std::string_view line, int left, int indent, int tabWidth,
                    const TPrinterMeasure& measure, int y)
{
    const std::string shown = Printable(line);
    (void)measure.WalkPieces(shown, indent, tabWidth, [&](int pen, std::string_view piece) {
        canvas.Text({left + pen, y}, TrimEnd(piece));
    });
}

}  // namespace

std::string EntryCaption(const Address& address)
{
    std::string caption(Name(address.first, address.HasFirst()));
    AddPart(caption, Name(address.last, address.HasLast()), " ");
    AddPart(caption, address.organization, " - ");
    for (const Phone& phone : address.phones) {
        if (!phone.number.empty()) {
            AddPart(caption, phone.number, " - ");
            break;
        }
    }
    return caption;
}

std::string ShownLine(std::string_view text, std::size_t from, std::size_t end)
{
    return TabsAsBlanks(TrimEnd(text.substr(from, end - from), " \t\r\n"));
}

std::string PrintedText(const TEntry& entry)
{
    return entry.Type() == EntryType::Address ? EntryCaption(entry.buffers.address) : entry.buffers.text;
}

std::size_t FitTextLine(const TTextMeasurer& measurer, const PrintFont& font, std::string_view text,
                        std::size_t& from, Rect& rect, int lineHeight, WideWord wide)
{
    const auto measure = [&](std::string_view part) { return measurer.TextWidth(font, TabsAsBlanks(part)); };
    from = std::min(text.find_first_not_of(kBlanks, from), text.size());
    const int width = rect.Width();
    std::size_t end = from;
    int fitted = 0;
    for (std::size_t word = from;;) {
        std::size_t wordEnd = word;
        while (wordEnd < text.size() && !IsBlank(text[wordEnd]) && !IsLineBreak(text[wordEnd]))
            ++wordEnd;
        const int extent = wordEnd > from ? measure(text.substr(from, wordEnd - from)) : 0;
        const bool first = word == from;
        if (extent > width && !first)
            break;
        if (extent > width && wordEnd > from && wide == WideWord::Broken) {
            const std::size_t broken =
                BreakWideWord(measurer, font, text.substr(from, wordEnd - from), width);
            fitted = measure(text.substr(from, broken));
            end = from + broken;
            break;
        }
        fitted = extent;
        end = std::min(text.find_first_not_of(kBlanks, wordEnd), text.size());
        if (const std::size_t lineBreak = LineBreakLength(text, end); lineBreak > 0) {
            end += lineBreak;
            break;
        }
        if (end == text.size() || (first && extent > width))
            break;
        word = end;
    }
    rect.right = rect.left + fitted;
    rect.bottom = rect.top - lineHeight;
    return end;
}

int DrawWrappedText(TCanvas& canvas, const TTextMeasurer& measurer, const PrintFont& font,
                    std::string_view text, std::size_t& position, Rect& rect, int lineHeight)
{
    const Rect area = rect;
    int lines = 0;
    int widest = 0;
    int top = area.top;
    position = std::min(position, text.size());
    while (position < text.size() && top - lineHeight >= area.bottom) {
        std::size_t from = position;
        Rect line{area.left, top, area.right, top};
        const std::size_t end = FitTextLine(measurer, font, text, from, line, lineHeight);
        if (end == from && from == text.size()) {
            position = end;  // only blanks were left
            break;
        }
        if (lines == 0)
            canvas.SetFont(font);
        canvas.Text({area.left, top}, ShownLine(text, from, end),
                    Rect{area.left, top, area.right, top - lineHeight});
        widest = std::max(widest, std::min(line.Width(), area.Width()));
        position = end;
        top -= lineHeight;
        ++lines;
    }
    rect.bottom = top;
    rect.right = area.left + widest;
    return lines;
}

bool EntryInDateRange(DateRangeMode mode, const TEntry& entry, PackedDateTime date)
{
    const IndexKey& key = entry.currentKey;
    const PackedDateTime occurrence = GetKeyDate(key);
    const PackedDateTime second = PackedDateTime::FromBits(GetKeyNumber<std::uint32_t>(key, 4));
    switch (mode) {
    case DateRangeMode::Schedule:
        // A Schedule key stores the minute plus one, so 0 is an entry without a time.
        return CompareDates(occurrence, date) == 0 && occurrence.Minute() != 0;
    case DateRangeMode::ToDo:
        return CompareDates(occurrence, date) == 0;
    case DateRangeMode::Upcoming:
        return CompareDates(occurrence, date) > 0 && CompareDates(second, date) <= 0;
    case DateRangeMode::Overdue:
        return CompareDates(date, gNow) <= 0 && CompareDates(occurrence, date) < 0 && key[4] != 0;
    }
    return false;
}

std::vector<std::string> FormatAddressText(const Address& address, const AddressTextOptions& options)
{
    const std::string indent(static_cast<std::size_t>(std::clamp(options.indent, 0, kMaxIndent)), ' ');
    const std::string_view last = address.HasLast() ? std::string_view(address.last) : std::string_view();
    const std::string_view first = address.HasFirst() ? std::string_view(address.first) : std::string_view();
    const bool named = !last.empty() || !first.empty();
    std::string person(last);
    AddPart(person, first, ", ");

    std::vector<std::string> lines;
    const auto add = [&](std::string line) {
        if (line.size() > options.lineLength)
            line.resize(options.lineLength);
        lines.push_back(std::move(line));
    };
    const auto addIndented = [&](std::string_view text) {
        if (!text.empty())
            add(indent + std::string(text));
    };

    if (options.nameLines) {
        if (options.organizationFirst || !named) {
            if (!address.organization.empty())
                add(address.organization);
            if (named)
                add(indent + person);
            if (options.addressLines)
                addIndented(address.title);
        } else {
            add(person);
            if (options.addressLines)
                addIndented(address.title);
            addIndented(address.organization);
        }
    }

    if (options.addressLines) {
        addIndented(address.line1);
        addIndented(address.line2);
        std::string city;
        if (!address.city.empty())
            city = indent + address.city;
        if (!address.state.empty())
            city += (address.city.empty() ? indent : std::string(", ")) + address.state;
        if (!address.zip.empty())
            city += (city.empty() ? indent : std::string("  ")) + address.zip;
        if (!city.empty())
            add(std::move(city));
        addIndented(address.country);
    }

    if (options.phoneLines) {
        // The blank line sets the numbers off from the address, and ends a block that has none.
        add(" ");
        for (const std::string& phone : PhoneLines(address, kPhoneLineLength))
            add(indent + phone);
    }
    return lines;
}

std::vector<std::string> PhoneLines(const Address& address, std::size_t lineLength, std::size_t most)
{
    std::vector<std::string> lines;
    for (std::size_t slot = 0; slot < address.phones.size() && lines.size() < most; ++slot) {
        if (!address.phones[slot].number.empty())
            lines.push_back(PadLabel(address.phones[slot].number, 0, slot, lineLength));
    }
    return lines;
}

MonthCalendarExtent MeasurePrintMonth(const TReportPrinter& printer)
{
    return printer.Device().MeasureMonth(printer.extraFonts[0]);
}

void DrawPrintMonth(TReportPrinter& printer, int month, int year, Point at, PackedDateTime marked)
{
    MonthCalendar calendar;
    calendar.month = month;
    calendar.year = year;
    calendar.marked = marked;
    calendar.font = printer.extraFonts[0];
    printer.Canvas().Month(at, calendar);
}

int PrintTextBlock(TReportPrinter& printer, std::string_view text, int tabInterval, int x, int width,
                   bool footer)
{
    const TPrinterMeasure measure(printer.Device(), printer.bodyFont);
    TPrintLayout layout(measure.WidthsOf(text), &measure);
    layout.Layout(text, tabInterval > 0 ? tabInterval : kDefaultTabInterval, printer.averageWidth, width);

    if (layout.LineCount() > 0)
        printer.Canvas().SetFont(printer.bodyFont);
    for (int line = 0; line < layout.LineCount(); ++line) {
        if (!printer.Fits(printer.charHeight)) {
            if (const int ended = printer.EndPage(footer); ended != kRunDone)
                return ended;
            if (const int started = printer.StartPage(); started != kRunDone)
                return started;
            // A page that holds not one line would give page after page, each as empty as the last.
            if (!printer.Fits(printer.charHeight))
                return kRunFailed;
            printer.Canvas().SetFont(printer.bodyFont);
        }
        const PrintLine printed = layout.Line(line);
        DrawTabbedLine(printer.Canvas(), printed.text, x, printed.indent, layout.TabWidth(), measure,
                       printer.y);
        printer.y -= printer.charHeight;
    }
    return kRunDone;
}

}  // namespace qv
