/*
 * Edits the dialer's settings through a DialerForm that stands apart from the stored records.
 * TDialerSetup::Open reads the preferences, the shared codes and the dial settings under their
 * locks and fills the form. The free functions work on a form alone, turning slots into a code set
 * and a place in it, and list choices into modem values and back. Commit copies the form into the
 * records and writes them; Cancel, or the destructor, gives the locks up instead. holding_ says
 * whether the locks are still held, so Commit and Cancel do nothing before a successful Open.
 */
#include "users/setup/DialerSetup.h"

#include "entries/DatabaseSession.h"
#include "entries/parse/FieldTokens.h"
#include "entries/people/Members.h"
#include "storage/userdef/UserDefFile.h"
#include "storage/userdef/UserProfile.h"

#include <algorithm>
#include <iterator>

namespace qv {

namespace {

bool IsShared(DialCodeSlot slot)
{
    return slot >= 0 && slot < kFirstPersonalSlot;
}

bool IsSlot(DialCodeSlot slot)
{
    return slot >= 0 && slot < kDialCodeSlots;
}

// Expects a slot that IsSlot accepts: anything that is not shared, a negative slot too, is taken
// for a personal one.
const DialCodeSet& SetOf(const DialerForm& form, DialCodeSlot slot)
{
    return IsShared(slot) ? form.sharedCodes : form.settings.personalCodes;
}

// The place within the slot's own set: slot 2 is place 2 of the shared codes, slot 6 is place 6 -
// 4 = 2 of the personal ones. Check IsSlot first, as a negative slot would become a huge index.
std::size_t IndexIn(DialCodeSlot slot)
{
    return static_cast<std::size_t>(IsShared(slot) ? slot : slot - kFirstPersonalSlot);
}

/// The index of `value` in `values`, or 0.
template <class Value, std::size_t N>
int ChoiceOf(const Value (&values)[N], Value value)
{
    const auto* found = std::find(std::begin(values), std::end(values), value);
    return found == std::end(values) ? 0 : static_cast<int>(found - std::begin(values));
}

// The way back from ChoiceOf. A choice outside the list, such as -1 or N, gives the first value.
template <class Value, std::size_t N>
Value ValueOf(const Value (&values)[N], int choice)
{
    return choice >= 0 && choice < static_cast<int>(N) ? values[choice] : values[0];
}

// The position in each of these tables is the row in the dialog's list, so their order must stay
// that of kSpeedChoices, kBaudChoices and kParityChoices. Row 1 of the speeds is Medium in both.
constexpr DialingSpeed kSpeeds[] = {DialingSpeed::Slow, DialingSpeed::Medium, DialingSpeed::Fast};
constexpr BaudValue kBauds[] = {BaudValue::Baud300, BaudValue::Baud1200, BaudValue::Baud2400,
                                BaudValue::Baud9600};
constexpr Parity kParities[] = {Parity::None, Parity::Odd, Parity::Even, Parity::Space, Parity::Stick};

constexpr std::uint8_t kShortestToneWait = 2;
constexpr std::uint8_t kLongestToneWait = 255;
constexpr std::size_t kToneWaitDigits = 5;

}  // namespace

std::vector<DialCodeSlot> ListedDialCodes(const DialerForm& form)
{
    std::vector<DialCodeSlot> slots;
    for (DialCodeSlot slot = form.listsSharedCodes ? 0 : kFirstPersonalSlot; slot < kDialCodeSlots; ++slot)
        slots.push_back(slot);
    return slots;
}

std::string DialCodeName(const DialerForm& form, DialCodeSlot slot)
{
    return IsSlot(slot) ? SetOf(form, slot).names[IndexIn(slot)].Text() : std::string();
}

std::string DialCodeText(const DialerForm& form, DialCodeSlot slot)
{
    return IsSlot(slot) ? SetOf(form, slot).codes[IndexIn(slot)].Text() : std::string();
}

std::string DialCodeListName(const DialerForm& form, DialCodeSlot slot)
{
    std::string name = DialCodeName(form, slot);
    if (!name.empty())
        return name;
    return IsShared(slot) ? "Unused - Shared" : "Unused";
}

bool MayEditDialCode(const DialerForm& form, DialCodeSlot slot)
{
    if (!IsSlot(slot))
        return false;
    return !IsShared(slot) || (form.listsSharedCodes && form.mayEditSharedCodes);
}

bool StoreDialCode(DialerForm& form, DialCodeSlot slot, std::string_view name, std::string_view code)
{
    // Both lengths are checked before either text is assigned; otherwise a code that is too long
    // could leave the slot with a new name and its old code.
    if (!MayEditDialCode(form, slot) || name.size() > kDialCodeNameLength || code.size() > kDialCodeLength)
        return false;
    DialCodeSet& set = IsShared(slot) ? form.sharedCodes : form.settings.personalCodes;
    const std::size_t index = IndexIn(slot);
    return set.names[index].Assign(name) && set.codes[index].Assign(code);
}

void UseAsDefault(DialerForm& form, DialCodeSlot slot)
{
    const bool named = IsSlot(slot) && !DialCodeName(form, slot).empty();
    // Stored numbers are one above the slot, which keeps 0 free for no default: slot 4, the first
    // personal code, is stored as 5.
    form.settings.defaultDialCode = named ? static_cast<std::uint8_t>(slot + 1) : kNoDialCode;
}

std::string DefaultDialCodeName(const DialerForm& form)
{
    const int code = form.settings.defaultDialCode;
    const std::string name = code == kNoDialCode ? std::string() : DialCodeName(form, code - 1);
    // Also reached when the default's code has lost its name since, or when the stored number is
    // beyond the slots: 9 gives slot 8, which has no name.
    return name.empty() ? "None" : name;
}

int SpeedChoice(DialingSpeed speed)
{
    return ChoiceOf(kSpeeds, speed);
}

DialingSpeed SpeedOfChoice(int choice)
{
    return ValueOf(kSpeeds, choice);
}

int BaudChoice(BaudValue baud)
{
    return ChoiceOf(kBauds, baud);
}

BaudValue BaudOfChoice(int choice)
{
    return ValueOf(kBauds, choice);
}

int ParityChoice(Parity parity)
{
    return ChoiceOf(kParities, parity);
}

Parity ParityOfChoice(int choice)
{
    return ValueOf(kParities, choice);
}

std::string FormatDialToneWait(std::uint8_t seconds)
{
    return std::to_string(seconds) + " Seconds";
}

std::uint8_t ReadDialToneWait(std::string_view text)
{
    // The cut comes before the blanks are skipped, so leading blanks use up the five characters:
    // three blanks and "12345" leave "12".
    text = text.substr(0, kToneWaitDigits);
    // In a text of blanks alone the search finds nothing and returns npos; the minimum then
    // removes just the whole text.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    const std::int64_t seconds = LeadingNumber(text);
    // Forced into range while still 64 bits wide. Narrowed first, 300 would wrap to 44 instead of
    // becoming 255.
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(seconds, kShortestToneWait, kLongestToneWait));
}

