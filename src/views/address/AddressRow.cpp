/*
 * Lays out and paints an address as a heading, a body and a list of phone numbers. Recording and
 * painting are two passes joined by the text cache: RecordAddressRow builds the three texts with
 * MakeAddressBlock, appends them and lets the common row add its own, and PaintAddressRow reads
 * them back in that same order. Both passes take the block's cells out of the box with
 * CommonCells, so that the common row works on the same selection each time. BodyLines ties the
 * pieces together, since it decides how many phone numbers are listed and how high the cells are
 * painted.
 */
#include "views/address/AddressRow.h"

#include "entries/Entry.h"
#include "entries/format/AddressText.h"
#include "entries/kinds/CellText.h"
#include "entries/kinds/FieldCode.h"
#include "storage/textbuf/TextCache.h"
#include "views/ViewWindow.h"
#include "views/address/AddressBookSettings.h"
#include "views/pane/EntryBox.h"
#include "views/rows/RowPainter.h"
#include "widgets/QtText.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <ranges>
#include <utility>

namespace qv {
namespace {

/// Fewer text lines than this leave no room for the address lines.
constexpr int kLinesForAddresses = 3;
/// Between the name and the phone numbers when the block fills a text cell.
constexpr int kPhoneGap = 16;
constexpr int kNameWidthInChars = 40;
constexpr int kBodyIndentInChars = 2;

std::string Cut(std::string text, std::size_t length)
{
    if (text.size() > length)
        text.resize(length);
    return text;
}

// At least one pixel, because RecordAddressRow divides the box height by it.
int LineHeight(const QFontMetrics& metrics)
{
    return std::max(metrics.height(), 1);
}

// The pointer leads into box.items and holds only until that vector is changed; null means that
// the box has no such cell.
const PaneItem* FindItem(const TEntryBox& box, FieldCode field)
{
    const auto found = std::ranges::find(box.items, field, &PaneItem::field);
    return found == box.items.end() ? nullptr : &*found;
}

/// The cells that the common row still paints: all but the name, the phones and the text cell.
std::vector<PaneItem> CommonCells(const std::vector<PaneItem>& items)
{
    std::vector<PaneItem> rest;
    rest.reserve(items.size());
    for (const PaneItem& item : items)
        if (item.field != field::kName && item.field != field::kPhone && item.field != field::kText)
            rest.push_back(item);
    return rest;
}

QFont RegularFont(const QFont& font)
{
    QFont regular = font;
    regular.setWeight(QFont::Normal);
    return regular;
}

struct CellLook {
    QColor background;
    QColor ink;
};

// A colour that the cell leaves unset is an invalid QColor and gives way to the row context's
// window colour.
CellLook LookOf(const PaneItem& item, const RowContext& context)
{
    return {item.background.isValid() ? item.background : context.window,
            item.text.isValid() ? item.text : context.windowText};
}

/// The heading at the cell's top, the body a line (less a pixel) below it, indented. The heading's letters
/// may reach the top of the font's line, so it starts right there: a pixel higher would clip them.
void PaintNameColumn(QPainter& painter, const QRect& cell, const AddressBlock& block,
                     const QFont& headingFont, const QFont& regular, const CellLook& look)
{
    const QFontMetrics headingMetrics(headingFont);
    const QFontMetrics metrics(regular);
    painter.save();
    painter.setClipRect(cell);
    painter.fillRect(cell, look.background);
    painter.setPen(look.ink);
    painter.setFont(headingFont);
    painter.drawText(QPoint(cell.left(), cell.top() + headingMetrics.ascent()), FromAnsi(block.heading));
    QRect body = cell;
    body.setTop(cell.top() + LineHeight(metrics) - 1);
    body.setLeft(cell.left() + kBodyIndentInChars * metrics.averageCharWidth());
    // A cell narrower than the indent, or lower than a line of text, yields an invalid rectangle
    // and shows its heading alone.
    if (body.isValid() && !block.body.empty()) {
        painter.setFont(regular);
        painter.drawText(body, Qt::AlignLeft | Qt::AlignTop, FromAnsi(block.body));
    }
    painter.restore();
}

void PaintPhoneColumn(QPainter& painter, const QRect& cell, const std::string& phones, const QFont& regular,
                      const CellLook& look)
{
    painter.save();
    painter.setClipRect(cell);
    painter.fillRect(cell, look.background);
    painter.setPen(look.ink);
    painter.setFont(regular);
    painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop, FromAnsi(phones));
    painter.restore();
}

/// The whole block inside the text cell of a view without a Name column.
void PaintNameAndPhones(QPainter& painter, const QRect& cell, const AddressBlock& block, const QFont& regular,
                        const CellLook& look)
{
    const QFontMetrics metrics(regular);
    painter.fillRect(cell, look.background);
    const int height = std::min((block.BodyLines() + 1) * LineHeight(metrics), cell.height());
    // With characters 6 pixels wide on average, a cell of 500 gives the name 240 and starts the
    // phones 16 further on, at 256. A cell of 200 is all name: the phones' rectangle is then
    // invalid and they are left out.
    const int width = std::min(kNameWidthInChars * metrics.averageCharWidth(), cell.width());
    const QRect name(cell.topLeft(), QSize(width, height));
    PaintNameColumn(painter, name, block, regular, regular, look);
    const QRect phones(QPoint(name.right() + 1 + kPhoneGap, cell.top()), QPoint(cell.right(), name.bottom()));
    if (phones.isValid())
        PaintPhoneColumn(painter, phones, block.phones, regular, look);
    const int restTop = name.bottom() + 1 + metrics.height() / 2;
    if (restTop <= cell.bottom())
        painter.fillRect(QRect(QPoint(cell.left(), restTop), cell.bottomRight()), look.background);
}

}  // namespace

