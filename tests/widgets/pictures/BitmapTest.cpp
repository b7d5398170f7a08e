/*
 * Checks the pictures, the bitmap class that draws them, and the helpers for greying, bevels,
 * frames, font heights and the main window. The drawing tests share one method: fill a small
 * canvas with a known colour, paint on it, end the painter, then compare single pixels. Most of
 * the others run a table of cases, with the case named in the failure message. The picture tests
 * walk the whole list of names, so a name added to it is checked without a change here.
 */
#include "widgets/pictures/Bitmap.h"

#include "widgets/pictures/Drawing.h"
#include "widgets/pictures/Pictures.h"

#include <QDialog>
#include <QFile>
#include <QMainWindow>
#include <QPainter>
#include <QSet>
#include <gtest/gtest.h>

#include <array>

namespace qv {
namespace {

const QRgb kLightGrey = qRgb(192, 192, 192);
const QRgb kDarkGrey = qRgb(128, 128, 128);

// RGB32 has no transparency, so pixels that a drawing leaves alone keep exactly this colour and
// can be compared with qRgb values.
QImage Canvas(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(Pictures, EveryPictureIsThereOnOneGridAndDrawsSomething)
{
    QSet<QString> names;
    for (const char* name : picture::AllPictures()) {
        names.insert(QLatin1String(name));
        // A picture's name is the base name of its SVG resource. The text is read to check the
        // common 24 by 24 grid, which the rendered size alone would not prove.
        QFile file(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_TRUE(file.readAll().contains("viewBox=\"0 0 24 24\"")) << name;

        const TBitmap bitmap = TBitmap::FromPicture(name);
        ASSERT_FALSE(bitmap.IsNull()) << name;
        // Scale 2 turns the 24 by 24 units into 48 by 48 pixels.
        const QImage image = bitmap.Render(2);
        EXPECT_EQ(image.size(), QSize(48, 48)) << name;  // drawn afresh for the finer screen
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        // 48 * 48 / 20 is 115, so at least 116 of the 2304 pixels must be touched. An empty
        // drawing that still loads fails here.
        EXPECT_GT(opaque, 48 * 48 / 20) << name;
        EXPECT_LT(opaque, 48 * 48) << name << " is transparent around its drawing";
    }
    // The set drops duplicates, so its size equals that of the list only if all names differ.
    EXPECT_EQ(names.size(), static_cast<qsizetype>(picture::AllPictures().size()))
        << "a name is listed twice";
    EXPECT_TRUE(TBitmap::FromPicture("no-such-picture").IsNull());

    const TBitmap program = TBitmap::FromResource(QLatin1String(picture::kProgramIcon));
    EXPECT_TRUE(program.IsVector());
    EXPECT_EQ(program.Size(), QSize(64, 64));
}

TEST(Pictures, EachButtonKindHasItsOwnPictureAndTheGapNone)
{
    QSet<QString> seen;
    // Kinds run from 1 to 34; the numbers just outside and a negative one give a null pointer, not
    // an empty name.
    EXPECT_EQ(picture::ButtonKindPicture(0), nullptr);
    EXPECT_EQ(picture::ButtonKindPicture(35), nullptr);
    EXPECT_EQ(picture::ButtonKindPicture(-1), nullptr);
    for (int kind = 1; kind <= 34; ++kind) {
        const char* name = picture::ButtonKindPicture(kind);
        // Must stop the test on null, because the lines below use the name as a string.
        ASSERT_NE(name, nullptr) << kind;
        EXPECT_FALSE(TBitmap::FromPicture(name).IsNull()) << kind;
        seen.insert(QLatin1String(name));
    }
    // 34 different names for 34 kinds: no two buttons share a picture.
    EXPECT_EQ(seen.size(), 34);
    EXPECT_STREQ(picture::ButtonKindPicture(13), picture::kDailyPlanner);
    EXPECT_STREQ(picture::ButtonKindPicture(34), picture::kSendExternalMail);
}

TEST(TBitmap, CentresButNeverLeftOfOrAboveTheRectangle)
{
    TBitmap bitmap = TBitmap::FromPicture(picture::kOk);
    // The first case gives (34 - 24) / 2 = 5 and (30 - 24) / 2 = 3. In the second, the area's
    // corner and the offset are added: 10 + 5 + 1 = 16 and 20 + 3 + 1 = 24. For the small area,
    // (10 - 24) / 2 would be -7, but the corner stays at (4, 6), with an offset of 1 as well.
    const struct {
        QSize size;
        QRect area;
        int offset;
        QPoint expected;
    } cases[] = {
        {{24, 24}, {0, 0, 34, 30}, 0, {5, 3}},
        {{24, 24}, {10, 20, 35, 31}, 1, {16, 24}},  // halves are cut: (35 - 24) / 2 = 5
        {{24, 24}, {4, 6, 10, 10}, 0, {4, 6}},      // larger than the rectangle: from its corner
        {{24, 24}, {4, 6, 10, 10}, 1, {4, 6}},
    };
    for (const auto& [size, area, offset, expected] : cases) {
        bitmap.SetSize(size);
        EXPECT_EQ(bitmap.CenteredCorner(area, offset), expected) << area.x() << "," << area.y();
    }

    // And it really draws there: nothing of the picture lies above or left of the corner.
    QImage canvas = Canvas({40, 40}, Qt::white);
    QPainter painter(&canvas);
    bitmap.SetSize({24, 24});
    // Plain centring would start at 10 + (8 - 24) / 2 = 2 and 12 - 8 = 4, well inside the region
    // that must stay white.
    bitmap.DrawCentered(painter, QRect(10, 12, 8, 8));
    painter.end();
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (x < 10 || y < 12) {
                // Stops at the first wrong pixel, where a misplaced picture would otherwise report
                // hundreds.
                ASSERT_EQ(canvas.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
            }
        }
    }
}

TEST(TBitmap, LeavesOutTheKeyColourOfAPictureFromAFile)
{
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, kLightGrey);
    picture.setPixel(1, 0, qRgb(200, 0, 0));
    const TBitmap bitmap(picture);

    QImage canvas = Canvas({2, 1}, QColor(0, 0, 255));
    QPainter painter(&canvas);
    // The grey pixel equals the key colour, so the blue canvas shows through it; the red one is
    // drawn.
    bitmap.DrawTransparentAt(painter, {0, 0}, QColor(192, 192, 192));
    painter.end();
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(canvas.pixel(1, 0), qRgb(200, 0, 0));

    // The same bitmap drawn plainly still has its grey pixel: the key colour applies to one
    // drawing and does not change the picture.
    QImage plain = Canvas({2, 1}, QColor(0, 0, 255));
    QPainter plainPainter(&plain);
    bitmap.DrawAt(plainPainter, {0, 0});
    plainPainter.end();
    EXPECT_EQ(plain.pixel(0, 0), kLightGrey);
}

TEST(TBitmap, DrawsOnlyThePartAskedFor)
{
    const QRgb red = qRgb(200, 0, 0);
    const QRgb green = qRgb(0, 160, 0);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb blue = qRgb(0, 0, 255);
    QImage strip(4, 1, QImage::Format_RGB32);  // four cells of one pixel
    strip.setPixel(0, 0, red);
    strip.setPixel(1, 0, kLightGrey);
    strip.setPixel(2, 0, green);
    strip.setPixel(3, 0, white);
    const TBitmap bitmap(strip);

    enum class Way { Plain, Grayed, Transparent };
    // The source's first cell always lands on canvas pixel 1. A source of three cells from cell 3
    // has only one real cell, so pixel 1 turns white while pixels 2 and 3 keep the blue canvas.
    // Greyed, the cells red, light grey, green become dark, light, dark.
    const struct {
        const char* name;
        Way way;
        QRect source;
        std::array<QRgb, 4> expected;  ///< the canvas of four pixels, drawn at its second
    } cases[] = {
        {"the middle cells", Way::Plain, {1, 0, 2, 1}, {blue, kLightGrey, green, blue}},
        {"the last cell and beyond", Way::Plain, {3, 0, 3, 1}, {blue, white, blue, blue}},
        {"nothing of the picture", Way::Plain, {5, 0, 2, 1}, {blue, blue, blue, blue}},
        {"greyed", Way::Grayed, {0, 0, 3, 1}, {blue, kDarkGrey, kLightGrey, kDarkGrey}},
        {"light grey left out", Way::Transparent, {1, 0, 2, 1}, {blue, blue, green, blue}},
    };
    for (const auto& [name, way, source, expected] : cases) {
        QImage canvas = Canvas({4, 1}, QColor(blue));
        QPainter painter(&canvas);
        if (way == Way::Plain)
            bitmap.Draw(painter, {1, 0}, source);
        else if (way == Way::Grayed)
            bitmap.DrawGrayed(painter, {1, 0}, source);
        else
            bitmap.DrawTransparent(painter, {1, 0}, source, QColor(kLightGrey));
        painter.end();
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(canvas.pixel(x, 0), expected[static_cast<std::size_t>(x)]) << name << ", pixel " << x;
    }
}

TEST(MakeGrayedImage, TurnsLightColoursLightGreyAndTheRestDarkGrey)
{
    // Yellow turns light but cyan dark, so two full channels do not make a colour light by
    // themselves. The last pixel is fully transparent and must stay so instead of turning dark
    // grey.
    const QRgb colours[] = {kLightGrey,      qRgb(255, 255, 255), qRgb(255, 255, 0), qRgb(0, 0, 0),
                            qRgb(255, 0, 0), qRgb(0, 128, 0),     qRgb(0, 255, 255), qRgba(0, 0, 0, 0)};
    const QRgb expected[] = {kLightGrey, kLightGrey, kLightGrey, kDarkGrey,
                             kDarkGrey,  kDarkGrey,  kDarkGrey,  qRgba(0, 0, 0, 0)};
    // Needs an alpha channel for that transparent pixel.
    QImage picture(8, 1, QImage::Format_ARGB32);
    for (int x = 0; x < 8; ++x)
        picture.setPixel(x, 0, colours[x]);
    const QImage grayed = MakeGrayedImage(picture);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(grayed.pixel(x, 0), expected[x]) << x;
}

TEST(PointFontHeight, ScalesPointsToTheUnitsOfTheSurface)
{
    // Heights are negative and rounded to the nearest unit. Text mode uses the dpi: 9 * 96 / 72 =
    // 12. The metric and English modes use units per inch instead: 12 * 2540 / 72 = 423.3 gives
    // -423, and 12 * 100 / 72 = 16.7 gives -17. A mode without a known unit gives no height.
    const struct {
        int points;
        MappingMode mode;
        int dpi;
        std::optional<int> expected;
    } cases[] = {
        {10, MappingMode::LoMetric, 96, -35},  // -10 x 254 / 72 = -35.3
        {10, MappingMode::Text, 96, -13},      // -13.3
        {9, MappingMode::Text, 96, -12},
        {11, MappingMode::Text, 96, -15},  // -14.67 rounds to the nearest
        {12, MappingMode::HiMetric, 96, -423},
        {12, MappingMode::LoEnglish, 96, -17},
        {12, MappingMode::HiEnglish, 96, -167},
        {12, MappingMode::Other, 96, std::nullopt},
    };
    for (const auto& [points, mode, dpi, expected] : cases)
        EXPECT_EQ(PointFontHeight(points, mode, dpi), expected) << points << " " << static_cast<int>(mode);
}

TEST(DrawBevel, LightsTheTopLeftOfARaisedBoxAndShadesItsBottomRight)
{
    for (const bool sunken : {false, true}) {
        QImage canvas = Canvas({10, 8}, QColor(192, 192, 192));
        QPainter painter(&canvas);
        // The box covers columns 1 to 8 and rows 1 to 6 of a 10 by 8 canvas, which leaves a ring
        // one pixel wide to show any painting outside it.
        DrawBevel(painter, QRect(1, 1, 8, 6), sunken);
        painter.end();
        // A sunken box has the same two edges with their colours exchanged, so one set of checks
        // serves both.
        const QRgb lit = sunken ? kDarkGrey : qRgb(255, 255, 255);
        const QRgb shaded = sunken ? qRgb(255, 255, 255) : kDarkGrey;
        EXPECT_EQ(canvas.pixel(1, 1), lit) << sunken;
        EXPECT_EQ(canvas.pixel(5, 1), lit) << sunken;
        EXPECT_EQ(canvas.pixel(1, 4), lit) << sunken;
        EXPECT_EQ(canvas.pixel(1, 6), lit) << sunken << ": the bottom-left corner";
        EXPECT_EQ(canvas.pixel(8, 1), shaded) << sunken << ": the top-right corner";
        EXPECT_EQ(canvas.pixel(8, 6), shaded) << sunken;
        EXPECT_EQ(canvas.pixel(4, 6), shaded) << sunken;
        EXPECT_EQ(canvas.pixel(2, 6), shaded) << sunken;
        EXPECT_EQ(canvas.pixel(4, 3), kLightGrey) << sunken << ": the inside is left alone";
        EXPECT_EQ(canvas.pixel(0, 0), kLightGrey) << sunken << ": nothing outside";
        EXPECT_EQ(canvas.pixel(9, 7), kLightGrey) << sunken;
    }
}

TEST(GetMainWindow, FindsTheMainWindowWhicheverWindowIsActive)
{
    EXPECT_EQ(GetMainWindow(), nullptr);
    {
        QDialog alone;
        alone.show();
        EXPECT_EQ(GetMainWindow(), nullptr) << "a dialog is no main window";

        QMainWindow frame;
        // The children are local objects declared after their parent. They are destroyed first and
        // leave it, so the frame does not try to delete them.
        QMainWindow inner(&frame);  // a window of the frame's own is not the main one
        inner.setWindowFlag(Qt::Window);
        frame.show();
        inner.show();
        QDialog over(&frame);
        over.show();
        over.activateWindow();
        EXPECT_EQ(GetMainWindow(), &frame);
    }
    // The block above has ended and its windows are destroyed; the function must not hold on to
    // the frame it found before.
    EXPECT_EQ(GetMainWindow(), nullptr) << "once it is gone";
}

TEST(Draw3DFrame, NestsItsLinesInsideAnOutline)
{
    QImage canvas = Canvas({12, 12}, QColor(192, 192, 192));
    QPainter painter(&canvas);
    // Across row 5, column 0 is the black outline, columns 1 and 2 are the two dark lines of the
    // sunken edge, 9 and 10 its two light ones, and column 3 is already the untouched inside.
    Draw3DFrame(painter, QRect(0, 0, 12, 12), kOutlinedFrame | kSunkenFrame, 2);
    painter.end();
    EXPECT_EQ(canvas.pixel(0, 5), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(1, 5), kDarkGrey);
    EXPECT_EQ(canvas.pixel(2, 5), kDarkGrey);
    EXPECT_EQ(canvas.pixel(10, 5), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(9, 5), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(3, 5), kLightGrey);
}

}  // namespace
}  // namespace qv
