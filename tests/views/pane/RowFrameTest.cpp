#include "entries/Entry.h"
#include "storage/keyindex/KeyIndex.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "views/pane/PaneTestHost.h"
#include "views/pane/ViewPane.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gmock/gmock.h>

// The letters of a row lie whole inside the box's frame, in the fonts the views use, on a real pane.

namespace qv {
namespace {

constexpr int kMargin = 2;  // a pane's margin above and below its lines

/// A host that shows its rows in a font of the test's choosing, with the keyboard's frame on the pane's
/// current box.
class TFontHost : public test::TTestHost {
public:
    using TTestHost::TTestHost;
    QFont ViewFont() const override { return font; }
    bool IsCurrentEntry(const TViewPane& pane, const TEntryBox& box) const override
    {
        return pane.CurrentBox() == &box;
    }
    QFont font;
};

bool IsTextPixel(QRgb pixel)
{
    // The rows are painted in red; the frame is grey, white and black.
    return qRed(pixel) > 128 && qGreen(pixel) < 128 && qBlue(pixel) < 128;
}

/// The rows and columns of a region that hold text pixels.
QRect TextIn(const QImage& image, const QRect& region)
{
    QRect ink;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (IsTextPixel(image.pixel(x, y)))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

/// The rows that a text covers when it is drawn in the font with room to spare, from its baseline.
struct InkRows {
    int above = 0;  ///< rows above the baseline
    int below = 0;  ///< rows from the baseline down
};

InkRows InkRowsOf(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    const int baseline = 2 * metrics.height();
    QImage image(metrics.horizontalAdvance(text) + 20, 4 * metrics.height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::red);
        painter.drawText(QPoint(4, baseline), text);
    }
    const QRect ink = TextIn(image, image.rect());
    return {baseline - ink.top(), ink.bottom() + 1 - baseline};
}

class RowFrames : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        search_.result = ~TEntryBitmap{};
        gCurrentSearch = &search_;
        session_.repeatTable.SetAdvancing(false);
        // Enough words to fill every line of a box of three lines in a narrow pane.
        std::string words;
        for (int i = 0; i < 60; ++i)
            words += "ij ";
        for (int i = 0; i < 4; ++i)
            ASSERT_NE(AddEntry(EntryType::Note, words,
                               [](EntryBuffers& e) {
                                   e.header.mainDate = {2031, 6, 1, kNoTime};
                               }),
                      0);
    }
    void TearDown() override { gCurrentSearch = nullptr; }

    SearchResult search_;
    QWidget window_;
    TFontHost host_{session_, window_, PackedDateTime{1990, 1, 1}};
};

TEST_F(RowFrames, TheDotOfTheIAndTheTailOfTheJStayWholeAndOffTheFrame)
{
    const struct {
        int pixels;
        bool bold;
        int lines;
    } cases[] = {
        {10, true, 1}, {10, true, 3},  // the planners' font
        {13, true, 1}, {13, true, 3},  // the lists' font
        {8, true, 1},  {12, false, 2}, {20, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels << (c.bold ? " bold, " : ", ") << c.lines << " lines");
        host_.font = QFont("MS Sans Serif");
        host_.font.setPixelSize(c.pixels);
        host_.font.setBold(c.bold);
        const QFontMetrics metrics(host_.font);
        const InkRows whole = InkRowsOf(host_.font, "ij");

        window_.resize(160, 6 * (c.lines + 1) * metrics.height());
        TViewPane pane(host_, 0, &window_);
        QPalette palette = pane.palette();
        palette.setColor(QPalette::Text, Qt::red);
        palette.setColor(QPalette::WindowText, Qt::black);
        pane.setPalette(palette);
        // A shown pane takes its size at once, not at the grab, which would empty its boxes again.
        window_.show();
        pane.show();
        pane.SetOrder(IndexKind::MainDate, false);
        pane.SetOptions(0);
        pane.ClearColumns();
        pane.AddColumn(field::kLineText, ColumnAlign::Left, 0, -1);
        pane.SetLinesPerEntry(c.lines);
        pane.setGeometry(window_.rect());
        pane.Resize();
        pane.ResetSelection();
        pane.Refresh(false, true);
        const QImage image = pane.grab().toImage();

        // The box grows by a pixel at most beyond its lines and margins; by two in a font so small that
        // its letters fill the whole line.
        const auto& boxes = pane.CurrentColumn()->boxes;
        ASSERT_GE(boxes.size(), 2U);
        const RowSpacing spacing = RowSpacingOf(metrics, c.lines, kMargin);
        EXPECT_EQ(boxes[0].rect.height(), spacing.boxHeight);
        EXPECT_LE(spacing.boxHeight, c.lines * metrics.height() + 2 * kMargin + 1 + (c.pixels < 10 ? 1 : 0));
        ASSERT_EQ(pane.CurrentBox(), &boxes[0]);

        for (const TEntryBox& box : {boxes[0], boxes[1]}) {  // with the focus rectangle and without
            ASSERT_FALSE(box.IsEmpty());
            const QRect inside =
                box.rect.adjusted(kBoxFrameWidth, kBoxFrameWidth, -kBoxFrameWidth, -kBoxFrameWidth);
            const QRect text = TextIn(image, box.rect);
            ASSERT_FALSE(text.isEmpty());
            EXPECT_TRUE(inside.contains(text)) << "text " << text.top() << ".." << text.bottom() << " in "
                                               << inside.top() << ".." << inside.bottom();
            // From the dots of the first line down to the tails of the last, as the letters are drawn with
            // room to spare: nothing of them is cut.
            const int firstBaseline = box.rect.top() + spacing.textTop + metrics.ascent();
            const int lastBaseline = firstBaseline + (c.lines - 1) * metrics.height();
            EXPECT_EQ(text.top(), firstBaseline - whole.above);
            EXPECT_EQ(text.bottom() + 1, lastBaseline + whole.below);
        }
    }
}

}  // namespace
}  // namespace qv
