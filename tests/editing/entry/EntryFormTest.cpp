/*
 * Drives TEntryForm as its dialog would, but without a window: a test prepares a TEntry, builds a
 * form on it with the view's day and scripted prompts, and feeds it field texts. The form writes
 * straight into that entry, so the expectations read the entry's header and buffers after each
 * call. Several checks take a bool that is false when the focus leaves the field and true at OK;
 * messages, questions and limits are held back until OK. Saving is covered with stored records,
 * and the end of the file tests the free functions for captions and small text rules.
 */
#include "editing/entry/EntryForm.h"

#include "editing/recurrence/OccurrenceChoice.h"
#include "entries/Now.h"
#include "entries/save/SaveEntry.h"
#include "storage/Layout.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"

#include <gmock/gmock.h>

namespace qv {
namespace {

// Minute 540, 9:00am. The clock and most forms' view day both use this value, so a test that must
// tell the two apart passes another view day.
constexpr PackedDateTime kToday{2031, 3, 12, 9 * 60};

// Answers the form's questions without a user. Questions and plain notices go into separate lists,
// so a test can tell that a question was asked and not merely a message shown.
class TScriptedPrompts : public TFormPrompts {
public:
    bool Confirm(const std::string& text) override
    {
        asked.push_back(text);
        return answer;
    }
    void Inform(const std::string& text) override { told.push_back(text); }

    // Read at each Confirm, so a test may change it between two checks of the same form.
    bool answer = true;
    std::vector<std::string> asked;
    std::vector<std::string> told;
};

class EntryFormTest : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        // Set after the base class's set-up, so that this is the clock in force when the test body
        // starts.
        gNow = kToday;
    }

    // Gives an entry that exists in memory only. Tests that need a stored record go through
    // AddEntry instead.
    TEntry NewEntry(EntryType type)
    {
        TEntry entry(session_);
        entry.InitNew(type);
        return entry;
    }

    TScriptedPrompts prompts_;
};

TEST_F(EntryFormTest, TimesKeepTheEndAndFollowTheStart)
{
    // start and length before; which field gets what text; then start, length, and whether it was taken
    enum Field { Start, End };
    // Times and lengths are minutes. In the first row 600 + 60 puts the end at 660; a start of 630
    // leaves 30. In the fourth, 1:00 is read as 780, and 780 - 660 gives 120.
    const struct {
        int start, length;
        Field field;
        const char* typed;
        int startAfter, lengthAfter;
        bool ok;
    } cases[] = {
        {600, 60, Start, "10:30", 630, 30, true},  // the end stays at 11:00
        {600, 60, Start, "11:30", 690, 0, true},   // not before the start
        {600, 60, Start, "", kNoTime, 0, true},    // no start, no end
        {660, 0, End, "1:00", 660, 120, true},     // 1:00 after 11:00 is in the afternoon
        {840, 0, End, "13:00", 840, 0, false},     // 13:00 before 14:00 is refused
        {600, 0, End, "1 hr", 600, 60, true},      // a step counts from the start
        {kNoTime, 0, End, "13:00", kNoTime, 0, false},
    };
    for (const auto& c : cases) {
        TEntry entry = NewEntry(EntryType::Schedule);
        entry.Header().mainDate = kToday.WithMinute(c.start);
        // The header keeps the end as a length in encoded form, not as a clock time, so the row's
        // minutes have to go through EndAfter. The same field holds a number of days for a
        // multi-day span.
        entry.Header().schedule.end = ScheduleFields::EndAfter(c.length);
        TEntryForm form(entry, false, kToday, prompts_);
        // The false says that the focus only leaves the end field. That is why a refused row gives
        // ok == false and still no message.
        const FieldView view = c.field == Start ? form.CheckStart(c.typed) : form.CheckEnd(c.typed, false);
        EXPECT_EQ(view.ok, c.ok) << c.typed;
        EXPECT_FALSE(view.error) << "a message only at OK: " << c.typed;
        EXPECT_EQ(entry.Header().mainDate.Minute(), c.startAfter) << c.typed;
        EXPECT_EQ(entry.Header().schedule.Length(), c.lengthAfter) << c.typed;
        // Holds for the refused and the emptied rows too: no typed time may turn the entry into a
        // multi-day span.
        EXPECT_TRUE(entry.Header().schedule.EndsSameDay()) << c.typed;
    }

    TEntry entry = NewEntry(EntryType::Schedule);
    entry.Header().mainDate = kToday.WithMinute(840);
    TEntryForm form(entry, false, kToday, prompts_);
    // The refused row from the table once more, now at OK, where the refusal carries its message.
    EXPECT_EQ(form.CheckEnd("13:00", true).error, "End time must follow start time.");

    // The time picker's end is taken as it is: never before the start, and no afternoon is guessed.
    entry.Header().mainDate = kToday.WithMinute(600);
    EXPECT_EQ(form.PickEnd(690).text, "11:30am");
    EXPECT_EQ(entry.Header().schedule.Length(), 90);
    // 540 lies before the start at 600. A typed end like that is refused, but a picked one is
    // accepted and cut to length 0.
    EXPECT_TRUE(form.PickEnd(540).ok);
    EXPECT_EQ(entry.Header().schedule.Length(), 0);
}

