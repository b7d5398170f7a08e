#pragma once

#include "entries/DatabaseSession.h"
#include "storage/storfmgr/RecordBuffer.h"
#include "storage/userdef/Preferences.h"
#include "storage/userdef/UserNameTable.h"
#include "storage/userdef/UserParts.h"
#include "storage/userdef/UserProfile.h"
#include "support/Alarms.h"
#include "support/OpenDatabase.h"
#include "users/StatusBlock.h"
#include "users/proxy/ProxyRights.h"
#include "users/proxy/UserSwitch.h"

#include <functional>

namespace qv {

/// The main window as a switch of user sees it.
class TSwitchingFrame : public TUserSwitchFrame, public TFrame {
public:
    bool CloseAllViews() override
    {
        ++closings;
        closingAs = gStatusBlock.loginName;
        return !viewRefuses;
    }
    void UpdateDatabaseMenus() override { ++menuUpdates; }
    void CloseMainWindow() override { ++mainWindowClosings; }

    void ShowUserName(std::string_view name) override { userName = name; }
    void SetNewMessageFlag(bool on) override { newMessages = on; }

    bool viewRefuses = false;
    int closings = 0;
    std::string closingAs;  ///< who was current while the views closed
    int menuUpdates = 0;
    int mainWindowClosings = 0;
    std::string userName;
    std::optional<bool> newMessages;
};

/// Notes the boxes, and lets the test act while one is up, as the main timer would.
class THookedMessenger : public TRecordingMessenger {
public:
    Answer ShowBox(const MessageBox& box) override
    {
        if (duringBox)
            duringBox();
        return TRecordingMessenger::ShowBox(box);
    }

    std::function<void()> duringBox;
};

/// The network database of ANN, BOB and CY, open as ANN, with mailboxes, and DAN, a user of the system who is
/// no member.
class TProxyTest : public TNetworkDatabaseTest {
protected:
    static constexpr int kAnnSlot = 2;
    static constexpr int kBobSlot = 3;
    static constexpr int kCySlot = 4;
    static constexpr int kDanSlot = 5;

    void SetUp() override
    {
        session_.services.frame = &frame_;
        TNetworkDatabaseTest::SetUp();
        ASSERT_TRUE(station_.AddSystemUser("DAN"));
        annSnooze_ = gPreferences.snoozeInterval;
        SetSnooze(kBobSlot, 33);
        SetSnooze(kDanSlot, 44);
        gMessenger = &messenger_;
    }

    void TearDown() override
    {
        gMessenger = &user_;
        gProxySession = false;
    }

    int SlotOf(std::string_view name)
    {
        TUserNameTable names;
        EXPECT_TRUE(names.Read(session_.systemFile));
        return names.Find(name).value_or(kNoUser);
    }

    /// The owner lets these users log in as him, as he could have chosen at his own workstation.
    void Grant(std::string_view owner, std::initializer_list<std::string_view> users)
    {
        const SystemUser user{&session_.systemFile, SlotOf(owner)};
        TProxyRightsRecord rights;
        ASSERT_TRUE(rights.Read(ReadLock::Modify, user));
        rights.Clear();
        for (const std::string_view name : users)
            rights.Add(SlotOf(name));
        ASSERT_TRUE(rights.Write(AfterWrite::Release, user));
    }

    /// The users whom the owner lets in.
    std::vector<int> GrantedBy(std::string_view owner)
    {
        std::vector<int> granted;
        for (const int slot : {kAnnSlot, kBobSlot, kCySlot, kDanSlot})
            if (HasGrantedProxy({&session_.systemFile, SlotOf(owner)}, slot).value_or(false))
                granted.push_back(slot);
        return granted;
    }

    /// Tells the users' preferences apart.
    void SetSnooze(int slot, std::uint16_t minutes)
    {
        TPreferencesRecord preferences;
        ASSERT_TRUE(preferences.Read(ReadLock::Modify, {&session_.systemFile, slot}));
        preferences.snoozeInterval = minutes;
        ASSERT_TRUE(preferences.Write(AfterWrite::Release, {&session_.systemFile, slot}));
    }

    void MarkNewMessages(std::initializer_list<int> slots)
    {
        ASSERT_TRUE(WritePlain(session_.engine, misc::kNewMessageSet, RecordTypeCode::NewMessageSet,
                               UserSet::Of(slots)));
    }

    /// Who the session works as: the login name, the slot, the preferences, the member and what the status
    /// line shows.
    void ExpectCurrent(std::string_view name, int slot, std::uint16_t snooze, MemberNumber member,
                       std::string_view shownName)
    {
        EXPECT_EQ(gStatusBlock.loginName, name);
        EXPECT_EQ(gUserNumber, slot);
        EXPECT_EQ(gPreferences.snoozeInterval, snooze);
        EXPECT_EQ(gMemberNumber, member);
        EXPECT_EQ(session_.member.number, member);
        EXPECT_EQ(frame_.userName, shownName);
    }

    std::uint16_t annSnooze_ = 0;
    TSwitchingFrame frame_;
    THookedMessenger messenger_;
    TAlarmDesk desk_;
};

}  // namespace qv
