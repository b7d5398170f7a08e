/*
 * Tests the spin button by sending it mouse and key events and comparing what it reports to its
 * owner. The fixture puts the button in a small window and logs each reported position with its
 * cause and time. A step happens on the press, not the release, and a held press goes on stepping
 * by timer, so the tests of holding wait in the event loop. SetPosition reports as well, which is
 * why most tests clear the log after setting up.
 */
#include "controls/SpinButton.h"

#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

/// A spin button of the usual size in a window, with what it told its owner.
struct SpinFixture {
    explicit SpinFixture(std::uint32_t style = 0, QSize size = {16, 24}) : spin(&window, style)
    {
        spin.setGeometry(QRect({0, 0}, size));
        window.resize(60, 60);
        window.show();
        // Started before the handler is set, because the handler reads it at each report.
        clock.start();
        spin.SetChangeHandler([this](std::int16_t position, SpinCause cause) {
            changes.push_back({position, cause});
            times.push_back(clock.elapsed());
        });
    }

    // A point near the top edge and one near the bottom: y = 2 and y = 21 at the usual height of
    // 24.
    QPoint Upper() const { return {spin.width() / 2, 2}; }
    QPoint Lower() const { return {spin.width() / 2, spin.height() - 3}; }

    // The press makes the step, and the release follows at once, long before the first repeat at
    // 300 ms.
    void Click(QPoint point)
    {
        QTest::mousePress(&spin, Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseRelease(&spin, Qt::LeftButton, Qt::NoModifier, point);
    }

    std::vector<std::int16_t> Positions() const
    {
        std::vector<std::int16_t> positions;
        for (const auto& change : changes)
            positions.push_back(change.position);
        return positions;
    }

    struct Change {
        std::int16_t position;
        SpinCause cause;
    };

    // Declared before the spin button, which takes it as parent. Members are destroyed in reverse
    // order, so the button leaves its parent before the window would delete its children.
    QWidget window;
    TSpinButton spin;
    QElapsedTimer clock;
    std::vector<Change> changes;
    std::vector<qint64> times;
};

TEST(SpinButton, ClickStepsOnceTowardsTheHalfAndWrapsOnlyWithTheStyle)
{
    // The rows fit one rule: up looks only at the maximum and down only at the minimum. Up from 3
    // with maximum 2 finds no room and wraps to the minimum, 5; down from 20 with minimum 0 has
    // room and gives 19.
    const struct {
        std::int16_t minimum, maximum, position;
        std::uint32_t style;
        bool upper;
        std::vector<std::int16_t> reported;
    } cases[] = {
        {0, 10, 4, 0, true, {5}},
        {0, 10, 4, 0, false, {3}},
        {0, 10, 10, 0, true, {}},  // at the top without wrapping: nothing changes, nobody is told
        {0, 10, 10, kSpinWrap, true, {0}},
        {0, 10, 0, 0, false, {}},
        {0, 10, 0, kSpinWrap, false, {10}},
        {-5, 5, -5, kSpinWrap, false, {5}},
        // A minimum above the maximum: 3 is not below 2, nor above 5.
        {5, 2, 3, kSpinWrap, true, {5}},
        {5, 2, 3, kSpinWrap, false, {2}},
        {5, 2, 3, 0, true, {}},
        // Outside the range, as SetPosition allows: one step on from there.
        {0, 10, 20, 0, false, {19}},
        {0, 10, -20, 0, true, {-19}},
        {-32768, 32767, 32767, kSpinWrap, true, {-32768}},
    };
    for (const auto& row : cases) {
        SpinFixture fixture(row.style);
        fixture.spin.SetRange(row.minimum, row.maximum);
        fixture.spin.SetPosition(row.position);
        // Drops the report of SetPosition, so that only the click's is left.
        fixture.changes.clear();
        fixture.Click(row.upper ? fixture.Upper() : fixture.Lower());
        EXPECT_EQ(fixture.Positions(), row.reported)
            << row.minimum << ".." << row.maximum << " at " << row.position << (row.upper ? " up" : " down");
        // The cause names the half that was pressed, also when the step wrapped: from 10 up to 0
        // is still StepUp.
        for (const auto& change : fixture.changes)
            EXPECT_EQ(change.cause, row.upper ? SpinCause::StepUp : SpinCause::StepDown);
        EXPECT_EQ(fixture.spin.PressedHalf(), SpinHalf::None);
    }
}

// The range limits steps, not SetPosition: 99 and -4 are taken as they are with a range of 1-31.
// Setting the same value twice reports twice, so an owner must not take a report for a change.
TEST(SpinButton, SetPositionTakesAnyValueAndAlwaysTellsTheOwner)
{
    SpinFixture fixture;
    fixture.spin.SetRange(1, 31);
    fixture.spin.SetPosition(99);
    fixture.spin.SetPosition(99);
    fixture.spin.SetPosition(-4);
    EXPECT_EQ(fixture.Positions(), (std::vector<std::int16_t>{99, 99, -4}));
    EXPECT_EQ(fixture.changes[0].cause, SpinCause::Set);
    EXPECT_EQ(fixture.spin.Position(), -4);
    EXPECT_EQ(fixture.spin.Range(), (std::pair<std::int16_t, std::int16_t>{1, 31}));
}

TEST(SpinButton, AFlatControlHasOnlyALowerHalf)
{
    // The upper half is (height - 3) / 2 pixels high, which leaves no row for it at heights 1 to
    // 3. Even y = 0 then belongs to the lower half, and the click steps from 5 down to 4.
    for (const int height : {1, 2, 3}) {
        SpinFixture fixture(0, {16, height});
        fixture.spin.SetRange(0, 10);
        fixture.spin.SetPosition(5);
        fixture.changes.clear();
        fixture.Click({8, 0});
        EXPECT_EQ(fixture.Positions(), (std::vector<std::int16_t>{4})) << "height " << height;
    }
    SpinFixture fixture(0, {16, 24});
    EXPECT_EQ(fixture.spin.HalfAt({8, 9}), SpinHalf::Up);  // (24 - 3) / 2 = 10
    EXPECT_EQ(fixture.spin.HalfAt({8, 10}), SpinHalf::Down);
}

TEST(SpinButton, HeldPressRepeatsEverSoonerWhileTheProgramGoesOn)
{
    SpinFixture fixture;
    fixture.spin.SetRange(0, 1000);
    fixture.spin.SetPosition(0);
    fixture.changes.clear();
    // Cleared together with the changes, so that the same index means the same step in both lists.
    fixture.times.clear();

    // Another timer of the program keeps ticking while the button is held.
    int ticks = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&ticks] { ++ticks; });
    other.start(20);

    // Restarted just before the press, which makes times[0] the delay of the first step.
    fixture.clock.restart();
    QTest::mousePress(&fixture.spin, Qt::LeftButton, Qt::NoModifier, fixture.Upper());
    EXPECT_EQ(fixture.spin.PressedHalf(), SpinHalf::Up);
    // Steps at 0, 300, 550, 750, 900, 1000 and then every 50 ms.
    EXPECT_TRUE(QTest::qWaitFor([&fixture] { return fixture.changes.size() >= 8; }, 5000));
    QTest::mouseRelease(&fixture.spin, Qt::LeftButton, Qt::NoModifier, fixture.Upper());
    // More than 8 steps may have come by now, so the count is taken at the release and compared
    // after the wait. That wait of 400 ms is longer than the longest interval, 300 ms, so a timer
    // left running would show.
    const std::size_t held = fixture.changes.size();
    QTest::qWait(400);

    ASSERT_GE(held, 8u);
    EXPECT_EQ(fixture.changes.size(), held) << "steps went on after the release";
    // The first step goes from 0 to 1, so the eighth, at index 7, reports 8.
    EXPECT_EQ(fixture.Positions()[7], 8);
    EXPECT_LT(fixture.times[0], 50);
    // Eight steps have seven gaps between them, the differences of the times listed above.
    const int intervals[] = {300, 250, 200, 150, 100, 50, 50};
    for (std::size_t i = 0; i < std::size(intervals); ++i) {
        // A timer may come late on a busy machine, never early.
        const qint64 gap = fixture.times[i + 1] - fixture.times[i];
        EXPECT_GE(gap, intervals[i] - 5) << "step " << i + 1;
        EXPECT_LT(gap, intervals[i] + 150) << "step " << i + 1;
    }
    EXPECT_GE(ticks, 10);
    EXPECT_EQ(fixture.spin.PressedHalf(), SpinHalf::None);
}

