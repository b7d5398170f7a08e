#include "views/monthly/EntryTypesBar.h"

#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace qv {
namespace {

TEST(EntryTypesBar, ShowsTheMaskAndTellsWhatAClickMadeOfIt)
{
    QWidget view;
    view.resize(600, 200);
    auto* bar = new TEntryTypesBar(&view);
    bar->setGeometry(0, 170, 600, bar->BarHeight());
    view.show();
    std::vector<std::pair<TypeMask, bool>> told;
    QObject::connect(bar, &TEntryTypesBar::TypesChanged,
                     [&](TypeMask mask, bool added) { told.emplace_back(mask, added); });

    auto* schedule = bar->findChild<QCheckBox*>("scheduleBox");
    auto* task = bar->findChild<QCheckBox*>("taskBox");
    auto* note = bar->findChild<QCheckBox*>("noteBox");
    auto* address = bar->findChild<QCheckBox*>("addressBox");
    ASSERT_TRUE(schedule && task && note && address);
    EXPECT_EQ(schedule->text(), "Schedule");
    EXPECT_TRUE(schedule->isChecked() && task->isChecked() && note->isChecked() && address->isChecked());
    // The boxes stand side by side, left to right, inside the bar.
    EXPECT_LT(schedule->geometry().right(), task->geometry().left() + 1);
    EXPECT_LT(note->geometry().right(), address->geometry().left() + 1);
    EXPECT_TRUE(bar->rect().contains(address->geometry()));

    // Clearing a box takes only its bit: what has no box stays shown.
    QTest::mouseClick(task, Qt::LeftButton);
    bar->UpdateCheckBoxes(0x01);
    QTest::mouseClick(note, Qt::LeftButton);
    QTest::mouseClick(address, Qt::LeftButton);
    QTest::mouseClick(task, Qt::LeftButton);  // the fourth: every type again
    const std::vector<std::pair<TypeMask, bool>> expected = {
        {0xFD, false}, {0x11, true}, {0x19, true}, {kAllTypes, true}};
    EXPECT_EQ(told, expected);
}

}  // namespace
}  // namespace qv
