/*
 * Exercises TPreferencesSetup from Open through an edited copy of its form to Commit or Cancel.
 * One form covers several stores: the preferences record, the user's profile settings and the
 * system header's option for sharing with DOS, so the tests check the file as well as the globals
 * gPreferences and gUserProfile. A second file object on the same path plays another workstation
 * and shows whether the record is locked. The last test compares two forms without opening a
 * setup.
 */
#include "users/setup/PreferencesSetup.h"

#include "storage/Scoped.h"
#include "storage/userdef/SystemSections.h"
#include "storage/userdef/UserDefFile.h"
#include "support/OpenDatabase.h"

namespace qv {
namespace {

class PreferencesSetup : public TOpenDatabaseTest {
protected:
    /// The record as the file holds it.
    static PreferencesData Stored()
    {
        TPreferencesRecord record;
        EXPECT_TRUE(record.Read());
        return record;
    }

    // Comparing the encoded bytes catches a change in any field that is stored, not just in those
    // that a test names.
    static Bytes Image(const PreferencesData& data) { return Encode(data); }

    /// The same user's record on a second workstation, which has the file open on its own.
    struct TSecondWorkstation {
        // Keeps the profile's own file pointer and puts the second file in its place, so that a
        // setup opened during this object's life works through the second file.
        TSecondWorkstation() : file(gUserProfile.userDefFile->Path()), own(gUserProfile.userDefFile)
        {
            EXPECT_TRUE(file.Open());
            gUserProfile.userDefFile = &file;
        }
        // The destructor's body runs before the members are destroyed, so the profile has its own
        // file back before the second one goes away.
        ~TSecondWorkstation() { gUserProfile.userDefFile = own; }