TEST(SpinButton, HeldPressPausesOutsideAndFollowsTheHalfUnderThePointer)
{
    SpinFixture fixture;
    fixture.spin.SetRange(0, 100);
    fixture.spin.SetPosition(50);
    fixture.changes.clear();

    QTest::mousePress(&fixture.spin, Qt::LeftButton, Qt::NoModifier, fixture.Upper());
    ASSERT_EQ(fixture.Positions(), (std::vector<std::int16_t>{51}));
    // The button is 16 by 24 pixels, so this point is outside, with the mouse button still down.
    // Held inside, the 700 ms would have brought steps at 300 and 550 ms.
    QTest::mouseMove(&fixture.spin, {40, 40});
    QTest::qWait(700);
    EXPECT_EQ(fixture.Positions(), (std::vector<std::int16_t>{51})) << "stepped outside the control";
    EXPECT_EQ(fixture.spin.PressedHalf(), SpinHalf::None);

    // The press began on the upper half but now counts for the lower one: the half under the
    // pointer decides, not the one first pressed.
    QTest::mouseMove(&fixture.spin, fixture.Lower());
    QTest::qWait(200);
    EXPECT_EQ(fixture.spin.PressedHalf(), SpinHalf::Down);
    QTest::mouseRelease(&fixture.spin, Qt::LeftButton, Qt::NoModifier, fixture.Lower());
    ASSERT_GE(fixture.changes.size(), 2u);
    EXPECT_EQ(fixture.changes.back().cause, SpinCause::StepDown);
    // The last position before the pause was 51, so one step down is enough to get below it.
    EXPECT_LT(fixture.spin.Position(), 51);
}

