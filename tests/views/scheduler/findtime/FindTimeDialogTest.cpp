/*
 * Drives the Find Time dialog against a fake scheduler and checks what it reports, shows and asks
 * to add. A diary goes into the source, the busy maps gather it, and the dialog reads them row by
 * row through the host interface. Its answers come back as calls that the fake records, so the
 * tests can compare slot numbers with the label's text. A slot is a quarter of an hour counted
 * from midnight, so 10:15 is slot 41.
 */
#include "views/scheduler/FindTimeDialog.h"

#include "editing/schedule/BusyModel.h"
#include "support/Sandbox.h"
#include "support/windows/DialogCheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gmock/gmock.h>

namespace qv {
namespace {

using test::Appointment;

// The expected texts spell this date as Mon-Jan 3, so a change here has to reach them too.
constexpr PackedDateTime kMonday{1994, 1, 3};

bool IsWeekend(PackedDateTime date)
{
    return GetWeekday(date) == 1 || GetWeekday(date) == 7;
}

/// The Scheduler's side: its maps over a diary, and what the dialog asked it to show and add.
class TFakeScheduler : public TFindTimeHost {
public:
    // rows_ is built from maps_ and source_, and members are built in the order they are declared,
    // so it has to stay declared after them.
    explicit TFakeScheduler(std::vector<Appointment> diary) : rows_(maps_, source_, kMonday, 5)
    {
        // The diary has to be in place before Gather reads it into the maps.
        source_.appointments = std::move(diary);
        maps_.Reset(5, test::SharedPeople(1));
        maps_.SetFirstDay(kMonday);
        maps_.Gather(RefreshMode::AllRows, 5, source_);
    }

    int PageRows() const override { return rows_.PageRows(); }
    PackedDateTime DateOf(int row) const override { return rows_.DateOf(row); }
    const TDayMap& UnionOf(int row) const override { return rows_.UnionOf(row); }
    bool NextPage() override { return rows_.NextPage(); }
    void Rewind() override { rows_.Rewind(); }
    // A call without a stretch is recorded as well, so a test can tell a cleared selection from no
    // call at all.
    void ShowFound(const std::optional<FreeStretch>& stretch, int hour) override
    {
        shown.push_back(stretch);
        shownHour = hour;
    }
    void AddMeeting(const FreeStretch& meeting) override { added.push_back(meeting); }
    int Pages() const { return rows_.pages; }

    std::vector<std::optional<FreeStretch>> shown;
    int shownHour = -1;
    std::vector<FreeStretch> added;

private:
    test::TDiarySource source_;
    TBusyMaps maps_;
    test::TMapRows rows_;
};

// scheduler_ stays declared before dialog_, which reports to it: it is then built first and
// destroyed last.
class FindTimeDialogTest : public TSandbox {
protected:
    // Monday is free from 10:15 to 11:30 and from 15:00 on; the business day runs 8:00 to 17:00.
    TFakeScheduler scheduler_{{{kMonday, 8 * 60, 135, 0, 1, 0}, {kMonday, 11 * 60 + 30, 210, 0, 1, 1}}};
    TFindTimeDialog dialog_{scheduler_, {8 * 60, 17 * 60, false, IsWeekend}, nullptr};

