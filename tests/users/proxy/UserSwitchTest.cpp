/*
 * Drives the changes of user: LogInAsUser into another's identity, ReturnToOwnUser and
 * TerminateProxySession back out of it, and SwitchUserForRebuild without rights. A proxy login
 * needs the target's grant, then closed views, then his admission to the open database, and a
 * failure on the way has to keep or put back the user who was there. Who is current is spread over
 * globals, the session and the frame, so ExpectCurrent compares them together, while gProxySession
 * tells whether the limits of a proxy apply.
 */
#include "entries/Now.h"
#include "entries/people/UsersTable.h"
#include "platform/Paths.h"
#include "session/CreateDatabase.h"
#include "session/OpenDatabase.h"
#include "storage/userdef/NewSystem.h"
#include "support/EntryEdits.h"
#include "users/CurrentUser.h"
#include "users/DatabaseMembers.h"
#include "users/alarms/Mailbox.h"
#include "users/proxy/ProxyFixture.h"
#include "users/proxy/ProxySession.h"
#include "users/proxy/RebuildLogin.h"

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr char kNotGranted[] = "User has not granted you proxy rights.";
constexpr char kCloseViews[] = "Please close all views before proceeding with operation.";
constexpr char kNotToProxy[] = "Function not available to proxy.";

/// A Schedule entry at noon whose alarm rings at this time.
void AddAlarm(std::string_view text, PackedDateTime time)
{
    // WithAlarm gets the minute of the day alone, so the alarm falls on the entry's own day: March
    // 12 at 9:30 makes an entry at noon with an alarm at minute 570.
    ASSERT_NE(AddEntry(EntryType::Schedule, text, On(time.WithMinute(kNoon)) + WithAlarm(time.Minute())), 0U);
}

constexpr PackedDateTime kHalfPastNine = March(12, 9 * kMinutesPerHour + 30);

class ProxyLogin : public TProxyTest {};

TEST_F(ProxyLogin, SwitchesOnlyToAUserWhoGrantedTheRight)
{
    const std::string danRefused =
        "User DAN is not a member of database " + Path("TEST") + ".  Access denied.";
    const struct {
        const char* name;
        bool granted;
        bool viewRefuses;
        LoginResult result;
        std::vector<std::string> told;
    } cases[] = {
        {"BOB", true, false, LoginResult::LoggedIn, {}},
        {"bob", true, false, LoginResult::LoggedIn, {}},
        {"CY", false, false, LoginResult::Refused, {kNotGranted}},
        {"BOB", true, true, LoginResult::Refused, {kCloseViews}},
        {"ZED", false, false, LoginResult::Refused, {"Illegal user name"}},
        {"DAN", true, false, LoginResult::Refused, {danRefused}},
    };
    for (const auto& [name, granted, viewRefuses, result, told] : cases) {
        SCOPED_TRACE(std::string(name) + (viewRefuses ? " with a view that stays" : ""));
        // A case that logged in leaves the flag set, and with it the next login would be refused
        // as a proxy's.
        gProxySession = false;
        ASSERT_TRUE(station_.OpenAs("ANN"));
        // Clears the name and the counts that OpenAs left, so a refusal before the switch shows as
        // an empty user name. Assigning keeps the frame's address, which the session's services
        // hold.
        frame_ = {};
        frame_.viewRefuses = viewRefuses;
        // CY is on the list in both forms, so a refusal comes from ANN's absence and not from an
        // empty list. ZED has no slot and so no record to write.
        if (SlotOf(name) != kNoUser)
            Grant(name, granted ? std::initializer_list<std::string_view>{"CY", "ANN"}
                                : std::initializer_list<std::string_view>{"CY"});
        // BOB and DAN have new messages and ANN has none, so the flag tells whose part the frame
        // was given last.
        MarkNewMessages({kBobSlot, kDanSlot});

        EXPECT_EQ(LogInAsUser(session_, frame_, name), result);
        EXPECT_EQ(messenger_.TakeTexts(), told);
        EXPECT_EQ(gProxySession, result == LoginResult::LoggedIn);
        if (result == LoginResult::LoggedIn) {
            ExpectCurrent("BOB", kBobSlot, 33, kBob, "BOB");
            EXPECT_EQ(frame_.newMessages, true);
            EXPECT_EQ(frame_.menuUpdates, 1);
        } else {
            // The fallback after DAN's refused admission reads ANN's part again.
            ExpectCurrent("ANN", kAnnSlot, annSnooze_, kAnn, std::string_view(name) == "DAN" ? "ANN" : "");
            EXPECT_NE(frame_.newMessages, true);
            EXPECT_EQ(frame_.menuUpdates, 0);
        }
        // Nobody's views close before he is let in, and they close as the user who had them.
        EXPECT_EQ(frame_.closings, granted || viewRefuses ? 1 : 0);
        if (frame_.closings > 0) {
            EXPECT_EQ(frame_.closingAs, "ANN");
        }
        EXPECT_FALSE(gAlarmBusy);
    }
}

