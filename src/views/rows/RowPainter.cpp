#include "views/rows/RowPainter.h"

#include "entries/Entry.h"
#include "entries/format/AddressText.h"
#include "entries/kinds/CellText.h"
#include "storage/textbuf/TextCache.h"
#include "views/address/AddressRow.h"
#include "views/pane/EntryBox.h"
#include "widgets/QtText.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace qv {
namespace {

constexpr std::size_t kCellReadLength = kVisibleTextLength + 1;
constexpr int kNoNext = -500;

bool IsGap(FieldCode field)
{
    return field == field::kGap;
}

bool IsText(FieldCode field)
{
    return field == field::kLineText || field == field::kTrimmedText || field == field::kText;
}

/// Cells whose right end the next flowing cell follows.
bool LeadsOn(FieldCode field)
{
    return field == field::kDate || field == field::kDateFinished || field == field::kModified ||
           field == field::kCreated || field == field::kWho || field == field::kBeginTime ||
           field == field::kEndTime || field == field::kTimeDash;
}

/// The longest run of whole words from the start that fits the width; in a row of one line a word too long
/// for the cell is shown all the same, and clipped.
std::string FitLine(std::string_view text, int width, const QFontMetrics& metrics, bool smallRow)
{
    std::size_t fitting = 0;
    std::size_t shortest = 0;
    for (std::size_t end = 1; end <= text.size(); ++end) {
        if (end < text.size() && text[end] != ' ')
            continue;
        if (shortest == 0)
            shortest = end;
        const QString candidate = QString::fromLatin1(text.data(), static_cast<qsizetype>(end));
        if (metrics.horizontalAdvance(candidate) >= width)
            break;
        fitting = end;
    }
    if (fitting == 0 && smallRow)
        fitting = shortest;
    return std::string(text.substr(0, fitting));
}

bool IsSmallRow(const TEntryBox& box, const QFontMetrics& metrics)
{
    return box.rect.height() < 2 * (metrics.height() + metrics.leading());
}

/// Where the cells of a row stand once each flowing cell has followed the text before it. The recording and
/// the painting of a row walk the cells with it alike, so that a line of text is fitted to the width that
/// it is painted in.
class TCellFlow {
public:
    TCellFlow(const QRect& box, int average) : box_(box), average_(average) {}

    /// The cell's rectangle before its own text is known: moved right to follow a flowing cell before it.
    QRect Start(const PaneItem& item) const
    {
        QRect rect = item.rect;
        if (next_ != kNoNext)
            rect.setLeft(std::max(next_ + average_, box_.left()));
        return rect;
    }

    /// A gap: a flowing one narrows to one character before the place that the cells had reached.
    QRect Gap(const PaneItem& item)
    {
        QRect rect = Start(item);
        if (item.flowing) {
            rect.setRight(rect.left());
            rect.setLeft(std::max(rect.left() - average_, box_.left()));
        }
        next_ = item.flowing ? rect.left() : kNoNext;
        return rect;
    }

    /// Whether the next cell follows this one's text.
    static bool Leads(const PaneItem& item) { return item.flowing && LeadsOn(item.field); }

    /// A cell whose text is `extent` wide; a flowing cell that others follow is as wide as its text.
    QRect Cell(const PaneItem& item, int extent, bool empty)
    {
        QRect rect = Start(item);
        const bool leads = Leads(item);
        if (leads) {
            if (item.field == field::kTimeDash) {
                rect.setRight(rect.left());
                rect.setLeft(std::max(rect.left() - average_, box_.left()));
            } else {
                rect.setRight(rect.left() + extent);
            }
        }
        if (!leads)
            next_ = kNoNext;
        else if (item.field == field::kTimeDash)
            next_ = std::max(box_.left(), rect.left() + extent - average_);
        else if (item.field == field::kWho && empty)
            next_ = rect.left() - average_;
        else
            next_ = rect.right();
        return rect;
    }

private:
    QRect box_;
    int average_;
    int next_ = kNoNext;
};

}  // namespace