    template <class Widget>
    Widget* Field(const char* name)
    {
        return dialog_.findChild<Widget*>(QLatin1String(name));
    }
    QString Result() { return Field<QLabel>("availableTime")->text(); }
    void FindNextWith(const QString& duration)
    {
        // The box takes typed text, so the length need not be one of its five entries.
        Field<QComboBox>("duration")->setCurrentText(duration);
        QTest::mouseClick(Field<QPushButton>("findNext"), Qt::LeftButton);
    }
};

TEST_F(FindTimeDialogTest, LooksAndTabsAsADialogShould)
{
    EXPECT_THAT(test::CheckDialog(&dialog_), testing::IsEmpty());
    EXPECT_TRUE(Field<QPushButton>("findNext")->isDefault());
    EXPECT_EQ(Field<QComboBox>("duration")->count(), 5);
    EXPECT_EQ(Field<QComboBox>("duration")->currentText(), QStringLiteral("30 Mins"));
}

TEST_F(FindTimeDialogTest, EachFindNextShowsTheNextStretchOnceAndAddMakesTheAskedLength)
{
    FindNextWith(QStringLiteral("1 Hour"));
    EXPECT_EQ(Result(), QStringLiteral("1 Hour 15 Minutes found on Mon-Jan 3 at 10:15am"));
    ASSERT_EQ(scheduler_.shown.size(), 1u);  // the Scheduler paints once, at the result
    // The gap from 10:15 to 11:30 is five slots, 41 to 45, or 75 minutes: the whole stretch is
    // shown, not just the hour asked for.
    EXPECT_EQ(scheduler_.shown.back(), (FreeStretch{0, 41, 45, 75}));
    EXPECT_EQ(scheduler_.shownHour, 10);

    QTest::mouseClick(Field<QPushButton>("findNext"), Qt::LeftButton);
    EXPECT_EQ(Result(), QStringLiteral("2 Hours found on Mon-Jan 3 at 3:00pm"));
    EXPECT_EQ(scheduler_.shown.size(), 2u);

    QTest::mouseClick(Field<QPushButton>("add"), Qt::LeftButton);
    // Two hours were found, slots 60 to 67, but the meeting takes only the hour asked for: slots
    // 60 to 63.
    EXPECT_EQ(scheduler_.added, (std::vector<FreeStretch>{{0, 60, 63, 60}}));
    EXPECT_TRUE(user_.TakeTexts().empty());
    // A dialog that was never accepted has the result Rejected, so this shows that Add did not
    // close it with OK.
    EXPECT_EQ(dialog_.result(), QDialog::Rejected);
}

TEST_F(FindTimeDialogTest, AnUnreadableOrEmptyLengthKeepsTheDialogOnTheField)
{
    dialog_.show();
    for (const char* text : {"0 Mins", "", "soon"}) {
        FindNextWith(QLatin1String(text));
        EXPECT_TRUE(scheduler_.shown.empty()) << text;
        EXPECT_TRUE(dialog_.isVisible());
        auto* duration = Field<QComboBox>("duration");
        // focusWidget() of the dialog answers even when its window is not the active one, unlike
        // hasFocus(). The focus may rest on the box or on its line edit.
        EXPECT_TRUE(dialog_.focusWidget() == duration || dialog_.focusWidget() == duration->lineEdit())
            << text;
    }
}

TEST_F(FindTimeDialogTest, ALengthBeyondTheBusinessDayFindsNothingAndStaysOpen)
{
    dialog_.show();
    // Said at every Find Next, not only at the first.
    for (const std::size_t shown : {1u, 2u}) {
        FindNextWith(QStringLiteral("10 Hrs"));
        EXPECT_TRUE(dialog_.isVisible());
        EXPECT_EQ(Result(), QString());
        EXPECT_FALSE(Field<QPushButton>("add")->isEnabled());
        EXPECT_THAT(user_.TakeTexts(), testing::ElementsAre("No available times found."));
        ASSERT_EQ(scheduler_.shown.size(), shown);
        EXPECT_EQ(scheduler_.shown.back(), std::nullopt);
        EXPECT_EQ(scheduler_.shownHour, 8);
    }
    // Ten hours cannot fit between 8:00 and 17:00 on any day, so the search gives up without
    // turning a page.
    EXPECT_EQ(scheduler_.Pages(), 0);
}

// Every day is taken: the search pages on, and an Esc waiting between two pages stops it, without closing
// the dialog.
TEST(FindTimeDialog, EscBetweenPagesStopsTheSearchAndShowsTheBusinessDayStart)
{
    TFakeScheduler scheduler({{kMonday, kNoTime, 0, 400, 1, 0}});
    TFindTimeDialog dialog(scheduler, {8 * 60, 17 * 60, false, IsWeekend}, nullptr);
    dialog.show();
    // Posted, not sent: it waits in the queue until the search lets events through. Sent, it would
    // be handled before there was a search to stop.
    QCoreApplication::postEvent(&dialog, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("findNext")), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(scheduler.Pages(), 0);
    ASSERT_EQ(scheduler.shown.size(), 1u);
    EXPECT_EQ(scheduler.shown.back(), std::nullopt);
    EXPECT_EQ(scheduler.shownHour, 8);
    EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("findNext"))->isEnabled());

    // Without an Esc it pages on, to the end of the calendar if it must; here a free day comes first.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("findNext")), Qt::LeftButton);
    EXPECT_GT(scheduler.Pages(), 50);
    ASSERT_TRUE(scheduler.shown.back().has_value());
}

TEST(FindTimeDialog, StandsCentredOverTheSchedulerJustAboveItsMiddle)
{
    // Across, 100 + (600 - 300) / 2 = 250. Down, the middle is 50 + 400 / 2 = 250, and the
    // dialog's top stands 16 pixels above it.
    EXPECT_EQ(TFindTimeDialog::PlaceOver(QRect(100, 50, 600, 400), QSize(300, 200), 16), QPoint(250, 234));
}

TEST_F(FindTimeDialogTest, CancelClearsTheSelection)
{
    FindNextWith(QStringLiteral("30 Mins"));
    dialog_.reject();
    EXPECT_EQ(scheduler_.shown.back(), std::nullopt);
    EXPECT_TRUE(scheduler_.added.empty());
}

}  // namespace
}  // namespace qv
