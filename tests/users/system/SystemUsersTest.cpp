/*
 * Exercises adding, creating, changing and deleting the users of a system, against a database and
 * settings files on disk. A test queues what the administrator will enter in forms_ and his
 * replies in user_.answers, calls the operation, then reads back the name table, the user's
 * records and his files. Forms are used up in order and an empty queue cancels, so the number
 * queued is part of what a test says. ANN, BOB and CY hold slots 2, 3 and 4, and the slot numbers
 * below rest on that. Message texts gather until TakeTexts empties them, so an expected list
 * covers everything told since the last call.
 */
#include "users/system/SystemUsers.h"

#include "entries/people/UsersTable.h"
#include "platform/File.h"
#include "storage/RegionLock.h"
#include "storage/Scoped.h"
#include "storage/userdef/RecentPaths.h"
#include "users/system/SystemUsersFixture.h"

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class SystemUsers : public TSystemUsersTest {};

TEST_F(SystemUsers, ANewUserStartsWithTheSupervisorsSettingsButNotWithHisMailLoginOrProxies)
{
    // The file goes by "Supervis", the form in which the name table holds the Supervisor's name.
    // The mail section must not reach the new user, while the sections around it must.
    WriteSystemFile("Supervis.INI",
                    "[Fonts]\r\nDaily=Arial,12\r\n[External Email]\r\nLogin=super\r\nPassword=hidden\r\n"
                    "[Misc]\r\nTip=1\r\n");
    // MayIndexText is set here so that the form's false below shows as a change; if it were clear
    // already, a form that was ignored would pass too.
    ChangePart<TPreferencesRecord>(kSupervisorSlot, [](auto& preferences) {
        preferences.snoozeInterval = 17;
        preferences.userOptions.Set(UserOption::MayIndexText);
    });
    // Slot 3 is BOB, who may now work as the Supervisor. Copied along with the other settings,
    // this right would let BOB work as the new user as well.
    ChangePart<TProxyRightsRecord>(kSupervisorSlot, [](auto& rights) { rights.Add(3); });

    // NewUser returns a form, which is called at once to fill in the name and password; the fields
    // that it doesn't cover are set afterwards.
    forms_.forms.push_back([](UserSetupRecord& record) {
        NewUser("DAN", "dan1")(record);
        record.externalMailName = "dan@example.org";
        record.mayIndexText = false;
        return true;
    });
    forms_.forms.push_back(AsItIs);  // the member's names
    UserSetupRecord request{.request = UserRequest::SystemUser};
    ASSERT_TRUE(AddSystemUser(session_, request));

    const int dan = SlotOf("DAN");
    // Slots 2 to 4 are taken, so the first free one is 5.
    ASSERT_EQ(dan, 5);
    const auto preferences = PartOf<TPreferencesRecord>(dan);
    // The record begins as a copy of the Supervisor's, so its own index has to be replaced with
    // the new slot.
    EXPECT_EQ(preferences.userIndex, 5);
    EXPECT_EQ(preferences.snoozeInterval, 17);
    // The password was entered as "dan1"; matching "DAN1" shows that case doesn't count.
    EXPECT_TRUE(preferences.loginPassword.Matches("DAN1"));
    EXPECT_FALSE(preferences.userOptions.Has(UserOption::MayIndexText));
    EXPECT_EQ(preferences.databaseName.View(), "TEST");
    EXPECT_TRUE(PartOf<TProxyRightsRecord>(dan).IsEmpty());
    // The list holds just the database that he joined, with nothing from the Supervisor's own
    // list.
    EXPECT_THAT(PartOf<TRecentPathsRecord>(dan).RecentDatabases(),
                ElementsAre(RecentDatabase{directory_, "TEST"}));

    EXPECT_EQ(IniValue("DAN.INI", "Fonts", "Daily"), "Arial,12");
    EXPECT_EQ(IniValue("DAN.INI", "Misc", "Tip"), "1");
    // IniValue also gives an empty text when the file is missing, so this says something only
    // because the two checks above found values in the same file.
    EXPECT_EQ(IniValue("DAN.INI", "External Email", "Password"), "");
    // The outside mail address is kept in the shared QVDESK.INI, keyed by login name, and not in
    // the user's own file. A rename therefore has to move the key too.
    EXPECT_EQ(IniValue("QVDESK.INI", "XMAIL", "DAN"), "dan@example.org");

    // He joined the database under his login name.
    const auto users = ReadUsersTable(session_.engine, LockType::Read);
    ASSERT_TRUE(users && users->Find("DAN"));
    EXPECT_EQ(session_.lists[WhoCatKind::SharedAssigneeNames].Name(*users->Number(*users->Find("DAN"))),
              "DAN");
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

// CreateSystemUser is called directly here, with the record as a form would have left it, so no
// form is opened.
TEST_F(SystemUsers, WhatTheFormLeavesOpenStaysAsTheSupervisorHasIt)
{
    // "LAST" differs from the name of the open database, "TEST", so an inherited name can be told
    // from one set by joining.
    ChangePart<TPreferencesRecord>(kSupervisorSlot, [](auto& preferences) {
        preferences.userOptions.Set(UserOption::MayIndexText);
        preferences.databaseName.AssignCut("LAST");
    });
    // An empty mayIndexText means that the form left it open. FAY thus gets the Supervisor's true,
    // while GUS's explicit false overrides it. The database name changes only for GUS, the one who
    // joins.
    const struct {
        const char* login;
        std::optional<bool> mayIndexText;
        bool joins;
        bool expectedIndexing;
        const char* expectedDatabase;
    } cases[] = {
        {"FAY", std::nullopt, false, true, "LAST"},
        {"GUS", false, true, false, "TEST"},
        {"HAL", true, false, true, "LAST"},
    };
    for (const auto& [login, mayIndexText, joins, expectedIndexing, expectedDatabase] : cases) {
        UserSetupRecord request{
            .loginName = login, .mayIndexText = mayIndexText, .request = UserRequest::SystemUser};
        if (joins)
            request.result.Set(UserResult::MakeMember);
        ASSERT_TRUE(CreateSystemUser(session_, request)) << login;
        // CreateSystemUser reports the slot that it gave the user in request.slot.
        const auto preferences = PartOf<TPreferencesRecord>(request.slot);
        EXPECT_EQ(preferences.userOptions.Has(UserOption::MayIndexText), expectedIndexing) << login;
        EXPECT_EQ(preferences.databaseName.View(), expectedDatabase) << login;
    }
}

TEST_F(SystemUsers, AReservedOrTakenNameIsAskedForAgainOnAnEmptyForm)
{
    // The first two names are reserved and "bob" is taken by BOB, all regardless of case; only EVE
    // passes. That makes three messages and four forms.
    for (const char* name : {"public", "SUPERVIS", "bob", "EVE"})
        forms_.forms.push_back(NewUser(name));
    UserSetupRecord request{.request = UserRequest::SystemUser};
    ASSERT_TRUE(AddSystemUser(session_, request));

    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Illegal user name", "Illegal user name", "Duplicate name"));
    // The fifth form, for the member, finds the queue empty and is cancelled. The add still
    // succeeds: declining membership doesn't undo the system user.
    ASSERT_EQ(forms_.seen.size(), 5U) << "four for the user and one for the member";
    // The fixture records a form before filling it in, so an empty name here means that the
    // refused one wasn't carried over.
    for (const UserSetupRecord& form : std::span(forms_.seen).first(4))
        EXPECT_EQ(form.loginName, "") << "the form for a new user";
    EXPECT_EQ(SlotOf("EVE"), 5);
    // The Supervisor, Public, ANN, BOB and CY make five, and EVE is the sixth.
    EXPECT_EQ(Names().SortedSlots().size(), 6U);
}

TEST_F(SystemUsers, FromTheNetworkAnExistingUserIsTakenAndACancelAddsNobody)
{
    // One form serves two calls. The call for CY uses it up, so the one for ZED meets an empty
    // queue, and that is his cancel.
    forms_.forms.push_back(AsItIs);
    UserSetupRecord existing{.loginName = "CY",
                             .request =
                                 Flags<UserRequest>{UserRequest::SystemUser, UserRequest::NameFromNetwork,
                                                    UserRequest::NoQuestions}};
    EXPECT_TRUE(AddSystemUser(session_, existing));
    // With a name from the network a duplicate is no failure: the call succeeds, flags it and
    // hands back the id of the user in slot 4.
    EXPECT_TRUE(existing.result.Has(UserResult::DuplicateName));
    EXPECT_EQ(existing.userId, Names().UserId(4));

    UserSetupRecord cancelled{.loginName = "ZED", .request = existing.request};
    EXPECT_FALSE(AddSystemUser(session_, cancelled));
    EXPECT_TRUE(cancelled.result.Has(UserResult::Cancelled));
    EXPECT_EQ(SlotOf("ZED"), kNoUser);
}

TEST_F(SystemUsers, NobodyButTheSupervisorOfTheSystemChangesItsUsers)
{
    ASSERT_TRUE(station_.OpenAs("ANN"));
    // A valid form and two consents are ready, so a refusal below can't come from a cancelled form
    // or a No.
    forms_.forms.push_back(NewUser("EVE"));
    user_.answers = {Answer::Yes, Answer::Yes};
    UserSetupRecord request{.loginName = "EVE", .request = UserRequest::SystemUser};

    const struct {
        const char* operation;
        std::function<bool()> run;
    } cases[] = {
        {"create", [&] { return CreateSystemUser(session_, request); }},
        {"add", [&] { return AddSystemUser(session_, request); }},
        {"modify", [&] { return ModifySystemUser(session_, 3); }},
        {"delete", [&] { return DeleteSystemUser(session_, 3); }},
    };
    for (const auto& [operation, run] : cases) {
        // ErrorCode is global and would keep the previous case's failure, so it is cleared to make
        // each operation report its own.
        ErrorCode = Error::None;
        EXPECT_FALSE(run()) << operation;
        EXPECT_EQ(ErrorCode, Error::AccessFailure) << operation;
    }
    ErrorCode = Error::None;
    // The right is checked before a form is opened, so the queued one is untouched.
    EXPECT_EQ(forms_.seen.size(), 0U);
    EXPECT_EQ(Names().Name(3), "BOB");
    EXPECT_EQ(SlotOf("EVE"), kNoUser);
}

TEST_F(SystemUsers, ARenamedUserTakesHisMailboxSettingsAndMailAddressAlong)
{
    WriteSystemFile("BOB.MSG", "alarms");
    WriteSystemFile("BOB.INI", "[Misc]\r\nTip=1\r\n");
    WriteSystemFile("QVDESK.INI", "[XMAIL]\r\nBOB=bob@example.org\r\n");
    forms_.forms.push_back([](UserSetupRecord& record) {
        record.loginName = "ROB";
        // Leaving the address unset keeps its value, yet it must still move from the key BOB to
        // the key ROB in QVDESK.INI.
        record.externalMailName.reset();  // unchanged
        record.mayIndexText = true;
        return true;
    });
    ASSERT_TRUE(ModifySystemUser(session_, 3));

    // The form opens with the present values, the mail address among them, which comes from
    // QVDESK.INI.
    ASSERT_EQ(forms_.seen.size(), 1U);
    EXPECT_EQ(forms_.seen[0].loginName, "BOB");
    EXPECT_EQ(forms_.seen[0].externalMailName, "bob@example.org");
    EXPECT_EQ(Names().Name(3), "ROB");
    EXPECT_FALSE(FindFile(SystemPath("BOB.MSG")));
    EXPECT_EQ(SystemText("ROB.MSG"), "alarms");
    EXPECT_EQ(IniValue("ROB.INI", "Misc", "Tip"), "1");
    EXPECT_EQ(IniValue("QVDESK.INI", "XMAIL", "ROB"), "bob@example.org");
    EXPECT_EQ(IniValue("QVDESK.INI", "XMAIL", "BOB"), "");
    EXPECT_TRUE(PartOf<TPreferencesRecord>(3).userOptions.Has(UserOption::MayIndexText));

    // The database leaves his alarms under the new name, and still knows him when he comes.
    const auto users = ReadUsersTable(session_.engine, LockType::Read);
    ASSERT_TRUE(users && users->Find("ROB"));
    // The member number stays the same, so what the database holds under that number is still his
    // after the rename.
    EXPECT_EQ(users->Number(*users->Find("ROB")), kBob);
    ASSERT_TRUE(station_.OpenAs("ROB"));
    EXPECT_EQ(gMemberNumber, kBob);
}

TEST_F(SystemUsers, ARenameToAReservedOrTakenNameIsAskedAgainAndAFileThatCannotMoveIsTold)
{
    WriteSystemFile("BOB.MSG", "bob's");
    // "Supervisor" is refused although the table holds the shorter "Supervis", and "cy" collides
    // with CY despite its case. ROB is accepted on the third form.
    for (const char* name : {"Supervisor", "cy", "ROB"})
        forms_.forms.push_back([name](UserSetupRecord& record) {
            record.loginName = name;
            return true;
        });
    {
        TFile busy;  // as while another workstation stores an alarm in it
        // The open file blocks the move for the length of this block only; it must be closed again
        // before the text is read below.
        ASSERT_EQ(busy.Open(SystemPath("BOB.MSG"), OpenMode::ReadWrite), FileError::None);
        ASSERT_TRUE(ModifySystemUser(session_, 3));
    }

    const auto texts = user_.TakeTexts();
    ASSERT_EQ(texts.size(), 3U);
    EXPECT_EQ(texts[0], "Illegal user name");
    EXPECT_EQ(texts[1], "Duplicate name");
    // Failing to move the user's own mailbox is only reported: the rename goes through and the
    // alarms remain in BOB.MSG. Failing to clear a former user's file out of the way, by contrast,
    // stops a rename.
    EXPECT_THAT(texts[2], testing::HasSubstr("BOB.MSG could not be renamed"));
    EXPECT_EQ(Names().Name(3), "ROB");
    EXPECT_EQ(SystemText("BOB.MSG"), "bob's");
}

TEST_F(SystemUsers, ARenameOntoADeletedUsersNameSetsHisFilesAsideAndKeepsOnlyTheUsersOwn)
{
    WriteSystemFile("BOB.MSG", "bob's alarms");
    WriteSystemFile("ZOE.MSG", "zoe's alarms");
    // With number 01 taken, the mailbox set aside next has to become ZOE.M02, or these older
    // alarms would be overwritten.
    WriteSystemFile("ZOE.M01", "an older zoe's alarms");
    WriteSystemFile("ZOE.INI", "[External Email]\r\nLogin=zoe\r\n");
    const auto renameTo = [](const char* name) {
        return [name](UserSetupRecord& record) {
            record.loginName = name;
            return true;
        };
    };

    // While the former user's mailbox is in use it cannot be set aside, and nothing changes.
    forms_.forms.push_back(renameTo("ZOE"));
    {
        TFile busy;
        ASSERT_EQ(busy.Open(SystemPath("ZOE.MSG"), OpenMode::ReadWrite), FileError::None);
        // The old files are moved before the name table is changed, so a failure here leaves BOB
        // with his name and his mailbox.
        EXPECT_FALSE(ModifySystemUser(session_, 3));
    }
    EXPECT_THAT(user_.TakeTexts(),
                ElementsAre(testing::HasSubstr("ZOE.MSG, which a former user of that name left, could not be "
                                               "moved out of the way.")));
    EXPECT_EQ(Names().Name(3), "BOB");
    EXPECT_EQ(SystemText("BOB.MSG"), "bob's alarms");

    forms_.forms.push_back(renameTo("zoe"));
    ASSERT_TRUE(ModifySystemUser(session_, 3));
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
    EXPECT_EQ(Names().Name(3), "zoe");
    EXPECT_EQ(SystemText("ZOE.MSG"), "bob's alarms");
    EXPECT_EQ(SystemText("ZOE.M02"), "zoe's alarms");
    EXPECT_EQ(SystemText("ZOE.M01"), "an older zoe's alarms");
    // A set-aside file keeps the first letter of its extension and gets a two-digit number: INI
    // becomes I01, as MSG becomes M02.
    EXPECT_EQ(IniValue("ZOE.I01", "External Email", "Login"), "zoe");
    EXPECT_FALSE(FindFile(SystemPath("ZOE.INI"))) << "BOB had none to take along";

    // A change of case alone is no rename: his own files stay his.
    forms_.forms.push_back(renameTo("ZOE"));
    ASSERT_TRUE(ModifySystemUser(session_, 3));
    EXPECT_EQ(SystemText("ZOE.MSG"), "bob's alarms");
    // Taken for a rename, the change from "zoe" to "ZOE" would have set his own mailbox aside
    // under the next free number, M03.
    EXPECT_FALSE(FindFile(SystemPath("ZOE.M03")));
}

TEST_F(SystemUsers, TheSupervisorAndPublicCanOnlyHaveTheirPasswordsCleared)
{
    for (const int slot : {kSupervisorSlot, kPublicSlot})
        ChangePart<TPreferencesRecord>(
            slot, [](auto& preferences) { preferences.loginPassword = StoredPassword("pw"); });
    // The Supervisor is the one at work, so his preferences are also held in memory. Clearing only
    // the stored record would leave the old password in this copy.
    gPreferences.loginPassword = StoredPassword("pw");

    user_.answers = {Answer::No};
    EXPECT_FALSE(ModifySystemUser(session_, kPublicSlot));
    EXPECT_FALSE(PartOf<TPreferencesRecord>(kPublicSlot).loginPassword.IsEmpty());

    user_.answers = {Answer::Yes};
    EXPECT_TRUE(ModifySystemUser(session_, kSupervisorSlot));
    EXPECT_TRUE(PartOf<TPreferencesRecord>(kSupervisorSlot).loginPassword.IsEmpty());
    EXPECT_TRUE(gPreferences.loginPassword.IsEmpty()) << "his own copy too";

    ASSERT_EQ(user_.boxes.size(), 2U);
    EXPECT_EQ(user_.boxes[0].caption, "Modify System User");
    EXPECT_EQ(user_.boxes[0].text, "This name cannot be modified.\r\nWould you like to clear the password?");
    // For these two names the question takes the place of the form.
    EXPECT_EQ(forms_.seen.size(), 0U);
    EXPECT_EQ(Names().Name(kSupervisorSlot), "Supervis");
}

TEST_F(SystemUsers, ADeletedUsersSlotGoesToTheNextUserWithoutTheRightToBeAnybody)
{
    WriteSystemFile("BOB.MSG", "alarms");
    ChangePart<TProxyRightsRecord>(2, [](auto& rights) { rights.Add(3); });  // BOB may work as ANN
    ChangePart<TProxyRightsRecord>(4, [](auto& rights) { rights.Add(2); });  // ANN may work as CY

    // The No must leave BOB as he is; the Yes goes to the second call.
    user_.answers = {Answer::No, Answer::Yes};
    EXPECT_FALSE(DeleteSystemUser(session_, 3));
    EXPECT_EQ(Names().Name(3), "BOB");
    ASSERT_TRUE(DeleteSystemUser(session_, 3));
    EXPECT_EQ(user_.boxes.back().text, "Delete BOB?");
    EXPECT_EQ(user_.boxes.back().caption, "Delete System User");
    EXPECT_EQ(SlotOf("BOB"), kNoUser);
    // Deleting frees the name and the slot but leaves the files; they are dealt with when the name
    // is used again.
    EXPECT_TRUE(FileExists(SystemPath("BOB.MSG")));

    // A right to a slot that was free already, as an older program may have left it.
    ChangePart<TProxyRightsRecord>(4, [](auto& rights) { rights.Add(5); });

    // There is one form per user, so the member form that follows is cancelled and neither of them
    // joins the database.
    for (const char* name : {"EVE", "FAY"}) {
        forms_.forms.push_back(NewUser(name));
        UserSetupRecord request{.request = UserRequest::SystemUser};
        ASSERT_TRUE(AddSystemUser(session_, request)) << name;
    }
    // The lowest free slot is given out first: EVE gets BOB's 3, and FAY gets 5, as 4 is still
    // CY's.
    ASSERT_EQ(SlotOf("EVE"), 3);
    ASSERT_EQ(SlotOf("FAY"), 5);
    EXPECT_FALSE(PartOf<TProxyRightsRecord>(2).Has(3)) << "EVE may not work as ANN";
    // This right was added after the delete, so only the adding of FAY can have removed it. ANN's
    // right in the same record must survive.
    EXPECT_FALSE(PartOf<TProxyRightsRecord>(4).Has(5)) << "FAY may not work as CY";
    EXPECT_TRUE(PartOf<TProxyRightsRecord>(4).Has(2));
}

TEST_F(SystemUsers, ADeleteThatCannotTakeEveryRightToBeTheUserTakesNone)
{
    ChangePart<TProxyRightsRecord>(2, [](auto& rights) { rights.Add(3); });  // BOB may work as ANN
    ChangePart<TProxyRightsRecord>(4, [](auto& rights) { rights.Add(3); });  // and as CY
    // CY, at another workstation, is choosing whom he lets work as him.
    auto colleague = std::make_unique<TUserDefFile>(session_.systemFile.Path());
    TProxyRightsRecord rights;
    // A second handle on the same file stands for the other workstation. Reading for Modify keeps
    // CY's record locked until colleague is reset.
    ASSERT_TRUE(colleague->Open() && rights.Read(ReadLock::Modify, {colleague.get(), 4}));

    user_.answers = {Answer::Yes};
    {
        // With few tries the delete gives up on the locked record instead of waiting on; the
        // former mode returns at the end of the block.
        const TScopedValue giveUp(gLockMode, LockMode::FewTries);  // as when the wait is given up
        EXPECT_FALSE(DeleteSystemUser(session_, 3));
    }
    ErrorCode = Error::None;
    ASSERT_FALSE(user_.boxes.empty());
    EXPECT_EQ(user_.boxes.back().caption, "Lock Failed");
    EXPECT_EQ(Names().Name(3), "BOB");
    // ANN's record was free and could have been changed, but the rights go together or not at all.
    // Otherwise a failed delete would cost BOB some of his rights.
    EXPECT_TRUE(PartOf<TProxyRightsRecord>(2).Has(3)) << "ANN's grant stays while BOB does";
    colleague.reset();

    user_.answers = {Answer::Yes};
    ASSERT_TRUE(DeleteSystemUser(session_, 3));
    EXPECT_FALSE(PartOf<TProxyRightsRecord>(2).Has(3));
    EXPECT_FALSE(PartOf<TProxyRightsRecord>(4).Has(3));
}

TEST_F(SystemUsers, ANewUserOfADeletedUsersNameInheritsNeitherHisMailLoginNorHisAlarms)
{
    WriteSystemFile("BOB.INI", "[External Email]\r\nLogin=bob\r\n[Misc]\r\nTip=1\r\n");
    WriteSystemFile("BOB.MSG", "bob's private alarms");
    user_.answers = {Answer::Yes};
    ASSERT_TRUE(DeleteSystemUser(session_, 3));
    EXPECT_EQ(IniValue("BOB.INI", "External Email", "Login"), "bob") << "his files stay";
    EXPECT_EQ(SystemText("BOB.MSG"), "bob's private alarms");

    // While his mailbox is in use it cannot be set aside, and the new user is not added.
    forms_.forms.push_back(NewUser("bob"));
    {
        TFile busy;
        ASSERT_EQ(busy.Open(SystemPath("BOB.MSG"), OpenMode::ReadWrite), FileError::None);
        UserSetupRecord request{.request = UserRequest::SystemUser};
        EXPECT_FALSE(AddSystemUser(session_, request));
    }
    // The question from the delete is still in the list, since the texts weren't taken after it.
    EXPECT_THAT(user_.TakeTexts(),
                ElementsAre("Delete BOB?", testing::HasSubstr("could not be moved out of the way")));
    EXPECT_EQ(SlotOf("bob"), kNoUser);

    // The failed attempt used up its form, so the second needs another.
    forms_.forms.push_back(NewUser("bob"));
    UserSetupRecord request{.request = UserRequest::SystemUser};
    ASSERT_TRUE(AddSystemUser(session_, request));
    EXPECT_EQ(IniValue("BOB.INI", "External Email", "Login"), "");
    // Only the mail section is dropped from the old settings file; the rest passes to the new
    // user. The mailbox, in contrast, is set aside whole.
    EXPECT_EQ(IniValue("BOB.INI", "Misc", "Tip"), "1");
    EXPECT_FALSE(FindFile(SystemPath("BOB.MSG"))) << "his mailbox starts empty";
    EXPECT_EQ(SystemText("BOB.M01"), "bob's private alarms");
}

TEST_F(SystemUsers, TheSupervisorAndPublicCannotBeDeleted)
{
    // Consent is ready for both calls, yet the texts below contain no question: the names are
    // refused before one is asked.
    user_.answers = {Answer::Yes, Answer::Yes};
    for (const int slot : {kSupervisorSlot, kPublicSlot})
        EXPECT_FALSE(DeleteSystemUser(session_, slot));
    EXPECT_THAT(user_.TakeTexts(),
                ElementsAre("This name cannot be deleted.", "This name cannot be deleted."));
    EXPECT_EQ(Names().SortedSlots().size(), 5U);
}

}  // namespace
}  // namespace qv
