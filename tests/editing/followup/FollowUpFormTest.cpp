/*
 * Exercises TFollowUpForm, which keeps date, alarm, notice and recurrence to itself until Store
 * copies them into an entry. The Check methods stand for leaving one field; Validate stands for OK
 * and gets the texts of all three fields at once. Validate returns nothing when all is well, and
 * otherwise the field and message of the refusal, so ASSERT_FALSE on it means that OK went
 * through. Changes and Relative then tell which parts were touched and which were typed as steps.
 */
#include "editing/followup/FollowUpForm.h"

#include "entries/Now.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"

#include <gmock/gmock.h>

namespace qv {
namespace {

constexpr PackedDateTime kToday{2031, 3, 12, 9 * 60};
// Differs from today on purpose: a date that the form supplies itself shows by its value which of
// the two it came from.
constexpr PackedDateTime kViewDate{2031, 4, 1};
constexpr PackedDateTime kFollowUp{2031, 3, 20, kNoTime};

/// Weekly on one weekday: a notice may not reach the next occurrence, six days on.
const RecurrenceInfo kWeekly{RecurrencePattern{RecurrenceKind::Weekly, 0, 0x01}, {}, MaxDate};

// Questions and notices share one list here, so an empty list proves that the form said nothing at
// all.
class TScriptedPrompts : public TFormPrompts {
public:
    bool Confirm(const std::string& text) override
    {
        asked.push_back(text);
        return answer;
    }
    void Inform(const std::string& text) override { asked.push_back(text); }

    bool answer = true;
    std::vector<std::string> asked;
};

class FollowUpFormTest : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        gNow = kToday;
    }

    /// A stored note with a follow-up on kFollowUp at 10:00, two days' notice; read as the dialog gets it.
    TEntry DatedNote()
    {
        const RecordId record = AddEntry(EntryType::Note, "call back", [](EntryBuffers& buffers) {
            buffers.header.mainDate = kFollowUp;
            buffers.header.alarm = kFollowUp.WithMinute(600);
            buffers.header.advanceNotice = AdvanceNotice(2, DateUnit::Days);
        });
        TEntry entry(session_);
        EXPECT_TRUE(entry.Read(record, ReadMode::Full, LockType::None));
        entry.SaveOriginal();
        return entry;
    }

    // Has neither a date nor a stored record, so any date found later was supplied by the form.
    TEntry NewNote()
    {
        TEntry entry(session_);
        entry.InitNew(EntryType::Note);
        return entry;
    }

    TScriptedPrompts prompts_;
};

TEST_F(FollowUpFormTest, OpensOnTheEntrysFollowUpOrTheViewsDay)
{
    TEntry dated = DatedNote();
    TFollowUpForm form(dated, false, false, kViewDate, prompts_);
    EXPECT_EQ(form.DateText(), "Thu-Mar 20,2031");
    EXPECT_EQ(form.AlarmText(), "10:00am");
    EXPECT_EQ(form.NoticeText(), "2 Days");

    TEntry undated = NewNote();
    // Without a follow-up of its own, the entry is offered the view's day, in the text and in the
    // picker alike.
    TFollowUpForm proposed(undated, false, false, kViewDate, prompts_);
    EXPECT_EQ(proposed.DateText(), "Tue-Apr 1,2031");
    EXPECT_EQ(proposed.PickerDate(), kViewDate);
}

TEST_F(FollowUpFormTest, ClearingTheDateTakesTheAlarmAndTheNoticeAlong)
{
    // Whether the focus left the date field for another field first, or went straight to OK.
    for (const bool leftFirst : {true, false}) {
        TEntry entry = DatedNote();
        TFollowUpForm form(entry, false, false, kViewDate, prompts_);
        // Straight to OK, the alarm and notice texts are still the old "10:00am" and "2 Days". The
        // emptied date must win over them; they may not bring a date back, as freshly typed ones
        // do in the next test.
        FollowUpTexts texts{"", form.AlarmText(), form.NoticeText()};
        if (leftFirst) {
            ASSERT_TRUE(form.CheckDate("").ok);
            EXPECT_EQ(form.AlarmText(), "");
            EXPECT_EQ(form.NoticeText(), "No");
            // Read again, as the dialog shows the fields that the form has just emptied.
            texts = {"", form.AlarmText(), form.NoticeText()};
        }
        ASSERT_FALSE(form.Validate(texts)) << leftFirst;
        form.Store(entry);
        EXPECT_FALSE(entry.Header().mainDate.IsDated()) << leftFirst;
        EXPECT_FALSE(entry.Header().HasAlarm()) << leftFirst;
        EXPECT_EQ(entry.Header().advanceNotice, AdvanceNotice(0, DateUnit::Days)) << leftFirst;
        EXPECT_EQ(form.Changes(), ChangeFlags({ChangedDate, ChangedAlarm, ChangedAdvance})) << leftFirst;
    }
}

