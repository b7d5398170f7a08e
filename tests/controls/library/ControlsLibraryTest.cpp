/*
 * Loads the controls' shared library at run time and tests it through the two functions found by
 * name and the table that the start function returns. The table makes the controls, each a child
 * widget of the test's window, and leads from a widget back to its control. Start comes before any
 * use of the table; at the end the window with its controls goes first, then the stop call, then
 * the library itself.
 */
#include "controls/Controls.h"
#include "platform/Library.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qv {
namespace {

/// libqvctl.so as the program loads it: by name from the program's directory, through its entry points
/// alone.
class ControlsLibrary : public testing::Test {
protected:
    void SetUp() override
    {
        const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/libqvctl.so");
        library_ = std::make_unique<TLibrary>(path.toStdString());
        ASSERT_TRUE(*library_) << library_->LoadError();
        // Find stores the entry point in the typed pointer given to it; nothing can be called
        // before both are found.
        ASSERT_TRUE(library_->Find("QvControlsStart", start_));
        ASSERT_TRUE(library_->Find("QvControlsStop", stop_));
        table_ = start_(kControlsContract);
        ASSERT_NE(table_, nullptr);
        window_ = std::make_unique<QWidget>();
        window_->resize(400, 200);
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    void TearDown() override
    {
        // The controls' code lives in the library: they go before it does.
        window_.reset();
        // TearDown also runs when SetUp failed, and stop_ is still null if the library or its
        // entry points were not found. The call has to come before the reset below, since the
        // function lives in the library.
        if (stop_)
            stop_();
        library_.reset();
    }

    std::unique_ptr<TLibrary> library_;
    QvControlsStartFunction* start_ = nullptr;
    QvControlsStopFunction* stop_ = nullptr;
    const ControlsTable* table_ = nullptr;
    std::unique_ptr<QWidget> window_;
};

// A program that asks for a later contract than the library knows gets no table. Starting again,
// as here after SetUp, is allowed and gives the same pointer.
TEST_F(ControlsLibrary, RefusesAProgramOfALaterContractAndAnswersTheSameTableAgain)
{
    EXPECT_EQ(start_(kControlsContract + 1), nullptr);
    EXPECT_EQ(start_(kControlsContract), table_);
    // The library may be of a later contract than the program, but not of an earlier one.
    EXPECT_GE(table_->contract, kControlsContract);
}

TEST_F(ControlsLibrary, MakesASpinButtonThatStepsUnderTheMouse)
{
    TQvSpin* spin = table_->CreateSpin(window_.get(), kSpinWrap);
    ASSERT_NE(spin, nullptr);
    EXPECT_STREQ(spin->ClassName(), kSpinClassName);
    // The As functions tell the kind of a control: its own kind gives the control itself, another
    // gives null.
    EXPECT_EQ(spin->AsSpin(), spin);
    EXPECT_EQ(spin->AsThermo(), nullptr);
    EXPECT_EQ(spin->Widget()->parentWidget(), window_.get());
    EXPECT_EQ(spin->Style(), kSpinWrap);
    spin->Widget()->setGeometry(10, 10, 16, 24);
    spin->Widget()->show();

    std::vector<int> positions;
    // Set before SetPosition, which reports too. The list is then 3 from the call, 1 as the click
    // up wraps at the top, 3 as the click down wraps back, and 2 from Step.
    spin->SetChangeHandler([&positions](std::int16_t position, SpinCause) { positions.push_back(position); });
    spin->SetRange(1, 3);
    spin->SetPosition(3);
    QTest::mouseClick(spin->Widget(), Qt::LeftButton, Qt::NoModifier, {8, 2});
    QTest::mouseClick(spin->Widget(), Qt::LeftButton, Qt::NoModifier, {8, 21});
    spin->Step(SpinHalf::Down);
    EXPECT_EQ(positions, (std::vector<int>{3, 1, 3, 2}));
    EXPECT_EQ(table_->ControlOf(spin->Widget()), spin);
}

TEST_F(ControlsLibrary, MakesAThermometerAndATabStrip)
{
    TQvThermo* thermo = table_->CreateThermo(window_.get());
    ASSERT_NE(thermo, nullptr);
    thermo->SetPosition(0);
    thermo->SetMaximum(100);
    thermo->SetShowCount(true);
    EXPECT_EQ(thermo->Maximum(), 100u);
    EXPECT_EQ(thermo->Label(), QStringLiteral("Entry"));
    thermo->SetLabel(QStringLiteral("Record"));
    // Both numbers exceed a signed 32-bit integer but fit an unsigned one, so the bar must be
    // worked out without overflow.
    thermo->SetMaximum(4'000'000'000u);
    thermo->SetPosition(3'000'000'000u);
    thermo->Widget()->setGeometry(0, 0, 202, 60);
    thermo->Update();
    QImage picture(202, 60, QImage::Format_RGB32);
    thermo->Widget()->render(&picture);
    // Three quarters of 200 pixels within a one-pixel edge on each side are 150, which makes x =
    // 150 the last red column and 151 the first grey one.
    EXPECT_EQ(picture.pixel(150, 10), QColor(255, 0, 0).rgb());
    EXPECT_EQ(picture.pixel(151, 10), QColor(192, 192, 192).rgb());

    TQvTabs* tabs = table_->CreateTabs(window_.get());
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(tabs->Create(2, 0));
    tabs->SetText(0, QStringLiteral("Work"));
    tabs->SetText(1, QStringLiteral("Home"));
    std::vector<int> chosen;
    tabs->SetSelectHandler([&chosen](int index) { chosen.push_back(index); });
    tabs->Widget()->setGeometry(0, 100, 300, 24);
    tabs->Widget()->show();
    QImage strip(300, 24, QImage::Format_RGB32);
    // The strip is painted once before TabWidth is read. The click 3 pixels beyond that width
    // lands on the second tab, index 1, and Home then goes back to index 0.
    tabs->Widget()->render(&strip);
    ASSERT_GT(tabs->TabWidth(), 0);
    QTest::mouseClick(tabs->Widget(), Qt::LeftButton, Qt::NoModifier, {tabs->TabWidth() + 3, 12});
    tabs->Widget()->setFocus();
    QTest::keyClick(tabs->Widget(), Qt::Key_Home);
    EXPECT_EQ(chosen, (std::vector<int>{1, 0}));
}

TEST_F(ControlsLibrary, MakesTheRegisteredClassesByNameUntilItIsStopped)
{
    for (const char* name : {kSpinClassName, kThermoClassName, kTabsClassName}) {
        TQvControl* control = table_->CreateByName(name, window_.get(), 0);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_STREQ(control->ClassName(), name);
        EXPECT_EQ(table_->ControlOf(control->Widget()), control);
    }
    // An unknown name and a null one both give null instead of a control.
    EXPECT_EQ(table_->CreateByName("QVButton", window_.get(), 0), nullptr);
    EXPECT_EQ(table_->CreateByName(nullptr, window_.get(), 0), nullptr);
    // A widget that the library did not make has no control to find.
    QWidget plain(window_.get());
    EXPECT_EQ(table_->ControlOf(&plain), nullptr);

    // The table can still be read after the stop, but its makers answer null until the library is
    // started again. That second start also gives the stop in TearDown its partner.
    stop_();
    EXPECT_EQ(table_->CreateByName(kSpinClassName, window_.get(), 0), nullptr);
    EXPECT_EQ(table_->CreateTabs(window_.get()), nullptr);
    ASSERT_EQ(start_(kControlsContract), table_);
    EXPECT_NE(table_->CreateByName(kTabsClassName, window_.get(), 0), nullptr);
}

}  // namespace
}  // namespace qv
