/*
 * Carries the preferences between the program's global state and a form that can be edited without
 * touching it. The constructor copies gPreferences and the profile's settings, Open reads the
 * record under its lock and fills the form, and Commit puts the form into the globals and writes
 * them. Cancel, or the destructor after an Open without Commit, restores the copies. holding_ lets
 * only one of these endings take effect.
 */
#include "users/setup/PreferencesSetup.h"

#include "entries/DatabaseSession.h"
#include "entries/people/Members.h"
#include "storage/userdef/SystemSections.h"
#include "storage/userdef/UserDefFile.h"

namespace qv {

namespace {

// The display options that alter how views look. ViewBits masks out the others, so a change in
// those alone resets no view.
constexpr Flags<DisplayOption> kViewOptions{DisplayOption::DayBeforeMonth, DisplayOption::MilitaryTime,
                                            DisplayOption::WeekStartsMonday, DisplayOption::DisplayCategory};

bool MayShareWithDos()
{
    if (gUserProfile.databaseSystemFile == nullptr || !gDatabase.isOpen)
        return false;
    // Without a network database there is no Supervisor to ask for, and whoever has it open may
    // decide.
    return !gDatabase.header.IsNetworkDatabase() || gMemberNumber == kSupervisorMember;
}

Flags<DisplayOption> ViewBits(const PreferencesData& data)
{
    return Flags<DisplayOption>::FromBits(data.displayOptions.Bits() & kViewOptions.Bits());
}

/// A failure has been reported by the layer that met it.
bool WriteShareWithDos(TUserDefFile& file, bool shared)
{
    const TKeepError keep;
    TSystemHeader header;
    {
        // The short wait applies to the read alone; the block ends before the header is written.
        const TSetupLockMode fewTries;
        if (!header.Read(file, ReadLock::Modify))
            return false;
    }
    // Only this option changes. The rest of the header goes back as it was just read under the
    // lock.
    header.options.Set(SystemOption::ShareWithDos, shared);
    return header.Write(file);
}

}  // namespace

bool ViewsNeedReset(const PreferencesForm& before, const PreferencesForm& after)
{
    return ViewBits(before.preferences) != ViewBits(after.preferences) ||
           before.preferences.workWeekFirst != after.preferences.workWeekFirst ||
           before.displayOwnName != after.displayOwnName || !(before.fonts == after.fonts);
}

TPreferencesSetup::TPreferencesSetup() : saved_(gPreferences), savedProfile_(gUserProfile) {}

TPreferencesSetup::~TPreferencesSetup()
{
    if (holding_)
        Cancel();
}

SetupOpening TPreferencesSetup::Open()
{
    {
        // The block gives the lock mode back as soon as the read is over.
        const TSetupLockMode fewTries;
        if (!gPreferences.Read(ReadLock::Modify))
            return RefuseOpening();
    }
    holding_ = true;
    opened_.preferences = gPreferences;
    opened_.fonts = gUserProfile.fonts;
    opened_.displayOwnName = gUserProfile.displayOwnName;
    opened_.mayShareWithDos = MayShareWithDos();
    opened_.networkDatabase = gDatabase.isOpen && gDatabase.header.IsNetworkDatabase();
    opened_.shareWithDos =
        gUserProfile.databaseSystemFile != nullptr && gUserProfile.databaseSystemFile->shareWithDos;
    return SetupOpening::Opened;
}

bool TPreferencesSetup::Commit(const PreferencesForm& form)
{
    if (!holding_)
        return false;
    static_cast<PreferencesData&>(gPreferences) = form.preferences;
    // Whoever works as another user may not change that user's password.
    if (gProxySession)
        gPreferences.loginPassword = opened_.preferences.loginPassword;
    bool written = gPreferences.Write();
    holding_ = false;

    gUserProfile.fonts = form.fonts;
    gUserProfile.displayOwnName = form.displayOwnName;
    // Written even when the preferences failed, whose failure stays in `written`.
    written = gUserProfile.WriteProfile() && written;

    // The right is asked for again at this moment, not only taken from the form. MayShareWithDos
    // also makes sure that databaseSystemFile is not null before it is used below, and an
    // unchanged choice leaves the header alone.
    if (form.mayShareWithDos && MayShareWithDos() && form.shareWithDos != opened_.shareWithDos)
        written = WriteShareWithDos(*gUserProfile.databaseSystemFile, form.shareWithDos) && written;
    return written;
}

void TPreferencesSetup::Cancel()
{
    if (!holding_)
        return;
    TPreferencesRecord::Unlock();
    holding_ = false;
    // The casts assign only the data parts of the two globals, which is what the constructor
    // copied.
    static_cast<PreferencesData&>(gPreferences) = saved_;
    static_cast<ProfileSettings&>(gUserProfile) = savedProfile_;
}

}  // namespace qv
