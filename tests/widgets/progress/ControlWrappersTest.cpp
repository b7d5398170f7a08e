/*
 * Drives the wrapped thermometer, spin and tab controls through simulated keys and mouse presses,
 * and checks what they then show, return and signal. The fixture loads the controls library before
 * the body of a test runs, since the wrappers get their inner control from it. The spin edit tests
 * pair a text field with a spin and follow a value both ways: typed text becomes a position, and a
 * position becomes a number or the word for the extra place at one end of the range.
 */
#include "controls/Controls.h"
#include "support/Sandbox.h"
#include "widgets/controls/ControlsLibrary.h"
#include "widgets/controls/SpinControl.h"
#include "widgets/controls/SpinEdit.h"
#include "widgets/controls/Tabs.h"
#include "widgets/controls/Thermometer.h"
#include "widgets/fields/AmountFields.h"

#include <QSignalSpy>
#include <QTest>

namespace qv {
namespace {

class ControlWrappers : public TSandbox {
protected:
    // Fatal assertions can't be used in a constructor, so a failed load is reported but the test
    // body still runs. The null checks on the inner controls then stop a test before it uses one.
    ControlWrappers()
    {
        const ControlsLoad load = LoadControlsLibrary();
        EXPECT_TRUE(load) << load.problem;
    }

    /// Types over the whole field, as the user would.
    static void Type(TSpinEdit& spin, const char* text)
    {
        spin.Edit()->setFocus();
        // Selecting first makes the keys replace the old text; otherwise they would be added to
        // it.
        spin.Edit()->selectAll();
        QTest::keyClicks(spin.Edit(), QLatin1String(text));
    }
};

TEST_F(ControlWrappers, ThermometerKeepsItsValuesAndItsOwnLabel)
{
    TThermometer thermometer;
    ASSERT_NE(thermometer.Control(), nullptr);
    thermometer.Init(0, 100, false);
    EXPECT_EQ(thermometer.GetMax(), 100U);
    EXPECT_EQ(thermometer.GetPos(), 0U);

    // The second number replaces the maximum of 100 given to Init, so one call moves both the
    // position and the scale.
    thermometer.SetProgress(12, 40);
    EXPECT_EQ(thermometer.GetPos(), 12U);
    EXPECT_EQ(thermometer.GetMax(), 40U);

    {
        // The block ends the local string's life before the label is read back.
        const QString label = QStringLiteral("Address");
        thermometer.SetLabel(label);
    }
    EXPECT_EQ(thermometer.Control()->Label(), QStringLiteral("Address"));
}

TEST_F(ControlWrappers, SpinStepsFromTheNumberTyped)
{
    TSpinEdit spin;
    ASSERT_NE(spin.Spin(), nullptr);
    // kSpinLast adds one place above the range: 1 to 31 gets a maximum of 32, and 32 is shown as
    // "Last".
    spin.SetRange(1, 31, kSpinLast, 5);
    spin.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&spin));
    EXPECT_EQ(spin.Edit()->text(), QStringLiteral("5"));
    EXPECT_EQ(spin.Maximum(), 32);

    // Stepping up from 31 lands on the extra place, and down from "Last" returns to 31. At 1 a
    // step down changes nothing, as this range doesn't wrap.
    const struct {
        const char* typed;
        Qt::Key key;
        const char* expected;
    } cases[] = {
        {"10", Qt::Key_Up, "11"},     {"10", Qt::Key_Down, "9"}, {"31", Qt::Key_Up, "Last"},
        {"Last", Qt::Key_Down, "31"}, {"1", Qt::Key_Down, "1"},
    };
    for (const auto& [typed, key, expected] : cases) {
        Type(spin, typed);
        QTest::keyClick(spin.Edit(), key);
        EXPECT_EQ(spin.Edit()->text(), QLatin1String(expected)) << typed;
        // The new text is left fully selected, so the next typing replaces it.
        EXPECT_EQ(spin.Edit()->selectedText(), spin.Edit()->text()) << typed;
    }

    // A press on the button's upper half does the same.
    Type(spin, "20");
    QWidget* button = spin.Spin()->Widget();
    // One pixel below the top edge is well inside the upper half, which steps up.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(button->width() / 2, 1));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(button->width() / 2, 1));
    EXPECT_EQ(spin.Edit()->text(), QStringLiteral("21"));
    EXPECT_TRUE(spin.Edit()->hasFocus());
}

