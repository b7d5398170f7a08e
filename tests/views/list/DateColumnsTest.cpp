#include "entries/format/DateText.h"
#include "support/OpenDatabase.h"
#include "views/ViewDesktop.h"
#include "views/ViewFlags.h"
#include "views/address/AddressBookSettings.h"
#include "views/global/GlobalLayout.h"
#include "views/global/GlobalView.h"
#include "views/messages/MessageLayout.h"
#include "views/messages/MessageModes.h"
#include "views/notebook/NotebookLayout.h"
#include "views/tasks/TaskListLayout.h"
#include "views/tasks/TaskListSettings.h"

#include <QFontMetrics>
#include <gmock/gmock.h>

// A date or time column holds the widest text of the view's font, whatever its rule of average widths gives.

namespace qv {
namespace {

bool IsDateField(FieldCode field)
{
    return field == field::kDate || field == field::kDateFinished || field == field::kModified ||
           field == field::kCreated;
}

int Width(const QFont& font, const std::string& text)
{
    return QFontMetrics(font).horizontalAdvance(QString::fromLatin1(text.c_str()));
}

/// The widest date of a whole year (the days that every month has), in both forms that a date cell shows,
/// measured one by one; and the same without the weekday or year.
int WidestOfAYear(const QFont& font, bool compact = false)
{
    int widest = 0;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= 28; ++day)
            for (const DateStyle style : {DateStyle::Weekday, DateStyle::Year}) {
                const std::string text = FormatDate({2038, month, day, kNoTime}, style);
                widest = std::max(widest, Width(font, compact ? CompactDateText(text) : text));
            }
    return widest;
}

/// The widest time of every minute of the day.
int WidestTime(const QFont& font)
{
    int widest = 0;
    for (int minute = 0; minute < kMinutesPerDay; ++minute)
        widest = std::max(widest, Width(font, FormatTime(minute, TimePadding::Aligned)));
    return widest;
}

const ListColumn* Find(const std::vector<ListColumn>& table, FieldCode field)
{
    const auto found = std::ranges::find(table, field, &ListColumn::field);
    return found == table.end() ? nullptr : &*found;
}

QFont ListFont(int pixels)
{
    QFont font("MS Sans Serif");
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

TEST(DateColumns, EveryDateAndTimeColumnOfTheListsHoldsItsWidestTextInTheBoldFont)
{
    for (const int pixels : {13, 10, 20}) {
        SCOPED_TRACE(pixels);
        const QFont font = ListFont(pixels);
        ListColumnMetrics metrics{.charWidth = QFontMetrics(font).averageCharWidth(),
                                  .border = 1,
                                  .showWho = true,
                                  .showCategory = true};
        MeasureWidestTexts(metrics, QFontMetrics(font));
        const int widest = WidestOfAYear(font);
        const std::uint32_t onList = view_flag::kShowTimeOnList;
        const std::vector<ListColumn> tables[] = {
            GlobalColumns(metrics),
            NotebookColumns(onList, metrics),
            AddressBookColumns(people_flag::kByFollowUp | onList, metrics),
            MessagesColumns(onList, metrics),
            TaskListColumns(onList, metrics),
            TaskListColumns(task_flag::kFinished, metrics),
        };
        int dates = 0;
        for (const auto& table : tables)
            for (const ListColumn& column : table)
                if (IsDateField(column.field)) {
                    ++dates;
                    EXPECT_GE(column.width, widest) << column.field;
                }
        EXPECT_EQ(dates, 10);

        // The time of a message, and the start of a task's stopwatch: a short date and a time.
        const auto messages = MessagesColumns(0, metrics);
        const ListColumn* time = Find(messages, field::kTimeOfDay);
        ASSERT_NE(time, nullptr);
        EXPECT_GE(time->width, WidestTime(font));
        const auto timed = TaskListColumns(view_flag::kTimer, metrics);
        const ListColumn* start = Find(timed, field::kStopwatchStart);
        ASSERT_NE(start, nullptr);
        EXPECT_GE(start->width, WidestOfAYear(font, true) + Width(font, " ") + WidestTime(font));
    }
}

TEST(DateColumns, AWiderDateMovesARightColumnInwardAndKeepsItsRightEnd)
{
    constexpr int kCw = 5;
    constexpr int kWidest = 100;  // wider than twelve average widths
    const ListColumnMetrics metrics{.charWidth = kCw, .border = 1, .showWho = false, .widestDate = kWidest};
    // The time of the change still ends at the right edge.
    EXPECT_THAT(GlobalColumns(metrics),
                testing::Contains(ListColumn{field::kModified, ColumnAlign::Right, 2 + kWidest, kWidest}));
    // The time of a message still ends a gap left of its type, and the date where the time begins.
    ListColumnMetrics wideTime = metrics;
    wideTime.widestTime = 60;
    const auto messages = MessagesColumns(0, wideTime);
    const ListColumn* type = Find(messages, field::kType);
    const ListColumn* time = Find(messages, field::kTimeOfDay);
    const ListColumn* created = Find(messages, field::kCreated);
    ASSERT_TRUE(type && time && created);
    EXPECT_EQ(time->width, 60);
    EXPECT_EQ(time->position - time->width, type->position + 16);
    EXPECT_EQ(created->width, kWidest);
    EXPECT_EQ(created->position - created->width, time->position);
    // Where the rule's widths are wide enough, they stand.
    const ListColumnMetrics narrow{.charWidth = 20, .border = 1, .widestDate = kWidest};
    EXPECT_THAT(NotebookColumns(0, narrow),
                testing::Contains(ListColumn{field::kDate, ColumnAlign::Left, 2 + 12 * 20 + 18, 12 * 20}));
}

class ListView : public TViewDesktopTest<TOpenDatabaseTest> {};

TEST_F(ListView, TheGlobalListsTimeOfChangeHoldsTheWidestDateOfItsFont)
{
    auto* view = new TGlobalView;
    desktop_.addSubWindow(view);
    view->resize(700, 500);
    view->show();
    const TViewPane& pane = *view->Panes().front().pane;
    const auto& items = const_cast<TViewPane&>(pane).CurrentColumn()->boxes.front().items;
    const auto modified = std::ranges::find(items, field::kModified, &PaneItem::field);
    ASSERT_NE(modified, items.end());
    EXPECT_GE(modified->rect.width(), WidestOfAYear(view->ViewFont()));
    EXPECT_GE(modified->rect.width(), 12 * QFontMetrics(view->ViewFont()).averageCharWidth());
}

}  // namespace
}  // namespace qv