RowSpacing RowSpacingOf(const QFontMetrics& metrics, int lines, int margin)
{
    static const QString kLetters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    // The letters and digits as they are drawn; accents and punctuation may reach further, as they do in
    // the line of text before and after.
    const QRect ink = metrics.tightBoundingRect(kLetters);
    const int blankAbove = std::max(0, metrics.ascent() + ink.top());
    const int blankBelow = std::max(0, metrics.descent() - ink.bottom() - 1);
    const int padAbove = std::max(0, kBoxFrameWidth - margin - blankAbove);
    const int padBelow = std::max(0, kBoxFrameWidth - margin - blankBelow);
    return {.textTop = margin + padAbove,
            .boxHeight = lines * metrics.height() + 2 * margin + padAbove + padBelow};
}

bool RecordRow(const TEntry& entry, TEntryBox& box, TTextCache& cache, const RowContext& context)
{
    if (entry.Type() == EntryType::Address && IsAddressBlockRow(box))
        return RecordAddressRow(entry, box, cache, context);
    return RecordPlainRow(entry, box, cache, context);
}

bool RecordPlainRow(const TEntry& entry, TEntryBox& box, TTextCache& cache, const RowContext& context)
{
    const EntryHeader& header = entry.Header();
    box.record = entry.recordId;
    box.dateTime = header.mainDate;
    box.repeatSlot = header.HasRepeatSlot() ? static_cast<std::int16_t>(header.repeatSlot) : -1;
    box.timeOfDay = static_cast<std::int16_t>(header.Type() == EntryType::Schedule ? header.mainDate.Minute()
                                                                                   : TEntryBox::kNoTime);
    box.flags &= TEntryBox::kContinuation;
    box.SetType(header.Type());
    box.SetFlag(TEntryBox::kMultiDay, entry.IsMultiDay());
    box.SetOccurrence(entry.occurrenceFlag);
    box.SetIndex(entry.indexKind);
    box.state &= TEntryBox::kFreeSlot;
    if (entry.CanView())
        box.state |= TEntryBox::kCanView;
    if (entry.CanModify())
        box.state |= TEntryBox::kCanModify;
    if (header.IsFinished())
        box.state |= TEntryBox::kFinished;
    box.key = entry.currentKey;

    const QFontMetrics metrics(context.font);
    const bool smallRow = IsSmallRow(box, metrics);
    // Wherever an address's text is shown, it is its summary; for one that the user may not view, the text
    // says so.
    const std::string line = header.Type() == EntryType::Address && entry.CanView()
                                 ? VisibleLine(FormatAddressSummary(entry.buffers.address))
                                 : VisibleLine(entry.buffers.text);
    std::size_t offset = 0;
    const CellForm form{.autoWidth = false, .shortFrom = context.shortFrom, .now = context.today};
    TCellFlow flow(box.rect, std::max(metrics.averageCharWidth(), 1));

    for (const PaneItem& item : box.items) {
        if (IsGap(item.field)) {
            flow.Gap(item);
            continue;
        }
        std::string text;
        if (auto own = context.ownCell ? context.ownCell(entry, item.field) : std::nullopt) {
            text = std::move(*own);
        } else if (item.field == field::kLineText) {
            // A line after flowing cells (times, a name) begins where they end.
            text = FitLine(std::string_view(line).substr(std::min(offset, line.size())),
                           flow.Start(item).width(), metrics, smallRow);
            offset += text.size();
        } else if (item.field == field::kTrimmedText) {
            offset = std::min(line.find_first_not_of(' ', offset), line.size());
            text = line.substr(offset);
        } else if (item.field == field::kText) {
            text = line;
        } else {
            CellForm cellForm = form;
            cellForm.autoWidth = item.flowing;
            text = BaseCellText(entry, item.field, cellForm).value_or(std::string{});
        }
        // Only a cell that others follow needs its text measured.
        flow.Cell(item, TCellFlow::Leads(item) ? metrics.horizontalAdvance(FromAnsi(text)) : 0, text.empty());
        if (!cache.Append(text))
            return false;
    }
    return cache.Append(entry.changedMark ? "Y" : "N") && cache.AppendMarker();
}