TEST_F(ProxyLogin, RingsNoAlarmOfTheTargetUntilTheSwitchIsDone)
{
    ASSERT_TRUE(station_.OpenAs("BOB"));
    AddAlarm("Bob's dentist", kHalfPastNine);
    const std::vector<AlarmRecord> bobs = AlarmsOf("BOB");
    ASSERT_EQ(bobs.size(), 1U);
    {
        // DAN is no member and cannot open the database to make an alarm, so a copy of BOB's goes
        // straight into his mailbox. The block ends the mailbox object before the logins.
        TMailbox dans(MailboxFile("DAN"), OpenMode::OpenOrCreate);
        ASSERT_TRUE(dans);
        ASSERT_NE(dans.StoreAlarmRecord(bobs.front(), gNow), TMailbox::Stored::Failed);
    }
    ASSERT_TRUE(station_.OpenAs("ANN"));
    Grant("DAN", {"ANN"});

    // A notice of an alarm due now, and the timer's tick, while the refusal is on show.
    std::vector<std::string> rung;
    messenger_.duringBox = [&] {
        gStatusBlock.ExpectAlarm(kHalfPastNine);
        for (const std::string& text : desk_.TickAt(kHalfPastNine))
            rung.push_back(text);
    };
    // BOB has granted nothing and is refused before the switch; DAN has, and is refused after it,
    // when his mailbox could already be the current one. The single box each time shows that the
    // hook had its chance to ring.
    for (const char* target : {"BOB", "DAN"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(LogInAsUser(session_, frame_, target), LoginResult::Refused);
        EXPECT_EQ(messenger_.TakeTexts().size(), 1U);
        EXPECT_THAT(rung, IsEmpty());
        EXPECT_THAT(desk_.TickAt(kHalfPastNine), IsEmpty()) << "ANN has no alarm of her own";
    }

    messenger_.duringBox = {};
    Grant("BOB", {"ANN"});
    ASSERT_EQ(LogInAsUser(session_, frame_, "BOB"), LoginResult::LoggedIn);
    AddAlarm("Bob's lunch", March(12, kNoon));
    EXPECT_THAT(desk_.TickAt(kHalfPastNine), ElementsAre("Bob's dentist"));

    ASSERT_EQ(ReturnToOwnUser(session_, frame_), LoginResult::LoggedIn);
    // The dentist has rung and left BOB's mailbox. The lunch must stay there, since a tick at noon
    // now concerns ANN.
    EXPECT_THAT(desk_.TickAt(March(12, kNoon)), IsEmpty());
    EXPECT_EQ(AlarmsOf("BOB").size(), 1U) << "the lunch waits for BOB";
}

TEST_F(ProxyLogin, SeesTheTargetsPrivateEntriesOnlyWhileWorkingAsHim)
{
    ASSERT_TRUE(station_.OpenAs("BOB"));
    // No viewers and no right for everyone leave the owner alone. Each ReadEntry below asks
    // CanView for the member who is current at that moment.
    const RecordId diary = AddEntry(EntryType::Note, "Bob's diary", [](EntryBuffers& entry) {
        entry.header.rights.Clear(Right::EveryoneViews);
        entry.whoCat.viewers = {};
    });
    ASSERT_NE(diary, 0U);
    ASSERT_TRUE(ReadEntry(diary).CanView());
    ASSERT_TRUE(station_.OpenAs("ANN"));
    EXPECT_FALSE(ReadEntry(diary).CanView());

    Grant("BOB", {"ANN"});
    ASSERT_EQ(LogInAsUser(session_, frame_, "BOB"), LoginResult::LoggedIn);
    EXPECT_TRUE(ReadEntry(diary).CanView());
    ASSERT_EQ(ReturnToOwnUser(session_, frame_), LoginResult::LoggedIn);
    EXPECT_FALSE(ReadEntry(diary).CanView());
}

TEST_F(ProxyLogin, ADamagedNameTableEndsTheSessionAsItWas)
{
    // Grant has to come before the patch, as it looks up BOB's slot in the table that the patch
    // damages.
    Grant("BOB", {"ANN"});
    PatchFile(session_.systemFile.Path(), 314 + 2048 + 2, {0, 1});
    EXPECT_EQ(LogInAsUser(session_, frame_, "BOB"), LoginResult::Failed);
    EXPECT_EQ(messenger_.TakeTexts().size(), 1U) << "the damage is reported";
    EXPECT_EQ(frame_.closings, 0);
    ExpectCurrent("ANN", kAnnSlot, annSnooze_, kAnn, "ANN");
    EXPECT_FALSE(gProxySession);
}

TEST_F(ProxyLogin, ARevokedRightRefusesTheNextLogin)
{
    Grant("BOB", {"ANN", "CY"});
    ASSERT_EQ(LogInAsUser(session_, frame_, "BOB"), LoginResult::LoggedIn);
    ASSERT_EQ(ReturnToOwnUser(session_, frame_), LoginResult::LoggedIn);
    // Grant replaces the whole list, so this takes ANN off it. The login has to read the record
    // again and not go by its earlier success.
    Grant("BOB", {"CY"});
    EXPECT_EQ(LogInAsUser(session_, frame_, "BOB"), LoginResult::Refused);
    ASSERT_EQ(messenger_.boxes.size(), 1U);
    EXPECT_EQ(messenger_.boxes.front().caption, "Quorvane");
    EXPECT_THAT(messenger_.TakeTexts(), ElementsAre(kNotGranted));
    ExpectCurrent("ANN", kAnnSlot, annSnooze_, kAnn, "ANN");
}

TEST_F(ProxyLogin, AChoiceOfAUserWhoseSlotWasGivenToAnotherGrantsNothing)
{
    TUserNameTable names;
    ASSERT_TRUE(names.Read(session_.systemFile));
    // Keeps CY's slot together with his id, as in a choice made before the change. EVE then takes
    // slot 4, so the slot still exists but the id is no longer its own: the pair must be passed
    // over, while BOB's in the same call is granted.
    const ProxyGrantee cy{kCySlot, names.UserId(kCySlot)};
    ASSERT_TRUE(names.Remove(kCySlot) && names.Write(session_.systemFile));
    ASSERT_TRUE(station_.AddSystemUser("EVE"));
    ASSERT_EQ(SlotOf("EVE"), kCySlot);

    ASSERT_TRUE(GrantProxyRights({cy, {kBobSlot, names.UserId(kBobSlot)}}));
    // The result is an optional: one without a value equals neither false nor true, so a failed
    // read does not pass for a refusal.
    EXPECT_EQ(HasGrantedProxy({&session_.systemFile, kAnnSlot}, kCySlot), false);
    EXPECT_EQ(HasGrantedProxy({&session_.systemFile, kAnnSlot}, kBobSlot), true);
}

TEST_F(ProxyLogin, IsRefusedDuringAProxySession)
{
    Grant("BOB", {"ANN"});
    // CY has let in both BOB and ANN, so the refusal can come only from the proxy session that is
    // running.
    Grant("CY", {"BOB", "ANN"});
    ASSERT_EQ(LogInAsUser(session_, frame_, "BOB"), LoginResult::LoggedIn);
    EXPECT_EQ(LogInAsUser(session_, frame_, "CY"), LoginResult::Refused);
    EXPECT_THAT(messenger_.TakeTexts(), ElementsAre(kNotToProxy));
    ExpectCurrent("BOB", kBobSlot, 33, kBob, "BOB");
}

TEST_F(ProxyLogin, IsRefusedWhereTheMenuDoesNotOfferIt)
{
    Grant("BOB", {"ANN"});
    const struct {
        const char* what;
        std::function<void()> arrange;
    } cases[] = {
        {"a database found through a system that stands in for its own",
         [this] { session_.systemFallback = true; }},
        {"no database", [this] { ASSERT_TRUE(CloseDatabase(session_)); }},
    };
    for (const auto& [what, arrange] : cases) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(station_.OpenAs("ANN"));
        frame_ = {};
        // This comes after OpenAs, which opens the database that the second case closes.
        arrange();
        EXPECT_EQ(LogInAsUser(session_, frame_, "BOB"), LoginResult::Refused);
        // This refusal sets an error code and shows no box. The code is cleared so that the next
        // case starts without it.
        EXPECT_EQ(ErrorCode, Error::AccessFailure);
        ErrorCode = Error::None;
        EXPECT_THAT(messenger_.TakeTexts(), IsEmpty());
        EXPECT_FALSE(gProxySession);
        EXPECT_EQ(gStatusBlock.loginName, "ANN");
        EXPECT_EQ(gUserNumber, kAnnSlot);
        EXPECT_EQ(frame_.closings, 0);
    }
}