TEST_F(EntryFormTest, AFinishedTasksDateFieldEditsOnlyTheFinishDate)
{
    TEntry entry = NewEntry(EntryType::Task);
    // A reference into the entry, so the expectations below see what the form writes without
    // fetching the header again.
    EntryHeader& header = entry.Header();
    const PackedDateTime due{2031, 3, 20, kNoTime};
    header.mainDate = due;
    header.alarm = due.WithMinute(600);
    header.advanceNotice = AdvanceNotice(2, DateUnit::Days);
    // Flag and finish date are in place before the form is built, so it opens on a finished task
    // and its date field shows March 10 instead of the due date.
    header.typeByte.Set(TypeFlag::Finished);
    header.task.finished = PackedDateTime{2031, 3, 10, kFinishedMinute};
    TEntryForm form(entry, false, kToday, prompts_);
    EXPECT_EQ(form.DateText(), "Mon-Mar 10,2031");

    EXPECT_TRUE(form.CheckDate("3/11/2031", false).ok);
    EXPECT_EQ(header.task.finished, (PackedDateTime{2031, 3, 11, kFinishedMinute}));
    EXPECT_TRUE(form.CheckDate("", false).ok);  // even a cleared field leaves the due date alone
    EXPECT_EQ(header.mainDate, due);
    EXPECT_EQ(header.alarm, due.WithMinute(600));
    EXPECT_EQ(header.advanceNotice, AdvanceNotice(2, DateUnit::Days));
    EXPECT_TRUE(header.IsFinished());

    // The same empty text as before, but at OK. Only now does the finished flag go, so passing
    // through an empty field cannot reopen a task.
    EXPECT_TRUE(form.CheckDate("", true).ok);
    EXPECT_FALSE(header.IsFinished()) << "clearing the finish date at OK reopens the task";
    EXPECT_TRUE(prompts_.asked.empty());
}

TEST_F(EntryFormTest, ClearingTheDateClearsAlarmAndNotice)
{
    TEntry entry = NewEntry(EntryType::Task);
    entry.Header().mainDate = PackedDateTime{2031, 3, 20, kNoTime};
    entry.Header().alarm = entry.Header().mainDate.WithMinute(600);
    entry.Header().advanceNotice = AdvanceNotice(2, DateUnit::Weeks);
    TEntryForm form(entry, false, kToday, prompts_);
    // The word "none" works like an empty field.
    EXPECT_TRUE(form.CheckDate("none", false).ok);
    EXPECT_FALSE(entry.Header().HasAlarm());
    // The count drops to 0 but the unit stays Weeks, so comparing with zero days would not do.
    EXPECT_EQ(entry.Header().advanceNotice, AdvanceNotice(0, DateUnit::Weeks));

    // A time for the alarm then gives the task the day that the view shows.
    const PackedDateTime viewDate{2031, 4, 1};
    // Works on the entry that the first form left without a date. The view's day differs from
    // today here, which shows which of the two the alarm falls back on.
    TEntryForm again(entry, false, viewDate, prompts_);
    EXPECT_TRUE(again.CheckAlarm("10:00").ok);
    EXPECT_EQ(CompareDates(entry.Header().mainDate, viewDate), 0);
    EXPECT_EQ(entry.Header().alarm, viewDate.WithMinute(600));
}

