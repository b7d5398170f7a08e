/*
 * Keeps a list of items that each carry a bitmap, and draws them with the picture centred above
 * the caption. AddItemFromString and AddItem look up their text and picture and end in AddString,
 * which wraps both in an item. When painting, the delegate asks the list for the picture by row,
 * for the item height and for the transparent colour, so a change to these shows at the next
 * repaint.
 */
#include "widgets/lists/BitmapListBox.h"

#include "widgets/QtText.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace qv {
namespace {

constexpr int kPictureTop = 2;
constexpr int kLargestPicture = 32;

/// The item owns its picture, so that the list's own removal of an item takes the picture with it.
class TPictureItem : public QListWidgetItem {
public:
    TPictureItem(const QString& caption, TBitmap bitmap)
        : QListWidgetItem(caption), bitmap_(std::move(bitmap))
    {
    }

    const TBitmap& Bitmap() const { return bitmap_; }

private:
    TBitmap bitmap_;
};

// The list is the delegate's QObject parent as well as its list_, so the reference stays valid as
// long as the delegate lives.
class TPictureDelegate : public QStyledItemDelegate {
public:
    explicit TPictureDelegate(TBitmapListBox& list) : QStyledItemDelegate(&list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {option.rect.width(), list_.ItemHeight()};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        const QPalette& palette = option.palette;
        painter->save();
        painter->fillRect(option.rect, palette.color(selected ? QPalette::Highlight : QPalette::Base));

        const QFontMetrics metrics(option.font);
        // The caption is placed from the bottom edge and the picture gets the room left above.
        // With a 50 pixel item at top 0, bottom() is 49; a font height of 15 and no leading give
        // captionTop 33, and the picture's side is 33 - 0 - 2 - 1 = 30. The side is kept within 8
        // to 32 pixels.
        const int captionTop = option.rect.bottom() - metrics.height() - metrics.leading() - 1;
        if (const TBitmap* picture = list_.Picture(index.row()); picture != nullptr && !picture->IsNull()) {
            // Resized as a copy: the item's own bitmap keeps its size, so repeated painting at
            // different heights doesn't wear it down.
            TBitmap sized = *picture;
            const int side = std::clamp(captionTop - option.rect.top() - kPictureTop - 1, 8, kLargestPicture);
            sized.SetSize({side, side});
            const QRect strip(option.rect.left(), option.rect.top() + kPictureTop, option.rect.width(),
                              sized.Size().height());
            sized.DrawTransparentCentered(*painter, strip, list_.TransparentColour());
        }

        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        // Keeps a caption wider than the item from running into its neighbours.
        painter->setClipRect(option.rect);
        const QRect caption(option.rect.left(), captionTop, option.rect.width(), metrics.height());
        painter->drawText(caption, Qt::AlignHCenter | Qt::AlignTop, index.data(Qt::DisplayRole).toString());

        if ((option.state & QStyle::State_HasFocus) != 0) {
            QStyleOptionFocusRect focus;
            focus.rect = option.rect;
            focus.state = option.state;
            focus.backgroundColor = palette.color(selected ? QPalette::Highlight : QPalette::Base);
            list_.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, &list_);
        }
        painter->restore();
    }

private:
    TBitmapListBox& list_;
};

}  // namespace

TBitmapListBox::TBitmapListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt may then measure one item and use its size for all, which holds because sizeHint depends
    // on no single item's content.
    setUniformItemSizes(true);
    setItemDelegate(new TPictureDelegate(*this));
}

int TBitmapListBox::AddString(const QString& caption, TBitmap bitmap)
{
    // addItem returns nothing, so success is told from the count.
    const int before = count();
    addItem(new TPictureItem(caption, std::move(bitmap)));
    return count() == before + 1 ? 0 : -1;
}

int TBitmapListBox::AddItem(const QString& caption, const char* picture)
{
    TBitmap bitmap = TBitmap::FromPicture(picture);
    if (bitmap.IsNull())
        return -1;
    return AddString(caption, std::move(bitmap));
}

int TBitmapListBox::AddItemFromString(StringId caption, const char* picture)
{
    const QString text = LoadText(caption);
    // A caption that loads as empty text is refused before the picture is looked up, so no item is
    // left without a label.
    if (text.isEmpty())
        return -1;
    return AddItem(text, picture);
}

int TBitmapListBox::DeleteItem(int index)
{
    if (index < 0 || index >= count())
        return -1;
    // takeItem hands the item over to the caller, and the list will no longer free it; the delete
    // also frees the bitmap.
    delete takeItem(index);
    return 0;
}

void TBitmapListBox::Clear()
{
    // From the end, so that the rows still to be deleted keep their numbers.
    for (int i = count() - 1; i >= 0; --i)
        DeleteItem(i);
}

const TBitmap* TBitmapListBox::Picture(int index) const
{
    // item() gives null for a row outside the list, and the cast gives null for an item added
    // through QListWidget itself, which has no picture. The pointer returned is good only until
    // the item is deleted.
    const auto* found = dynamic_cast<const TPictureItem*>(item(index));
    return found != nullptr ? &found->Bitmap() : nullptr;
}

void TBitmapListBox::SetItemHeight(int height)
{
    // At least one pixel, so that no row collapses to nothing. The new layout is needed because
    // the view has already placed its items by the old height.
    itemHeight_ = std::max(1, height);
    doItemsLayout();
}

}  // namespace qv
