/*
 * Checks a list box that draws a picture above each caption, by grabbing rendered items and
 * looking at their pixels. PageListWindow shows a list of three pages for each test, and Item()
 * returns one row as an image. The other tests cover adding, deleting and clearing items, and
 * choosing one by keyboard.
 */
#include "widgets/lists/BitmapListBox.h"

#include "widgets/HelpDialog.h"
#include "widgets/pictures/Pictures.h"

#include <QSet>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace qv {
namespace {

class PageListWindow {
public:
    PageListWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        auto* pages = Named(new TBitmapListBox, "pages");
        // AddItem() returns 0 for success and not the new row, so the second and third calls give
        // 0 as well.
        EXPECT_EQ(pages->AddItem(QStringLiteral("Date/Time"), picture::kPageDateTime), 0);
        EXPECT_EQ(pages->AddItem(QStringLiteral("Alarm Settings"), picture::kPageAlarms), 0);
        EXPECT_EQ(pages->AddItem(QStringLiteral("Button Bar"), picture::kPageButtonBar), 0);
        layout->addWidget(pages);
        window.resize(160, 260);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    TBitmapListBox& pages() const { return *window.findChild<TBitmapListBox*>("pages"); }

    // visualItemRect() is in viewport coordinates, so the viewport is what gets grabbed. The fixed
    // format makes pixels comparable with palette colours.
    QImage Item(int row) const
    {
        const QRect area = pages().visualItemRect(pages().item(row));
        return pages().viewport()->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    }

    QWidget window;
};

/// The colours in a band of rows of an image.
QSet<QRgb> ColoursIn(const QImage& image, int top, int bottom)
{
    QSet<QRgb> colours;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

TEST(TBitmapListBox, DrawsEachPictureAboveItsCaptionAndTheChoiceHighlighted)
{
    PageListWindow window;
    TBitmapListBox& pages = window.pages();
    EXPECT_EQ(pages.visualItemRect(pages.item(1)).height(), TBitmapListBox::kPageItemHeight);

    pages.setCurrentRow(1);
    const QRgb highlight = pages.palette().color(QPalette::Highlight).rgb();
    const QRgb base = pages.palette().color(QPalette::Base).rgb();
    const QImage chosen = window.Item(1);
    const QImage other = window.Item(0);
    // Pixel (3, 25) lies beside the centred picture, where only the background shows.
    EXPECT_EQ(chosen.pixel(3, 25), highlight);
    EXPECT_EQ(other.pixel(3, 25), base);

    // The picture lies in the upper part, centred; the caption below it.
    const int centre = other.width() / 2;
    // Takes 24 columns around the centre, from row 2 to row 29. More than three colours there mean
    // a picture, while the first 12 columns must hold the base colour alone.
    const QSet<QRgb> pictureBand = ColoursIn(other.copy(centre - 12, 2, 24, 28), 0, 28);
    EXPECT_GT(pictureBand.size(), 3) << "the picture is drawn";
    EXPECT_EQ(ColoursIn(other.copy(0, 2, 12, 28), 0, 28), QSet<QRgb>{base}) << "and centred";
    const QSet<QRgb> captionBand = ColoursIn(other, other.height() - 14, other.height() - 2);
    EXPECT_GT(captionBand.size(), 1) << "the caption is drawn at the bottom";
}

TEST(TBitmapListBox, OwnsItsPicturesAndRefusesWhatItCannotShow)
{
    PageListWindow window;
    TBitmapListBox& pages = window.pages();
    EXPECT_EQ(pages.AddItem(QStringLiteral("Nothing"), "no-such-picture"), -1);
    EXPECT_EQ(pages.count(), 3);
    ASSERT_NE(pages.Picture(2), nullptr);
    EXPECT_FALSE(pages.Picture(2)->IsNull());

    // Row 3 is one past the end. Deleting row 0 then moves "Alarm Settings" up into its place.
    EXPECT_EQ(pages.DeleteItem(3), -1);
    EXPECT_EQ(pages.DeleteItem(0), 0);
    EXPECT_EQ(pages.item(0)->text(), QStringLiteral("Alarm Settings"));
    EXPECT_EQ(pages.Picture(5), nullptr);
    pages.Clear();
    EXPECT_EQ(pages.count(), 0);
}

TEST(TBitmapListBox, ArrowsAndTheStartOfACaptionChooseAPage)
{
    PageListWindow window;
    TBitmapListBox& pages = window.pages();
    pages.setFocus();
    pages.setCurrentRow(0);
    QTest::keyClick(&pages, Qt::Key_Down);
    EXPECT_EQ(pages.currentRow(), 1);
    // The two letters are taken together as the start of a caption, which "Button Bar" alone
    // matches.
    QTest::keyClicks(&pages, QStringLiteral("bu"));
    EXPECT_EQ(pages.currentItem()->text(), QStringLiteral("Button Bar"));
}

}  // namespace
}  // namespace qv
