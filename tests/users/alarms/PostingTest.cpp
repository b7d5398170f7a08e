/*
 * Checks which mailbox files an entry's alarm reaches, and what they then hold, when the entry is
 * saved, changed or removed. AddAlarm saves an entry in the open database, posting puts a 128-byte
 * record behind the 16-byte header of the mailboxes of those concerned, and the tests read it back
 * with AlarmsOf, as raw bytes, or by ringing it with desk_.TickAt. ANN is the user at this station
 * unless a test opens the database as someone else; child processes play the other stations. The
 * fixture ends each test by asking for no message, so posting has to be silent.
 */
#include "entries/people/UsersTable.h"
#include "platform/Faults.h"
#include "platform/Paths.h"
#include "search/whocat/ChangeItem.h"
#include "search/whocat/FindOrAdd.h"
#include "storage/Layout.h"
#include "support/ChildProcess.h"
#include "users/alarms/AlarmFixture.h"
#include "users/alarms/DatabaseAlarms.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace qv {
namespace {

// Keeps the notices about today's alarms and drops the other kinds, so that whatever else saving
// an entry sends does not disturb the comparison.
class TSentNotices : public TNetwork {
public:
    void SendQVNetMessage(const EntryNotice& notice) override
    {
        if (notice.kind == NoticeKind::AlarmToday)
            alarmNotices.push_back(notice);
    }

    std::vector<EntryNotice> alarmNotices;
};

class Posting : public TWithAlarms<TNetworkDatabaseTest> {
protected:
    /// A shared assignee that is no member, or with names a group of them.
    int AddAssignee(const std::string& name, const MemberSet& names = {})
    {
        // The number returned belongs to the kind chosen here: without names it goes into the
        // first list of For, with names into the second.
        const auto kind =
            names.IsEmpty() ? WhoCatKind::SharedAssigneeNames : WhoCatKind::SharedAssigneeGroups;
        const WhoCatResult added =
            WhoCatFindOrAdd(session_, {.kind = kind, .name = name, .skipRights = true});
        EXPECT_TRUE(added.HasItem());
        if (!names.IsEmpty()) {
            EXPECT_TRUE(WhoCatSetMembership(session_, added.item, {.assignees = {.sharedNames = names}}));
        }
        return added.item.number;
    }

    /// Each mailbox that holds a record of the entry, with the name in that record.
    static std::string Holders(RecordId entry)
    {
        // The users come in a fixed order and a doubled record would be listed twice, so one
        // string checks who has the alarm, under what name, and that he has it once. The
        // Supervisor's mailbox goes by the first eight letters.
        std::string holders;
        for (const std::string user : {"Supervis", "Public", "ANN", "BOB", "CY"})
            for (const AlarmRecord& alarm : AlarmsOf(user))
                if (alarm.entry == entry)
                    holders += user + ':' + alarm.name.Text() + ' ';
        return holders;
    }

    /// Whether anything of the text is left in the user's mailbox file, as typed or as a record stores it.
    static bool FileHolds(std::string_view user, std::string_view text)
    {
        // The raw file is searched, including freed slots, which AlarmsOf does not list. The
        // stored form is cut to the length of the text, since the rest of the field is no part of
        // it.
        AlarmRecord stored;
        stored.SetText(text);
        const Bytes file = ReadFile(MailboxFile(user));
        const auto holds = [&](ByteView part) { return !std::ranges::search(file, part).empty(); };
        return holds(AsBytes(text)) || holds(ByteView(stored.rotatedText).first(text.size()));
    }

    void ChangeUsers(const std::function<void(UsersTable&)>& change)
    {
        // Read under a Modify lock because the table is written back. A failed ASSERT_TRUE leaves
        // just this helper, not the test that called it.
        auto users = ReadUsersTable(session_.engine, LockType::Modify);
        change(users.value());
        ASSERT_TRUE(WriteUsersTable(session_.engine, *users));
    }