int AddressBlock::BodyLines() const
{
    if (body.empty())
        return 0;
    // A text of two lines counts two whether or not it ends in a feed: one feed plus one, or two
    // feeds as they are.
    const int feeds = static_cast<int>(std::ranges::count(body, '\n'));
    return body.back() == '\n' ? feeds : feeds + 1;
}

AddressBlock MakeAddressBlock(const Address& address, const AddressBlockForm& form)
{
    // Without an organization the heading falls back to the person's name, even in the order by
    // organization.
    const bool underOrganization = form.organizationFirst && !address.organization.empty();
    const AddressDetail detail = form.showAddresses && form.linesThatFit >= kLinesForAddresses
                                     ? AddressDetail::Full
                                     : AddressDetail::NamesOnly;
    AddressBlock block;
    block.heading = Cut(underOrganization ? address.organization : FormatAddressName(address, Unnamed::None),
                        kAddressHeadingLength);
    block.body = Cut(
        FormatAddressNameLines(
            address, form.organizationFirst ? AddressHeading::Organization : AddressHeading::Person, detail),
        kAddressBodyLength);
    // The body has to be final here, cut included, because its line count sets the limit: three
    // body lines and the heading leave room for four numbers.
    block.phones = ListPhones(address, block.BodyLines() + 1);
    return block;
}

std::string ListPhones(const Address& address, int limit)
{
    std::string text;
    int taken = 0;
    for (std::size_t slot = 0; slot < address.phones.size() && taken < limit; ++slot) {
        const std::string number = FormatPhoneNumber(address, slot, PhonePart::NumberAndLabel);
        // An empty slot is passed over without using up the limit, so with a limit of 2 and the
        // second slot empty, the first and third numbers are listed.
        if (number.empty())
            continue;
        text += number + '\n';
        ++taken;
    }
    return Cut(std::move(text), kAddressPhonesLength);
}

bool IsAddressBlockRow(const TEntryBox& box)
{
    return FindItem(box, field::kName) != nullptr || FindItem(box, field::kText) != nullptr;
}