TEST_F(FollowUpFormTest, AnAlarmOrANoticeWithoutADateGivesTheFollowUpOne)
{
    // An alarm takes the view's day, April 1. A notice counts from today instead: March 12 plus
    // one week is March 19. Both ways of reaching OK must end on the same day.
    const struct {
        const char* what;
        bool leftFirst;
        FollowUpTexts texts;
        PackedDateTime date;
        int alarm;
    } cases[] = {
        {"an alarm, leaving the field", true, {"", "10:00", "No"}, kViewDate, 600},
        {"an alarm, straight to OK", false, {"", "10:00", "No"}, kViewDate, 600},
        {"a notice, leaving the field", true, {"", "", "1 Week"}, PackedDateTime{2031, 3, 19}, kNoTime},
        {"a notice, straight to OK", false, {"", "", "1 Week"}, PackedDateTime{2031, 3, 19}, kNoTime},
    };
    for (const auto& [what, leftFirst, texts, date, alarm] : cases) {
        // A note that recurred, made a single follow-up again: it has no day yet.
        TEntry entry = NewNote();
        TFollowUpForm form(entry, true, false, kViewDate, prompts_);
        // The form was opened as recurring, so it has to be switched back to a single date before
        // the fields count.
        form.ChooseDate();
        FollowUpTexts typed = texts;
        if (leftFirst) {
            const bool alarmTyped = !texts.alarm.empty();
            ASSERT_TRUE((alarmTyped ? form.CheckAlarm(texts.alarm) : form.CheckNotice(texts.notice)).ok);
            typed.date = form.DateText();  // shown again
            EXPECT_FALSE(typed.date.empty()) << what;
        }
        ASSERT_FALSE(form.Validate(typed)) << what;
        form.Store(entry);
        EXPECT_EQ(CompareDates(entry.Header().mainDate, date), 0) << what << ": " << entry.Header().mainDate;
        EXPECT_EQ(entry.Header().alarm.Minute(), alarm) << what;
        // The notice rows have no alarm, hence no day to compare.
        if (alarm != kNoTime) {
            EXPECT_EQ(CompareDates(entry.Header().alarm, date), 0) << what << ": the alarm goes off that day";
        }
        EXPECT_TRUE(form.Changes().Has(ChangedDate)) << what;
    }
}

TEST_F(FollowUpFormTest, ARecurringFollowUpGoesBackMarkedAndWithItsSeries)
{
    TEntry entry = DatedNote();
    TFollowUpForm form(entry, false, false, kViewDate, prompts_);
    const RecurrenceEdit edit = form.RecurrenceToEdit();
    EXPECT_EQ(edit.info.last, MaxDate) << "a new series";
    // Only the pattern of this series survives: the first and last day given here are replaced, as
    // the expectations on the stored series show.
    form.AcceptRecurrence({kWeekly.pattern, PackedDateTime{2031, 3, 1}, PackedDateTime{2031, 5, 1}});
    EXPECT_TRUE(form.Recurring());
    EXPECT_EQ(form.DateText(), "") << "the date field gives way to the series";
    EXPECT_FALSE(form.RecurrenceText().empty());

    // The alarm of a series goes off on each of its days: typing one gives the follow-up no date.
    ASSERT_TRUE(form.CheckAlarm("8:15").ok);
    EXPECT_FALSE(form.FollowUp().IsDated());
    ASSERT_FALSE(form.Validate({"", "8:15", "No"}));
    form.Store(entry);

    // A copy, because TakeRecurringMark changes its argument: the first call finds the mark and
    // sets the year to 0, so the second finds none.
    PackedDateTime mainDate = entry.Header().mainDate;
    EXPECT_EQ(mainDate.Year(), kRecurringFollowUpYear);
    EXPECT_TRUE(TakeRecurringMark(mainDate));
    EXPECT_EQ(mainDate.Year(), 0);
    EXPECT_FALSE(TakeRecurringMark(mainDate));
    const RecurrenceInfo& stored = entry.buffers.recurrence;
    EXPECT_EQ(stored.pattern, kWeekly.pattern);
    EXPECT_EQ(stored.first, kViewDate) << "a note's series runs from the view's day";
    EXPECT_EQ(stored.last, MaxDate);
    EXPECT_EQ(entry.Header().alarm.Minute(), 8 * 60 + 15);
    // The note began with two days' notice; the "No" at OK has cleared it.
    EXPECT_EQ(entry.Header().advanceNotice.Count(), 0);
}

TEST_F(FollowUpFormTest, TheNoticeIsHeldAgainstTheSeriesChosenHere)
{
    TEntry entry = DatedNote();
    TFollowUpForm form(entry, false, false, kViewDate, prompts_);
    EXPECT_FALSE(form.Validate({"3/20/2031", "", "3 Months"})) << "a single day has no limit";
    // From here on the next occurrence is seven days away, so the notice that just passed is too
    // long and six days is the most allowed.
    form.AcceptRecurrence(kWeekly);
    const auto refusal = form.Validate({"", "", "3 Months"});
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->field, FollowUpField::Notice);
    EXPECT_EQ(refusal->message, "Advanced Notice Can't Exceed 6 Day(s).");
    EXPECT_FALSE(form.Validate({"", "", "6 Days"}));
}