    // A day after the tests' 12 March, so an alarm posted for this time does not count as one of
    // today's.
    const PackedDateTime tomorrow_ = March(13, At(11));
};

EntryEdit For(std::initializer_list<int> names, std::initializer_list<int> groups = {})
{
    // The set is built now and captured by value, because the two lists do not outlive the call.
    // Running the edit replaces the assignees the entry had, so an edit that adds to them must
    // come after it in a sum.
    return [set = AssigneeSet{.sharedNames = MemberSet::Of(names), .sharedGroups = GroupSet::Of(groups)}](
               EntryBuffers& entry) { entry.whoCat.items.assignees = set; };
}

TEST_F(Posting, StoresTheMailboxToTheByte)
{
    // The expected bytes hold the number as this byte and a zero, so the entry's number must stay
    // below 256.
    const auto id =
        static_cast<std::uint8_t>(AddAlarm("  Plan", March(12, At(11, 30)), For({kBob}) + Wednesdays(5, 26)));

    Bytes expected = {
        0xB2, 0x62, 0xF3, 0x7E, 1,           0,    0,    0,
        0,    0,    0,    0,    0,           0,    0,    0,     // 12 March 2031, 11:30
        0xB2, 0x62, 0xF3, 0x7E, kNoPriority, 0x03, 0x00, 0x10,  // weekly and armed, on Wednesdays
        0xA0, 0xD5, 0xF3, 0x7E,                                 // until the end of the 26th
    };
    // The id is taken from the open database, so it is written in between the fixed bytes.
    TByteWriter{expected}(session_.header.databaseId);
    expected.insert(expected.end(),
                    {id, 0, 'T', 'E', 'S', 'T', 0, 0, 0, 0, 'B', 'O', 'B', 0, 0, 0, 0, 0, 0, 0, 0, 0});
    expected.insert(expected.end(), {0xB2, 0x62, 0xF3, 0x7E, 0x28, 0x36, 0xB0, 0x37});
    // The new bytes are zero, so whatever lies behind the text in the record has to be zero too.
    expected.resize(16 + 128);
    EXPECT_EQ(ReadFile(Path("User/BOB.MSG")), expected);
}

TEST_F(Posting, ReachesEveryoneConcernedOnce)
{
    const int room = AddAssignee("Room");
    const int team = AddAssignee("Team", MemberSet::Of({kBob, kCy}));
    const int venue = AddAssignee("Venue", MemberSet::Of({kCy, room}));
    const WhoCatItem dog = WhoCatFindOrAdd(session_, {WhoCatKind::PersonalAssigneeNames, "Dog"}).item;
    const EntryEdit andDog = [&](EntryBuffers& entry) { WhoCatSetBit(entry.whoCat.items, dog); };

    // A name that is no user's, such as Room, falls to ANN, who saves the entry, under that name.
    // Venue holds Cy and Room, so CY gets it under his own name and ANN under the group's.
    // Somebody reached twice gets one record: Bob, named and in the team, appears once, and ANN's
    // own name goes before Room's. Dots follow the name where ANN's record stands for one of two
    // assignees, as with BOB and Dog.
    const struct {
        EntryEdit assignees;
        std::string_view holders;
    } cases[] = {
        {For({}), ""},
        {For({kAnn, kCy}), "ANN:ANN CY:CY "},
        {For({kSupervisorMember, kPublicAssignee}), "Supervis:Supervisor ANN:Public... "},
        {For({room}), "ANN:Room "},
        {For({room, kAnn}), "ANN:ANN "},
        {For({kBob}, {team}), "BOB:BOB CY:CY "},
        {For({}, {venue}), "ANN:Venue CY:CY "},
        {For({kBob}) + andDog, "ANN:BOB... BOB:BOB "},
        {For({kAnn}) + andDog, "ANN:ANN "},
    };
    for (const auto& [assignees, holders] : cases) {
        const RecordId entry = AddAlarm("Meet", tomorrow_, assignees);
        EXPECT_EQ(Holders(entry), holders);
        ASSERT_TRUE(RemoveEntry(entry));
        EXPECT_EQ(Holders(entry), "") << holders;
    }
    // Case after case put a record into this mailbox, yet it holds one slot: removing an entry
    // frees it and the next post takes it.
    EXPECT_EQ(std::filesystem::file_size(MailboxFile("ANN")), 16U + 128U) << "a free slot is used again";
}

TEST_F(Posting, RemindsANonMemberUnderHisOwnNameToo)
{
    ASSERT_TRUE(station_.AdmitNonMembers(true) && station_.AddSystemUser("DAVE") && station_.OpenAs("DAVE"));
    // Coming in as a non-member brings up a message, which the fixture would take for an error
    // report.
    user_.boxes.clear();
    const RecordId entry = AddAlarm("Visit", March(12, At(10)));
    EXPECT_EQ(Holders(entry), "Public:Public ");
    // Holders does not look into DAVE's mailbox, so it takes the tick to show that the alarm rings
    // at his station, and rings once.
    EXPECT_THAT(desk_.TickAt(March(12, At(10))), ElementsAre("Visit"));
}

TEST_F(Posting, TakesTheAlarmFromThoseWhoAreDropped)
{
    const int team = AddAssignee("Team", MemberSet::Of({kBob, kCy}));
    const RecordId entry = AddAlarm("Meet", tomorrow_, For({kAnn}, {team}));
    // CY was reached through the team and is now named himself. His record takes the new time,
    // 10:00 for 11:00, and is not joined by a second one.
    ASSERT_TRUE(ChangeEntry(entry, For({kCy}) + WithText("Secret") + WithAlarm(At(10))));
    EXPECT_EQ(Holders(entry), "CY:CY ");
    EXPECT_THAT(AlarmsOf("CY"), ElementsAre(IsAlarm(March(13, At(10)), AlarmState::Armed)));

    // Without a time the alarm goes altogether: CY loses his, and BOB, though newly named, gets
    // none.
    ASSERT_TRUE(ChangeEntry(entry, For({kBob}) + WithAlarm(kNoTime)));
    EXPECT_EQ(Holders(entry), "");
}

TEST_F(Posting, KeepsTheTextFromThoseWhoMayNotSeeIt)
{
    const RecordId entry = AddAlarm("Salaries", tomorrow_, For({kAnn, kBob, kCy}));
    // Shows that the search can find the text; without this the check after saving would prove
    // nothing.
    ASSERT_TRUE(FileHolds("BOB", "Salaries"));
    TEntry hidden(session_);
    ASSERT_TRUE(hidden.Read(entry, ReadMode::Full, LockType::Modify));
    // The original is taken before the edits and the changes are computed after them; the other
    // way round there would be no difference to find.
    hidden.SaveOriginal();
    hidden.Header().rights.Clear({Right::EveryoneViews, Right::EveryoneModifies});
    hidden.buffers.whoCat.viewers = {MemberSet::Of({kAnn, kCy})};
    hidden.buffers.whoCat.modifiers = {MemberSet::Of({kAnn})};
    hidden.ComputeChanges();
    ASSERT_TRUE(SaveEntry(hidden));
    EXPECT_EQ(Holders(entry), "ANN:ANN CY:CY ");
    EXPECT_FALSE(FileHolds("BOB", "Salaries")) << "a freed slot keeps nothing of the entry";

    // CY can still be named as an assignee, but a deleted user gets no record.
    ChangeUsers([](UsersTable& users) { users.SetUserDeleted(*users.FindMember(kCy)); });
    const RecordId another = AddAlarm("Bonuses", tomorrow_, For({kAnn, kCy}));
    EXPECT_EQ(Holders(another), "ANN:ANN ");
}

TEST_F(Posting, PassesOverMailboxesThatAreOutOfReach)
{
    // With this name the mailbox path would lead out of User/ to a BOB.MSG in the folder above.
    ChangeUsers([](UsersTable& users) { users.Rename(*users.FindMember(kBob), "../BOB"); });
    std::filesystem::remove(MailboxFile("Supervis"));
    // A folder in the file's place cannot be written as a mailbox. Neither obstacle may keep the
    // alarm from CY, who is named after both, or leave an error code behind.
    std::filesystem::create_directory(MailboxFile("Supervis"));
    AddAlarm("Meet", tomorrow_, For({kSupervisorMember, kBob, kCy}));
    EXPECT_FALSE(FileExists(Path("BOB.MSG")));
    EXPECT_EQ(AlarmsOf("CY").size(), 1U);
    EXPECT_EQ(ErrorCode, Error::None);
}

TEST_F(Posting, TellsThoseWhoseNextAlarmHasMovedForward)
{
    TSentNotices network;
    session_.services.network = &network;
    // Nothing to tell: this alarm is not for today.
    AddAlarm("Tomorrow", tomorrow_, For({kAnn, kBob}));
    AddAlarm("Early", March(12, At(10)), For({kBob}));
    // BOB's alarm leaves the next alarm of this station alone, since ANN works here.
    EXPECT_EQ(gStatusBlock.nextAlarm, March(12, kNoTime));
    // ANN posts this herself, so her own status block is set without a notice. BOB already has
    // 10:00 ahead of 11:00 and hears nothing, which leaves CY.
    AddAlarm("Late", March(12, At(11)), For({kAnn, kBob, kCy}));
    EXPECT_EQ(gStatusBlock.nextAlarm, March(12, At(11)));

    const auto notice = [&](int user, int minute) {
        return EntryNotice{.kind = NoticeKind::AlarmToday,
                           .users = UserSet::Of({user}),
                           .time = March(12, minute),
                           .system = session_.header.systemId};
    };
    EXPECT_THAT(network.alarmNotices, ElementsAre(notice(kBob, At(10)), notice(kCy, At(11))));
}

TEST_F(Posting, ExpectsAnOwnAlarmBehindOneThatNoNoticeToldOf)
{
    // Bob posts from another process, and no notice of it arrives here. When ANN then posts her
    // 11:00 alarm, the one for 10:00 that waits in the same mailbox must be found too.
    TChildProcess bob(
        [&] { return station_.OpenAs("BOB") && AddAlarm("Bob's", March(12, At(10)), For({kAnn})); });
    ASSERT_TRUE(bob.Succeeds());
    AddAlarm("Ann's", March(12, At(11)));
    EXPECT_THAT(desk_.TickAt(March(12, At(11))), ElementsAre("Bob's", "Ann's"));
}

TEST_F(Posting, RingsAnUrgentMessageAtOnceForItsRecipients)
{
    const int team = AddAssignee("Team", MemberSet::Of({kAnn, kCy}));
    const RecordId entry = AddEntry(EntryType::Message, "Fire drill", [&](EntryBuffers& message) {
        message.header.flagByte.Set(EntryFlag::Urgent);
        // ANN is in the team but sent the message, so she gets no record; the others get theirs
        // under her name, as the sender's.
        message.whoCat.recipients = {MemberSet::Of({kBob}), GroupSet::Of({team})};
    });
    EXPECT_EQ(Holders(entry), "BOB:ANN CY:ANN ");
    EXPECT_THAT(AlarmsOf("BOB"), ElementsAre(IsAlarm(kTestNow, AlarmState::Urgent)));

    SetNow(March(20));
    ASSERT_TRUE(station_.OpenAs("BOB"));
    // Snoozing leaves an urgent message urgent, and it rings again. The second time no answer is
    // scripted and the record goes.
    desk_.answers = {AlarmAnswer::Snooze};
    EXPECT_THAT(desk_.TickAt(March(20)), ElementsAre("Fire drill")) << "however old it is";
    EXPECT_TRUE(AlarmsOf("BOB").at(0).IsUrgent());
    EXPECT_THAT(desk_.TickAt(March(21)), ElementsAre("Fire drill"));
    EXPECT_THAT(AlarmsOf("BOB"), IsEmpty());
}

TEST_F(Posting, NamesTheEntryByItsTextOrItsPerson)
{
    const auto organization = [](EntryBuffers& entry) { entry.address.organization = "Acme"; };
    const std::string marker(EmptyNameMarker);
    // A text of several lines is kept while it fits: 4 + 80 characters stay whole, 4 + 81 shrink
    // to the first line. A single line is cut at 85, one less than the 86 bytes of the field. An
    // address goes by its person, with the marker left out, or else by its organization or its
    // text. There the blank is dropped before the cut, so 42 x's remain and not 41.
    const struct {
        EntryType type;
        EntryEdit edit;
        std::string text;
    } cases[] = {
        {EntryType::Task, WithText("One\n" + std::string(80, 'x')), "One\n" + std::string(80, 'x')},
        {EntryType::Task, WithText("One\n" + std::string(81, 'x')), "One"},
        {EntryType::Note, WithText(std::string(200, 'x')), std::string(85, 'x')},
        {EntryType::Address, Named("Lee", "Kim") + organization, "Kim Lee"},
        {EntryType::Address, Named("Lee", marker), "Lee"},
        {EntryType::Address, organization, "Acme"},
        {EntryType::Address, WithText(' ' + std::string(60, 'x')), std::string(42, 'x')},
    };
    for (const auto& [type, edit, text] : cases) {
        ASSERT_NE(AddEntry(type, "", On(March(13)) + WithAlarm(At(8)) + edit), 0U) << text;
        // The earlier alarms stay in the mailbox, so the newest is the last.
        EXPECT_EQ(AlarmsOf("ANN").back().Text(), text);
    }
}

TEST_F(Posting, MendsACountThatTheFileCannotBack)
{
    AddAlarm("Kept", tomorrow_);
    Bytes file = ReadFile(MailboxFile("ANN"));
    // Spoils four bytes of the header and leaves 50 stray bytes behind the record, fewer than the
    // 128 of a whole one. By its size the file can back (194 - 16) / 128 = 1 record, so the new
    // one takes the second place, over the stray bytes.
    std::fill_n(file.begin() + 4, 4, 0xFF);
    file.resize(file.size() + 50, 0x33);
    WriteFile(MailboxFile("ANN"), file);

    AddAlarm("Added", tomorrow_);
    EXPECT_EQ(ReadFile(MailboxFile("ANN")).size(), 16U + 2 * 128U);
    EXPECT_THAT(desk_.TickAt(tomorrow_), ElementsAre("Kept", "Added"));
}

TEST_F(Posting, LosesNoOtherAlarmToAFailedWriteOrACrash)
{
    AddAlarm("Kept", tomorrow_, For({kBob}));
    const Bytes before = ReadFile(MailboxFile("BOB"));
    TEntry entry = ReadEntry(AddEntry(EntryType::Task, "New", For({kBob}) + On(March(13))));
    // Sets the time in memory without saving, so nothing is posted until PostEntryAlarms is called
    // directly.
    WithAlarm(At(8))(entry.buffers);

    // Strikes the first and then the second write with each kind of fault, starting from the same
    // mailbox every time.
    for (const WriteFault fault : {WriteFault::TearOnce, WriteFault::DiskFull, WriteFault::EndProcess}) {
        for (const int nth : {1, 2}) {
            WriteFile(MailboxFile("BOB"), before);
            TChildProcess ann([&] {
                const bool isOpen = station_.OpenAs("ANN");
                // Set after opening, so that writes made while opening do not count. It holds for
                // the child process alone; the post repeated below runs without a fault.
                InjectWriteFault(nth, fault);
                return isOpen && desk_.mailboxes.PostEntryAlarms(entry);
            });
            EXPECT_NE(ann.Wait(), TChildProcess::Outcome::Failed);
            // A header and whole records: no torn record may be left at the end of the file.
            EXPECT_EQ(std::filesystem::file_size(MailboxFile("BOB")) % 128, 16U);
            ASSERT_TRUE(desk_.mailboxes.PostEntryAlarms(entry));
            // Posting again ends with one new record, whether or not the first try got through,
            // and with the old one intact.
            EXPECT_THAT(AlarmsOf("BOB"), ElementsAre(IsAlarm(tomorrow_, AlarmState::Armed),
                                                     IsAlarm(March(13, At(8)), AlarmState::Armed)));
        }
    }
}

TEST_F(Posting, KeepsAllThatSeveralWorkstationsPostAtOnce)
{
    constexpr RecordId kEach = 150;
    // One saved entry serves for 450 posts: the children change its recordId, running from 1 to
    // 150, 151 to 300 and 301 to 450.
    TEntry entry = ReadEntry(AddEntry(EntryType::Task, "Busy", For({kCy}) + On(March(13))));
    WithAlarm(At(8))(entry.buffers);

    // Saves take turns at the indexes, so only bare posts really meet in the mailbox.
    std::deque<TChildProcess> stations;
    for (const RecordId first : {1, 1 + kEach, 1 + 2 * kEach}) {
        // Adding to the end of a deque leaves the earlier elements where they are, so running
        // children are not moved.
        stations.emplace_back([&](const TProcessLink& parent) {
            bool posted = station_.OpenAs("BOB");
            // The signal goes out even if opening failed, so the parent does not wait in vain. The
            // child then holds back until the others are open too; otherwise the first could be
            // done before the last has begun.
            parent.Signal();
            posted = posted && parent.AwaitSignal();
            for (entry.recordId = first; entry.recordId < first + kEach; ++entry.recordId)
                posted = posted && desk_.mailboxes.PostEntryAlarms(entry);
            return posted;
        });
        // Waiting here opens the stations one after another; the posts begin together at the
        // signals below.
        ASSERT_TRUE(stations.back().AwaitSignal());
    }
    std::ranges::for_each(stations, &TChildProcess::Signal);
    EXPECT_TRUE(std::ranges::all_of(stations, &TChildProcess::Succeeds));

    std::set<RecordId> posted;
    for (const AlarmRecord& alarm : AlarmsOf("CY"))
        posted.insert(alarm.entry);
    // A set counts a number once, so this looks for lost records: 3 x 150 different numbers have
    // to be there.
    EXPECT_EQ(posted.size(), 3U * kEach);
}

TEST_F(Posting, FollowsADatabaseThatIsRenamedOrDeleted)
{
    const std::uint32_t ours = session_.header.databaseId;
    AddAlarm("Ours", March(12, At(10)), For({kAnn, kBob}));
    // From here on new records bear another database's id, though the name in them is still TEST;
    // the id, not the name, has to tell them apart.
    session_.header.databaseId = ours + 1;
    AddAlarm("Another's", March(12, At(11)), For({kBob}));
    // A mailbox has to be found under a lower-case file name too.
    std::filesystem::rename(MailboxFile("ANN"), Path("User/ann.msg"));
    Bytes letter = ReadFile(MailboxFile("BOB"));
    // One byte too many: the file has a mailbox's extension and records, but its size does not
    // come to a header and whole records, so it must stay untouched.
    letter.push_back('!');
    WriteFile(Path("User/letter.msg"), letter);

    // Eight characters fill the field and leave no room for a terminator.
    RenameDatabaseInAlarms(Path("User/"), ours, "EIGHTCHR");
    EXPECT_EQ(AlarmsOf("BOB").at(0).databaseName.View(), "EIGHTCHR");
    EXPECT_EQ(AlarmsOf("BOB").at(1).databaseName.View(), "TEST");

    DeleteDatabaseAlarms(Path("User/"), ours);
    EXPECT_THAT(AlarmsOf("BOB"), ElementsAre(IsAlarm(March(12, At(11)), AlarmState::Armed)));
    // The time at the start of a mailbox is worked out again from the records that are left: 11:00
    // for BOB, none for ANN.
    EXPECT_EQ(Decode<PackedDateTime>(ReadFile(MailboxFile("BOB"))), March(12, At(11)));
    EXPECT_EQ(Decode<PackedDateTime>(ReadFile(Path("User/ann.msg"))), March(12, kNoTime));
    // This station's own next alarm is left as it was, though its record is gone.
    EXPECT_EQ(gStatusBlock.nextAlarm, March(12, At(10)));
    EXPECT_EQ(ReadFile(Path("User/letter.msg")), letter);
}

}  // namespace
}  // namespace qv
