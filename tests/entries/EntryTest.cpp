/*
 * Checks what a single entry does for the member who has the database open: its defaults, its line
 * in a list, locking, change flags, rights and the new entries made from it. Entries are saved
 * with AddEntry and read back with ReadEntry, while InitNew serves the tests that need no stored
 * record. Rights are tried by opening the station as another member; session_ then stands for that
 * member, and entries read afterwards are judged by the new member's rights. Ann owns what is
 * created before such a change.
 */
#include "entries/Entry.h"

#include "search/whocat/ChangeItem.h"
#include "search/whocat/FindOrAdd.h"
#include "storage/userdef/Preferences.h"
#include "support/Consistency.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"

namespace qv {
namespace {

using enum EntryType;

// Bit 0 of the weekdays is Sunday, so 0x02 is Monday; the 17th of March 2031, where the series
// below start, is one.
constexpr RecurrencePattern kMondays{RecurrenceKind::Weekly, 0, 0x02};

class Entry : public TNetworkDatabaseTest {
protected:
    // Reads with a fresh entry each time, so the line depends on the record and the member now in
    // session_, not on an earlier read.
    std::string ListLine(RecordId record)
    {
        TEntry entry(session_);
        return entry.Read(record, ReadMode::ListLine, LockType::Read) ? entry.buffers.text : "unreadable";
    }
};

TEST_F(Entry, StartsWithTheMembersDefaults)
{
    TEntry entry(session_);
    entry.InitNew(Schedule);
    // The reference is taken once and read after each InitNew, so InitNew has to refill the same
    // header and leave nothing of the previous type in it.
    const EntryHeader& header = entry.Header();
    EXPECT_EQ(header.mainDate, PackedDateTime(2031, 3, 12, kNoTime));
    // The low 19 bits hold at most 524,287, so 589,890 is cut to 65,602 before 11 is put above
    // them: 11 * 524,288 + 65,602 = 5,832,770.
    EXPECT_EQ(header.creationStamp, 11U << 19 | (589'890U & 0x7FFFF));  // 32,400 seconds
    EXPECT_EQ(header.rights.Bits(), kAnn << 5 | 0x10);
    EXPECT_EQ(header.typeByte.Bits(), 0x10);
    EXPECT_FALSE(header.HasAlarm() || header.IsMultiDay() || header.schedule.HasEnd());
    EXPECT_EQ(entry.buffers.whoCat.items.assignees.sharedNames, MemberSet::Of({kAnn}));

    session_.header.SetDefaultRights(DefaultRights::Viewable);
    entry.InitNew(Message);
    EXPECT_EQ(header.rights.Bits(), kAnn << 5 | 0x11);
    EXPECT_EQ(header.typeByte.Bits(), 5);
    // The Schedule made before had Ann as assignee, so this also shows that InitNew takes her out.
    EXPECT_TRUE(entry.buffers.whoCat.items.assignees.IsEmpty());

    entry.InitNew(RUrezu);
    EXPECT_EQ(header.task.stopwatchStart, kTestNow);
    EXPECT_EQ(header.task.priority, kNoPriority);
    EXPECT_FALSE(header.mainDate.IsDated());
}

TEST_F(Entry, ListsItsFirstLineToThoseWhoMaySeeIt)
{
    const RecordId longer = AddEntry(Note, "One\ttwo\x7F!\nthree");
    const RecordId empty = AddEntry(Note, "");
    const RecordId blankFirstLine = AddEntry(Note, "\nsecret");
    const RecordId done = AddEntry(Task, "Paid", [](auto& e) { e.header.typeByte.Set(TypeFlag::Finished); });
    // The tab becomes a blank, the character 0x7F is dropped, and the dots stand for the line that
    // is not shown.
    EXPECT_EQ(ListLine(longer), "One two!...");
    EXPECT_EQ(ListLine(done), "[X] Paid");

    ASSERT_TRUE(station_.OpenAs("BOB"));
    EXPECT_EQ(ListLine(longer), "No Viewing Rights.");
    // An empty first line does not make the entry count as empty: the refusal depends on the whole
    // text. An entry without text has nothing to hide and gives an empty line even to Bob.
    EXPECT_EQ(ListLine(blankFirstLine), "No Viewing Rights.");
    EXPECT_EQ(ListLine(empty), "");
}

TEST_F(Entry, CannotBeOpenedForChangeTwiceInOneProgram)
{
    const RecordId record = AddEntry(Note, "x");
    TEntry first(session_);
    TEntry second(session_);
    ASSERT_TRUE(first.Read(record, ReadMode::Full, LockType::Modify));
    EXPECT_FALSE(second.Read(record, ReadMode::Full, LockType::Modify));
    EXPECT_EQ(ErrorCode, Error::LockFailed);
    EXPECT_TRUE(second.Read(record, ReadMode::Full, LockType::Read));
    // Neither the refused attempt nor the reading has weakened the first lock, which is still
    // there to be released.
    EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, record), LockType::Modify);
    UnlockRecord(session_.engine, Mapper::Entry, record);
}

TEST_F(Entry, NamesWhatAnEditChanged)
{
    const auto series = [](auto& e) { e.recurrence = {kMondays, {2031, 3, 17}, MaxDate}; };
    // The rows pin down rules that are easy to break. Giving a plain note a series reports a new
    // date and repeat kind but not ChangedRecurrence, which comes up here where a series existed
    // before the edit. Within a series, the main date by itself reports nothing. Moving the start
    // of a Schedule reports its end too. A read mark counts for Ann, the current member, and not
    // for Bob.
    const struct {
        EntryType type;
        EntryEdit start;
        EntryEdit edit;
        ChangeFlags expected;
    } cases[] = {
        {Note, {}, [](auto&) {}, {}},
        {Note, {}, [](auto& e) { e.text += '!'; }, ChangedText},
        {Note, {}, [](auto& e) { e.header.mainDate = kTestNow; }, ChangedDate},
        {Note, {}, series, {ChangedDate, ChangedRepeatKind}},
        {Note, series, [](auto& e) { e.header.mainDate = kTestNow; }, {}},
        {Note, series,
         [](auto& e) {
             e.recurrence.last = {2032, 1, 1};
         },
         ChangedRecurrence},
        {Note,
         series,
         [](auto& e) { e.recurrence.pattern = RecurrencePattern::Daily(); },
         {ChangedDate, ChangedRepeatKind, ChangedRecurrence}},
        {Note, {}, [](auto& e) { e.header.alarm = e.header.alarm.WithMinute(60); }, ChangedAlarm},
        {Note, {}, [](auto& e) { e.whoCat.viewers.members.Add(kBob); }, ChangedRights},
        {Note, {}, [](auto& e) { e.whoCat.read.Add(kBob); }, {}},
        {Note, {}, [](auto& e) { e.whoCat.read.Add(kAnn); }, ChangedRecipients},
        {Schedule, {}, [](auto& e) { e.header.schedule.end = ScheduleFields::EndAfter(30); }, ChangedEnd},
        {Schedule,
         {},
         [](auto& e) { e.header.mainDate = e.header.mainDate.WithMinute(600); },
         {ChangedStartTime, ChangedEnd}},
        {Task,
         {},
         [](auto& e) { e.header.typeByte.Set(TypeFlag::Finished); },
         {ChangedFinished, ChangedDate}},
        {Task, {}, [](auto& e) { e.header.task.priority = 3; }, ChangedPriority},
        {RUrezu, {}, [](auto& e) { e.header.task.stopwatchTenths = 5; }, ChangedElapsed},
        {EntryType::Address, {}, [](auto& e) { e.address.city = "Oslo"; }, ChangedAddress},
        {EntryType::Address, {}, [](auto& e) { e.address.phones[5].dialCode = 1; }, ChangedPhones},
        {Message, {}, [](auto& e) { e.header.flagByte.Set(EntryFlag::Urgent); }, ChangedUrgent},
    };
    for (int row = 0; const auto& [type, start, edit, expected] : cases) {
        TEntry entry = ReadEntry(AddEntry(type, "text", start));
        // ComputeChanges compares the buffers with this copy, so it has to be taken between
        // reading and editing.
        entry.SaveOriginal();
        edit(entry.buffers);
        entry.ComputeChanges();
        // Comparing the bits makes a surplus flag fail as well as a missing one.
        EXPECT_EQ(entry.changeFlags.Bits(), expected.Bits()) << "row " << row;
        ++row;
    }
}

TEST_F(Entry, LimitsTheAdvanceNoticeToTheRoomBetweenOccurrences)
{
    using enum RecurrenceKind;
    // The limit is one day less than the shortest gap, counted on past the end of the week.
    // 0b0100010 is Monday and Friday with gaps of four and three days, hence 2. 0b1001001 holds
    // Saturday and Sunday, which are neighbours, hence 0. A single weekday leaves 7 - 1 = 6, and
    // every second week 14 - 1 = 13.
    const struct {
        RecurrenceKind kind;
        int value;
        int days;
    } cases[] = {
        {Weekly, 0b0100010, 2}, {Weekly, 0b0101010, 1}, {Weekly, 0b0001110, 0}, {Weekly, 0b1001001, 0},
        {Weekly, 0b0011110, 0}, {Weekly, 0b0000100, 6}, {Weekly, 0b1000001, 0}, {BiWeekly, 0b0000100, 13},
        {Monthly, 5, 27},       {Quarterly, 5, 89},     {Yearly, 5, 364},
    };
    TEntry entry(session_);
    entry.InitNew(Task);
    // Without a recurrence the result is empty, which is not the same as 0, the answer for
    // occurrences on neighbouring days.
    EXPECT_EQ(entry.MaxAdvanceDays(), std::nullopt);
    for (const auto& [kind, value, days] : cases) {
        entry.buffers.recurrence = {{kind, 0, value}, kTestNow};
        EXPECT_EQ(entry.MaxAdvanceDays(), days) << value;
    }
}

TEST_F(Entry, GivesRightsAndNoticeToWhoeverIsAssigned)
{
    gPreferences.notifyOptions = NotifyOption::Tasks;
    TEntry entry(session_);
    entry.InitNew(Task);
    EntryWhoCatBlock& whoCat = entry.buffers.whoCat;
    const auto assign = [&](std::initializer_list<int> names) {
        // This must be a copy, since whoCat refers to the entry's own block, which the next line
        // overwrites. Both calls get the old state: the second assignment has to withdraw what the
        // first gave Bob, and the new block alone no longer shows that.
        const EntryWhoCatBlock before = whoCat;
        whoCat.items.assignees.sharedNames = MemberSet::Of(names);
        entry.MapAssigneesToUsers(before);
        entry.MergeRights(before);
    };

    assign({kBob});
    assign({kCy});
    EXPECT_EQ(whoCat.recipients.members, MemberSet::Of({kCy}));
    EXPECT_EQ(whoCat.viewers.members, MemberSet::Of({kAnn, kCy}));
    EXPECT_EQ(whoCat.modifiers.members, MemberSet::Of({kAnn, kCy}));
    EXPECT_TRUE(entry.Header().rights.Has(Right::ModifyShared));

    // Someone who has been told stays a recipient, and may go on seeing the entry.
    entry.SaveOriginal();
    assign({kBob});
    EXPECT_EQ(whoCat.recipients.members, MemberSet::Of({kBob, kCy}));
    EXPECT_EQ(whoCat.viewers.members, MemberSet::Of({kAnn, kBob, kCy}));
    EXPECT_EQ(whoCat.modifiers.members, MemberSet::Of({kAnn, kBob}));

    assign({kPublicAssignee});
    // 0x13 is 0x10 with the two bits that let everyone view and modify. The list of viewers is
    // emptied at the same time, and assigning Ann alone has to clear both bits again.
    EXPECT_EQ(entry.Header().rights.Bits(), kAnn << 5 | 0x13);
    EXPECT_TRUE(whoCat.viewers.IsEmpty());
    assign({kAnn});
    EXPECT_FALSE(entry.Header().rights.HasAny({Right::EveryoneViews, Right::EveryoneModifies}));
}

TEST_F(Entry, IsOpenToTheMembersOfItsGroups)
{
    const WhoCatResult team =
        WhoCatFindOrAdd(session_, {.kind = WhoCatKind::SharedAssigneeGroups, .name = "Team"});
    ASSERT_TRUE(
        WhoCatSetMembership(session_, team.item, {.assignees = {.sharedNames = MemberSet::Of({kBob})}}));
    // The same group is a viewer of one entry and an assignee of the other. For its member Bob the
    // first means sight only, the second the right to change as well.
    const RecordId viewed =
        AddEntry(Note, "x", [&](auto& e) { e.whoCat.viewers.groups.Add(team.item.number); });
    const RecordId assigned =
        AddEntry(Note, "x", [&](auto& e) { e.whoCat.items.assignees.sharedGroups.Add(team.item.number); });

    ASSERT_TRUE(station_.OpenAs("BOB"));
    EXPECT_TRUE(ReadEntry(viewed).CanView());
    EXPECT_FALSE(ReadEntry(viewed).CanModify());
    TEntry entry = ReadEntry(assigned);
    EXPECT_TRUE(entry.CanModify());
    // Set in memory only, the flag outweighs the right to modify that Bob had just before.
    entry.Header().flagByte.Set(EntryFlag::IndexerFailed);
    EXPECT_FALSE(entry.CanModify());

    ASSERT_TRUE(station_.OpenAs("CY"));
    EXPECT_FALSE(ReadEntry(assigned).CanView());
}

TEST_F(Entry, IsDuplicatedForWhoeverMaySeeItWithoutTheOwnersPersonalItems)
{
    const WhoCatResult mine =
        WhoCatFindOrAdd(session_, {.kind = WhoCatKind::PersonalCategoryNames, .name = "Mine"});
    const RecordId series = AddEntry(Task, "Report", [&](auto& e) {
        e.recurrence = {kMondays, {2031, 3, 17}, {2031, 4, 7}};
        e.whoCat.items.categories.personalNames.Add(mine.item.number);
        e.whoCat.viewers.members.Add(kBob);
    });

    ASSERT_TRUE(station_.OpenAs("CY"));
    // A later call is made only when the one before has failed, so this single expectation covers
    // all three refusals.
    EXPECT_FALSE(ReadEntry(series).PrepareDuplicate() || ReadEntry(series).MakeTask({}) ||
                 ReadEntry(series).MakeMeeting({}, 0, 0));
    EXPECT_EQ(ErrorCode, Error::AccessFailure);

    ASSERT_TRUE(station_.OpenAs("BOB"));
    TEntry source = ReadEntry(series);
    // MakeTask has to come first: PrepareDuplicate turns source itself into the copy, and its
    // recordId is the new record from then on.
    const RecordId task = source.MakeTask({}).value();
    ASSERT_TRUE(source.PrepareDuplicate());
    const TEntry copy = ReadEntry(source.recordId);
    EXPECT_NE(copy.recordId, series);
    EXPECT_EQ(copy.Header().Owner(), kBob);
    EXPECT_TRUE(copy.CanModify());
    EXPECT_EQ(copy.LastOccurrence(), PackedDateTime(2031, 4, 7, kEndOfDay));
    // "Mine" is a personal category of Ann's, so neither Bob's copy nor his task may carry it.
    EXPECT_TRUE(copy.buffers.whoCat.items.categories.IsEmpty());
    EXPECT_TRUE(ReadEntry(task).buffers.whoCat.items.categories.IsEmpty());
    EXPECT_TRUE(CheckConsistency(session_));
}

TEST_F(Entry, BecomesAMeetingOrATask)
{
    const RecordId person = AddEntry(EntryType::Address, "", [](auto& e) { e.address.last = "Li"; });
    const RecordId message = AddEntry(Message, "Budget", [](auto& e) {
        e.header.flagByte.Set(EntryFlag::Urgent);
        e.whoCat.recipients.members.Add(kBob);
    });

    // Times are minutes of the day: 720 is noon, and 45 minutes more give 765, or 12:45pm. The
    // address has no text, so its name completes the subject.
    const TEntry lunch = ReadEntry(ReadEntry(person).MakeMeeting({2031, 4, 1}, 720, 45).value());
    EXPECT_EQ(lunch.buffers.text, "Meet with: Li");
    EXPECT_EQ(lunch.Header().mainDate, PackedDateTime(2031, 4, 1, 720));
    EXPECT_EQ(lunch.FormatEnd(), "12:45pm");

    const TEntry meeting = ReadEntry(ReadEntry(message).MakeMeeting({2031, 4, 1}, 600, 60).value());
    EXPECT_EQ(meeting.buffers.text, "Meeting about: Budget");
    // Whoever received the message is assigned to the meeting made from it.
    EXPECT_EQ(meeting.buffers.whoCat.items.assignees.sharedNames, MemberSet::Of({kBob}));

    const TEntry task = ReadEntry(ReadEntry(message).MakeTask({}).value());
    // The message's urgent flag turns into high priority, and the empty date into the current day
    // without a time.
    EXPECT_EQ(task.Header().task.priority, kHighPriority);
    EXPECT_EQ(task.Header().mainDate, kTestNow.DateOnly());
}

}  // namespace
}  // namespace qv
