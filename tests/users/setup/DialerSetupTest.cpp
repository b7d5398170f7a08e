/*
 * Exercises TDialerSetup on an open test database, together with the free functions that edit a
 * DialerForm or convert its values. The database tests share one path: Open reads the records, the
 * test edits its own copy of Form(), and Commit stores that copy or Cancel drops it. Results are
 * then read back through separate record objects, so they show what was stored and not what the
 * form held. The value tests at the end need no database.
 */
#include "users/setup/DialerSetup.h"

#include "storage/userdef/UserDefFile.h"
#include "storage/userdef/UserProfile.h"
#include "support/OpenDatabase.h"

namespace qv {
namespace {

class DialerSetup : public TOpenDatabaseTest {
protected:
    TUserDefFile& System() { return session_.systemFile; }
};

class NetworkDialerSetup : public TNetworkDatabaseTest {
protected:
    TUserDefFile& System() { return session_.systemFile; }
};

TEST_F(DialerSetup, DialCodesKeepTwentyCharactersOfNameAndFortyOfCode)
{
    const std::string name20(20, 'n');
    const std::string code40(40, '9');
    {
        TDialerSetup setup(&System());
        ASSERT_EQ(setup.Open(), SetupOpening::Opened);
        DialerForm form = setup.Form();
        // One character over either limit refuses the whole call: 21 characters of name here, 41
        // of code on the next line. The slot's name is still empty afterwards, so nothing is cut
        // to fit or half stored.
        EXPECT_FALSE(StoreDialCode(form, kFirstPersonalSlot, name20 + "n", "9"));
        EXPECT_FALSE(StoreDialCode(form, kFirstPersonalSlot, "Out", code40 + "9"));
        EXPECT_EQ(DialCodeName(form, kFirstPersonalSlot), "");
        ASSERT_TRUE(StoreDialCode(form, kFirstPersonalSlot + 1, name20, code40));
        ASSERT_TRUE(setup.Commit(form));
    }
    // A fresh record, read after the setup is gone. Index 1 here is slot kFirstPersonalSlot + 1 of
    // the form, because the record counts the personal codes from 0.
    TDialSettingsRecord stored;
    ASSERT_TRUE(stored.Read());
    EXPECT_EQ(stored.personalCodes.names[1].Text(), name20);
    EXPECT_EQ(stored.personalCodes.codes[1].Text(), code40);
}

TEST_F(DialerSetup, ASingleUserDatabaseListsTheFourPersonalCodesNumberedFiveToEight)
{
    TDialerSetup setup(&System());
    ASSERT_EQ(setup.Open(), SetupOpening::Opened);
    DialerForm form = setup.Form();
    // Slots count from 0, so slots 4 to 7 are the codes that the user knows as five to eight.
    EXPECT_THAT(ListedDialCodes(form), testing::ElementsAre(4, 5, 6, 7));
    EXPECT_EQ(DialCodeListName(form, 5), "Unused");

    ASSERT_TRUE(StoreDialCode(form, 5, "Office", "9,^"));
    UseAsDefault(form, 5);
    // The default is kept as slot plus one: slot 5 gives 6, which leaves 0 free to mean that there
    // is no default.
    EXPECT_EQ(form.settings.defaultDialCode, 6);
    EXPECT_EQ(DefaultDialCodeName(form), "Office");

    // Choosing a slot without a name clears the default; it does not leave the earlier 6 in place.
    UseAsDefault(form, 6);  // has no name
    EXPECT_EQ(form.settings.defaultDialCode, 0);
    EXPECT_EQ(DefaultDialCodeName(form), "None");

    EXPECT_FALSE(StoreDialCode(form, 0, "Shared", "8"));  // not listed here, so not editable
}

TEST_F(NetworkDialerSetup, OnlyTheSupervisorChangesTheSharedCodes)
{
    TSharedDialCodes shared;
    // The shared codes must be in the file before Open, since the form is filled from what Open
    // reads.
    ASSERT_TRUE(shared.names[2].Assign("Long distance") && shared.codes[2].Assign("8,"));
    ASSERT_TRUE(shared.Write(System()));

    TDialerSetup setup(&System());
    ASSERT_EQ(setup.Open(), SetupOpening::Opened);
    DialerForm form = setup.Form();
    EXPECT_THAT(ListedDialCodes(form), testing::ElementsAre(0, 1, 2, 3, 4, 5, 6, 7));
    // An unnamed shared slot carries a suffix in the list; an unnamed personal slot is listed as
    // plain "Unused".
    EXPECT_EQ(DialCodeListName(form, 0), "Unused - Shared");
    EXPECT_EQ(DialCodeListName(form, 2), "Long distance");
    EXPECT_FALSE(MayEditDialCode(form, 2));
    EXPECT_FALSE(StoreDialCode(form, 2, "Mine", "7"));

    // Writing to the field directly goes round the check in StoreDialCode, so Commit has to apply
    // the rule itself. It still returns true: the shared part is left out, and the commit as a
    // whole is not refused.
    form.sharedCodes.names[2].AssignCut("Forced");  // as a form that ignored the rule would
    ASSERT_TRUE(setup.Commit(form));
    ASSERT_TRUE(shared.Read(System()));
    EXPECT_EQ(shared.names[2].Text(), "Long distance");
}

TEST_F(DialerSetup, CancelKeepsIncludeWhenDialingAndCommitStoresIt)
{
    // The expectations are relative to the flag's starting value, so the test holds whichever way
    // the option begins.
    const bool before = gPreferences.userOptions.Has(UserOption::DialLocalAreaCode);
    {
        TDialerSetup setup(&System());
        ASSERT_EQ(setup.Open(), SetupOpening::Opened);
        DialerForm form = setup.Form();
        // One change belongs to the preferences and the other to the dial settings, so Cancel is
        // checked for both records.
        form.includeWhenDialing = !before;
        ASSERT_TRUE(form.settings.localAreaCode.Assign("212"));
        setup.Cancel();
    }
    TPreferencesRecord stored;
    ASSERT_TRUE(stored.Read());
    EXPECT_EQ(gPreferences.userOptions.Has(UserOption::DialLocalAreaCode), before);
    EXPECT_EQ(stored.userOptions.Has(UserOption::DialLocalAreaCode), before);

    TDialerSetup setup(&System());
    ASSERT_EQ(setup.Open(), SetupOpening::Opened);
    DialerForm form = setup.Form();
    EXPECT_EQ(form.settings.localAreaCode.Text(), "");
    form.includeWhenDialing = !before;
    ASSERT_TRUE(setup.Commit(form));
    ASSERT_TRUE(stored.Read());
    EXPECT_EQ(stored.userOptions.Has(UserOption::DialLocalAreaCode), !before);
}

TEST_F(DialerSetup, ARefusedOpeningReleasesWhatItHadRead)
{
    // A second workstation of the same system is in the dial settings' own set-up.
    TUserDefFile other(System().Path());
    ASSERT_TRUE(other.Open());
    TDialSettingsRecord held;
    // Holds the dial settings through a second file object, which makes this the record that Open
    // cannot get.
    ASSERT_TRUE(held.Read(ReadLock::Modify, {&other, gUserNumber}));

    TDialerSetup setup(&System());
    EXPECT_EQ(setup.Open(), SetupOpening::InUse);
    EXPECT_THAT(user_.TakeTexts(), testing::ElementsAre("Setup area already in use. Try again later."));

    // Neither the preferences nor the shared codes stayed locked.
    TPreferencesRecord preferences;
    TSharedDialCodes shared;
    // A Modify read from the other file succeeds only if the refused Open let go of its own locks.
    EXPECT_TRUE(preferences.Read(ReadLock::Modify, {&other, gUserNumber}));
    EXPECT_TRUE(shared.Read(other, ReadLock::Modify));
    // The locks are given back through the same file and user number that took them.
    TPreferencesRecord::Unlock({&other, gUserNumber});
    TSharedDialCodes::Unlock(other);
    TDialSettingsRecord::Unlock({&other, gUserNumber});
}

TEST(DialerValues, TheWaitForTheDialToneIsForcedIntoTwoTo255Seconds)
{
    const struct {
        const char* text;
        int seconds;
    } cases[] = {
        {"1 Seconds", 2}, {"300", 255}, {"30 Seconds", 30}, {"  7", 7}, {"", 2}, {"soon", 2}, {"255", 255},
    };
    // Leading blanks are skipped, and a number is read up to the first character that is no digit.
    // The result is then forced into range: "1 Seconds" reads as 1 and is raised to 2, "300" is
    // lowered to 255, and text without a number gives the minimum of 2.
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(ReadDialToneWait(text), seconds) << '"' << text << '"';
    EXPECT_EQ(FormatDialToneWait(2), "2 Seconds");
}

TEST(DialerValues, TheLineSettingsKeepTheirStoredCodes)
{
    EXPECT_EQ(BaudOfChoice(0), BaudValue::Baud300);
    // A choice is a place in the list, and its stored code does not follow that order: places 1, 2
    // and 3 store 96, 48 and 12.
    EXPECT_EQ(static_cast<int>(BaudOfChoice(1)), 96);
    EXPECT_EQ(static_cast<int>(BaudOfChoice(2)), 48);
    EXPECT_EQ(static_cast<int>(BaudOfChoice(3)), 12);
    EXPECT_EQ(BaudChoice(BaudValue::Baud4800), 0);  // stored by no choice
    EXPECT_EQ(static_cast<int>(ParityOfChoice(4)), 56);
    EXPECT_EQ(ParityChoice(Parity::Even), 2);
    EXPECT_EQ(static_cast<int>(SpeedOfChoice(1)), 128);
    EXPECT_EQ(SpeedChoice(DialingSpeed::Fast), 2);
    // A stored speed that belongs to no choice is shown as choice 0, as with the baud value above.
    EXPECT_EQ(SpeedChoice(static_cast<DialingSpeed>(1)), 0);
}

}  // namespace
}  // namespace qv