bool RecordAddressRow(const TEntry& entry, TEntryBox& box, TTextCache& cache, const RowContext& context)
{
    const bool hasName = FindItem(box, field::kName) != nullptr;
    // A box 60 pixels high with lines of 15 counts 4 with a Name cell and 3 without, where one
    // line is taken off; either is enough for the addresses.
    const int lines = box.rect.height() / LineHeight(QFontMetrics(context.font)) - (hasName ? 0 : 1);
    const AddressBlockForm form{
        .organizationFirst = (context.viewFlags & people_flag::kByOrganization) != 0,
        .showAddresses = (context.viewFlags & view_flag::kAddresses) != 0,
        .linesThatFit = lines,
    };
    // Someone who may not view the entry learns nothing of it but that it is there: the heading says so.
    AddressBlock block;
    if (entry.CanView())
        block = MakeAddressBlock(entry.buffers.address, form);
    else
        block.heading = Cut(VisibleLine(entry.buffers.text), kAddressHeadingLength);
    // PaintAddressRow reads in exactly this order, so a text added or moved here must be added or
    // moved there too. A failure returns before box.items is touched.
    if (!cache.Append(block.heading) || !cache.Append(block.body) || !cache.Append(block.phones))
        return false;

    // The common row must not record the block's own cells, so they are taken out for the call.
    // The full list is put back even when recording fails, since painting looks for the Name and
    // text cells in it.
    std::vector<PaneItem> items = std::exchange(box.items, CommonCells(box.items));
    const bool recorded = RecordPlainRow(entry, box, cache, context);
    box.items = std::move(items);
    return recorded;
}

bool PaintAddressRow(QPainter& painter, const TEntryBox& box, TTextCache& cache, const RowContext& context)
{
    AddressBlock block;
    for (std::string* text : {&block.heading, &block.body, &block.phones}) {
        auto read = cache.ReadNext(kAddressBodyLength + 1);
        if (!read)
            return false;
        *text = std::move(*read);
    }
    const QFont regular = RegularFont(context.font);
    const int blockHeight = (block.BodyLines() + 1) * LineHeight(QFontMetrics(context.font));
    const PaneItem* name = FindItem(box, field::kName);
    const PaneItem* text = FindItem(box, field::kText);

    TEntryBox rest = box;
    rest.items = CommonCells(box.items);
    if (name != nullptr) {
        const int textBottom = text != nullptr ? text->rect.bottom() : box.rect.bottom();
        int smallestTop = box.rect.bottom();
        for (const PaneItem& item : box.items)
            if (item.field != field::kText)
                smallestTop = std::min(smallestTop, item.rect.top());
        const auto lengthen = [&](QRect rect, bool toTextBottom) {
            // A rectangle's bottom is its last pixel row, hence the less one: a top of 100 and a
            // block of 60 end at 159, or at the text cell's bottom if that comes first.
            rect.setBottom(toTextBottom ? textBottom : std::min(rect.top() + blockHeight - 1, textBottom));
            return rect;
        };
        QRect nameCell = lengthen(name->rect, false);
        PaintNameColumn(painter, nameCell, block, context.font, regular, LookOf(*name, context));
        if (const PaneItem* phone = FindItem(box, field::kPhone))
            PaintPhoneColumn(painter, lengthen(phone->rect, false), block.phones, regular,
                             LookOf(*phone, context));
        if (text != nullptr) {
            QRect below = text->rect;
            // The common row does not paint the text cell, so the strip of it that lies under the
            // block is filled here, starting one block height below the highest of the other
            // cells.
            below.setTop(smallestTop + blockHeight);
            if (below.isValid())
                painter.fillRect(below, LookOf(*text, context).background);
        }
        const bool gapsToBottom = context.viewType == ViewType::AddressBook;
        // These cells grow with the block as well, so that their background reaches as far down as
        // the name's; in the Address Book the gaps go right to the bottom.
        for (PaneItem& item : rest.items)
            item.rect = lengthen(item.rect, gapsToBottom && item.field == field::kGap);
    } else if (text != nullptr) {
        PaintNameAndPhones(painter, text->rect, block, regular, LookOf(*text, context));
    }
    return PaintPlainRow(painter, rest, cache, context);
}

}  // namespace qv