TEST_F(EntryFormTest, APastDateIsQuestionedOnceAtOk)
{
    TEntry entry = NewEntry(EntryType::Schedule);
    TEntryForm form(entry, false, kToday, prompts_);
    EXPECT_TRUE(form.CheckDate("3/1/2031", false).ok);
    EXPECT_TRUE(prompts_.asked.empty()) << "leaving the field does not ask";

    prompts_.answer = false;
    // The same text that passed a moment ago. At OK the question is put, and the answer "no" makes
    // the check fail.
    const FieldView refused = form.CheckDate("3/1/2031", true);
    EXPECT_FALSE(refused.ok);
    EXPECT_THAT(prompts_.asked, testing::ElementsAre("Please note that date is in past."));

    prompts_.asked.clear();
    // The prompt would still answer "no", so a question here would refuse the date as well as
    // leave a trace in the list.
    EXPECT_TRUE(form.CheckDate("1/1/1753", true).ok);
    EXPECT_TRUE(prompts_.asked.empty()) << "the earliest year never asks";
}

TEST_F(EntryFormTest, TheNoticeOfASeriesMayNotReachTheNextOccurrence)
{
    TEntry entry = NewEntry(EntryType::Schedule);
    // Weekly from today without an end. Occurrences lie seven days apart, so the longest notice
    // that stays short of the next one is six days.
    entry.buffers.recurrence = {RecurrencePattern(RecurrenceKind::Weekly, 0, 0x02), kToday, MaxDate};
    TEntryForm form(entry, false, kToday, prompts_);
    EXPECT_TRUE(form.CheckNotice("3 Months", false).ok) << "the limit binds at OK";
    const FieldView refused = form.CheckNotice("3 Months", true);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "Advanced Notice Can't Exceed 6 Day(s).");

    // Exactly at the limit, and accepted. The view's text comes back in the form's own spelling,
    // whatever case was typed.
    const FieldView taken = form.CheckNotice("6 days", true);
    EXPECT_TRUE(taken.ok);
    EXPECT_EQ(taken.text, "6 Days");
    EXPECT_EQ(entry.Header().advanceNotice, AdvanceNotice(6, DateUnit::Days));
    EXPECT_EQ(form.CheckNotice("No", true).text, "No");
}

TEST_F(EntryFormTest, AMultiDaySpanIsStoredAsASeriesAndCollapsesWhenEmpty)
{
    TEntry entry = NewEntry(EntryType::Schedule);
    entry.Header().mainDate = PackedDateTime{2031, 3, 20, kNoTime};
    // What an earlier pattern left in the low bits of its rule is kept.
    entry.buffers.recurrence.pattern = *Decode<RecurrencePattern>(Bytes{0x00, 0x0A, 0x17, 0x12});
    TEntryForm form(entry, false, kToday, prompts_);
    // The form has to be in multi-day mode before an end date is checked. The span is then
    // measured from the entry's main date, March 20.
    form.ChooseMultiDay();

    EXPECT_TRUE(form.CheckEndDate("3/23/2031", true).ok);
    // Compares the encoded bytes as well, since the getters below each give only one part of the
    // pattern.
    EXPECT_EQ(Encode(entry.buffers.recurrence.pattern), (Bytes{0xFF, 0x00, 0x03, 0xFE}));
    // March 20 to 23 is three days, stored as 6. The even value is what tells a span from a length
    // within one day.
    EXPECT_EQ(entry.Header().schedule.end, 6) << "twice the days, even";
    EXPECT_TRUE(entry.IsMultiDay());
    const RecurrenceInfo& series = entry.buffers.recurrence;
    EXPECT_EQ(series.first, (PackedDateTime{2031, 3, 20}));
    EXPECT_EQ(series.last, (PackedDateTime{2031, 3, 23}));
    EXPECT_EQ(series.pattern.Priority(), 0xFF);
    EXPECT_EQ(series.pattern.Kind(), RecurrenceKind::Weekly);
    EXPECT_EQ(series.pattern.Value(), 0x7F) << "byte 3 is 0xFE";
    EXPECT_EQ(series.pattern.Selector(), 0);
    EXPECT_EQ(entry.Header().hasRepeatKey, 1);

    const FieldView before = form.CheckEndDate("3/19/2031", true);
    EXPECT_FALSE(before.ok);
    EXPECT_EQ(before.error, "End date must follow start date.");

    // An end on the start day is accepted but leaves no span. Everything that made the entry a
    // series must go together: the form's mode, the encoded end, the pattern and the repeat key
    // flag. A flag left at 1 would announce a series that is no longer there.
    EXPECT_TRUE(form.CheckEndDate("3/20/2031", true).ok);
    EXPECT_TRUE(form.SpanCollapsed());
    EXPECT_FALSE(form.MultiDay());
    EXPECT_TRUE(entry.Header().schedule.EndsSameDay());
    EXPECT_FALSE(entry.buffers.recurrence.IsSeries());
    EXPECT_EQ(entry.Header().hasRepeatKey, 0);
}

