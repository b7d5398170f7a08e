/*
 * Feeds encoded notices to TNoticeReceiver and checks which of them take effect for ANN. EffectsOf
 * turns the changes in the frame, the alarm desk, the status block, the indexer's flag and the
 * message boxes into one string and clears them, so a test can send one notice after another and
 * compare words.
 */
#include "search/words/IndexerYield.h"
#include "storage/Layout.h"
#include "storage/Scoped.h"
#include "storage/userdef/UserProfile.h"
#include "support/Alarms.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "users/StatusBlock.h"
#include "users/notices/RecordingFrame.h"

namespace qv {
namespace {

using NoticeEdit = std::function<void(EntryNotice&)>;

class NoticeReceiver : public TNetworkDatabaseTest {
protected:
    /// For ANN, about entry 7 of the open database, and due now.
    EntryNotice Notice(NoticeKind kind) const
    {
        return {.kind = kind,
                .users = UserSet::Of({kAnn}),
                .record = 7,
                .time = kTestNow,
                .database = session_.header.databaseId,
                .system = session_.header.systemId};
    }

    /// A word for each thing that the message does.
    std::string EffectsOf(ByteView message)
    {
        // The user's own alarm is set to noon anew for each message, so that the string can tell
        // whether the notice moved it.
        const PackedDateTime ownAlarm = March(12, kNoon);
        gStatusBlock.nextAlarm = ownAlarm;
        receiver_.OnNetworkMessage(message);

        // The words follow the order of these tests, not the order in which things happened. A
        // check hides a change of the next alarm, because the two share one branch.
        std::string effects;
        if (std::exchange(frame_.newMessages, {}) == std::vector<RecordId>{7})
            effects += "flag ";
        if (std::exchange(desk_.checks, 0) != 0)
            effects += "check ";
        else if (gStatusBlock.nextAlarm != ownAlarm)
            effects += gStatusBlock.nextAlarm < ownAlarm ? "earlier " : "later ";
        if (std::exchange(gIndexerShouldYield, false))
            effects += "yield ";
        for (const int entry : std::exchange(frame_.search.result, {}).Elements())
            effects += "mark" + std::to_string(entry) + ' ';
        for (const RecordId entry : std::exchange(frame_.changedElsewhere, {}))
            effects += "tell" + std::to_string(entry) + ' ';
        for (const std::string& text : user_.TakeTexts())
            effects += text;
        return effects;
    }
    std::string EffectsOf(const EntryNotice& notice) { return EffectsOf(Encode(notice)); }