TEST_F(ProxyLogin, AFailureAfterTheSwitchPutsTheOwnMailboxInOrderAgain)
{
    // BOB's alarm of two days ago, missed, in ANN's mailbox: putting it in order retires it.
    ASSERT_TRUE(station_.OpenAs("BOB"));
    AddAlarm("Bob's dentist", kHalfPastNine);
    ASSERT_EQ(AlarmsOf("BOB").size(), 1U);
    AlarmRecord missed = AlarmsOf("BOB").front();
    // March 12 becomes March 10, so the alarm is past but still in the mailbox: the count of 1
    // below shows that storing and reading alone do not retire it.
    missed.time = AddDays(missed.time, -2);
    ASSERT_TRUE(station_.OpenAs("ANN"));
    {
        TMailbox anns(MailboxFile("ANN"), OpenMode::OpenOrCreate);
        ASSERT_TRUE(anns);
        ASSERT_NE(anns.StoreAlarmRecord(missed, gNow), TMailbox::Stored::Failed);
    }
    ASSERT_EQ(AlarmsOf("ANN").size(), 1U);

    // DAN is no member: his admission fails after the switch, and the session falls back to ANN.
    Grant("DAN", {"ANN"});
    EXPECT_EQ(LogInAsUser(session_, frame_, "DAN"), LoginResult::Refused);
    EXPECT_EQ(messenger_.TakeTexts().size(), 1U);
    ExpectCurrent("ANN", kAnnSlot, annSnooze_, kAnn, "ANN");
    EXPECT_THAT(AlarmsOf("ANN"), IsEmpty());
}

