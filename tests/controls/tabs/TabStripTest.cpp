#include "controls/TabStrip.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

/// A strip of tabs "Tab 0", "Tab 1", ... in a window, with the tabs that the user chose.
struct TabsFixture {
    TabsFixture(int count, std::uint32_t flags = 0, QSize size = {400, 24}) : strip(&window)
    {
        strip.setGeometry(QRect({0, 0}, size));
        window.resize(size + QSize(20, 20));
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_TRUE(strip.Create(count, flags));
        for (int i = 0; i < count; ++i)
            strip.SetText(i, QStringLiteral("Tab %1").arg(i));
        strip.SetSelectHandler([this](int index) { chosen.push_back(index); });
    }

    QImage Picture()
    {
        QImage image(strip.size(), QImage::Format_RGB32);
        strip.render(&image);
        return image;
    }

    void ClickAt(int along)
    {
        const QPoint point = strip.Flags() & kTabsVertical ? QPoint(strip.width() / 2, along)
                                                           : QPoint(along, strip.height() / 2);
        QTest::mouseClick(&strip, Qt::LeftButton, Qt::NoModifier, point);
    }

    QWidget window;
    TTabStrip strip;
    std::vector<int> chosen;
};

TEST(TabStrip, TabsThatDoNotFitScrollByTheArrowsAndStopAtTheEnds)
{
    TabsFixture fixture(10);
    fixture.Picture();
    const int width = fixture.strip.TabWidth();
    ASSERT_GE(width, 30);
    // Six tab widths: with 15 pixels for each arrow, five whole tabs fit and a sixth is cut.
    fixture.strip.resize(6 * width, 24);
    fixture.Picture();
    EXPECT_TRUE(fixture.strip.Scrolls());
    EXPECT_EQ(fixture.strip.TabsOnScreen(), 5);

    for (int i = 0; i < 7; ++i)
        fixture.ClickAt(6 * width - 5);
    EXPECT_EQ(fixture.strip.FirstShown(), 5);
    fixture.ClickAt(15 + width + width / 2);
    EXPECT_EQ(fixture.chosen, (std::vector<int>{6}));
    EXPECT_EQ(fixture.strip.Current(), 6);

    for (int i = 0; i < 7; ++i)
        fixture.ClickAt(3);
    EXPECT_EQ(fixture.strip.FirstShown(), 0);
    EXPECT_EQ(fixture.chosen.size(), 1u) << "an arrow chose a tab";

    // The line between two cells belongs to the first.
    fixture.ClickAt(15 + width);
    fixture.ClickAt(15 + width + 1);
    EXPECT_EQ(fixture.chosen, (std::vector<int>{6, 0, 1}));
}

TEST(TabStrip, CellsBeyondTheLastTabAreEmptyAndDeaf)
{
    TabsFixture fixture(3);
    fixture.strip.SetBackColor(0, QColor(255, 255, 0));
    fixture.strip.Select(1);
    const QImage picture = fixture.Picture();
    const int width = fixture.strip.TabWidth();
    ASSERT_GT(400, 4 * width);
    EXPECT_FALSE(fixture.strip.Scrolls());

    const QRgb window = fixture.strip.palette().color(QPalette::Base).rgb();
    EXPECT_EQ(picture.pixel(3 * width + width / 2, 3), window);
    EXPECT_EQ(picture.pixel(3, 3), QColor(255, 255, 0).rgb());
    fixture.ClickAt(3 * width + width / 2);
    fixture.ClickAt(399);
    EXPECT_TRUE(fixture.chosen.empty());
    EXPECT_EQ(fixture.strip.Current(), 1);

    fixture.ClickAt(width / 2);
    EXPECT_EQ(fixture.chosen, (std::vector<int>{0}));
}

