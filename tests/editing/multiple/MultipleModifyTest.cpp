/*
 * Checks how one template entry's edits are merged into a selection of stored entries. The fixture
 * stores sample entries, selects them and opens the form on a template; saving the form reaches
 * the hook in gMultipleModify, which applies the template to gSelection and keeps the failure
 * count. The tests then read the entries back and compare them with a copy changed by hand, so an
 * unexpected change fails as surely as a missing one. Some tests skip the form's Save and call the
 * merge functions directly on a template whose change flags they set themselves. The selection,
 * clock, hook and preferences are globals, so setup and teardown matter.
 */
#include "editing/multiple/MultipleModify.h"

#include "editing/entry/EntryOpening.h"
#include "entries/Now.h"
#include "search/whocat/ChangeItem.h"
#include "search/whocat/FindOrAdd.h"
#include "storage/storfmgr/RecordLocks.h"
#include "storage/userdef/Preferences.h"
#include "support/ChildProcess.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "support/OpenPrompts.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <memory>

namespace qv {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

/// The selection that the tests change: one entry of each kind that a template treats differently.
enum class Sample { Meeting, LateMeeting, Task, Finished, Undated, Note, Message };
constexpr Sample kSamples[] = {Sample::Meeting, Sample::LateMeeting, Sample::Task,   Sample::Finished,
                               Sample::Undated, Sample::Note,        Sample::Message};

/// The parts of an entry that differ, by name: a failure then says what changed.
std::vector<std::string> Differences(const EntryBuffers& a, const EntryBuffers& b)
{
    // The names collected here appear in the gtest failure message through IsEmpty(), so an empty
    // vector means equal and no printer for the whole buffer type is needed.
    std::vector<std::string> found;
    const auto note = [&found](const char* name, bool same) {
        if (!same)
            found.emplace_back(name);
    };
    const EntryHeader& x = a.header;
    const EntryHeader& y = b.header;
    note("queue", x.queueNext == y.queueNext && x.queuePrev == y.queuePrev);
    note("textSize", x.textSize == y.textSize);
    note("word lists", x.oldWordList == y.oldWordList && x.newWordList == y.newWordList);
    note("mainDate", x.mainDate == y.mainDate);
    note("advanceNotice", x.advanceNotice == y.advanceNotice);
    note("alarm", x.alarm == y.alarm);
    note("created", x.created == y.created);
    note("modified", x.modified == y.modified);
    note("repeat", x.hasRepeatKey == y.hasRepeatKey && x.repeatSlot == y.repeatSlot);
    note("margins", x.leftMargin == y.leftMargin && x.rightMargin == y.rightMargin);
    note("typeByte", x.typeByte == y.typeByte);
    note("flagByte", x.flagByte == y.flagByte);
    note("rights", x.rights == y.rights);
    note("schedule", x.schedule == y.schedule);
    note("task", x.task == y.task);
    note("whoCatSize", x.whoCatSize == y.whoCatSize);
    // A copy of y takes over from x each field that has its own note above, so the comparison with
    // x can differ only in fields not listed. A field added to EntryHeader is therefore still
    // caught, as "header, other". A field given its own note must be copied here too, or one
    // difference is reported twice.
    EntryHeader rest = y;
    rest.queueNext = x.queueNext;
    rest.queuePrev = x.queuePrev;
    rest.textSize = x.textSize;
    rest.oldWordList = x.oldWordList;
    rest.newWordList = x.newWordList;
    rest.mainDate = x.mainDate;
    rest.advanceNotice = x.advanceNotice;
    rest.alarm = x.alarm;
    rest.created = x.created;
    rest.modified = x.modified;
    rest.hasRepeatKey = x.hasRepeatKey;
    rest.repeatSlot = x.repeatSlot;
    rest.leftMargin = x.leftMargin;
    rest.rightMargin = x.rightMargin;
    rest.typeByte = x.typeByte;
    rest.flagByte = x.flagByte;
    rest.rights = x.rights;
    rest.schedule = x.schedule;
    rest.task = x.task;
    rest.whoCatSize = x.whoCatSize;
    note("header, other", rest == x);
    note("assignees", a.whoCat.items.assignees == b.whoCat.items.assignees);
    note("categories", a.whoCat.items.categories == b.whoCat.items.categories);
    note("viewers", a.whoCat.viewers == b.whoCat.viewers);
    note("modifiers", a.whoCat.modifiers == b.whoCat.modifiers);
    note("recipients", a.whoCat.recipients == b.whoCat.recipients);
    note("whoCat, other", a.whoCat.read == b.whoCat.read && a.whoCat.kept == b.whoCat.kept &&
                              a.whoCat.declined == b.whoCat.declined);
    note("address", a.address == b.address);
    note("text", a.text == b.text);
    note("recurrence", a.recurrence == b.recurrence);
    return found;
}

// The form's Save calls Apply through gMultipleModify, and this override runs the real merge over
// the global selection that Select() filled.
class TApplyToSelection : public TMultipleModify {
public:
    bool Apply(TEntry& templateEntry) override
    {
        failures = ApplyMultipleModify(templateEntry, gSelection);
        // The result is true even when entries failed; the tests look at the count in failures
        // instead.
        return true;
    }
    // No count of failures is negative, so a test that expects 0 also notices when the first Save
    // never got as far as Apply.
    int failures = -1;
};

// Answers for both the opening of an entry and the form, which take different prompt interfaces.
// Confirm says yes, so a check that asks something goes on with the edit.
class TNoQuestions : public TNoOpenQuestions, public TFormPrompts {
public:
    bool Confirm(const std::string&) override { return true; }
    void Inform(const std::string&) override {}
};

/// The Multiple Modify form as the entry dialog opens it.
struct TTemplate {
    // The form is built on this entry, so the entry is declared before it: members are destroyed
    // in reverse order, and the form goes first.
    TEntry entry{gDatabase};
    OpenedEntry opened;
    std::unique_ptr<TEntryForm> form;
};

// A test normally calls AddSamples, then OpenTemplate, touches the form or the template, and
// saves. records_ says where each sample is stored and before_ holds its content prior to the
// change; both are keyed by Sample, so a second AddSamples replaces the first set.
class MultipleModifyTest : public TNetworkDatabaseTest {
protected:
    void SetUp() override
    {
        TNetworkDatabaseTest::SetUp();
        // A fixed clock keeps results that depend on the current time the same from run to run;
        // OpenTemplate hands gNow to the form.
        SetNow(kTestNow);
        gSelection.Clear(true, false);
        gMultipleModify = &apply_;
    }