TEST(SpinButton, AHeldPressEndsWhenTheControlCanNoLongerHearItsRelease)
{
    // The owner answers the first step with a window of its own, which takes the release.
    SpinFixture fixture;
    fixture.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fixture.window));
    fixture.spin.SetRange(0, 100);
    QWidget box;
    // Replaces the fixture's handler. It runs during the press, so the other window takes the
    // activation while the button is still held, and no release is ever sent to the spin button.
    fixture.spin.SetChangeHandler([&](std::int16_t position, SpinCause) {
        fixture.changes.push_back({position, SpinCause::StepUp});
        box.show();
        box.activateWindow();
    });
    QTest::mousePress(&fixture.spin, Qt::LeftButton, Qt::NoModifier, fixture.Upper());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    EXPECT_FALSE(fixture.window.isActiveWindow());
    EXPECT_FALSE(fixture.spin.isActiveWindow());
    // Long enough for the repeats at 300 and 550 ms, had the press not ended.
    QTest::qWait(700);
    EXPECT_EQ(fixture.Positions(), (std::vector<std::int16_t>{1}));
    EXPECT_EQ(fixture.spin.PressedHalf(), SpinHalf::None);

    SpinFixture hidden;
    hidden.spin.SetRange(0, 100);
    QTest::mousePress(&hidden.spin, Qt::LeftButton, Qt::NoModifier, hidden.Upper());
    // Disabling ends a held press in the same way. The wait of 400 ms goes past the first repeat,
    // and only the step of the press itself, from 0 to 1, is reported.
    hidden.spin.setEnabled(false);
    QTest::qWait(400);
    EXPECT_EQ(hidden.Positions(), (std::vector<std::int16_t>{1}));
}

// With a step origin set, a step starts from the value that the origin returns and falls back on
// the held position when it returns none. The result is reported even if it equals the held
// position, as the owner's field shows something else: held 10, typed 11, down gives 10.
TEST(SpinButton, AlwaysStepsFromTheValueThatTheOwnerShows)
{
    // The owner's field shows what the user typed; the spin still holds the position it last showed.
    const struct {
        std::int16_t position;
        // Empty when the field holds nothing that can be read as a number.
        std::optional<std::int16_t> typed;
        bool upper;
        std::int16_t expected;
    } cases[] = {
        {3, 10, true, 11},    // far from the position
        {10, 11, true, 12},   // one above it
        {10, 11, false, 10},  // one above it, and back onto the old position: still reported
        {10, 9, true, 10},          {5, 31, true, 31},  // typed the top: stays there
        {5, std::nullopt, true, 6},                     // nothing readable typed: from the position
    };
    for (const auto& row : cases) {
        SpinFixture fixture;
        fixture.spin.SetRange(1, 31);
        fixture.spin.SetPosition(row.position);
        // The row is captured by reference, which holds because the fixture ends within the same
        // turn of the loop.
        fixture.spin.SetStepOrigin([&row] { return row.typed; });
        fixture.changes.clear();
        fixture.Click(row.upper ? fixture.Upper() : fixture.Lower());
        EXPECT_EQ(fixture.Positions(), (std::vector<std::int16_t>{row.expected}))
            << "position " << row.position << (row.upper ? " up" : " down");
    }
}

