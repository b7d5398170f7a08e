#pragma once

#include "widgets/pictures/Bitmap.h"

#include <QListWidget>

#include <cstdint>

namespace qv {

enum class StringId : std::uint16_t;

/// A list whose items show a picture above a caption: the page list of the set-up dialogs, of the printing
/// options and of the transfers. The list owns the pictures of its items. Arrow keys and the start of a
/// caption choose an item, as in any list.
class TBitmapListBox : public QListWidget {
    Q_OBJECT

public:
    static constexpr int kPageItemHeight = 50;

    explicit TBitmapListBox(QWidget* parent = nullptr);

    /// 0, or -1 when the item could not be added.
    int AddString(const QString& caption, TBitmap bitmap);

    /// With one of the pictures of widgets/pictures/Pictures.h; -1, and no item, when there is no such
    /// picture.
    int AddItem(const QString& caption, const char* picture);
    int AddItemFromString(StringId caption, const char* picture);

    /// 0, or -1 when there is no such item.
    int DeleteItem(int index);
    void Clear();

    /// The picture of the item, or null.
    const TBitmap* Picture(int index) const;

    void SetItemHeight(int height);
    int ItemHeight() const { return itemHeight_; }

    /// Left out of a picture read from a file; our own pictures are transparent already.
    void SetTransparentColour(QColor colour) { transparentColour_ = colour; }
    QColor TransparentColour() const { return transparentColour_; }

private:
    int itemHeight_ = kPageItemHeight;
    QColor transparentColour_{192, 192, 192};
};

}  // namespace qv