TEST(TabStrip, TheCurrentTabOpensOntoItsPage)
{
    for (const std::uint32_t flags : {0u, kTabsFlipped}) {
        TabsFixture fixture(3, flags);
        fixture.strip.SetBackColor(1, QColor(0, 128, 255));
        fixture.strip.Select(1);
        const QImage picture = fixture.Picture();
        const int width = fixture.strip.TabWidth();
        const int open = flags & kTabsFlipped ? 0 : 23;
        const int top = flags & kTabsFlipped ? 23 : 0;
        EXPECT_EQ(picture.pixel(width + width / 2, open), QColor(0, 128, 255).rgb()) << "flags " << flags;
        EXPECT_EQ(picture.pixel(width / 2, open), QColor(Qt::black).rgb()) << "flags " << flags;
        EXPECT_EQ(picture.pixel(2 * width + width / 2, open), QColor(Qt::black).rgb()) << "flags " << flags;
        EXPECT_EQ(picture.pixel(width + width / 2, top), QColor(Qt::black).rgb()) << "flags " << flags;
        // The separator between two tabs, notched at the top in the book colour.
        EXPECT_EQ(picture.pixel(width, open - (flags & kTabsFlipped ? -5 : 5)), QColor(Qt::black).rgb());
    }
}

TEST(TabStrip, TheCornersAreCutOutOfTheWindowBehindUntilABookColourIsSet)
{
    TabsFixture fixture(3);
    QImage picture = fixture.Picture();
    const int width = fixture.strip.TabWidth();
    const QColor behind = fixture.strip.palette().color(QPalette::Window);
    ASSERT_NE(behind, fixture.strip.palette().color(QPalette::Base));
    EXPECT_EQ(fixture.strip.BookColor(), behind);

    // The notch where two tabs meet: the window behind at the separator's top, rounded off by black pixels
    // on either side of it.
    EXPECT_EQ(picture.pixel(width, 0), behind.rgb());
    EXPECT_EQ(picture.pixel(width, 1), behind.rgb());
    EXPECT_EQ(picture.pixel(width - 1, 1), QColor(Qt::black).rgb());
    EXPECT_EQ(picture.pixel(width + 1, 1), QColor(Qt::black).rgb());
    EXPECT_EQ(picture.pixel(0, 0), behind.rgb()) << "the strip's own corner";

    fixture.strip.SetBookColor(QColor(0, 160, 0));
    EXPECT_EQ(fixture.strip.BookColor(), QColor(0, 160, 0));
    picture = fixture.Picture();
    EXPECT_EQ(picture.pixel(width, 0), QColor(0, 160, 0).rgb());
    EXPECT_EQ(picture.pixel(0, 0), QColor(0, 160, 0).rgb());
}

TEST(TabStrip, IndexesOutsideTheTabsAreRefused)
{
    TabsFixture fixture(3);
    EXPECT_FALSE(fixture.strip.SetText(3, QStringLiteral("x")));
    EXPECT_FALSE(fixture.strip.SetText(-1, QStringLiteral("x")));
    EXPECT_FALSE(fixture.strip.SetBackColor(3, Qt::red));
    EXPECT_FALSE(fixture.strip.SetTextColor(3, Qt::red));
    EXPECT_EQ(fixture.strip.Text(3), QString());
    EXPECT_EQ(fixture.strip.BackColor(3), QColor(0, 0, 0));
    EXPECT_EQ(fixture.strip.BackColor(2), QColor(255, 255, 255));
    EXPECT_EQ(fixture.strip.TextColor(2), QColor(0, 0, 0));

    // Any index below 128 may be current, and choosing by call tells nobody.
    EXPECT_TRUE(fixture.strip.Select(127));
    EXPECT_EQ(fixture.strip.Current(), 127);
    EXPECT_FALSE(fixture.strip.Select(128));
    EXPECT_FALSE(fixture.strip.Select(-1));
    EXPECT_EQ(fixture.strip.Current(), 127);
    EXPECT_TRUE(fixture.chosen.empty());
    fixture.Picture();  // no tab is drawn as current

    EXPECT_FALSE(fixture.strip.Create(0, 0));
    EXPECT_EQ(fixture.strip.Count(), 0);
    EXPECT_FALSE(fixture.strip.Create(129, 0));
    EXPECT_TRUE(fixture.strip.Create(128, 0));
    EXPECT_EQ(fixture.strip.Count(), 128);
}