    void TearDown() override
    {
        // The hook points to apply_, a member of this fixture, so it has to be reset before the
        // fixture is destroyed or the global would dangle.
        gMultipleModify = nullptr;
        gSelection.Clear(true, false);
    }

    RecordId Select(EntryType type, const EntryEdit& edit)
    {
        const RecordId record = AddEntry(type, "sample", edit);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // cannot be used in a function that returns a record.
        EXPECT_NE(record, 0);
        gSelection.Toggle({.record = record, .type = type}, Anchor::Keep);
        return record;
    }

    void AddSamples()
    {
        using enum EntryType;
        // From 10:00 (minute 600) to 11:00, with the alarm at 9:45 (585), 15 minutes before the
        // start. The assignees are assigned as a whole rather than added to, which makes Bob the
        // only one.
        records_[Sample::Meeting] = Select(Schedule, [](EntryBuffers& e) {
            e.header.mainDate = {2031, 3, 14, 600};
            e.header.schedule.end = ScheduleFields::EndAfter(60);
            e.header.alarm = {2031, 3, 14, 585};
            e.header.advanceNotice = AdvanceNotice(1, DateUnit::Days);
            e.whoCat.items.assignees = {.sharedNames = MemberSet::Of({kBob})};
            e.whoCat.items.categories.sharedNames.Add(5);
            e.whoCat.recipients.members.Add(kBob);
        });
        // Starts at 23 * 60 + 30 = 1410 and lasts 30 minutes, to midnight exactly, so any later
        // start runs into the end of the day. It is given no alarm, unlike the other meeting.
        records_[Sample::LateMeeting] = Select(Schedule, [](EntryBuffers& e) {
            e.header.mainDate = {2031, 3, 14, 23 * 60 + 30};
            e.header.schedule.end = ScheduleFields::EndAfter(30);
        });
        // Two shared assignees and two categories, so that taking one away leaves something behind
        // and replacing them shows that both are gone.
        records_[Sample::Task] = Select(Task, [](EntryBuffers& e) {
            e.header.mainDate = {2031, 3, 20, 0};
            e.header.task.priority = 2;
            e.header.advanceNotice = AdvanceNotice(2, DateUnit::Days);
            e.whoCat.items.assignees.sharedNames.Add(kBob);
            e.whoCat.items.assignees.sharedNames.Add(kCy);
            e.whoCat.items.categories.sharedNames.Add(5);
            e.whoCat.items.categories.sharedNames.Add(6);
        });
        // Due on the 5th but finished on the 6th: the two days differ, so a test can tell which of
        // them a date change has moved.
        records_[Sample::Finished] = Select(Task, [](EntryBuffers& e) {
            e.header.mainDate = {2031, 3, 5, 0};
            e.header.typeByte.Set(TypeFlag::Finished);
            e.header.task.finished = {2031, 3, 6, kFinishedMinute};
        });
        records_[Sample::Undated] =
            Select(Task, [](EntryBuffers& e) { e.header.mainDate = PackedDateTime{}.WithMinute(kNoTime); });
        // A daily series from March 1 with no end short of MaxDate; date edits are expected to
        // leave it alone.
        records_[Sample::Note] = Select(Note, [](EntryBuffers& e) {
            e.recurrence = {RecurrencePattern::Daily(), {2031, 3, 1}, MaxDate};
        });
        records_[Sample::Message] =
            Select(Message, [](EntryBuffers& e) { e.whoCat.recipients.members.Add(kBob); });
        // The starting point is read back from storage and not taken from the edits above, so it
        // includes whatever storing the entry filled in.
        for (const Sample sample : kSamples)
            before_[sample] = ReadEntry(records_[sample]).buffers;
        // The expectations for a series mean something only if the note was really stored as a
        // recurring entry.
        ASSERT_TRUE(before_[Sample::Note].header.HasRepeatSlot());
    }

    /// Opens the Multiple Modify form for a template of the type, as the entry dialog does.
    std::unique_ptr<TTemplate> OpenTemplate(EntryType type)
    {
        // The template lives on the heap so that its entry keeps its address when the pointer is
        // returned; the form inside was built on that entry.
        auto made = std::make_unique<TTemplate>();
        auto opening = OpenForEdit(made->entry, {.type = type, .multipleModify = true},
                                   static_cast<TOpenPrompts&>(prompts_));
        // std::get throws if the opening ended in any other result, so a template that did not
        // open stops the test here and not later at the form.
        made->opened = std::get<OpenedEntry>(opening);
        made->form = std::make_unique<TEntryForm>(made->entry, true, gNow, prompts_);
        return made;
    }