        TUserDefFile file;
        TUserDefFile* own;
    };
};

TEST_F(PreferencesSetup, ASecondOpenOfTheSameUsersRecordIsToldTheAreaIsInUse)
{
    TPreferencesSetup first;
    ASSERT_EQ(first.Open(), SetupOpening::Opened);
    {
        // Lives only in this inner scope, because the first setup must be cancelled with the
        // profile pointing at its own file again.
        const TSecondWorkstation second;
        TPreferencesSetup other;
        EXPECT_EQ(other.Open(), SetupOpening::InUse);
        // A record in use is reported by the outcome and the message alone; no error code is left
        // behind for later calls to trip over.
        EXPECT_EQ(ErrorCode, Error::None);
        EXPECT_THAT(user_.TakeTexts(), testing::ElementsAre("Setup area already in use. Try again later."));
    }
    first.Cancel();

    const TSecondWorkstation second;
    TPreferencesSetup other;
    EXPECT_EQ(other.Open(), SetupOpening::Opened);
}

TEST_F(PreferencesSetup, CancelPutsBackWhatTheProgramHadAndWritesNothing)
{
    // Two states are kept, and they differ: the file as it stands, and the globals with a snooze
    // of 17 that was never written. Cancel has to restore the second and leave the first
    // untouched.
    const Bytes before = Image(Stored());
    gPreferences.snoozeInterval = 17;  // not yet written: opening reads the record over it
    gUserProfile.displayOwnName = true;
    const Bytes inMemory = Image(gPreferences);

    TPreferencesSetup setup;
    ASSERT_EQ(setup.Open(), SetupOpening::Opened);
    // The form shows the file's value and not the unwritten 17, since Open reads the record
    // afresh.
    EXPECT_EQ(setup.Form().preferences.snoozeInterval, Stored().snoozeInterval);
    PreferencesForm form = setup.Form();
    form.preferences.snoozeInterval = 99;
    form.preferences.displayOptions.Set(DisplayOption::MilitaryTime,
                                        !form.preferences.displayOptions.Has(DisplayOption::MilitaryTime));
    form.displayOwnName = false;
    form.shareWithDos = !form.shareWithDos;
    setup.Cancel();

    EXPECT_EQ(Image(gPreferences), inMemory);
    EXPECT_TRUE(gUserProfile.displayOwnName);
    EXPECT_EQ(Image(Stored()), before);
    EXPECT_FALSE(gUserProfile.databaseSystemFile->shareWithDos);
}

TEST_F(PreferencesSetup, CommitWritesTheRecordTheSettingsAndShareWithDos)
{
    TPreferencesSetup setup;
    ASSERT_EQ(setup.Open(), SetupOpening::Opened);
    ASSERT_TRUE(setup.Form().mayShareWithDos);
    PreferencesForm form = setup.Form();
    form.preferences.businessDayStart = 8 * 60;
    form.preferences.businessDayEnd = 18 * 60;
    form.preferences.snoozeInterval = 12;
    form.displayOwnName = true;
    form.shareWithDos = true;
    EXPECT_TRUE(setup.Commit(form));

    EXPECT_EQ(Stored().businessDayStart, 8 * 60);
    EXPECT_EQ(Stored().snoozeInterval, 12);
    EXPECT_EQ(gPreferences.businessDayEnd, 18 * 60);

    // Cleared in memory first, so that the true expected below can come only from the stored
    // profile.
    gUserProfile.displayOwnName = false;
    gUserProfile.ReadProfile();
    EXPECT_TRUE(gUserProfile.displayOwnName);

    // The option is checked in the file's header, not in the copy held by the open system file
    // object.
    TSystemHeader header;
    ASSERT_TRUE(header.Read(*gUserProfile.databaseSystemFile));
    EXPECT_TRUE(header.options.Has(SystemOption::ShareWithDos));

    // The lock ended with the write.
    const TSecondWorkstation second;
    TPreferencesSetup other;
    EXPECT_EQ(other.Open(), SetupOpening::Opened);
}

class NetworkPreferencesSetup : public TNetworkDatabaseTest {};

TEST_F(NetworkPreferencesSetup, OnlyTheSupervisorChangesShareWithDosAndAProxyKeepsThePassword)
{
    TPreferencesSetup setup;
    ASSERT_EQ(setup.Open(), SetupOpening::Opened);
    EXPECT_TRUE(setup.Form().networkDatabase);
    EXPECT_FALSE(setup.Form().mayShareWithDos);
    PreferencesForm form = setup.Form();
    // Raises the form's own permission flag as well, so Commit cannot rely on the form to say what
    // is allowed. It leaves out the forbidden parts and still returns true.
    form.mayShareWithDos = true;  // as a form that ignored the rule would
    form.shareWithDos = true;
    form.preferences.loginPassword = StoredPassword("Taken");
    {
        // The block confines the proxy session to the commit, ahead of the reads and the
        // supervisor's opening below.
        const TScopedValue proxy(gProxySession, true);
        EXPECT_TRUE(setup.Commit(form));
    }
    TSystemHeader header;
    ASSERT_TRUE(header.Read(*gUserProfile.databaseSystemFile));
    EXPECT_FALSE(header.options.Has(SystemOption::ShareWithDos));
    TPreferencesRecord stored;
    ASSERT_TRUE(stored.Read());
    EXPECT_TRUE(stored.loginPassword.IsEmpty());

    // The same database under another login: the permission depends on who opened it, so a new
    // setup is needed to see it change.
    ASSERT_TRUE(station_.OpenAs("Supervisor"));
    TPreferencesSetup supervisor;
    ASSERT_EQ(supervisor.Open(), SetupOpening::Opened);
    EXPECT_TRUE(supervisor.Form().mayShareWithDos);
    supervisor.Cancel();
}

TEST_F(PreferencesSetup, OnlyTheChangesThatAlterTheViewsResetThem)
{
    // A form with its default values is enough here, since ViewsNeedReset only compares two forms.
    const PreferencesForm before;
    const struct {
        const char* change;
        void (*apply)(PreferencesForm&);
        bool resets;
    } cases[] = {
        {"24-hour time",
         [](PreferencesForm& f) { f.preferences.displayOptions.Set(DisplayOption::MilitaryTime); }, true},
        {"week start",
         [](PreferencesForm& f) { f.preferences.displayOptions.Set(DisplayOption::WeekStartsMonday); }, true},
        {"first working day", [](PreferencesForm& f) { f.preferences.workWeekFirst = 1; }, true},
        {"category",
         [](PreferencesForm& f) { f.preferences.displayOptions.Set(DisplayOption::DisplayCategory); }, true},
        {"own name", [](PreferencesForm& f) { f.displayOwnName = true; }, true},
        {"font", [](PreferencesForm& f) { f.fonts.monthly.height = -12; }, true},
        {"error bell", [](PreferencesForm& f) { f.preferences.displayOptions.Set(DisplayOption::ErrorBell); },
         false},
        {"snooze", [](PreferencesForm& f) { f.preferences.snoozeInterval = 3; }, false},
        {"last working day", [](PreferencesForm& f) { f.preferences.workWeekLast = 4; }, false},
    };
    for (const auto& [change, apply, resets] : cases) {
        // Each case starts again from the same form and changes one thing, so the result belongs
        // to that change alone. The first working day resets the views, but the last one does not.
        PreferencesForm after = before;
        apply(after);
        EXPECT_EQ(ViewsNeedReset(before, after), resets) << change;
    }
}

}  // namespace
}  // namespace qv