TEST_F(ProxyLogin, OnlyTheUserHimselfChangesWhoMayWorkAsHim)
{
    TUserNameTable names;
    ASSERT_TRUE(names.Read(session_.systemFile));
    const std::vector<ProxyGrantee> cy = {{kCySlot, names.UserId(kCySlot)}};
    Grant("BOB", {"ANN"});

    // As BOB, the proxy could let anyone work as him.
    ASSERT_EQ(LogInAsUser(session_, frame_, "BOB"), LoginResult::LoggedIn);
    EXPECT_FALSE(GrantProxyRights(cy));
    EXPECT_THAT(messenger_.TakeTexts(), ElementsAre(kNotToProxy));
    EXPECT_THAT(GrantedBy("BOB"), ElementsAre(kAnnSlot));
    ASSERT_EQ(ReturnToOwnUser(session_, frame_), LoginResult::LoggedIn);

    // A user whom the system does not know works under Public's record, which is not his.
    ASSERT_TRUE(MakeStrangerCurrent(session_.systemFile));
    // Refused without a box, as the empty list of texts at the end of the test shows.
    EXPECT_FALSE(GrantProxyRights(cy));
    EXPECT_THAT(GrantedBy("Public"), IsEmpty());

    ASSERT_TRUE(MakeUserCurrent(session_.systemFile, "ANN"));
    ErrorCode = Error::None;
    EXPECT_TRUE(GrantProxyRights(cy));
    EXPECT_THAT(GrantedBy("ANN"), ElementsAre(kCySlot));
    EXPECT_THAT(messenger_.TakeTexts(), IsEmpty());
}

