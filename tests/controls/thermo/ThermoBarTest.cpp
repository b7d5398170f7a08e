#include "controls/ThermoBar.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace qv {
namespace {

struct ThermoFixture {
    explicit ThermoFixture(QSize size = {202, 60}) : bar(&window)
    {
        bar.setGeometry(QRect({0, 0}, size));
        window.resize(size + QSize(10, 10));
        window.show();
    }

    QImage Picture(qreal scale = 1)
    {
        QImage image(bar.size() * scale, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        bar.render(&image);
        return image;
    }

    /// Where the text row's middle cell, that of the count, ends: at seven eighths of the width, or sooner
    /// where "100%" needs more room.
    int CountEnd() const
    {
        return std::min(7 * bar.width() / 8,
                        bar.width() - bar.fontMetrics().horizontalAdvance(QStringLiteral("100%")));
    }

    int BarMiddle() const { return (bar.height() - bar.fontMetrics().lineSpacing()) / 2; }

    /// How many columns of the bar's middle row are red.
    int RedColumns(const QImage& image) const
    {
        int red = 0;
        for (int x = 0; x < image.width(); ++x)
            red += image.pixel(x, BarMiddle()) == TThermoBar::kFillColor.rgb() ? 1 : 0;
        return red;
    }

    /// Whether anything dark was drawn in the part of the text row between the given columns.
    bool InkIn(const QImage& image, int left, int right) const
    {
        for (int y = bar.height() - bar.fontMetrics().lineSpacing(); y < image.height(); ++y)
            for (int x = left; x < right; ++x)
                if (qGray(image.pixel(x, y)) < 100)
                    return true;
        return false;
    }

    QWidget window;
    TThermoBar bar;
};

TEST(ThermoBar, FillsItsShareOfTheBarEvenAtTheLargestValues)
{
    // The bar is 202 pixels wide: a frame pixel on each side and 200 inside.
    const struct {
        std::uint32_t maximum, position;
        int red;
    } cases[] = {
        {100, 0, 0},
        {100, 50, 100},
        {100, 1, 2},
        {0, 0, 0},
        {0, 1234, 0},     // no maximum: an empty bar whatever the value
        {100, 250, 200},  // above the maximum: full
        {4'000'000'000u, 3'000'000'000u, 150},
        {4'294'967'295u, 4'294'967'295u, 200},
        {4'294'967'295u, 2'147'483'647u, 99},
        {4'294'967'295u, 4'294'967'294u, 199},
        {3, 1, 66},
    };
    for (const auto& [maximum, position, red] : cases) {
        ThermoFixture fixture;
        fixture.bar.SetMaximum(maximum);
        fixture.bar.SetPosition(position);
        fixture.bar.Update();
        const QImage picture = fixture.Picture();
        EXPECT_EQ(fixture.RedColumns(picture), red) << position << " of " << maximum;
        const int middle = fixture.BarMiddle();
        EXPECT_EQ(picture.pixel(0, middle), QColor(Qt::black).rgb());
        EXPECT_EQ(picture.pixel(201, middle), QColor(Qt::black).rgb());
        if (red > 0) {
            EXPECT_EQ(picture.pixel(red, middle), TThermoBar::kFillColor.rgb());
        }
        if (red < 200) {
            EXPECT_EQ(picture.pixel(red + 1, middle), TThermoBar::kEmptyColor.rgb());
        }
    }
}

TEST(ThermoBar, ShowsTheCountOnlyAfterAnUpdateWhileAskedTo)
{
    ThermoFixture fixture;
    fixture.bar.SetMaximum(40);
    fixture.bar.SetPosition(12);
    fixture.bar.SetShowCount(true);
    EXPECT_EQ(fixture.bar.CountText(), QString());
    EXPECT_FALSE(fixture.InkIn(fixture.Picture(), 202 / 8, fixture.CountEnd()));
    EXPECT_TRUE(fixture.InkIn(fixture.Picture(), 0, 202 / 8)) << "0% is missing";
    EXPECT_TRUE(fixture.InkIn(fixture.Picture(), 7 * 202 / 8, 202)) << "100% is missing";

    fixture.bar.Update();
    EXPECT_EQ(fixture.bar.CountText(), QStringLiteral("Entry 12 of 40"));
    EXPECT_TRUE(fixture.InkIn(fixture.Picture(), 202 / 8, fixture.CountEnd()));

    fixture.bar.SetPosition(99);
    EXPECT_EQ(fixture.bar.CountText(), QStringLiteral("Entry 40 of 40"));
    EXPECT_EQ(fixture.bar.Position(), 99u) << "the value itself is kept";

    fixture.bar.SetShowCount(false);
    EXPECT_FALSE(fixture.InkIn(fixture.Picture(), 202 / 8, fixture.CountEnd()));
}

TEST(ThermoBar, ShowsItsEndTextsWholeWhereverTheBarHasRoomForThem)
{
    // An eighth of a bar of usual width is narrower than "100%" in most fonts: the text takes what it needs.
    // What the bar shows under its ends is held against the same texts drawn freely, on ordinary and on
    // high-density screens.
    for (const int width : {120, 202, 400}) {
        for (const qreal scale : {1.0, 2.0}) {
            ThermoFixture fixture({width, 40});
            const QImage picture = fixture.Picture(scale);
            const QFontMetrics metrics = fixture.bar.fontMetrics();
            const int line = metrics.lineSpacing();
            QImage expected(picture.size(), QImage::Format_RGB32);
            expected.setDevicePixelRatio(scale);
            expected.fill(TThermoBar::kEmptyColor);
            {
                QPainter painter(&expected);
                painter.setFont(fixture.bar.font());
                painter.setPen(Qt::black);
                const QRect row(0, 40 - line, width, line);
                painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("0%"));
                painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("100%"));
            }
            const int none = metrics.horizontalAdvance(QStringLiteral("0%"));
            const int full = metrics.horizontalAdvance(QStringLiteral("100%"));
            ASSERT_LT(none + full, width);
            int wrong = 0;
            for (int y = int((40 - line) * scale); y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    const bool underEnd = x < none * scale || x >= (width - full) * scale;
                    wrong += underEnd && picture.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
                }
            }
            EXPECT_EQ(wrong, 0) << "width " << width << " at scale " << scale;
        }
    }
}

TEST(ThermoBar, KeepsItsOwnCopyOfTheLabel)
{
    ThermoFixture fixture;
    fixture.bar.SetMaximum(4'294'967'295u);
    fixture.bar.SetPosition(4'294'967'295u);
    fixture.bar.SetShowCount(true);
    {
        QString label = QStringLiteral("Task");
        fixture.bar.SetLabel(label);
        label = QStringLiteral("Changed afterwards");
    }
    fixture.bar.Update();
    EXPECT_EQ(fixture.bar.CountText(), QStringLiteral("Task 4294967295 of 4294967295"));
    EXPECT_EQ(fixture.bar.Label(), QStringLiteral("Task"));
}

TEST(ThermoBar, ANarrowBarHasNoRoomForItsTexts)
{
    ThermoFixture fixture({7, 40});
    fixture.bar.SetMaximum(10);
    fixture.bar.SetPosition(10);
    fixture.bar.Update();
    const QImage picture = fixture.Picture();
    // The cell of "0%" ends at 7 / 8 = 0, and the one of "100%" begins at 49 / 8 = 6.
    EXPECT_FALSE(fixture.InkIn(picture, 0, 6));
    EXPECT_EQ(fixture.RedColumns(picture), 5);
}

}  // namespace
}  // namespace qv
