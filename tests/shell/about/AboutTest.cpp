/*
 * Shows the splash window, the about box and its credits and system dialogs, and checks them by
 * pixels, geometry and labels. TSplashWindow::Current is the shared state: it names the splash
 * that is up, and ShowAboutBox uses that one or makes its own for the time of the dialog. Handlers
 * registered with TWhenShown work the dialogs while ShowAboutBox runs, so they must exist before
 * the call.
 */
#include "platform/Paths.h"
#include "resources/Version.h"
#include "shell/about/AboutDialog.h"
#include "support/Sandbox.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/WhenShown.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace qv {
namespace {

using testing::IsEmpty;

class About : public TSandbox {};

/// The notice line is black on grey: anything in colour there is the logo, come down too far.
int ColouredPixelsOfTheNoticeLine(TSplashWindow& splash)
{
    const QImage image = splash.grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    // The strip starts one text line plus 13 pixels above the bottom edge: with a height of 300
    // and a spacing of 16 that is row 271. The loops stop 2 pixels short of the edges, leaving the
    // rim out.
    const int noticeTop = splash.height() - QFontMetrics(splash.font()).lineSpacing() - 13;
    int coloured = 0;
    for (int y = noticeTop; y < splash.height() - 2; ++y)
        for (int x = 2; x < splash.width() - 2; ++x) {
            // The image holds device pixels while x and y are logical, so at a ratio of 2 the
            // point (10, 20) is read at (20, 40).
            const QColor pixel = image.pixelColor(QPointF(x * ratio, y * ratio).toPoint());
            // Grey has equal red, green and blue: (192, 192, 192) adds nothing, (0, 0, 255) adds
            // one.
            coloured += pixel.red() != pixel.green() || pixel.green() != pixel.blue() ? 1 : 0;
        }
    return coloured;
}

TEST_F(About, TheSplashIsUpAtOnceAndSizedByTheFont)
{
    EXPECT_EQ(TSplashWindow::Current(), nullptr);
    {
        TSplashWindow splash;
        splash.show();
        EXPECT_EQ(TSplashWindow::Current(), &splash);
        EXPECT_TRUE(splash.isVisible());

        const QFontMetrics metrics(splash.font());
        EXPECT_EQ(splash.size(), QSize(66 * metrics.averageCharWidth(), 17 * metrics.height()));
        const QRect screen = QApplication::primaryScreen()->geometry();
        EXPECT_EQ(splash.geometry().center(), screen.center());
        // The dialog's corner is at mid-screen across and 3.5 text heights plus 10 pixels above
        // the middle: with a height of 16 on 1080 rows, 540 - 56 - 10 = 474.
        EXPECT_EQ(splash.DialogCorner(),
                  QPoint(screen.width() / 2, screen.height() / 2 - 7 * metrics.height() / 2 - 10));

        // Painted in the face grey, with the product name in dark red at the top right.
        const QImage image = splash.grab().toImage();
        EXPECT_EQ(image.pixelColor(image.width() - 20, image.height() - 25), QColor(192, 192, 192));
        // One pixel of exactly the dark red is enough, since the font decides which pixels the
        // letters cover.
        bool red = false;
        for (int x = image.width() / 2; x < image.width() - 15 && !red; ++x)
            for (int y = 0; y < 45 && !red; ++y)
                red = image.pixelColor(x, y) == QColor(128, 0, 0);
        EXPECT_TRUE(red);

        EXPECT_EQ(ColouredPixelsOfTheNoticeLine(splash), 0);
    }
    EXPECT_EQ(TSplashWindow::Current(), nullptr);
}

TEST_F(About, AUsersLogoTooLargeForTheSplashIsCutShort)
{
    ASSERT_TRUE(MakeDirectories(ConfigDirectory()));
    QImage large(600, 600, QImage::Format_RGB32);
    large.fill(QColor(0, 0, 255));
    // Written before the splash exists, so that the file is there whenever the splash looks for
    // it.
    ASSERT_TRUE(large.save(FromPath(ConfigDirectory() + "qvlogo.bmp"), "BMP"));

    TSplashWindow splash;
    splash.show();
    const QImage image = splash.grab().toImage();
    const auto at = [&](int x, int y) {
        return image.pixelColor(
            QPointF(x * image.devicePixelRatio(), y * image.devicePixelRatio()).toPoint());
    };
    EXPECT_EQ(at(30, 50), QColor(0, 0, 255));  // it is shown
    EXPECT_EQ(ColouredPixelsOfTheNoticeLine(splash), 0);
    EXPECT_EQ(at(splash.width() - 20, 100), QColor(192, 192, 192));  // and leaves the right alone
}

TEST_F(About, ItsDialogsLookRightAndShowTheVersionWithItsBuild)
{
    TAboutDialog about(nullptr);
    EXPECT_THAT(test::CheckDialog(&about), IsEmpty());
    const auto* version = about.findChild<QLabel*>(QStringLiteral("version"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), QStringLiteral("Version 2.1.0, build %1").arg(gBuildNumber));

    TCreditsDialog credits(nullptr);
    EXPECT_THAT(test::CheckDialog(&credits), IsEmpty());
    TSystemInfoDialog info(GatherSystemInformation(), nullptr);
    EXPECT_THAT(test::CheckDialog(&info), IsEmpty());
    const auto* network = info.findChild<QLabel*>(QStringLiteral("network"));
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(network->text(), QStringLiteral("None"));
    EXPECT_FALSE(info.findChild<QLabel*>(QStringLiteral("system"))->text().isEmpty());
}

TEST_F(About, ShowsOverTheSplashThatIsUpAndLeavesItThere)
{
    TSplashWindow splash;
    splash.show();
    // Position and state are noted inside the handler because the dialog is gone once ShowAboutBox
    // returns.
    QPoint corner;
    bool splashDisabled = false;
    const TWhenShown info("systemInfoDialog",
                          [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    const TWhenShown about("aboutDialog", [&](QWidget* dialog) {
        corner = dialog->pos();
        splashDisabled = !splash.isEnabled();
        // Alt+S opens the system information dialog, whose handler above closes it with Escape.
        QTest::keyClick(dialog, Qt::Key_S, Qt::AltModifier);
    });
    ShowAboutBox(nullptr);
    EXPECT_TRUE(about.Ran());
    EXPECT_TRUE(info.Ran());
    EXPECT_EQ(corner, splash.DialogCorner());
    EXPECT_TRUE(splashDisabled);
    EXPECT_EQ(TSplashWindow::Current(), &splash);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(splash.isEnabled());
}

TEST_F(About, WithoutASplashMakesOneForItsTime)
{
    bool splashUp = false;
    const TWhenShown about("aboutDialog", [&](QWidget* dialog) {
        // Asked while the dialog is up, since the splash made for it is gone after the call. The
        // null test comes first, as there may be no splash.
        splashUp = TSplashWindow::Current() != nullptr && TSplashWindow::Current()->isVisible();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    ShowAboutBox(nullptr);
    EXPECT_TRUE(about.Ran());
    EXPECT_TRUE(splashUp);
    EXPECT_EQ(TSplashWindow::Current(), nullptr);
}

}  // namespace
}  // namespace qv
