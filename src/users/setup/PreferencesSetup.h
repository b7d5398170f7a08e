#pragma once

#include "storage/userdef/Preferences.h"
#include "storage/userdef/UserProfile.h"
#include "users/setup/SetupLock.h"

namespace qv {

/// What the Preferences dialog edits: the user's preferences record, what his settings file says of fonts
/// and his own name, and whether the system keeps its text for DOS.
struct PreferencesForm {
    PreferencesData preferences;
    ScreenFonts fonts;
    bool displayOwnName = false;
    bool shareWithDos = false;

    /// Only the Supervisor may change how a network database's system stores its text, and nobody while no
    /// database is open.
    bool mayShareWithDos = false;

    /// The open database is shared, and its users notify each other.
    bool networkDatabase = false;
};

/// Whether the change alters how the views look: the date or time display, the start of the week or of the
/// working week, the category shown, the own name shown, a font.
bool ViewsNeedReset(const PreferencesForm& before, const PreferencesForm& after);

/// Holds the current user's preferences record under its modify lock from Open to Commit or Cancel. Nothing
/// that belongs to the whole program changes before Commit, and Cancel puts back what Open read over.
class TPreferencesSetup {
public:
    /// Keeps gPreferences and the user's settings as they are now.
    TPreferencesSetup();
    TPreferencesSetup(const TPreferencesSetup&) = delete;
    TPreferencesSetup& operator=(const TPreferencesSetup&) = delete;

    /// One that was opened and neither committed nor cancelled is cancelled.
    ~TPreferencesSetup();

    /// Reads gPreferences afresh under its modify lock. Another holder of the lock is not waited for.
    SetupOpening Open();

    /// As Open found it.
    const PreferencesForm& Form() const { return opened_; }

    /// The password from before Open, which the Password page asks for.
    const StoredPassword& SavedPassword() const { return saved_.loginPassword; }

    /// Makes the form the program's and writes it: the preferences record (ending its lock), the settings
    /// file, and a changed "Share data with DOS" into the system's header. False when a write failed; the
    /// stored-record layers have told the user. Only once, after Open succeeded.
    bool Commit(const PreferencesForm& form);

    /// Releases the lock and puts gPreferences and the user's settings back as they were before Open. Nothing
    /// happens unless Open succeeded and nothing was committed.
    void Cancel();

private:
    PreferencesData saved_;
    ProfileSettings savedProfile_;
    PreferencesForm opened_;
    bool holding_ = false;
};

}  // namespace qv