/// Another system in Elsewhere/, whose database TEST has the members ANN and BOB: users of the same names as
/// ours, who need not be the same people.
class ProxyElsewhere : public TProxyTest {
protected:
    void SetUp() override
    {
        TProxyTest::SetUp();
        ASSERT_TRUE(MakeDirectories(Path("Elsewhere/User/")) && CreateUserDefFile(otherSystem_.Path()));
        TUserNameTable names;
        ASSERT_TRUE(names.Read(otherSystem_));
        // The order gives ANN slot 2 and BOB slot 3 here as well, which ExpectStillProxyIn relies
        // on for both systems.
        for (const char* name : {"ANN", "BOB"}) {
            UserSetupRecord user{.loginName = name};
            ASSERT_TRUE(names.Edit(NameEdit::Add, user));
        }
        ASSERT_TRUE(names.Write(otherSystem_));

        ASSERT_TRUE(station_.LogIn(kSupervisorName) && LogInAtWorkstation(otherSystem_, kSupervisorName));
        ASSERT_TRUE(CreateDatabase(session_, {Path("Elsewhere/"), "TEST", true}) && OpenDatabase(session_));
        for (const char* name : {"ANN", "BOB"}) {
            UserSetupRecord member{.userId = names.UserId(names.Find(name).value()),
                                   .loginName = name,
                                   .displayName = name,
                                   .request = UserRequest::NoQuestions};
            ASSERT_TRUE(AddDatabaseMember(session_, member));
        }
        // Grant writes to the system file that the session has: here the other system's, and after
        // OpenAs the workstation's own. Both are needed, since the tests become BOB in either.
        Grant("BOB", {"ANN"});
        ASSERT_TRUE(station_.OpenAs("ANN"));
        Grant("BOB", {"ANN"});
    }

    bool OpenElsewhere() { return OpenDatabaseByPath(session_, Path("Elsewhere/"), "TEST"); }

    /// The proxy is BOB of the system that the session had, and may end his session there.
    void ExpectStillProxyIn(std::int32_t systemId)
    {
        EXPECT_THAT(messenger_.TakeTexts(), ElementsAre(kNotToProxy));
        // The refused change has left no database open, yet the proxy session, its system and
        // BOB's slot stay.
        EXPECT_FALSE(session_.isOpen);
        EXPECT_TRUE(gProxySession);
        EXPECT_EQ(session_.systemFile.SystemId(), systemId);
        EXPECT_EQ(gUserProfile.userDefFile, &session_.systemFile);
        EXPECT_EQ(gStatusBlock.loginName, "BOB");
        EXPECT_EQ(gUserNumber, kBobSlot);

        // Ends the proxy session as well as checking it, so the caller can open a database and log
        // in anew. The Refused of the login function must not come through, as it belongs to the
        // case without a proxy session.
        messenger_.answers = {Answer::Yes};
        EXPECT_TRUE(TerminateProxySession(session_, frame_, [] { return LoginResult::Refused; }));
        EXPECT_THAT(messenger_.TakeTexts(), ElementsAre("Terminate proxy session?"));
        EXPECT_FALSE(gProxySession);
        EXPECT_EQ(frame_.mainWindowClosings, 0);
        EXPECT_EQ(session_.systemFile.SystemId(), systemId);
        EXPECT_EQ(gStatusBlock.loginName, "ANN");
        EXPECT_EQ(gUserNumber, kAnnSlot);
    }

