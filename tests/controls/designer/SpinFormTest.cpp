#include "ui_SpinForm.h"

#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

/// A form that the dialog editor saved, built by the code that the form compiler made of it.
TEST(SpinForm, TheCodeMadeOfAFormBuildsSpinButtonsWithTheirStyleAndRange)
{
    QWidget window;
    Ui::SpinForm form;
    form.setupUi(&window);
    window.show();

    QVSpin* day = window.findChild<QVSpin*>(QStringLiteral("daySpin"));
    QVSpin* year = window.findChild<QVSpin*>(QStringLiteral("yearSpin"));
    ASSERT_TRUE(day && year);
    EXPECT_EQ(day->Style(), qv::kSpinWrap);
    EXPECT_EQ(day->Range(), (std::pair<std::int16_t, std::int16_t>{1, 31}));
    EXPECT_EQ(day->Position(), 31);
    EXPECT_EQ(year->Style(), 0u);
    // The editor offers any number; one beyond 16 bits stops at their end instead of turning negative.
    EXPECT_EQ(year->Range(), (std::pair<std::int16_t, std::int16_t>{1753, 32767}));

    std::vector<std::int16_t> positions;
    day->SetChangeHandler(
        [&positions](std::int16_t position, qv::SpinCause) { positions.push_back(position); });
    QTest::mouseClick(day, Qt::LeftButton, Qt::NoModifier, {8, 2});
    QTest::mouseClick(day, Qt::LeftButton, Qt::NoModifier, {8, 21});
    EXPECT_EQ(positions, (std::vector<std::int16_t>{1, 31}));
}

}  // namespace