namespace {

// A system named by the caller goes before the open database's, and that before the user's own
// file, which must exist when the other two do not.
TUserDefFile& SystemOf(TUserDefFile* system)
{
    if (system != nullptr)
        return *system;
    if (gUserProfile.databaseSystemFile != nullptr)
        return *gUserProfile.databaseSystemFile;
    return *gUserProfile.userDefFile;
}

}  // namespace

// The copy of gPreferences is taken here because Open reads over the global record.
TDialerSetup::TDialerSetup(TUserDefFile* system) : system_(SystemOf(system)), savedPreferences_(gPreferences)
{
}

TDialerSetup::~TDialerSetup()
{
    if (holding_)
        Cancel();
}

SetupOpening TDialerSetup::Open()
{
    const TSetupLockMode fewTries;
    const bool preferences = gPreferences.Read(ReadLock::Modify);
    const bool shared = preferences && shared_.Read(system_, ReadLock::Modify);
    // The reads stop at the first that fails, so only the preferences and the shared codes can be
    // held here; the dial settings were read last and need no release.
    if (!shared || !settings_.Read(ReadLock::Modify)) {
        const TKeepError keep;
        if (preferences)
            TPreferencesRecord::Unlock();
        if (shared)
            TSharedDialCodes::Unlock(system_);
        static_cast<PreferencesData&>(gPreferences) = savedPreferences_;
        return RefuseOpening();
    }
    holding_ = true;

    opened_.settings = settings_;
    opened_.sharedCodes = shared_;
    opened_.includeWhenDialing = gPreferences.userOptions.Has(UserOption::DialLocalAreaCode);
    opened_.listsSharedCodes = gDatabase.isOpen && gDatabase.header.IsNetworkDatabase();
    opened_.mayEditSharedCodes = opened_.listsSharedCodes && gMemberNumber == kSupervisorMember;
    return SetupOpening::Opened;
}

bool TDialerSetup::Commit(const DialerForm& form)
{
    if (!holding_)
        return false;
    // Cleared before the writes, so that the destructor does not cancel after a commit, even one
    // in which a write failed.
    holding_ = false;

    gPreferences.userOptions.Set(UserOption::DialLocalAreaCode, form.includeWhenDialing);
    bool written = gPreferences.Write();

    static_cast<DialSettingsData&>(settings_) = form.settings;
    // The write stands before `written` so that it runs even when an earlier one failed; the
    // result still remembers the failure.
    written = settings_.Write() && written;

    // Whoever may not change the shared codes leaves them as they are stored.
    if (opened_.mayEditSharedCodes) {
        static_cast<DialCodeSet&>(shared_) = form.sharedCodes;
        written = shared_.Write(system_) && written;
    } else {
        TSharedDialCodes::Unlock(system_);
    }
    return written;
}

void TDialerSetup::Cancel()
{
    if (!holding_)
        return;
    holding_ = false;
    TPreferencesRecord::Unlock();
    TDialSettingsRecord::Unlock();
    TSharedDialCodes::Unlock(system_);
    // Only gPreferences is put back: the other two records are members of this object, and nobody
    // else sees them.
    static_cast<PreferencesData&>(gPreferences) = savedPreferences_;
}

}  // namespace qv