    TUserDefFile otherSystem_{Path("Elsewhere/User/QV21USR.DEF")};
};

TEST_F(ProxyElsewhere, AProxyOpensNoDatabaseOfAnotherSystem)
{
    const std::int32_t ours = session_.systemFile.SystemId();
    ASSERT_EQ(LogInAsUser(session_, frame_, "BOB"), LoginResult::LoggedIn);
    EXPECT_FALSE(OpenElsewhere());
    ExpectStillProxyIn(ours);
}

TEST_F(ProxyElsewhere, AProxyInAnotherSystemCreatesNoDatabaseInTheWorkstationsOwn)
{
    ASSERT_TRUE(OpenElsewhere());
    const std::int32_t theirs = session_.systemFile.SystemId();
    // If both systems had the same id, the checks below could not tell in which of them the proxy
    // was left.
    ASSERT_NE(theirs, station_.SystemFile().SystemId());
    ASSERT_EQ(LogInAsUser(session_, frame_, "BOB"), LoginResult::LoggedIn);

    // directory_ belongs to the workstation's own system, where a grant by the other system's BOB
    // says nothing. The refusal has to come before a file is made.
    EXPECT_FALSE(CreateDatabase(session_, {directory_, "NEW", true}));
    EXPECT_FALSE(FileExists(Path("NEW.STR")));
    ExpectStillProxyIn(theirs);

    ASSERT_TRUE(OpenElsewhere());
    ASSERT_EQ(LogInAsUser(session_, frame_, "BOB"), LoginResult::LoggedIn);
    EXPECT_FALSE(OpenDatabaseByPath(session_, directory_, "TEST"));
    ExpectStillProxyIn(theirs);
}

class EndingProxy : public TProxyTest {
protected:
    void SetUp() override
    {
        TProxyTest::SetUp();
        Grant("BOB", {"ANN"});
        ASSERT_EQ(LogInAsUser(session_, frame_, "BOB"), LoginResult::LoggedIn);
        // The login just above closed views and updated menus too; the tests count from here.
        frame_.closings = frame_.menuUpdates = 0;
    }

    bool Terminate()
    {
        // The function is the login that the command runs outside a proxy session. Here a session
        // is on, so a call to it is a failure.
        return TerminateProxySession(session_, frame_, [] {
            ADD_FAILURE() << "no login during a proxy session";
            return LoginResult::Refused;
        });
    }
};

TEST_F(EndingProxy, ReturnsToTheStartingUserOnlyWhenAskedAndAble)
{
    // The order counts: the first two cases leave the proxy session running for the next, and the
    // third ends it.
    const struct {
        const char* what;
        Answer answer;
        bool viewRefuses;
        bool switched;
    } cases[] = {
        {"No keeps the proxy session", Answer::No, false, false},
        {"a view that stays ends the program, and the proxy keeps his limits", Answer::Yes, true, false},
        {"Yes returns", Answer::Yes, false, true},
    };
    for (const auto& [what, answer, viewRefuses, switched] : cases) {
        SCOPED_TRACE(what);
        frame_.viewRefuses = viewRefuses;
        messenger_.answers = {answer};
        EXPECT_EQ(Terminate(), switched);
        ASSERT_FALSE(messenger_.boxes.empty());
        // Copied before TakeTexts, which takes the boxes away.
        const MessageBox question = messenger_.boxes.front();
        EXPECT_EQ(question.icon, Icon::Question);
        EXPECT_EQ(question.buttons, Buttons::YesNo);
        EXPECT_EQ(question.caption, "Quorvane");
        const std::vector<std::string> told = messenger_.TakeTexts();
        EXPECT_EQ(told.front(), "Terminate proxy session?");
        EXPECT_EQ(told.size(), viewRefuses ? 2U : 1U);
        EXPECT_EQ(gProxySession, !switched);
        // Yes either brings the starting user back or closes the main window; No does neither.
        EXPECT_EQ(frame_.mainWindowClosings, answer == Answer::Yes && !switched ? 1 : 0);
        if (switched)
            ExpectCurrent("ANN", kAnnSlot, annSnooze_, kAnn, "ANN");
        else
            ExpectCurrent("BOB", kBobSlot, 33, kBob, "BOB");
        frame_.mainWindowClosings = 0;
    }
}