TEST_F(EntryFormTest, RelativeChangesGoIntoTheHeaderOfATemplateOnly)
{
    // The same typing goes into a real entry and into the template for many entries. The first
    // takes the results, the second has to carry the steps.
    for (const bool multipleModify : {false, true}) {
        TEntry entry = NewEntry(EntryType::Schedule);
        entry.Header().mainDate = kToday.WithMinute(600);
        // A copy, not a reference: the form changes the entry's own header, and the old values are
        // needed afterwards.
        const EntryHeader before = entry.Header();
        TEntryForm form(entry, multipleModify, kToday, prompts_);
        EXPECT_TRUE(form.CheckStart("+1 hr").ok);
        EXPECT_TRUE(form.CheckAlarm("-30 min").ok);
        EXPECT_TRUE(form.CheckDate("+2 d", false).ok);
        // Called for the real entry too, where it must leave the header's bookkeeping fields as
        // they were.
        form.WriteTemplate();

        const EntryHeader& header = entry.Header();
        if (!multipleModify) {
            // A real entry's queue links, text size and word lists are not touched.
            EXPECT_EQ(header.queueNext, before.queueNext);
            EXPECT_EQ(header.queuePrev, before.queuePrev);
            EXPECT_EQ(header.textSize, before.textSize);
            EXPECT_EQ(header.oldWordList, before.oldWordList);
            EXPECT_EQ(header.newWordList, before.newWordList);
            // Both steps are worked out: two days after March 12, and 600 + 60 minutes.
            EXPECT_EQ(header.mainDate, (PackedDateTime{2031, 3, 14, 660}));
            continue;
        }
        // The start is not moved in the template; mainDate keeps minute 600 and the 60 travels as
        // a shift. The date step is worked out once, from today, because the result is the same
        // for every entry.
        const RelativeChanges changes = ReadTemplateChanges(header);
        EXPECT_TRUE(changes.start && changes.alarm && changes.date);
        EXPECT_EQ(changes.startShift, 60);
        EXPECT_EQ(changes.alarmShift, -30);
        EXPECT_EQ(header.mainDate, (PackedDateTime{2031, 3, 14, 600}))
            << "the day that the step leads to from today";
    }
}

TEST_F(EntryFormTest, TextThatDiffersFromTheStoredTextCountsAsChanged)
{
    const RecordId record = AddEntry(EntryType::Note, "stored");
    ASSERT_NE(record, 0);
    TEntry entry(session_);
    ASSERT_TRUE(entry.Read(record, ReadMode::Full, LockType::None));
    entry.SaveOriginal();
    entry.buffers.text = "handed over";  // as a view's own editor leaves it
    entry.SaveOriginal();
    // Put back last, so that the old and the current text differ when PrepareSave looks at them.
    entry.oldBuffers->text = "stored";
    TEntryForm form(entry, false, kToday, prompts_);
    // Nothing has set the text flag so far; PrepareSave has to find the difference itself.
    form.PrepareSave();
    EXPECT_TRUE(entry.changeFlags.Has(ChangedText));

    form.StoreText("unspecified.", 8, EntryHeader::kNoRightMargin);
    EXPECT_EQ(entry.buffers.text, "");
    // An empty text still has size 1, not 0.
    EXPECT_EQ(entry.Header().textSize, 1);
}