TEST_F(ControlWrappers, SpinReadsNoneLastAndWhatIsOutOfRange)
{
    TSpinEdit spin;
    spin.SetRange(1, 31, kSpinLast, 5);
    // The extra place reads back as an ordinary value, 32, and not as the 31 below it.
    spin.Spin()->SetPosition(32);
    EXPECT_EQ(spin.Edit()->text(), QStringLiteral("Last"));
    int value = 0;
    EXPECT_EQ(spin.GetValue(value), TSpinEdit::Read::Value);
    EXPECT_EQ(value, 32);

    // With kSpinNone the extra place is at the bottom: position 0 is "None" and the numbers move
    // up by one, so position 4 shows 3.
    spin.SetRange(0, 10, kSpinNone, 3);
    spin.Spin()->SetPosition(0);
    EXPECT_EQ(spin.Edit()->text(), QStringLiteral("None"));
    EXPECT_EQ(spin.GetValue(value), TSpinEdit::Read::Value);
    EXPECT_EQ(value, 0);
    spin.Spin()->SetPosition(4);
    EXPECT_EQ(spin.Edit()->text(), QStringLiteral("3"));

    // A number outside 0 to 10 is reported silently, while text that is no number also beeps.
    // After both failed reads, value still holds the 0 read for "None".
    spin.Edit()->setText(QStringLiteral("40"));
    EXPECT_EQ(spin.GetValue(value), TSpinEdit::Read::OutOfRange);
    EXPECT_TRUE(user_.beeps.empty());
    spin.Edit()->setText(QStringLiteral("lots"));
    EXPECT_EQ(spin.GetValue(value), TSpinEdit::Read::Unreadable);
    EXPECT_EQ(user_.beeps.size(), 1U);
    EXPECT_EQ(value, 0);
}

TEST_F(ControlWrappers, PlainSpinTakesItsRangeAndPositionAndSaysWhenTheyChange)
{
    // From 4 a step gives 5. At the top, 9 stays put without kSpinWrap and goes round to 0 with
    // it.
    const struct {
        std::uint32_t style;
        std::int16_t from;
        std::int16_t expected;
    } cases[] = {{0, 4, 5}, {0, 9, 9}, {kSpinWrap, 9, 0}};
    for (const auto& [style, from, expected] : cases) {
        TSpinControl spin(nullptr, style);
        ASSERT_NE(spin.Control(), nullptr);
        // The spy must exist before the range is set, because setting range and position together
        // is expected to signal exactly once.
        QSignalSpy changes(&spin, &TSpinControl::positionChanged);
        spin.SetRangeAndPos(0, 9, from);
        EXPECT_EQ(spin.Control()->Range(), std::make_pair(std::int16_t{0}, std::int16_t{9}));
        EXPECT_EQ(spin.Position(), from);
        ASSERT_EQ(changes.count(), 1);

        spin.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&spin));
        QWidget* button = spin.Control()->Widget();
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(button->width() / 2, 1));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(button->width() / 2, 1));
        EXPECT_EQ(spin.Position(), expected) << style << " " << from;
        // One signal comes from the setup. A step adds a second only if the position really moved,
        // so the case held at 9 stays at one.
        EXPECT_EQ(changes.count(), expected == from ? 1 : 2);
    }
}

TEST_F(ControlWrappers, TabsTellWhichTabTheUserChose)
{
    TTabs tabs;
    ASSERT_TRUE(tabs.SetTabs({QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month")}));
    EXPECT_EQ(tabs.Count(), 3);
    EXPECT_EQ(tabs.Text(1), QStringLiteral("Week"));
    EXPECT_FALSE(tabs.SetTabs({}));

    // An empty list is refused; setting the tabs again keeps the rest independent of what that
    // call left behind.
    ASSERT_TRUE(tabs.SetTabs({QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month")}));
    tabs.Select(0);
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    // Created after Select(0), so the count covers just the tab chosen by key.
    QSignalSpy chosen(&tabs, &TTabs::tabChosen);
    tabs.setFocus();
    QTest::keyClick(tabs.Control()->Widget(), Qt::Key_Right);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
    EXPECT_EQ(tabs.Current(), 1);
}

}  // namespace
}  // namespace qv