    TAlarmDesk desk_;
    TRecordingFrame frame_;
    TNoticeReceiver receiver_{session_, frame_, desk_.check};
};

TEST_F(NoticeReceiver, ActsOnWhatConcernsThisUserAndDatabase)
{
    // The columns of the effects below follow this order. The last kind has no name, and the
    // shorter lists leave its text empty, so nothing may happen on it.
    const NoticeKind kinds[] = {
        NoticeKind::NewEntry,     NoticeKind::UrgentMessage, NoticeKind::AlarmToday, NoticeKind::StopIndexing,
        NoticeKind::EntryChanged, NoticeKind::Test,          NoticeKind{6}};
    const std::string box = "message received";
    // The own alarm is at noon. A notice for minute 600, 10:00, comes before it and gives
    // "earlier"; one for March 14 comes after it and leaves it alone. An urgent message that is
    // due runs the check at once, while one due at 10:00 just brings the next alarm forward.
    const struct {
        const char* name;
        NoticeEdit edit;
        std::array<std::string, std::size(kinds)> effects;
    } cases[] = {
        {"ours", [](auto&) {}, {"flag ", "flag check ", "earlier ", "yield ", "mark7 tell7 ", box}},
        {"for others", [](auto& n) { n.users = ~n.users; }, {"", "", "", "", "mark7 tell7 "}},
        {"another database", [](auto& n) { ++n.database; }, {"", "check ", "earlier ", "", "", box}},
        {"another system", [](auto& n) { n.system ^= 1; }, {}},
        {"no entry number", [](auto& n) { n.record = 65488; }, {}},
        {"due soon",
         [](auto& n) { n.time = March(12, 600); },
         {"flag ", "flag earlier ", "earlier ", "yield ", "mark7 tell7 ", box}},
        {"a fast clock",
         [](auto& n) { n.time = March(14); },
         {"flag ", "flag ", "", "yield ", "mark7 tell7 ", box}},
    };
    for (const auto& [name, edit, effects] : cases) {
        for (std::size_t column = 0; column < std::size(kinds); ++column) {
            EntryNotice notice = Notice(kinds[column]);
            edit(notice);
            EXPECT_EQ(EffectsOf(notice), effects[column]) << name << ", column " << column;
        }
    }
}

TEST_F(NoticeReceiver, DropsAMessageOfAnotherLength)
{
    Bytes message = Encode(Notice(NoticeKind::NewEntry));
    // 55 and 53 lie on both sides of 54, so a limit in one direction alone would let one of them
    // through; 0 gives an empty view.
    for (const std::size_t size : {55, 53, 0}) {
        message.resize(size);
        EXPECT_EQ(EffectsOf(message), "") << size;
    }
}

TEST_F(NoticeReceiver, CountsANonMemberAsPublic)
{
    gUserNumber = kPublicMember;
    EntryNotice notice = Notice(NoticeKind::NewEntry);
    // The notice names Public by kPublicSlot while gUserNumber holds kPublicMember; the receiver
    // has to bring the two together or the flag stays off.
    notice.users = UserSet::Of({kPublicSlot});
    EXPECT_EQ(EffectsOf(notice), "flag ");
}

TEST_F(NoticeReceiver, LeavesAnUrgentMessageToTheTimerWhileAlarmsAreBusy)
{
    // While alarms are busy no check may run, so the next alarm moves forward to the notice's time
    // and a later tick finds it.
    const TScopedValue busy(gAlarmBusy, true);
    EXPECT_EQ(EffectsOf(Notice(NoticeKind::UrgentMessage)), "flag earlier ");
}

TEST_F(NoticeReceiver, MarksNoViewThatHasACriterionButTellsTheFrame)
{
    // Each search sets one criterion alone, so a criterion that the receiver overlooks shows as
    // "mark7 " in its own case.
    const SearchCriteria searches[] = {
        {.types = MaskOf(EntryType::Task)},
        {.priorities = {.upper = 3}},
        {.words = WordCriterion{"tax"}},
        {.whoCat = {.assignees = {.isExplicit = true}}},
        {.whoCat = {.categories = {.isExplicit = true}}},
    };
    for (const SearchCriteria& criteria : searches) {
        frame_.search.criteria = criteria;
        EXPECT_EQ(EffectsOf(Notice(NoticeKind::EntryChanged)), "tell7 ") << &criteria - searches;
    }
}

TEST_F(NoticeReceiver, ShowsOneTestBoxAtATime)
{
    struct TPumpingMessenger : TMessenger {
        Answer ShowBox(const MessageBox&) override
        {
            // The first box delivers a second test notice while it is up, and that one must show
            // nothing. Later boxes do not pump, so the call after the first has closed brings the
            // count to 2.
            if (++boxes == 1)
                pump();
            return Answer::Ok;
        }
        std::function<void()> pump;
        int boxes = 0;
    } messenger;
    messenger.pump = [&] { receiver_.OnNetworkMessage(Encode(Notice(NoticeKind::Test))); };
    // Declared after messenger, so gMessenger is put back before messenger goes.
    const TScopedValue<TMessenger*> installed(gMessenger, &messenger);

    messenger.pump();
    EXPECT_EQ(messenger.boxes, 1);
    messenger.pump();
    EXPECT_EQ(messenger.boxes, 2);
}

}  // namespace
}  // namespace qv