TEST_F(FollowUpFormTest, OkRefusesWhatCannotBeReadAndAsksAboutADayInThePast)
{
    TEntry entry = DatedNote();
    // Each row gets a form of its own on the same entry. Nothing is stored, so every form starts
    // from March 20 again.
    const struct {
        FollowUpTexts texts;
        bool answer;
        std::optional<FollowUpField> refused;
        std::size_t questions;
    } cases[] = {
        {{"qqq", "", "No"}, true, FollowUpField::Date, 0},
        {{"3/20/2031", "qqq", "No"}, true, FollowUpField::Alarm, 0},
        {{"3/20/2031", "", "qqq"}, true, FollowUpField::Notice, 0},
        {{"3/1/2031", "", "No"}, false, FollowUpField::Date, 1},  // in the past, and cancelled
        {{"3/1/2031", "", "No"}, true, std::nullopt, 1},
        {{"1/1/1753", "", "No"}, true, std::nullopt, 0},  // the earliest day is no day in the past
    };
    for (const auto& [texts, answer, refused, questions] : cases) {
        prompts_.asked.clear();
        prompts_.answer = answer;
        TFollowUpForm form(entry, false, false, kViewDate, prompts_);
        const auto refusal = form.Validate(texts);
        // An empty optional on both sides means that OK went through.
        EXPECT_EQ(refusal ? std::optional(refusal->field) : std::nullopt, refused)
            << texts.date << texts.alarm;
        EXPECT_EQ(prompts_.asked.size(), questions) << texts.date;
        if (questions != 0) {
            EXPECT_THAT(prompts_.asked, testing::Each("Please note that date is in past."));
        }
    }

    // A refused OK leaves the form as it was: a step typed into the date counts once, at the OK that passes.
    TFollowUpForm stepped(entry, false, false, kViewDate, prompts_);
    ASSERT_TRUE(stepped.Validate({"+3 d", "qqq", "No"}));
    ASSERT_TRUE(stepped.Validate({"+3 d", "", "qqq"}));
    ASSERT_FALSE(stepped.Validate({"+3 d", "", "No"}));
    // March 20 plus three days, counted from the entry's own date and not from today. Had the two
    // refused attempts counted as well, the result would be March 29.
    EXPECT_EQ(stepped.FollowUp(), (PackedDateTime{2031, 3, 23, kNoTime}));

    // The day that the entry already has is not questioned, however long ago it lies.
    gNow = PackedDateTime{2031, 6, 1};
    prompts_.asked.clear();
    TFollowUpForm later(entry, false, false, kViewDate, prompts_);
    EXPECT_FALSE(later.Validate({later.DateText(), "", "No"}));
    EXPECT_TRUE(prompts_.asked.empty());
}

TEST_F(FollowUpFormTest, MultipleModifyTouchesOnlyWhatWasTyped)
{
    TEntry entry = NewNote();
    TFollowUpForm form(entry, false, true, kViewDate, prompts_);
    EXPECT_EQ(form.DateText(), "Unchanged");
    EXPECT_EQ(form.AlarmText(), "Unchanged");
    EXPECT_EQ(form.NoticeText(), "Unchanged");
    // Any case will do, and "Changed" leaves a field alone just like "Unchanged".
    ASSERT_FALSE(form.Validate({"unchanged", "Changed", "UNCHANGED"}));
    EXPECT_EQ(form.Changes(), ChangeFlags());

    // A notice alone gives no date to every selected entry.
    ASSERT_FALSE(form.Validate({"Unchanged", "Unchanged", "2 Weeks"}));
    EXPECT_EQ(form.Changes(), ChangeFlags(ChangedAdvance));
    // Unlike in a single entry, where a notice without a date brings one along.
    EXPECT_FALSE(form.FollowUp().IsDated());

    // Steps typed with a sign are steps for the template, not values.
    TFollowUpForm steps(entry, false, true, kViewDate, prompts_);
    // Checked as the focus moves on, then again by OK: each step counts once, and from today, whatever
    // day was typed before it.
    ASSERT_TRUE(steps.CheckDate("4/20/2031").ok);
    ASSERT_TRUE(steps.CheckDate("+3 d").ok);
    ASSERT_TRUE(steps.CheckAlarm("-15 min").ok);
    ASSERT_FALSE(steps.Validate({"+3 d", "-15 min", "Unchanged"}));
    EXPECT_TRUE(steps.Relative().date);
    EXPECT_TRUE(steps.Relative().alarm);
    EXPECT_EQ(steps.Relative().alarmShift, -15);
    // Neither the typed April 20 nor the repeated check shifts the result: counting from the
    // former would give April 23, and counting twice March 18.
    EXPECT_EQ(CompareDates(steps.FollowUp(), PackedDateTime{2031, 3, 15}), 0) << "three days after today";
    EXPECT_TRUE(prompts_.asked.empty());
}

}  // namespace
}  // namespace qv
