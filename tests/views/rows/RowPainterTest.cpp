/*
 * Checks how a list row gets from a stored entry to the screen: RecordRow writes the texts of a
 * box's cells into a TTextCache, and PaintRow draws them from there. The painting tests fill the
 * cache by hand and measure the ink in an image, while the recording tests add an entry to a
 * database and read the texts back. A cache is written, closed and opened again before it is read.
 * Two tables check the rules for overdue rows and for the time on the list without any painting.
 */
#include "views/rows/RowPainter.h"

#include "entries/Entry.h"
#include "entries/kinds/CellText.h"
#include "storage/textbuf/TextCache.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "support/windows/Pixels.h"
#include "views/pane/EntryBox.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gmock/gmock.h>

// A row is recorded from an entry into the text cache, and drawn from the cache alone.

namespace qv {
namespace {

// The pixel size is fixed but no family is named, so glyph widths depend on the machine. Tests
// therefore derive their widths from the metrics of this font, and the row must be painted or
// recorded with the same one.
QFont ViewFont()
{
    QFont font;
    font.setPixelSize(12);
    return font;
}

/// A row whose cache holds the given texts, one for each cell but the gaps, and the changed mark.
class TCachedRow {
public:
    // The texts must come in the order of the items, since the cache is read in sequence. A gap
    // takes none: the first test has three items and two texts. The changed mark "N" and the
    // marker close the row.
    TCachedRow(std::vector<PaneItem> items, const std::vector<std::string>& texts)
    {
        box.record = 1;
        box.state = TEntryBox::kCanView;
        box.rect = QRect(0, 0, 300, 30);
        box.items = std::move(items);
        EXPECT_TRUE(cache_.Open(300, 30, 1, 1));
        for (const std::string& text : texts)
            EXPECT_TRUE(cache_.Append(text));
        EXPECT_TRUE(cache_.Append("N") && cache_.AppendMarker());
        cache_.Close();
    }

