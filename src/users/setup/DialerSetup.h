#pragma once

#include "storage/userdef/DialSettings.h"
#include "storage/userdef/Preferences.h"
#include "storage/userdef/SystemSections.h"
#include "users/setup/SetupLock.h"

#include <string>
#include <string_view>
#include <vector>

namespace qv {

class TUserDefFile;

inline constexpr std::size_t kAreaCodeLength = 3;
inline constexpr std::size_t kDialCodeNameLength = 20;
inline constexpr std::size_t kDialCodeLength = 40;
inline constexpr std::size_t kModemInitLength = 19;  ///< the byte after the terminator is kept free

/// A dial code as the Setup Dialer lists it: 0-3 the system's shared codes, 4-7 the user's own. Stored
/// numbers are one higher, and 0 is none (kFirstSharedDialCode, kFirstPersonalDialCode).
using DialCodeSlot = int;

inline constexpr DialCodeSlot kFirstPersonalSlot = 4;
inline constexpr DialCodeSlot kDialCodeSlots = 8;

/// What the Setup Dialer edits.
struct DialerForm {
    DialSettingsData settings;
    DialCodeSet sharedCodes;
    /// Whether the local area code is dialled: a number that carries it and starts long distance (or whose
    /// dial code does) is dialled as it stands; otherwise the dialer leaves the local area code out.
    bool includeWhenDialing = false;

    /// Only a network database lists the shared codes, and only the Supervisor changes them. The user's own
    /// codes are listed in every database.
    bool listsSharedCodes = false;
    bool mayEditSharedCodes = false;
};

/// The slots in the order of the list.
std::vector<DialCodeSlot> ListedDialCodes(const DialerForm& form);

std::string DialCodeName(const DialerForm& form, DialCodeSlot slot);
std::string DialCodeText(const DialerForm& form, DialCodeSlot slot);

/// The name in the list: an empty one is "Unused", or "Unused - Shared".
std::string DialCodeListName(const DialerForm& form, DialCodeSlot slot);

bool MayEditDialCode(const DialerForm& form, DialCodeSlot slot);

/// Refuses a slot that the user may not change, and texts that are too long; the slot is then as it was.
[[nodiscard]] bool StoreDialCode(DialerForm& form, DialCodeSlot slot, std::string_view name,
                                 std::string_view code);

/// A slot without a name makes no default.
void UseAsDefault(DialerForm& form, DialCodeSlot slot);

/// The default's name, or "None".
std::string DefaultDialCodeName(const DialerForm& form);

// The choices of the Modem Settings page, in the order of their lists. A stored value that no choice gives
// shows as the first.
inline constexpr const char* kSpeedChoices[] = {"Slow", "Medium", "Fast"};
inline constexpr const char* kBaudChoices[] = {"300", "1200", "2400", "9600"};
inline constexpr const char* kParityChoices[] = {"None", "Odd", "Even", "Space", "Stick"};

int SpeedChoice(DialingSpeed speed);
DialingSpeed SpeedOfChoice(int choice);
int BaudChoice(BaudValue baud);
BaudValue BaudOfChoice(int choice);
int ParityChoice(Parity parity);
Parity ParityOfChoice(int choice);

/// "2 Seconds".
std::string FormatDialToneWait(std::uint8_t seconds);

/// The number at the start of the text, forced into 2-255; an unreadable text is 2.
std::uint8_t ReadDialToneWait(std::string_view text);

/// Holds the user's preferences and dial settings records and the system's shared dial codes under their
/// modify locks from Open to Commit or Cancel.
class TDialerSetup {
public:
    /// The file of the system whose shared dial codes are edited: by default the open database's, or the
    /// user's own while none is open.
    explicit TDialerSetup(TUserDefFile* system = nullptr);
    TDialerSetup(const TDialerSetup&) = delete;
    TDialerSetup& operator=(const TDialerSetup&) = delete;
    ~TDialerSetup();

    /// Reads all three afresh. When one is held elsewhere, what was read is released and put back.
    SetupOpening Open();

    const DialerForm& Form() const { return opened_; }

    /// Writes all three, ending their locks. False when a write failed; the stored-record layer has told the
    /// user.
    bool Commit(const DialerForm& form);

    /// Releases all three; gPreferences is as it was before Open.
    void Cancel();

private:
    TUserDefFile& system_;  ///< never null
    PreferencesData savedPreferences_;
    TDialSettingsRecord settings_;
    TSharedDialCodes shared_;
    DialerForm opened_;
    bool holding_ = false;
};

}  // namespace qv