TEST(TabStrip, TextsAreCutAndTheWidthIsFixedAtTheFirstPaint)
{
    TabsFixture fixture(2);
    fixture.strip.SetText(0, QString(40, QLatin1Char('W')));
    EXPECT_EQ(fixture.strip.Text(0), QString(31, QLatin1Char('W')));
    EXPECT_EQ(fixture.strip.TabWidth(), 0);
    fixture.strip.SetText(0, QStringLiteral("A"));
    fixture.Picture();
    const int width = fixture.strip.TabWidth();
    EXPECT_EQ(width, QFontMetrics(TTabStrip::TabFont()).horizontalAdvance(QStringLiteral("Tab 1")) + 8);

    fixture.strip.SetText(1, QStringLiteral("A much longer text than before"));
    fixture.Picture();
    EXPECT_EQ(fixture.strip.TabWidth(), width);

    // Made again, the strip has new, empty tabs and measures them at its next paint.
    fixture.strip.Select(1);
    ASSERT_TRUE(fixture.strip.Create(4, 0));
    EXPECT_EQ(fixture.strip.Text(1), QString());
    EXPECT_EQ(fixture.strip.Count(), 4);
    EXPECT_EQ(fixture.strip.Current(), 1);
    fixture.strip.SetText(3, QStringLiteral("WWWWWWWW"));
    fixture.Picture();
    EXPECT_EQ(fixture.strip.TabWidth(),
              QFontMetrics(TTabStrip::TabFont()).horizontalAdvance(QStringLiteral("WWWWWWWW")) + 8);
}

TEST(TabStrip, KeysChooseTheTabsAndBringThemIntoView)
{
    TabsFixture fixture(10);
    fixture.Picture();
    fixture.strip.resize(6 * fixture.strip.TabWidth(), 24);
    fixture.Picture();
    fixture.strip.setFocus();
    ASSERT_TRUE(fixture.strip.hasFocus());

    QTest::keyClick(&fixture.strip, Qt::Key_Left);  // already at the first
    QTest::keyClick(&fixture.strip, Qt::Key_Right);
    QTest::keyClick(&fixture.strip, Qt::Key_Right);
    QTest::keyClick(&fixture.strip, Qt::Key_End);
    EXPECT_EQ(fixture.strip.FirstShown(), 5);
    QTest::keyClick(&fixture.strip, Qt::Key_Right);  // already at the last
    QTest::keyClick(&fixture.strip, Qt::Key_Left);
    QTest::keyClick(&fixture.strip, Qt::Key_Home);
    EXPECT_EQ(fixture.strip.FirstShown(), 0);
    QTest::keyClick(&fixture.strip, Qt::Key_Down);  // not the strip's direction
    EXPECT_EQ(fixture.chosen, (std::vector<int>{1, 2, 9, 8, 0}));
    EXPECT_EQ(fixture.strip.Current(), 0);
}

TEST(TabStrip, AVerticalStripRunsDownwardsAndFlippedReadsFromTheTop)
{
    // Heavy letters at the start of the text: their ink shows which way it runs.
    const auto inkCentre = [](const QImage& image, int from, int to) {
        double sum = 0, ink = 0;
        for (int y = from; y < to; ++y)
            for (int x = 2; x < image.width() - 2; ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    sum += y;
                    ink += 1;
                }
        return ink > 0 ? sum / ink : -1.0;
    };
    for (const std::uint32_t flags : {kTabsVertical, kTabsVertical | kTabsFlipped}) {
        TabsFixture fixture(3, flags, {24, 400});
        fixture.strip.SetText(1, QStringLiteral("WWW....."));
        const QImage picture = fixture.Picture();
        const int height = fixture.strip.TabWidth();
        const double centre = inkCentre(picture, height + 3, 2 * height - 2);
        const double middle = height + height / 2.0;
        if (flags & kTabsFlipped)
            EXPECT_LT(centre, middle) << "downwards text begins at the top";
        else
            EXPECT_GT(centre, middle) << "upwards text begins at the bottom";

        fixture.ClickAt(height + height / 2);
        EXPECT_EQ(fixture.chosen, (std::vector<int>{1}));
    }
}

}  // namespace
}  // namespace qv