TEST_F(EndingProxy, NeedsNoDatabase)
{
    ASSERT_TRUE(CloseDatabase(session_));
    // Set by hand, so that the false at the end has to come from the return to ANN.
    frame_.newMessages = true;
    messenger_.answers = {Answer::Yes};
    EXPECT_TRUE(Terminate());
    EXPECT_THAT(messenger_.TakeTexts(), ElementsAre("Terminate proxy session?"));
    EXPECT_FALSE(gProxySession);
    EXPECT_EQ(frame_.mainWindowClosings, 0);
    EXPECT_EQ(frame_.closings, 1);
    // ExpectCurrent is not used, as it also asks for the member number, and no database is open to
    // give one.
    EXPECT_EQ(gStatusBlock.loginName, "ANN");
    EXPECT_EQ(gUserNumber, kAnnSlot);
    EXPECT_EQ(gPreferences.snoozeInterval, annSnooze_);
    EXPECT_EQ(frame_.userName, "ANN");
    EXPECT_EQ(frame_.newMessages, false) << "BOB's new messages no longer show";
}

TEST_F(EndingProxy, EndsTheProgramWhenTheStartingUserCannotComeBack)
{
    // ANN is deleted from the database while BOB is current in it, so she cannot be admitted
    // again. The session falls back to BOB with the proxy's limits still on, and the main window
    // is closed.
    UsersTable table = ReadUsersTable(session_.engine, LockType::Modify).value();
    table.SetUserDeleted(kAnnSlot);
    ASSERT_TRUE(WriteUsersTable(session_.engine, table));
    messenger_.answers = {Answer::Yes};
    EXPECT_FALSE(Terminate());
    EXPECT_EQ(frame_.mainWindowClosings, 1);
    EXPECT_TRUE(gProxySession);
    ExpectCurrent("BOB", kBobSlot, 33, kBob, "BOB");
}

// No proxy session runs here, since TProxyTest clears the flag after each of its tests. The
// login's result then decides: LoggedIn gives true, Refused gives false and leaves the window
// open, Failed gives false and closes it once.
TEST(ProxyCommand, OutsideAProxySessionRunsTheLoginAndEndsTheProgramOnFailure)
{
    TDatabaseSession& session = gDatabase;
    for (const LoginResult result : {LoginResult::LoggedIn, LoginResult::Refused, LoginResult::Failed}) {
        TSwitchingFrame frame;
        EXPECT_EQ(TerminateProxySession(session, frame, [&] { return result; }),
                  result == LoginResult::LoggedIn);
        EXPECT_EQ(frame.mainWindowClosings, result == LoginResult::Failed ? 1 : 0);
    }
}

class RebuildLogin : public TProxyTest {};

TEST_F(RebuildLogin, SwitchesQuietlyWithoutRightsOrViews)
{
    EXPECT_TRUE(SwitchUserForRebuild(session_, frame_, "DAN"));
    EXPECT_THAT(messenger_.TakeTexts(), IsEmpty());
    // DAN is no member, which gets him refused at a proxy login. Here he works under Public's
    // member number, but in his own slot and with his own preferences.
    ExpectCurrent("DAN", kDanSlot, 44, kPublicMember, "Public");
    EXPECT_EQ(frame_.closings, 0);
    EXPECT_FALSE(gProxySession);

    EXPECT_FALSE(SwitchUserForRebuild(session_, frame_, "ZED"));
    EXPECT_THAT(messenger_.TakeTexts(), ElementsAre("Illegal user name"));
}

}  // namespace
}  // namespace qv