    // Opens the cache again, so that reading starts at the row's first text. The image has the
    // size of the box and starts white, which lets the ink stand out.
    QImage Paint()
    {
        RowContext context;
        context.font = ViewFont();
        QImage image(box.rect.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        EXPECT_TRUE(cache_.Open(300, 30, 1, 1));
        QPainter painter(&image);
        EXPECT_TRUE(PaintRow(painter, box, cache_, context));
        cache_.Close();
        return image;
    }

    // Public, so that a test can take the cells' rectangles from it when it looks for ink.
    TEntryBox box;

private:
    TTextCache cache_;
};

TEST(RowPainter, CentresThePriorityAndStartsOtherCellsAtTheirLeftEdge)
{
    TCachedRow row({{QRect(0, 0, 40, 30), field::kPriority, {}, {}, false},
                    {QRect(40, 0, 20, 30), field::kGap, {}, {}, false},
                    {QRect(60, 0, 80, 16), field::kDate, {}, {}, false}},
                   {"A", "Jun 5"});
    const QImage image = row.Paint();

    const QRect priority = InkIn(image, row.box.items[0].rect);
    ASSERT_FALSE(priority.isEmpty());
    // A few pixels are allowed because the ink of a letter is not centred exactly within its
    // advance and line height.
    EXPECT_NEAR(priority.center().x(), row.box.items[0].rect.center().x(), 2);
    EXPECT_NEAR(priority.center().y(), row.box.items[0].rect.center().y(), 3);
    const QRect date = InkIn(image, row.box.items[2].rect);
    ASSERT_FALSE(date.isEmpty());
    // The date's cell starts at 60, and its ink may begin up to 2 pixels further right.
    EXPECT_LE(date.left() - 60, 2);
    EXPECT_LE(date.top(), 6);
}

TEST(RowPainter, DrawsTheStoredCodePageAsTheDialogsShowIt)
{
    // Bytes 0x80-0x9F of the stored code page are signs ("\u20AC", "\u2013", "\u2019"), not control codes.
    TCachedRow row({{QRect(0, 0, 300, 16), field::kDate, {}, {}, false}}, {"\x80 5 \x96 it\x92s"});
    const QRect painted = InkIn(row.Paint(), row.box.rect);
    ASSERT_FALSE(painted.isEmpty());

    // The reference draws the same signs from Unicode with the same font. Sizes of the ink are
    // compared, so a sign that was dropped or replaced by one of another width shows up.
    QImage image(row.box.rect.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(ViewFont());
        painter.setPen(Qt::black);
        // drawText takes the baseline, so the ascent puts the top of the line at 0.
        const int ascent = QFontMetrics(ViewFont()).ascent();
        painter.drawText(QPoint(0, ascent), QString::fromUtf8("\u20AC 5 \u2013 it\u2019s"));
    }
    const QRect drawn = InkIn(image, row.box.rect);
    EXPECT_EQ(painted.width(), drawn.width());
    EXPECT_EQ(painted.height(), drawn.height());
}

TEST(RowPainter, AFlowingAssigneeColumnWithNobodyTakesNoRoom)
{
    const int average = QFontMetrics(ViewFont()).averageCharWidth();
    const int whoWidth = QFontMetrics(ViewFont()).horizontalAdvance(QStringLiteral("(ANN)"));
    const auto dateLeft = [&](const std::string& who) {
        // The date flows behind the assignees, which begin at 20; the ink looked at is the date's.
        TCachedRow row({{QRect(20, 0, 1, 16), field::kWho, {}, {}, true},
                        {QRect(20, 0, 100, 16), field::kDate, {}, {}, true}},
                       {who, "Jun 5"});
        // With names, the search for ink starts one pixel behind them, or their own ink would be
        // taken for the date's. Without names there is nothing to skip and it starts at 0.
        const int from = who.empty() ? 0 : 20 + whoWidth + 1;
        return InkIn(row.Paint(), QRect(from, 0, 300 - from, 16)).left();
    };
    // The date stands at 20 itself, so an empty column adds neither a width nor the character of
    // space that follows names.
    EXPECT_NEAR(dateLeft(""), 20, 2);
    // With names, the date follows them by one average character.
    EXPECT_NEAR(dateLeft("(ANN)"), 20 + whoWidth + average, 3);
}

TEST(RowOverdue, OnlyThePlannersOfWeeksAndMonthsShowPassedDatesInRed)
{
    const PackedDateTime today{2031, 6, 10};
    const PackedDateTime yesterday{2031, 6, 9, 600};
    // Each row changes the first one in some respect: finished, another view, a date of today, or
    // another type. Minute 0 of today is earlier than most of the day and still does not count as
    // passed.
    const struct {
        EntryType type;
        PackedDateTime date;
        bool finished;
        ViewType view;
        bool red;
    } cases[] = {
        {EntryType::Task, yesterday, false, ViewType::WeeklyPlanner, true},
        {EntryType::Task, yesterday, true, ViewType::WeeklyPlanner, false},
        {EntryType::Task, yesterday, false, ViewType::DailyPlanner, false},
        {EntryType::Task, yesterday, false, ViewType::TaskList, false},
        {EntryType::Task, today.WithMinute(0), false, ViewType::WeeklyPlanner, false},
        {EntryType::RUrezu, yesterday, false, ViewType::MonthlyPlanner, true},
        {EntryType::Note, yesterday, false, ViewType::MonthlyPlanner, true},
        {EntryType::Address, yesterday, false, ViewType::WeeklyPlanner, true},
        {EntryType::Schedule, yesterday, false, ViewType::WeeklyPlanner, false},
        {EntryType::Message, yesterday, false, ViewType::WeeklyPlanner, false},
    };
    for (const auto& [type, date, finished, view, red] : cases) {
        TEntryBox box;
        box.record = 7;
        box.SetType(type);
        box.dateTime = date;
        box.state = finished ? TEntryBox::kFinished : 0;
        EXPECT_EQ(IsOverdueRow(box, view, today), red)
            << static_cast<int>(type) << " in view " << static_cast<int>(view)
            << (finished ? " finished" : "");
    }
    // Has a passed date but no record, so the date alone must not turn a row red.
    TEntryBox empty;
    empty.dateTime = yesterday;
    EXPECT_FALSE(IsOverdueRow(empty, ViewType::WeeklyPlanner, today));
}

class RowRecording : public TOpenDatabaseTest {};

TEST_F(RowRecording, TheLineFitsWholeWordsAndTheLinesBelowGoOnWhereItStopped)
{
    const RecordId record = AddEntry(
        EntryType::Note, "alpha beta   gamma\x7F delta\tepsilon\nsecond paragraph", [](EntryBuffers& e) {
            e.header.mainDate = {2031, 6, 5};
        });
    ASSERT_NE(record, 0);
    TEntry entry = ReadEntry(record);
    ASSERT_EQ(entry.recordId, record);

    const QFontMetrics metrics(ViewFont());
    // Room for "alpha beta" and a little more, but not for the next word.
    const int width = metrics.horizontalAdvance(QStringLiteral("alpha beta")) + 3;
    TEntryBox box;
    box.rect = QRect(0, 0, 400, 3 * metrics.height() + 4);
    // The first line and the text below it share one entry's text: the second begins where the
    // first stopped. The gap between them gets no text in the cache, so two texts and the changed
    // mark are expected from three items.
    box.items = {
        {QRect(0, 2, width, metrics.height()), field::kLineText, {}, {}, false},
        {QRect(width, 2, 400 - width, metrics.height()), field::kGap, {}, {}, false},
        {QRect(8, 2 + metrics.height(), 384, 2 * metrics.height()), field::kTrimmedText, {}, {}, false}};
    TTextCache cache;
    ASSERT_TRUE(cache.Open(400, 40, 1, 1));
    RowContext context;
    context.font = ViewFont();
    ASSERT_TRUE(RecordRow(entry, box, cache, context));
    cache.Close();

    // The box was given only its rectangle and items, so record, type and the right to view must
    // have been filled in by RecordRow.
    EXPECT_EQ(box.record, record);
    EXPECT_EQ(box.Type(), EntryType::Note);
    EXPECT_NE(box.state & TEntryBox::kCanView, 0);
    ASSERT_TRUE(cache.Open(400, 40, 1, 1));
    // The indent marker is dropped and the tab is a blank; the text stops at its first line feed.
    EXPECT_THAT(ReadRowTexts(box, cache),
                testing::Optional(std::vector<std::string>{"alpha beta", "gamma delta epsilon", "N"}));
}

TEST_F(RowRecording, ALineAfterAFlowingTimeFitsTheRoomThatTheTimeLeaves)
{
    const RecordId record = AddEntry(EntryType::Schedule, "alpha beta gamma", [](EntryBuffers& e) {
        e.header.mainDate = {2031, 6, 5, 10 * 60 + 30};
        e.header.schedule.end = ScheduleFields::EndAfter(30);
    });
    ASSERT_NE(record, 0);
    TEntry entry = ReadEntry(record);

    const QFontMetrics metrics(ViewFont());
    const int time = metrics.horizontalAdvance(QStringLiteral("10:30"));
    const int average = metrics.averageCharWidth();
    // The line's column would hold "alpha beta", but after the time only "alpha" fits.
    const int right = time + average + metrics.horizontalAdvance(QStringLiteral("alpha beta")) - 2;
    TEntryBox box;
    box.rect = QRect(0, 0, right + 1, 3 * metrics.height() + 4);
    // The time flows and starts with width 0, and the line's cell begins at the same left edge.
    // Only the time's measured width moves the line's text to the right.
    box.items = {{QRect(0, 2, 0, metrics.height()), field::kBeginTime, {}, {}, true},
                 {QRect(0, 2, right + 1, metrics.height()), field::kLineText, {}, {}, false},
                 {QRect(0, 2 + metrics.height(), right + 1, 2 * metrics.height()),
                  field::kTrimmedText,
                  {},
                  {},
                  false}};
    TTextCache cache;
    ASSERT_TRUE(cache.Open(400, 40, 1, 1));
    RowContext context;
    context.font = ViewFont();
    // Supplies a fixed text for the time, so its width is the one measured above. An empty
    // optional leaves the other fields to the usual text.
    context.ownCell = [](const TEntry&, FieldCode field) -> std::optional<std::string> {
        if (field == field::kBeginTime)
            return "10:30";
        return std::nullopt;
    };
    ASSERT_TRUE(RecordRow(entry, box, cache, context));
    cache.Close();
    ASSERT_TRUE(cache.Open(400, 40, 1, 1));
    // Nothing is lost between the lines.
    EXPECT_THAT(ReadRowTexts(box, cache),
                testing::Optional(std::vector<std::string>{"10:30", "alpha", "beta gamma", "N"}));
}

TEST_F(RowRecording, TheTimeOnTheListCountsWholeDaysFromTheMinuteTheEntryWasMade)
{
    TEntry entry = ReadEntry(AddEntry(EntryType::Task, "on the list"));
    ASSERT_NE(entry.recordId, 0);
    const PackedDateTime made{2031, 6, 1, 600};
    // Changed in memory only, so that the result does not depend on when the test runs.
    entry.buffers.header.created = made;
    // Made at minute 600 of 1 June: on 3 June, minute 599 is one minute short of two days and
    // gives 1, minute 600 gives 2. After 150 days the count is in whole weeks, 150 / 7 = 21.
    const struct {
        PackedDateTime now;
        std::string expected;
    } cases[] = {
        {{2031, 6, 1, 1380}, "0D"}, {{2031, 6, 3, 599}, "1D"},  // a minute short of two days
        {{2031, 6, 3, 600}, "2D"},  {AddDays(made, 150), "21W"},
        {{2031, 5, 30, 0}, "0D"},  // made "later" than now counts as none
    };
    for (const auto& [now, expected] : cases)
        EXPECT_EQ(BaseCellText(entry, field::kOnList, {.now = now}), expected) << now;
}

}  // namespace
}  // namespace qv