TEST_F(EntryFormTest, SplittingOffAnOccurrenceMovesTheSeriesOnlyWhenTheEntryIsSaved)
{
    const PackedDateTime first{2031, 3, 10, 600};
    const RecordId series = AddEntry(EntryType::Schedule, "standup", [&](EntryBuffers& buffers) {
        buffers.header.mainDate = first;
        buffers.recurrence = {RecurrencePattern::Daily(), first.DateOnly(), PackedDateTime{2031, 3, 16}};
    });
    ASSERT_NE(series, 0);
    // Builds what the dialog holds after a single occurrence was chosen: the series' contents, cut
    // loose from its record, without pattern or repeat slot, and dated on the occurrence. Save
    // gets the series and the day, so that it can take that day out.
    const auto split = [&](PackedDateTime occurrence) {
        TEntry entry(session_);
        EXPECT_TRUE(entry.Read(series, ReadMode::Full, LockType::None));
        entry.DetachFromRecord();
        entry.buffers.recurrence = {};
        entry.Header().repeatSlot = kNoRepeatSlot;
        entry.Header().mainDate = occurrence.WithMinute(600);
        entry.buffers.text = "moved standup";
        TEntryForm form(entry, false, kToday, prompts_);
        // The braces matter. They fix evaluation from left to right, so recordId is read after
        // Save has run; in a plain function call the order would be open.
        return std::pair{form.Save(series, occurrence), entry.recordId};
    };

    // A day after the series' end is no occurrence: nothing is saved.
    const auto [refused, none] = split(PackedDateTime{2031, 3, 20});
    EXPECT_FALSE(refused);
    EXPECT_EQ(none, 0) << "no new entry";
    // The refused save must not have touched the series either: it still covers March 12.
    EXPECT_TRUE(IsOccurrenceOf(ReadEntry(series), PackedDateTime{2031, 3, 12}));

    const auto [saved, record] = split(PackedDateTime{2031, 3, 12});
    ASSERT_TRUE(saved);
    EXPECT_NE(record, series);
    EXPECT_EQ(ReadEntry(record).buffers.text, "moved standup");
    EXPECT_FALSE(ReadEntry(record).buffers.recurrence.IsSeries());
    // Just the one day has left the series; the day after it is still an occurrence.
    EXPECT_FALSE(IsOccurrenceOf(ReadEntry(series), PackedDateTime{2031, 3, 12}));
    EXPECT_TRUE(IsOccurrenceOf(ReadEntry(series), PackedDateTime{2031, 3, 13}));
}

TEST_F(EntryFormTest, TheCaptionSaysWhatIsEditedAndByWhomItWasMade)
{
    TEntry task = NewEntry(EntryType::Task);
    EXPECT_EQ(EntryCaption(task, false, ""), "Adding Task");
    EXPECT_EQ(EntryCaption(task, true, ""), "Modify Tasks");
    // A record id other than 0 makes the entry count as an existing one, so the caption no longer
    // says "Adding".
    task.recordId = 7;
    task.Header().typeByte.Set(TypeFlag::Finished);
    EXPECT_EQ(EntryCaption(task, false, ""), "Finished Task");
    TEntry message = NewEntry(EntryType::Message);
    message.recordId = 8;
    // The name is cut after 13 characters.
    EXPECT_EQ(EntryCaption(message, false, "ANNABELLE-LONGNAME"), "Message Sent By ANNABELLE-LON");
    EXPECT_EQ(EntryCaption(NewEntry(EntryType::Multiple), true, ""), "Modify Multiple Entries");
}

// Plain functions of their arguments, so no database fixture is needed.
TEST(EntryFormText, SmallRules)
{
    EXPECT_TRUE(IsUnchangedText("unchanged"));
    // Case does not matter, and "changed" counts as unchanged too; one extra character already
    // makes it real text.
    EXPECT_TRUE(IsUnchangedText("CHANGED"));
    EXPECT_FALSE(IsUnchangedText("Unchanged!"));

    // The name samples fit 40 less the other length, held between 2 and 38: 3 gives 37, 25 gives
    // 15, and 40 gives 2 instead of 0. The place samples fit 27 less the other length, at most 25.
    // The place in the last row is not compared.
    const struct {
        std::size_t other;
        int name, place;
    } limits[] = {
        {0, 38, 25}, {1, 38, 25}, {3, 37, 24}, {25, 15, 2}, {40, 2, -13},
    };
    for (const auto& [other, name, place] : limits) {
        EXPECT_EQ(NameLimit(other), name) << other;
        if (other <= 25) {
            EXPECT_EQ(PlaceLimit(other), place) << other;
        }
    }

    std::string text = "Jan 5,2031 9:05am - first call";
    const std::string stamp = "Jan 6,2031 2:00pm - ";
    // The new stamp goes in front with a line break after it. The returned offset lies behind the
    // stamp and before that break, where the text of the new call belongs.
    EXPECT_EQ(InsertLogCallStamp(text, stamp), stamp.size());
    EXPECT_EQ(text, "Jan 6,2031 2:00pm - \nJan 5,2031 9:05am - first call");

    EXPECT_THAT(NoticeChoices(),
                testing::ElementsAre("No", "1 Day", "2 Days", "3 Days", "1 Week", "2 Weeks", "3 Weeks",
                                     "1 Month", "2 Months", "3 Months", "1 Year", "2 Years", "3 Years"));
}

}  // namespace
}  // namespace qv