bool RecordEmptyRow(const TEntryBox& box, TTextCache& cache)
{
    for (const PaneItem& item : box.items)
        if (!IsGap(item.field) && !cache.Append(""))
            return false;
    return cache.Append("") && cache.AppendMarker();
}

std::optional<std::vector<std::string>> ReadRowTexts(const TEntryBox& box, TTextCache& cache)
{
    std::vector<std::string> texts;
    for (const PaneItem& item : box.items) {
        if (IsGap(item.field))
            continue;
        auto text = cache.ReadNext(kCellReadLength);
        if (!text)
            return std::nullopt;
        texts.push_back(std::move(*text));
    }
    auto mark = cache.ReadNext(2);
    if (!mark)
        return std::nullopt;
    texts.push_back(std::move(*mark));
    return texts;
}

bool IsCentred(const PaneItem& item)
{
    // A begin time that flows is measured and followed by the end time; one with a width of its own stands
    // in the middle of it, as the priority does.
    return item.field == field::kPriority || (item.field == field::kBeginTime && !item.flowing);
}

bool IsOverdueRow(const TEntryBox& box, ViewType viewType, PackedDateTime today)
{
    if (viewType != ViewType::WeeklyPlanner && viewType != ViewType::MonthlyPlanner)
        return false;
    if (box.IsEmpty() || CompareDates(box.dateTime, today) >= 0)
        return false;
    switch (box.Type()) {
    case EntryType::Task:
    case EntryType::RUrezu:
        return (box.state & TEntryBox::kFinished) == 0;
    case EntryType::Note:
    case EntryType::Address:
        return true;
    default:
        return false;
    }
}

bool PaintRow(QPainter& painter, const TEntryBox& box, TTextCache& cache, const RowContext& context)
{
    if (box.Type() == EntryType::Address && !box.IsEmpty() && IsAddressBlockRow(box))
        return PaintAddressRow(painter, box, cache, context);
    return PaintPlainRow(painter, box, cache, context);
}

bool PaintPlainRow(QPainter& painter, const TEntryBox& box, TTextCache& cache, const RowContext& context)
{
    const QFontMetrics metrics(context.font);
    const int average = std::max(metrics.averageCharWidth(), 1);
    const bool overdue = IsOverdueRow(box, context.viewType, context.today);
    QFont textFont = context.font;
    textFont.setItalic((box.state & TEntryBox::kCanView) == 0 && !box.IsEmpty());

    TCellFlow flow(box.rect, average);
    for (const PaneItem& item : box.items) {
        const QColor background = item.background.isValid() ? item.background : context.window;
        const QColor ink = item.text.isValid() ? item.text : context.windowText;

        if (IsGap(item.field)) {
            painter.fillRect(flow.Gap(item), background);
            continue;
        }

        const auto cached = cache.ReadNext(kCellReadLength);
        if (!cached)
            return false;
        const QString text = FromAnsi(*cached);
        const QRect rect = flow.Cell(item, metrics.horizontalAdvance(text), text.isEmpty());

        painter.save();
        painter.setClipRect(rect);
        painter.fillRect(rect, background);
        painter.setFont(IsText(item.field) ? textFont : context.font);
        painter.setPen(IsText(item.field) && overdue ? QColor(255, 0, 0) : ink);
        if (item.field == field::kText || item.field == field::kTrimmedText)
            painter.drawText(rect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        else if (IsCentred(item))
            painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
        else
            painter.drawText(QPoint(rect.left(), rect.top() + metrics.ascent()), text);
        painter.restore();
    }

    const auto mark = cache.ReadNext(2);
    if (!mark)
        return false;
    if (*mark == "Y")
        painter.fillRect(box.rect, QBrush(context.buttonFace, Qt::VerPattern));
    return true;
}

}  // namespace qv