    TApplyToSelection apply_;
    TNoQuestions prompts_;
    std::map<Sample, RecordId> records_;
    std::map<Sample, EntryBuffers> before_;
};

// A template carries two images: buffers holds the names to add and oldBuffers the names to take
// away. Preparing a merge empties the first for the chosen part, and empties or fills the second
// depending on the choice.
TEST_F(MultipleModifyTest, MergingPreparesBothImagesOfOnePartOnly)
{
    // Every byte of a part, in the order of the block.
    const auto all = [](const auto&... sets) {
        // The fold over the comma operator appends the sets from left to right, so the bytes come
        // out in argument order.
        std::vector<std::uint8_t> bytes;
        (bytes.insert(bytes.end(), sets.bytes.begin(), sets.bytes.end()), ...);
        return bytes;
    };
    // Generic because assignees and categories are different types that share these four field
    // names.
    const auto items = [all](const auto& set) {
        return all(set.personalNames, set.personalGroups, set.sharedNames, set.sharedGroups);
    };
    const struct {
        WhoCatPart part;
        std::function<std::vector<std::uint8_t>(const EntryWhoCatBlock&)> bytes;
    } parts[] = {
        {WhoCatPart::Assignees, [items](const EntryWhoCatBlock& b) { return items(b.items.assignees); }},
        {WhoCatPart::Categories, [items](const EntryWhoCatBlock& b) { return items(b.items.categories); }},
        {WhoCatPart::Recipients,
         [all](const EntryWhoCatBlock& b) { return all(b.recipients.members, b.recipients.groups); }},
        {WhoCatPart::Viewers,
         [all](const EntryWhoCatBlock& b) { return all(b.viewers.members, b.viewers.groups); }},
        {WhoCatPart::Modifiers,
         [all](const EntryWhoCatBlock& b) { return all(b.modifiers.members, b.modifiers.groups); }},
    };
    for (const auto& [part, bytes] : parts) {
        for (const WhoCatChoice choice :
             {WhoCatChoice::SelectMore, WhoCatChoice::Deselect, WhoCatChoice::ReplaceAll}) {
            TEntry templateEntry(session_);
            templateEntry.InitNew(EntryType::Multiple);
            // Names everywhere in both images, so that what the merge leaves alone shows.
            EntryWhoCatBlock everyone;
            // The complement must set whole bytes, spare bits included, because the checks below
            // compare bytes with 0xFF. A set of 90 bits, for instance, does not end on a byte
            // boundary.
            everyone.items = {~AssigneeSet{}, ~CategorySet{}};
            for (Audience* audience : {&everyone.viewers, &everyone.modifiers, &everyone.recipients})
                *audience = {~MemberSet{}, ~GroupSet{}};
            templateEntry.buffers.whoCat = everyone;
            // This has to follow the assignment above: it copies the full sets into oldBuffers, so
            // both images start with every bit set.
            templateEntry.SaveOriginal();
            MergeWhoCatSets(templateEntry, part, choice);

            const EntryWhoCatBlock& add = templateEntry.buffers.whoCat;
            const EntryWhoCatBlock& remove = templateEntry.oldBuffers->whoCat;
            // ReplaceAll takes every name away before adding, so its removal image is all ones.
            // SelectMore and Deselect start with nothing to remove, and the user's picks are put
            // in afterwards.
            const int filled = choice == WhoCatChoice::ReplaceAll ? 0xFF : 0;
            const auto trace = [&](WhoCatPart of) {
                return std::to_string(static_cast<int>(part)) + " with " +
                       std::to_string(static_cast<int>(choice)) + ", part " +
                       std::to_string(static_cast<int>(of));
            };
            EXPECT_THAT(bytes(add), Each(0)) << trace(part);
            EXPECT_THAT(bytes(remove), Each(filled)) << trace(part);
            // The parts lie apart: the merge of one leaves every other as it was, in both images.
            for (const auto& other : parts) {
                if (other.part == part)
                    continue;
                EXPECT_THAT(other.bytes(add), Each(0xFF)) << trace(other.part);
                EXPECT_THAT(other.bytes(remove), Each(0xFF)) << trace(other.part);
            }
        }
    }
}

TEST_F(MultipleModifyTest, NothingTouchedLeavesEveryEntryAsItWas)
{
    AddSamples();
    // The same samples serve all four templates, as none may change them. An entry altered in one
    // round would also differ in the rounds after it.
    for (const EntryType type :
         {EntryType::Multiple, EntryType::Schedule, EntryType::Task, EntryType::Message}) {
        auto made = OpenTemplate(type);
        // OK checks the untouched fields, which read "Unchanged", and none of them.
        ASSERT_TRUE(made->form->Save(std::nullopt, {}));
        EXPECT_EQ(apply_.failures, 0);
        // The comparison is made without TakeBookkeeping, unlike in the tests that change
        // something, so the header's bookkeeping fields must match as well.
        for (const Sample sample : kSamples)
            EXPECT_THAT(Differences(ReadEntry(records_[sample]).buffers, before_[sample]), IsEmpty())
                << "template " << static_cast<int>(type) << ", sample " << static_cast<int>(sample);
    }
}

// Each row touches one control of the form the way its check does, and says by hand how each sample
// changes; everything else about the samples must stay as it was.
TEST_F(MultipleModifyTest, EachControlChangesItsFieldAndNoOther)
{
    using enum Sample;
    using Edit = std::function<void(Sample, EntryBuffers&)>;
    // touch edits the opened template, and expect makes the same change by hand on a copy of the
    // stored sample. A sample that expect does not mention must come back unchanged.
    const struct {
        const char* name;
        EntryType type;
        std::function<void(TTemplate&)> touch;
        Edit expect;
    } rows[] = {
        {"typed date", EntryType::Multiple,
         [](TTemplate& t) { ASSERT_TRUE(t.form->CheckDate("3/18/2031", true).ok); },
         [](Sample sample, EntryBuffers& e) {
             EntryHeader& h = e.header;
             switch (sample) {
             case Meeting:
                 // Only the day is replaced and the minute stays 600. The alarm moves along by the
                 // same four days, 14 to 18, and so remains 15 minutes before the start.
                 h.mainDate = {2031, 3, 18, 600};
                 h.alarm = {2031, 3, 18, 585};
                 return;
             case LateMeeting:
                 h.mainDate = {2031, 3, 18, 1410};
                 return;
             case Finished:  // the day it was finished, and it stays finished
                 // The due date, March 5, is not touched: for a finished task the typed day goes
                 // to the finish date.
                 h.task.finished = {2031, 3, 18, kFinishedMinute};
                 return;
             case Note:  // a series keeps its days
                 return;
             default:  // the undated get the day, at their own minute
                 // The dated task comes here too, going from the 20th to the 18th at minute 0,
                 // while the undated one keeps kNoTime as its minute.
                 h.mainDate = PackedDateTime{2031, 3, 18}.WithMinute(h.mainDate.Minute());
                 return;
             }
         }},
        {"three days on", EntryType::Multiple,
         [](TTemplate& t) { ASSERT_TRUE(t.form->CheckDate("+3 d", true).ok); },
         [](Sample sample, EntryBuffers& e) {
             // A relative date counts from each entry's own day, not from one common day: 14 + 3 =
             // 17 for the meetings and 20 + 3 = 23 for the task. An entry without a day has
             // nothing to count from.
             EntryHeader& h = e.header;
             switch (sample) {
             case Meeting:
                 h.mainDate = {2031, 3, 17, 600};
                 h.alarm = {2031, 3, 17, 585};
                 return;
             case LateMeeting:
                 h.mainDate = {2031, 3, 17, 1410};
                 return;
             case Task:
                 h.mainDate = {2031, 3, 23, 0};
                 return;
             case Finished:  // stays finished, three days later
                 // Counted from the day it was finished, 6 + 3 = 9, and not from its due date on
                 // the 5th.
                 h.task.finished = {2031, 3, 9, kFinishedMinute};
                 return;
             default:  // undated, recurring
                 return;
             }
         }},
        {"cleared date", EntryType::Multiple,
         [](TTemplate& t) { ASSERT_TRUE(t.form->CheckDate("", true).ok); },
         [](Sample sample, EntryBuffers& e) {
             EntryHeader& h = e.header;
             if (sample == Task) {
                 h.mainDate = PackedDateTime{}.WithMinute(0);
                 // The two days of notice are dropped together with the date they counted back
                 // from.
                 h.advanceNotice = AdvanceNotice(0, DateUnit::Days);
             } else if (sample == Finished) {  // only a cleared date reopens a task
                 // The finish day goes but its minute marker stays, and the due date of March 5 is
                 // kept.
                 h.task.finished = PackedDateTime{}.WithMinute(kFinishedMinute);
                 h.typeByte.Clear(TypeFlag::Finished);
             }
             // A Schedule entry cannot lose its day; the others had none.
         }},
        {"typed alarm", EntryType::Multiple, [](TTemplate& t) { ASSERT_TRUE(t.form->CheckAlarm("8:00").ok); },
         [](Sample sample, EntryBuffers& e) {
             EntryHeader& h = e.header;
             // 8:00 is minute 480, set on the day of each entry's main date. For the finished task
             // that is the due date, March 5, and not the 6th. The undated task, the series and
             // the message get no alarm.
             if (sample == Meeting || sample == LateMeeting || sample == Task || sample == Finished)
                 h.alarm = h.mainDate.WithMinute(480);
         }},
        {"alarm 15 minutes earlier", EntryType::Multiple,
         [](TTemplate& t) { ASSERT_TRUE(t.form->CheckAlarm("-15 min").ok); },
         [](Sample sample, EntryBuffers& e) {
             // Counted from the existing alarm and not from the start: 585 - 15 = 570.
             if (sample == Meeting)
                 e.header.alarm = {2031, 3, 14, 570};
             // With no alarm to count from, the start is used: 1410 - 15 = 1395.
             if (sample == LateMeeting)  // a timed appointment without an alarm gets one before its start
                 e.header.alarm = {2031, 3, 14, 1395};
         }},
        {"advance notice", EntryType::Multiple,
         [](TTemplate& t) { ASSERT_TRUE(t.form->CheckNotice("2 Weeks", true).ok); },
         [](Sample sample, EntryBuffers& e) {
             // The typed notice replaces the old one whatever its unit, 1 day for the meeting and
             // 2 days for the task. Samples without a day of their own, and the series, stay as
             // they are.
             if (sample == Meeting || sample == LateMeeting || sample == Task || sample == Finished)
                 e.header.advanceNotice = AdvanceNotice(2, DateUnit::Weeks);
         }},
        {"priority", EntryType::Task, [](TTemplate& t) { t.form->StorePriority(1); },
         [](Sample sample, EntryBuffers& e) {
             // The template is a Task, so its priority reaches the three tasks only; the selected
             // entries of other types are passed over without counting as failures.
             if (sample == Task || sample == Finished || sample == Undated)
                 e.header.task.priority = 1;
         }},
        {"stopwatch start", EntryType::Task,
         [](TTemplate& t) {
             // Writing to the header bypasses the form's own checks, so the row must mark the
             // change itself. The rows that go through the Check and Store methods leave that to
             // the form.
             t.entry.Header().task.stopwatchStart = {2031, 3, 12, 540};
             t.form->MarkChanged(ChangedTimerStart);
         },
         [](Sample sample, EntryBuffers& e) {
             if (sample == Task || sample == Finished || sample == Undated)
                 e.header.task.stopwatchStart = {2031, 3, 12, 540};
         }},
        {"start an hour later", EntryType::Schedule,
         [](TTemplate& t) { ASSERT_TRUE(t.form->CheckStart("+1 hr").ok); },
         [](Sample sample, EntryBuffers& e) {
             // The lengths stay: the late meeting stops at the end of the day but still lasts 30 minutes.
             if (sample == Meeting)
                 e.header.mainDate = {2031, 3, 14, 660};
             // The first meeting simply moves from 600 to 660. Here 1410 + 60 = 1470 would pass
             // the 1440 minutes of a day, so the start is held at kEndOfDay and does not roll over
             // to the 15th.
             if (sample == LateMeeting)
                 e.header.mainDate = {2031, 3, 14, kEndOfDay};
         }},
        {"start an hour earlier", EntryType::Schedule,
         [](TTemplate& t) { ASSERT_TRUE(t.form->CheckStart("-1 hr").ok); },
         [](Sample sample, EntryBuffers& e) {
             // Each keeps its end, 30 or 60 minutes after its new start.
             if (sample == Meeting)
                 e.header.mainDate = {2031, 3, 14, 540};
             // 1410 - 60 = 1350, which is 22:30. Only the start moves: the first meeting's alarm
             // keeps its minute, 585, whereas a change of date carries the alarm along.
             if (sample == LateMeeting)
                 e.header.mainDate = {2031, 3, 14, 22 * 60 + 30};
         }},
        {"start and end", EntryType::Schedule,
         [](TTemplate& t) {
             ASSERT_TRUE(t.form->CheckStart("2:00pm").ok);
             ASSERT_TRUE(t.form->CheckEnd("3:30pm", true).ok);
         },
         [](Sample sample, EntryBuffers& e) {
             if (sample == Meeting || sample == LateMeeting) {
                 // Both meetings get the same absolute times whatever they had before. The end is
                 // stored as a length, and 14:00 to 15:30 makes 90 minutes.
                 e.header.mainDate = e.header.mainDate.WithMinute(14 * 60);
                 e.header.schedule.end = ScheduleFields::EndAfter(90);
             }
         }},
        {"keep after 60 days", EntryType::Schedule, [](TTemplate& t) { t.form->StoreKeep(false); },
         [](Sample sample, EntryBuffers& e) {
             if (sample == Meeting || sample == LateMeeting)
                 e.header.typeByte.Clear(TypeFlag::Keep);
         }},
        {"urgent", EntryType::Message, [](TTemplate& t) { t.form->StoreUrgent(true); },
         [](Sample sample, EntryBuffers& e) {
             if (sample == Message)
                 e.header.flagByte.Set(EntryFlag::Urgent);
         }},
        {"categories added", EntryType::Multiple,
         [](TTemplate& t) {
             // The merge must come before the name is added, since it empties the set for this
             // part and would wipe a name already there.
             MergeWhoCatSets(t.entry, WhoCatPart::Categories, WhoCatChoice::SelectMore);
             t.entry.buffers.whoCat.items.categories.sharedNames.Add(7);
             t.form->MarkChanged(ChangedCategories);
         },
         [](Sample, EntryBuffers& e) { e.whoCat.items.categories.sharedNames.Add(7); }},
        {"categories taken away", EntryType::Multiple,
         [](TTemplate& t) {
             MergeWhoCatSets(t.entry, WhoCatPart::Categories, WhoCatChoice::Deselect);
             // A name to take away goes into the old image, not into buffers. Entries that lack
             // category 5 are simply left as they are.
             t.entry.oldBuffers->whoCat.items.categories.sharedNames.Add(5);
             t.form->MarkChanged(ChangedCategories);
         },
         [](Sample, EntryBuffers& e) { e.whoCat.items.categories.sharedNames.Remove(5); }},
        {"categories replaced", EntryType::Multiple,
         [](TTemplate& t) {
             // Category 7 ends up in both images, because the removal set is full. It still
             // arrives in every entry, so the additions win over the removals.
             MergeWhoCatSets(t.entry, WhoCatPart::Categories, WhoCatChoice::ReplaceAll);
             t.entry.buffers.whoCat.items.categories.sharedNames.Add(7);
             t.form->MarkChanged(ChangedCategories);
         },
         [](Sample, EntryBuffers& e) {
             // Nothing of the old set survives: the task loses both 5 and 6.
             e.whoCat.items.categories = CategorySet{.sharedNames = BitSet<90>::Of({7})};
         }},
        {"assignees added", EntryType::Multiple,
         [](TTemplate& t) {
             MergeWhoCatSets(t.entry, WhoCatPart::Assignees, WhoCatChoice::SelectMore);
             t.entry.buffers.whoCat.items.assignees.sharedNames.Add(kCy);
             t.form->MarkChanged(ChangedAssignees);
         },
         [](Sample sample, EntryBuffers& e) {
             if (sample == Message)  // a message has addressees, not assignees
                 return;
             // The task has Cy already, so for that sample adding the name again makes no
             // difference.
             e.whoCat.items.assignees.sharedNames.Add(kCy);
             // A new assignee may see and change an entry that is shared, as in the entry dialog.
             if (sample == Meeting) {
                 e.whoCat.viewers.members.Add(kCy);
                 e.whoCat.modifiers.members.Add(kCy);
             }
         }},
        {"assignees replaced", EntryType::Multiple,
         [](TTemplate& t) {
             MergeWhoCatSets(t.entry, WhoCatPart::Assignees, WhoCatChoice::ReplaceAll);
             t.entry.buffers.whoCat.items.assignees.sharedNames.Add(kCy);
             t.form->MarkChanged(ChangedAssignees);
         },
         [](Sample sample, EntryBuffers& e) {
             if (sample == Message)
                 return;
             // Only the assignees are replaced. Bob remains an addressee of the meeting, and no
             // name leaves the viewers or modifiers.
             e.whoCat.items.assignees = {.sharedNames = MemberSet::Of({kCy})};
             if (sample == Meeting) {
                 e.whoCat.viewers.members.Add(kCy);
                 e.whoCat.modifiers.members.Add(kCy);
             }
         }},
        {"assignees taken away", EntryType::Multiple,
         [](TTemplate& t) {
             MergeWhoCatSets(t.entry, WhoCatPart::Assignees, WhoCatChoice::Deselect);
             t.entry.oldBuffers->whoCat.items.assignees.sharedNames.Add(kBob);
             t.form->MarkChanged(ChangedAssignees);
         },
         [](Sample sample, EntryBuffers& e) {
             // The meeting keeps Bob, its only assignee; the entries without him keep theirs.
             if (sample == Task)
                 e.whoCat.items.assignees.sharedNames.Remove(kBob);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row has samples of its own.
        gSelection.Clear(true, false);
        // If the selection were not cleared first, the entries of earlier rows would still be in
        // it and would be changed again by this row's template.
        AddSamples();
        auto made = OpenTemplate(row.type);
        row.touch(*made);
        ASSERT_TRUE(made->form->Save(std::nullopt, {}));
        EXPECT_EQ(apply_.failures, 0);
        for (const Sample sample : kSamples) {
            const EntryBuffers stored = ReadEntry(records_[sample]).buffers;
            // Expectations are built on a copy, so before_ keeps the content as it was stored.
            EntryBuffers expected = before_[sample];
            row.expect(sample, expected);
            TakeBookkeeping(expected, stored);
            EXPECT_THAT(Differences(stored, expected), IsEmpty()) << "sample " << static_cast<int>(sample);
        }
    }
}

// Saving turns addressee groups into their members, so only an entry that another program stored keeps them.
TEST_F(MultipleModifyTest, AddresseeGroupsStayUnlessTheyAreTakenAway)
{
    // The group has to exist first, because the sets refer to it by the number returned here.
    const WhoCatResult team =
        WhoCatFindOrAdd(session_, {.kind = WhoCatKind::SharedAssigneeGroups, .name = "Team"});
    ASSERT_TRUE(team.HasItem());
    for (const bool takeAway : {false, true}) {
        // This entry is never stored: the addressee groups are put straight into its buffers and
        // the merge function is called on it directly, without the selection.
        TEntry entry(session_);
        entry.InitNew(EntryType::Note);
        entry.buffers.whoCat.recipients = {MemberSet::Of({kBob}), GroupSet::Of({team.item.number})};
        entry.SaveOriginal();

        auto made = OpenTemplate(EntryType::Multiple);
        MergeWhoCatSets(made->entry, WhoCatPart::Recipients, WhoCatChoice::SelectMore);
        made->entry.buffers.whoCat.recipients.members.Add(kCy);
        if (takeAway)
            made->entry.oldBuffers->whoCat.recipients.groups.Add(team.item.number);
        made->form->MarkChanged(ChangedRecipients);
        // Save is not used here, so the template is written out and its flags set by hand before
        // PlanOf reads them. The assignment leaves the addressees as the only change.
        made->form->WriteTemplate();
        made->entry.changeFlags = ChangedRecipients;
        ApplyNotifyChanges(entry, PlanOf(made->entry));

        const Audience& recipients = entry.buffers.whoCat.recipients;
        // Bob comes from the entry and Cy from the template, in both rounds. The group is gone
        // only when it was named in the removal image.
        EXPECT_EQ(recipients.members, MemberSet::Of({kBob, kCy})) << takeAway;
        EXPECT_EQ(recipients.groups.Has(team.item.number), !takeAway);
    }
}

// Where the database tells the assignees of Schedule entries or of Tasks, shared assignees that are added are
// told too; those that replace all others are not, being among the names taken away. Other entries keep their
// addressees.
TEST_F(MultipleModifyTest, NewAssigneesAreToldWhereTheDatabaseTellsAssignees)
{
    // The preferences are global, so the original options are kept and put back at the end for the
    // tests that run later.
    const Flags<NotifyOption> options = gPreferences.notifyOptions;
    const struct {
        EntryType type;
        Flags<NotifyOption> options;
        WhoCatChoice choice;
        // The option has to match the entry's own type: a Task is not told under the Schedule
        // option, and a Note is not told even with both options on.
        bool told;
    } rows[] = {
        {EntryType::Task, NotifyOption::Tasks, WhoCatChoice::SelectMore, true},
        {EntryType::Schedule, NotifyOption::Schedule, WhoCatChoice::SelectMore, true},
        {EntryType::Schedule, NotifyOption::Schedule, WhoCatChoice::ReplaceAll, false},
        {EntryType::Task, NotifyOption::Schedule, WhoCatChoice::SelectMore, false},
        {EntryType::Note, Flags<NotifyOption>{NotifyOption::Schedule, NotifyOption::Tasks},
         WhoCatChoice::SelectMore, false},
    };
    for (const auto& [type, notify, choice, told] : rows) {
        gPreferences.notifyOptions = notify;
        TEntry entry(session_);
        entry.InitNew(type);
        // Bob is an addressee from the start, which shows that telling new assignees adds to the
        // list and does not rebuild it.
        entry.buffers.whoCat.recipients = {MemberSet::Of({kBob}), {}};
        entry.SaveOriginal();

        auto made = OpenTemplate(EntryType::Multiple);
        MergeWhoCatSets(made->entry, WhoCatPart::Assignees, choice);
        made->entry.buffers.whoCat.items.assignees.sharedNames.Add(kCy);
        made->entry.changeFlags = ChangedAssignees;
        ApplyNotifyChanges(entry, PlanOf(made->entry));

        // With SelectMore, Cy is only in the names to add, and where the option fits the list
        // becomes Bob and Cy. With ReplaceAll, Cy is in the full removal image as well and the
        // list stays at Bob.
        EXPECT_EQ(entry.buffers.whoCat.recipients.members,
                  told ? MemberSet::Of({kBob, kCy}) : MemberSet::Of({kBob}))
            << static_cast<int>(type) << " " << notify.Bits() << " " << static_cast<int>(choice);
    }
    // The checks in the loop are EXPECTs, which do not leave the test, so a failed one does not
    // skip this.
    gPreferences.notifyOptions = options;
}

// The Rights dialog leaves its answers in the template; each row gives them as it would.
TEST_F(MultipleModifyTest, RightsMergeAsTheOwnerChoseThem)
{
    // The row that takes one viewer from everyone needs at least one group among the existing
    // names, and this provides it.
    ASSERT_TRUE(
        WhoCatFindOrAdd(session_, {.kind = WhoCatKind::SharedAssigneeGroups, .name = "Team"}).HasItem());
    enum Kind { Private, Shared, Everyone, Bobs };
    const auto modifyEveryone = [](TTemplate& t) {
        // The changed mark for modifying is kept apart from the rights themselves. A row that
        // leaves it out, such as the added viewer, expects the modifiers to stay as they were.
        SetModifyRightsChanged(t.entry, true);
        t.entry.Header().rights = Flags<Right>{Right::EveryoneViews, Right::EveryoneModifies};
    };
    const struct {
        const char* name;
        Kind kind;
        std::function<void(TTemplate&)> answer;
        std::function<void(EntryBuffers&)> expect;
    } rows[] = {
        {"modifying by everyone", Private, modifyEveryone,
         [](EntryBuffers& e) {
             e.header.rights.Set({Right::EveryoneViews, Right::EveryoneModifies});
             // Once everyone may view and modify, the lists of names no longer limit anything and
             // are emptied.
             e.whoCat.viewers = {};
             e.whoCat.modifiers = {};
         }},
        {"a viewer added", Private,
         [](TTemplate& t) {
             t.entry.Header().rights = Right::ViewShared;
             t.entry.buffers.whoCat.viewers.members.Add(kCy);
         },
         [](EntryBuffers& e) {
             e.header.rights.Set(Right::ViewShared);
             // Ann is a viewer although the template does not name her; it only adds Cy.
             e.whoCat.viewers = {MemberSet::Of({kAnn, kCy}), {}};
         }},
        {"both unchanged", Everyone, [](TTemplate&) {}, [](EntryBuffers&) {}},
        {"private again", Shared,
         [](TTemplate& t) {
             SetModifyRightsChanged(t.entry, true);
             // Empty rights mean private only together with the changed mark; the row that leaves
             // both out expects nothing to change.
             t.entry.Header().rights = {};
         },
         [](EntryBuffers& e) {
             // Its addressees may still read it; nobody else may change it.
             e.header.rights.Clear(Right::ModifyShared);
             e.whoCat.modifiers = {MemberSet::Of({kAnn}), {}};
             // Bob is an addressee of the shared task, so viewing cannot shrink to Ann alone, and
             // the ViewShared right stays set for that reason.
             e.whoCat.viewers = e.whoCat.recipients;
             e.whoCat.viewers.members.Add(kAnn);
         }},
        {"viewers replaced", Shared,
         [](TTemplate& t) {
             t.entry.Header().rights = Right::ViewShared;
             MergeWhoCatSets(t.entry, WhoCatPart::Viewers, WhoCatChoice::ReplaceAll);
             // The choice is recorded in addition to the prepared sets, so the viewers' part gets
             // its own answer, separate from the modifiers'.
             SetRightsChoice(t.entry, WhoCatPart::Viewers, WhoCatChoice::ReplaceAll);
             t.entry.buffers.whoCat.viewers.members.Add(kCy);
         },
         [](EntryBuffers& e) {
             // Bob stays although the viewers are replaced and he is not picked again, because an
             // addressee keeps the right to read.
             e.whoCat.viewers = e.whoCat.recipients;
             e.whoCat.viewers.members.Add(kAnn);
             e.whoCat.viewers.members.Add(kCy);
         }},
        {"one viewer taken from everyone", Everyone,
         [](TTemplate& t) {
             t.entry.Header().rights = Right::ViewShared;
             MergeWhoCatSets(t.entry, WhoCatPart::Viewers, WhoCatChoice::Deselect);
             SetRightsChoice(t.entry, WhoCatPart::Viewers, WhoCatChoice::Deselect);
             t.entry.oldBuffers->whoCat.viewers.members.Add(kBob);
         },
         [this](EntryBuffers& e) {
             // Everyone else, the groups among them, may still view it and, as before, change it.
             const AssigneeSet& existing = session_.lists.Existing().assignees;
             // "Everyone" is a flag and not a list, so one name cannot be taken out of it
             // directly. The flag has to become the list of all existing names and groups, from
             // which Bob is then removed.
             Audience others{existing.sharedNames, existing.sharedGroups};
             others.members.Remove(kBob);
             ASSERT_FALSE(others.groups.IsEmpty());
             e.header.rights.Clear({Right::EveryoneViews, Right::EveryoneModifies});
             e.header.rights.Set({Right::ViewShared, Right::ModifyShared});
             // The modifiers shrink with the viewers, although the row changes only viewing: Bob
             // may no longer modify what he may not view.
             e.whoCat.viewers = e.whoCat.modifiers = others;
         }},
        {"someone else's entry", Bobs, modifyEveryone, [](EntryBuffers&) {}},
        {"modifiers may delete", Private,
         [](TTemplate& t) {
             t.entry.Header().flagByte.Set(EntryFlag::ModifiersMayDelete);
             // This right has a change flag of its own. The row gives no answer for viewing or
             // modifying, so both must stay as stored.
             t.form->MarkChanged(kChangedDeleteRight);
         },
         [](EntryBuffers& e) { e.header.flagByte.Set(EntryFlag::ModifiersMayDelete); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        gSelection.Clear(true, false);
        const RecordId record = Select(EntryType::Task, [&](EntryBuffers& e) {
            switch (row.kind) {
            case Private:
                break;
            // Bob is made both assignee and addressee, which the rows on viewing rely on.
            case Shared:
                e.whoCat.items.assignees.sharedNames.Add(kBob);
                e.whoCat.recipients.members.Add(kBob);
                break;
            case Everyone:
                e.header.rights.Set({Right::EveryoneViews, Right::EveryoneModifies});
                break;
            case Bobs:
                e.header.SetOwner(kBob);
                break;
            }
        });
        EntryBuffers expected = ReadEntry(record).buffers;
        // Ann may modify all four kinds, Bob's entry included. The row for someone else's entry
        // therefore shows that changing rights takes ownership, beyond the right to modify.
        ASSERT_TRUE(TEntry(ReadEntry(record)).CanModify());

        auto made = OpenTemplate(EntryType::Multiple);
        // An answered Rights dialog: what it chose for viewing, and that the rights are a change.
        made->entry.Header().rights.Set(Right::Chosen);
        row.answer(*made);
        // Chosen may remain only when the answer leaves viewing and modifying both unchanged. An
        // answer that makes the entry private sets no viewing right at all, so the modify mark has
        // to be looked at too.
        if (made->entry.Header().rights.HasAny({Right::EveryoneViews, Right::ViewShared}) ||
            ModifyRightsChanged(made->entry))
            made->entry.Header().rights.Clear(Right::Chosen);
        made->form->MarkChanged(ChangedRights);
        ASSERT_TRUE(made->form->Save(std::nullopt, {}));
        EXPECT_EQ(apply_.failures, 0);

        row.expect(expected);
        const EntryBuffers stored = ReadEntry(record).buffers;
        TakeBookkeeping(expected, stored);
        EXPECT_THAT(Differences(stored, expected), IsEmpty());
        // Differences gives only the name of a field; this check adds the two values to the
        // failure message.
        EXPECT_EQ(stored.header.rights, expected.header.rights);
    }
}

TEST_F(MultipleModifyTest, EntriesInUseElsewhereStayAsTheyWereAndAreCountedOnce)
{
    std::vector<RecordId> tasks;
    for (int n = 0; n < 10; ++n)
        tasks.push_back(Select(EntryType::Task, [](EntryBuffers& e) { e.header.task.priority = 5; }));
    // The held records lie between free ones, so the run has to carry on after each failure for
    // the later tasks to change.
    const std::vector<RecordId> held{tasks[1], tasks[4], tasks[8]};
    // And one that Ann may see but not change: Bob's, with nobody else to modify it.
    const RecordId bobs = Select(EntryType::Task, [](EntryBuffers& e) {
        e.header.task.priority = 5;
        e.header.SetOwner(kBob);
        e.whoCat.items.assignees = {};
        e.header.rights.Set(Right::EveryoneViews);
    });
    // Confirms that this entry fails for lack of rights and not because of a lock, as Bob's
    // process does not lock it.
    ASSERT_FALSE(ReadEntry(bobs).CanModify());
    // The locks must belong to another user's session to count as in use elsewhere, hence a second
    // process. It takes them, reports, and then waits so that they last until Ann has finished.
    TChildProcess bob([&](const TProcessLink& ann) {
        bool locked = station_.OpenAs("BOB");
        for (const RecordId record : held)
            locked = locked && LockRecord(gDatabase.engine, Mapper::Entry, record, LockType::Modify);
        // Sent even when a lock could not be taken, so the parent is not left waiting. Such a
        // failure comes out through the return value, which the parent checks with Succeeds().
        ann.Signal();
        return locked && ann.AwaitSignal();
    });
    // Without this wait the merge could run before the locks are in place and change the held
    // tasks.
    ASSERT_TRUE(bob.AwaitSignal());

    auto made = OpenTemplate(EntryType::Task);
    made->form->StorePriority(1);
    // The merge is called directly here and not through Save, so the flag that says what to apply
    // is set by hand.
    made->entry.changeFlags = ChangedPriority;
    const int failures = ApplyMultipleModify(made->entry, gSelection);
    ReportMultipleModifyFailures(failures);
    // Comes after the merge, to keep the locks until then, and before Succeeds(), because the
    // child ends only once it is signalled.
    bob.Signal();
    EXPECT_TRUE(bob.Succeeds());

    // Three locked tasks and Bob's entry make four failures; the other seven tasks are changed.
    // ElementsAre with a single text also requires one message for all of them together.
    EXPECT_EQ(failures, 4);
    EXPECT_THAT(user_.TakeTexts(),
                ElementsAre("Unable to Modify 4 entry(s) - entry in use, or no Modify rights."));
    EXPECT_EQ(ReadEntry(bobs).Header().task.priority, 5);
    for (const RecordId record : tasks) {
        const bool wasHeld = std::ranges::find(held, record) != held.end();
        EXPECT_EQ(ReadEntry(record).Header().task.priority, wasHeld ? 5 : 1) << record;
    }
    // TakeTexts above has already removed the earlier message, so the empty list shows that a
    // count of zero adds none.
    ReportMultipleModifyFailures(0);
    EXPECT_THAT(user_.TakeTexts(), IsEmpty()) << "no failure, no box";
}

}  // namespace
}  // namespace qv