// From 1 in the range 0-2, Up gives 2, Up again wraps to 0 and Down wraps back to 2. Left is not a
// step key and adds no report.
TEST(SpinButton, ArrowKeysStepWhileItHasTheFocus)
{
    SpinFixture fixture(kSpinWrap);
    fixture.spin.setFocusPolicy(Qt::StrongFocus);
    fixture.spin.setFocus();
    fixture.spin.SetRange(0, 2);
    fixture.spin.SetPosition(1);
    fixture.changes.clear();
    QTest::keyClick(&fixture.spin, Qt::Key_Up);
    QTest::keyClick(&fixture.spin, Qt::Key_Up);
    QTest::keyClick(&fixture.spin, Qt::Key_Down);
    QTest::keyClick(&fixture.spin, Qt::Key_Left);
    EXPECT_EQ(fixture.Positions(), (std::vector<std::int16_t>{2, 0, 2}));
}

TEST(SpinButton, PaintsTwoTrianglesAndSinksThePressedHalf)
{
    SpinFixture fixture(0, {16, 24});
    fixture.spin.SetRange(0, 10000);
    const QPalette& colors = fixture.spin.palette();
    // Renders the widget into an image of its own size, so the checks read what it paints and not
    // the screen.
    const auto picture = [&fixture] {
        QImage image(fixture.spin.size(), QImage::Format_RGB32);
        fixture.spin.render(&image);
        return image;
    };
    const auto at = [](const QImage& image, int x, int y) { return image.pixel(x, y); };

    const QImage released = picture();
    // Half height 10: triangles of base 11 and height 6 from x = 2, the upper one's base on y = 8 with its
    // apex on y = 3, the lower one's base on y = 14 with its apex on y = 19; the divider on y = 11.
    EXPECT_EQ(at(released, 7, 5), colors.color(QPalette::ButtonText).rgb());
    EXPECT_EQ(at(released, 7, 16), colors.color(QPalette::ButtonText).rgb());
    EXPECT_EQ(at(released, 2, 8), colors.color(QPalette::ButtonText).rgb());
    EXPECT_EQ(at(released, 12, 8), colors.color(QPalette::ButtonText).rgb());
    // Pairs of neighbouring pixels fix the edges: x = 2 is the first column of the base and x = 1
    // is already background, and likewise y = 3 and 2 at the upper apex and y = 19 and 20 at the
    // lower one.
    EXPECT_EQ(at(released, 1, 8), colors.color(QPalette::Button).rgb());
    EXPECT_EQ(at(released, 7, 3), colors.color(QPalette::ButtonText).rgb());
    EXPECT_EQ(at(released, 7, 2), colors.color(QPalette::Button).rgb());
    EXPECT_EQ(at(released, 7, 19), colors.color(QPalette::ButtonText).rgb());
    EXPECT_EQ(at(released, 7, 20), colors.color(QPalette::Button).rgb());
    EXPECT_EQ(at(released, 5, 11), colors.color(QPalette::ButtonText).rgb());
    // A raised half is light along its left edge and dark along its right one.
    EXPECT_EQ(at(released, 0, 5), colors.color(QPalette::Light).rgb());
    EXPECT_EQ(at(released, 15, 5), colors.color(QPalette::Dark).rgb());

    QTest::mousePress(&fixture.spin, Qt::LeftButton, Qt::NoModifier, fixture.Upper());
    const QImage pressed = picture();
    // Pressed, the left edge turns dark and the right one takes the plain button colour, while the
    // other half keeps its raised edges.
    EXPECT_EQ(at(pressed, 0, 5), colors.color(QPalette::Dark).rgb());
    EXPECT_EQ(at(pressed, 15, 5), colors.color(QPalette::Button).rgb());
    EXPECT_EQ(at(pressed, 0, 16), colors.color(QPalette::Light).rgb()) << "the lower half stays raised";
    QTest::mouseRelease(&fixture.spin, Qt::LeftButton, Qt::NoModifier, fixture.Upper());
    // The whole image is compared, so the release has to restore every pixel. The press moved the
    // position from 0 to 1, which must not show in the painting.
    EXPECT_EQ(picture(), released);
}

}  // namespace
}  // namespace qv
