/*
 * Checks where the frame appears, what it stores about that on closing, and how it arranges its
 * bars around the desktop. The placement lives in the "Startup" section of the user's settings
 * file. The frame reads it while it is being made, ShowAsPlaced() applies the window state, and
 * close() writes it back, so a test has to store its values before MakeFrame() and look at the
 * file after close().
 */
#include "FrameFixture.h"
#include "shell/bars/ButtonBar.h"
#include "shell/bars/StatusBar.h"
#include "storage/settings/Profile.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QTest>

namespace qv {
namespace {

constexpr std::int32_t kMaximized = 0x01000000;
constexpr std::int32_t kMinimized = 0x20000000;
constexpr std::int32_t kOrdinary = 0x12CF0000;  // visible, clipping its children, with a frame and its boxes

class Placement : public TFrameTest {
protected:
    void StorePlacement(std::int32_t style)
    {
        TProfile profile(SettingsFile());
        profile.SetSection("Startup");
        ASSERT_TRUE(profile.WriteLong("X", 30) && profile.WriteLong("Y", 40) &&
                    profile.WriteLong("Width", 500) && profile.WriteLong("Height", 400) &&
                    profile.WriteLong("Style", style));
    }

    // A missing section or key is recorded as a failure under the key's name, but the test goes on
    // with the other values.
    std::int32_t Stored(const char* key) const
    {
        TProfile profile(SettingsFile());
        std::int32_t value = -1;
        EXPECT_TRUE(profile.OpenSection("Startup") && profile.ReadLong(key, value)) << key;
        return value;
    }
};

TEST_F(Placement, KeepsTheMaximisedAndMinimisedBitsOfTheStyle)
{
    // Only two bits of the style matter: 0x13CF0000 is kOrdinary with the maximised bit, and
    // masking leaves 0x01000000. If both bits are set, minimised wins, and it alone is written
    // back.
    const struct {
        std::int32_t style;
        Qt::WindowStates shown;
        std::int32_t written;
    } cases[] = {
        {kOrdinary, Qt::WindowNoState, 0},
        {kOrdinary | kMaximized, Qt::WindowMaximized, kMaximized},
        {kOrdinary | kMinimized, Qt::WindowMinimized, kMinimized},
        {kOrdinary | kMaximized | kMinimized, Qt::WindowMinimized, kMinimized},
    };
    for (const auto& [style, shown, written] : cases) {
        StorePlacement(style);
        {
            const auto frame = MakeFrame();
            frame->ShowAsPlaced();
            // A minimised window may not be exposed at all, so the result of the wait does not
            // count in that case.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()) || shown == Qt::WindowMinimized);
            EXPECT_EQ(frame->windowState(), shown) << style;
            EXPECT_TRUE(frame->close());
        }
        EXPECT_EQ(Stored("Style") & (kMaximized | kMinimized), written) << style;
        // The rectangle is the normal one, whatever state the frame was in.
        EXPECT_EQ(Stored("X"), 30) << style;
        EXPECT_EQ(Stored("Y"), 40) << style;
        EXPECT_EQ(Stored("Width"), 500) << style;
        EXPECT_EQ(Stored("Height"), 400) << style;
    }
}

TEST_F(Placement, ComesBackWhollyOnAScreenSmallerThanTheOneItWasSavedOn)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        TProfile profile(SettingsFile());
        profile.SetSection("Startup");
        // On a screen of 800 by 600 at the origin this stores X 789 and width 1600. The width is
        // cut to 800 and X moves to 0, while Y 20 and height 300 fit and stay.
        ASSERT_TRUE(profile.WriteLong("X", screen.right() - 10) &&
                    profile.WriteLong("Y", screen.top() + 20) &&
                    profile.WriteLong("Width", screen.width() * 2) && profile.WriteLong("Height", 300) &&
                    profile.WriteLong("Style", kOrdinary));
    }
    const auto frame = MakeFrame();
    EXPECT_EQ(frame->geometry(), QRect(screen.left(), screen.top() + 20, screen.width(), 300));
}

TEST_F(Placement, CoversTheScreenLessAFrameOfFivePercentOnTheFirstRun)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // On a screen of 800 by 600 the margins are 40 and 30, which leaves a frame of 720 by 540.
    const int x = screen.width() * 5 / 100, y = screen.height() * 5 / 100;
    {
        const auto frame = MakeFrame();
        EXPECT_EQ(frame->geometry(),
                  QRect(screen.x() + x, screen.y() + y, screen.width() - 2 * x, screen.height() - 2 * y));
        frame->ShowAsPlaced();
        EXPECT_TRUE(frame->close());
    }
    EXPECT_EQ(Stored("X"), screen.x() + x);
    EXPECT_EQ(Stored("Width"), screen.width() - 2 * x);
}

TEST_F(Placement, LaysTheBarsOutAgainWhenOneIsShown)
{
    const auto frame = MakeFrame();
    frame->setGeometry(20, 20, 600, 400);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    QWidget* bar = frame->ButtonBar();
    QWidget* status = frame->StatusLine();
    const QMdiArea* desktop = frame->Desktop();
    const QWidget* centre = frame->centralWidget();

    ASSERT_TRUE(frame->RunCommand(CommandId::ToggleRibbon));
    ASSERT_TRUE(frame->RunCommand(CommandId::ToggleStatus));
    EXPECT_FALSE(frame->IsCommandChecked(CommandId::ToggleRibbon));
    EXPECT_FALSE(frame->Action(CommandId::ToggleStatus)->isChecked());
    // With both bars hidden the desktop takes the whole centre, without gaps where they were.
    EXPECT_EQ(desktop->geometry(), centre->rect());

    // The size changes while the ribbon is hidden, so its old width of 600 is out of date and
    // showing it has to lay it out again.
    frame->resize(760, 480);
    ASSERT_TRUE(QTest::qWaitFor([&] { return centre->width() == 760; }));
    ASSERT_TRUE(frame->RunCommand(CommandId::ToggleRibbon));
    EXPECT_TRUE(frame->Action(CommandId::ToggleRibbon)->isChecked());
    EXPECT_EQ(bar->geometry(), QRect(0, 0, centre->width(), bar->sizeHint().height()));
    EXPECT_EQ(desktop->y(), bar->height());
    EXPECT_EQ(desktop->geometry().bottom(), centre->rect().bottom());

    ASSERT_TRUE(frame->RunCommand(CommandId::ToggleStatus));
    EXPECT_TRUE(frame->IsCommandChecked(CommandId::ToggleStatus));
    EXPECT_EQ(status->width(), centre->width());
    EXPECT_EQ(status->geometry().bottom(), centre->rect().bottom());
    // QRect::bottom() is the last row inside the rectangle, so the status line starts one below
    // it, with no gap and no overlap.
    EXPECT_EQ(desktop->geometry().bottom() + 1, status->y());
}

}  // namespace
}  // namespace qv
