/*
 * Each operation on a section checks that a file and a section are set, then reads through
 * LoadIniFile or edits through ChangeIniFile, so the profile itself keeps no parsed file. The
 * typed reads and writes are conversions around ReadString and WriteString, or around the lists
 * built on them. Sections can refer to each other: the one referred to lists the others under
 * Owner, and DeleteSection refuses while that key has a value.
 */
#include "storage/settings/Profile.h"

#include "platform/Paths.h"
#include "storage/Error.h"
#include "storage/Text.h"
#include "storage/settings/IniFile.h"
#include "storage/settings/ValueText.h"
#include "storage/userdef/UserDefFile.h"
#include "storage/userdef/UserProfile.h"

#include <algorithm>

namespace qv {

namespace {

constexpr std::string_view kOwnerKey = "Owner";

bool AddOwner(TIniText& text, std::string_view section, std::string_view owner)
{
    if (!text.HasKeys(section))
        return Fail(Error::RecordNotFound);
    if (!TIniText::CanHold(section, kOwnerKey, owner))
        return Fail(Error::InternalCorruption);

    std::vector<std::string> owners = SplitList(text.Value(section, kOwnerKey));
    // Attaching twice lists the owner once, so that a single release undoes it.
    if (!IsListed(owners, owner))
        owners.emplace_back(owner);
    text.SetValue(section, kOwnerKey, JoinList(owners));
    return true;
}

bool RemoveOwner(TIniText& text, std::string_view section, std::string_view owner)
{
    std::vector<std::string> owners = SplitList(text.Value(section, kOwnerKey));
    if (!RemoveItem(owners, owner))
        return Fail(Error::RecordNotFound);
    // A reader stops at an empty item, so a list that begins with one names nobody. Releasing A
    // from "A," leaves such a list, and the key must go, because DeleteSection looks only at
    // whether it has a value.
    if (owners.empty() || SkipBlanks(owners.front()).empty())
        text.RemoveKey(section, kOwnerKey);
    else
        text.SetValue(section, kOwnerKey, JoinList(owners));
    return true;
}

// Nothing when the item is too short or the character is no hex digit. Lower case is accepted.
std::optional<unsigned> HexDigit(std::string_view item, std::size_t index)
{
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    const std::size_t digit = index < item.size() ? kDigits.find(AsciiUpper(item[index])) : kDigits.npos;
    return digit == kDigits.npos ? std::nullopt : std::optional<unsigned>(digit);
}

}  // namespace

TProfile TProfile::OpenProgramProfile()
{
    // Without a user-definition file the path is empty, and later calls that need a file fail with
    // Error::Internal.
    return TProfile(BuildProgramFileName().value_or(""));
}

std::optional<std::string> TProfile::BuildProgramFileName()
{
    for (const TUserDefFile* file : {gUserProfile.databaseSystemFile, gUserProfile.workstationFile})
        if (file != nullptr)
            return file->GetPathDirectory() + "QVDESK.INI";
    return Fail(Error::Internal);
}

TProfile TProfile::OpenWorkstationProfile()
{
    // Should this fail, reads find nothing and writes say so.
    MakeDirectories(ConfigDirectory());
    return TProfile(ConfigDirectory() + "WIN.INI");
}

bool TProfile::OpenFile(std::string path)
{
    if (!FileExists(path))
        return Fail(Error::RecordNotFound);
    SetFileName(std::move(path));
    return true;
}

bool TProfile::DeleteFile()
{
    if (!CheckFile())
        return false;
    if (RemoveFile(path_) != FileError::None)
        return Fail(Error::WriteFailed);
    // The current section stays set and applies to the next file named.
    path_.clear();
    return true;
}

bool TProfile::OpenSection(std::string_view name)
{
    const TIniText* text = CheckFile() ? LoadIniFile(path_) : nullptr;
    if (text == nullptr)
        return false;
    if (!text->HasKeys(name))
        return Fail(Error::RecordNotFound);
    // Reached only on success, so a failed call leaves the former section current.
    SetSection(name);
    return true;
}

bool TProfile::DeleteSection()
{
    // The owner test runs inside the change, while other writers wait. Made beforehand, it could
    // miss a section that is attached just before the removal.
    const auto removeUnlessOwned = [&](TIniText& text) -> bool {
        if (!text.Value(section_, kOwnerKey).empty())
            return Fail(Error::AccessFailure);
        text.RemoveSection(section_);
        return true;
    };
    if (!CheckSection() || !ChangeIniFile(path_, removeUnlessOwned))
        return false;
    section_.clear();
    return true;
}

// Deleting a key that is not there succeeds too.
bool TProfile::DeleteKey(std::string_view key)
{
    const auto remove = [&](TIniText& text) {
        text.RemoveKey(section_, key);
        return true;
    };
    return CheckSection() && ChangeIniFile(path_, remove);
}

bool TProfile::ReadString(std::string_view key, std::string& value, std::size_t limit) const
{
    const TIniText* text = CheckSection() ? LoadIniFile(path_) : nullptr;
    if (text == nullptr)
        return false;
    const std::string stored = text->Value(section_, key);
    // A value of blanks or of an empty pair of quotes counts as missing as well.
    if (stored.empty())
        return Fail(Error::RecordNotFound);
    // `limit` counts bytes, and a longer value is cut without an error.
    value = stored.substr(0, limit);
    return true;
}

bool TProfile::ReadLong(std::string_view key, std::int32_t& value) const
{
    std::string text;
    if (!ReadString(key, text))
        return false;
    // Text without digits is no failure: "abc" is read as 0.
    value = ParseSettingNumber(text);
    return true;
}

bool TProfile::ReadInt(std::string_view key, std::uint16_t& value) const
{
    std::int32_t wide = 0;
    if (!ReadLong(key, wide))
        return false;
    // Keeps the low 16 bits, so 65537 becomes 1 and -1 becomes 65535.
    value = static_cast<std::uint16_t>(wide);
    return true;
}

bool TProfile::ReadBool(std::string_view key, bool& value) const
{
    constexpr std::pair<std::string_view, bool> kWords[] = {
        {"T", true}, {"TRUE", true}, {"ON", true}, {"F", false}, {"FALSE", false}, {"OFF", false},
    };
    std::string text;
    if (!ReadString(key, text))
        return false;
    for (const auto& [word, meaning] : kWords) {
        if (FarStrCmpI(text, word) == 0) {
            value = meaning;
            return true;
        }
    }
    // Other spellings, "1" and "YES" among them, are refused and leave `value` alone.
    return Fail(Error::RecordNotFound);
}

bool TProfile::ReadBytes(std::string_view key, ByteSpan bytes) const
{
    // Works on a copy, so that the caller's current list and its cursor are not disturbed.
    TProfile reader = *this;
    if (!reader.ReadList(key))
        return false;

    // Cleared only once the list has been found; a missing key leaves the caller's bytes as they
    // were.
    std::ranges::fill(bytes, 0);
    bool wellFormed = true;
    for (std::uint8_t& byte : bytes) {
        const auto item = reader.NextListItem();
        if (!item)
            return false;
        const auto high = HexDigit(*item, 0);
        const auto low = HexDigit(*item, 1);
        // "1F" gives 1 * 16 + 15 = 31. A bad digit counts as 0 and the loop goes on, so the items
        // behind it are still read before the call fails. Characters after the second are ignored.
        byte = static_cast<std::uint8_t>(high.value_or(0) * 16 + low.value_or(0));
        wellFormed = wellFormed && high && low;
    }
    return wellFormed || Fail(Error::RecordNotFound);
}

bool TProfile::WriteString(std::string_view key, std::string_view value)
{
    if (!CheckSection())
        return false;
    // The key is trimmed before the comparison because KeyOf trims it on reading: " Owner" would
    // be found as Owner. Refusing here means that the file is not touched.
    if (StrCmpI(TrimBlanks(key), kOwnerKey) == 0 || !TIniText::CanHold(section_, key, value))
        return Fail(Error::InternalCorruption);
    return ChangeIniFile(path_, [&](TIniText& text) {
        text.SetValue(section_, key, value);
        return true;
    });
}

bool TProfile::WriteLong(std::string_view key, std::int32_t value)
{
    return WriteString(key, std::to_string(value));
}

bool TProfile::WriteInt(std::string_view key, int value)
{
    // 40000 is stored as -25536, which ReadInt turns back into 40000.
    return WriteLong(key, static_cast<std::int16_t>(value));
}

bool TProfile::WriteBool(std::string_view key, bool value)
{
    return WriteString(key, value ? "TRUE" : "FALSE");
}

bool TProfile::WriteBytes(std::string_view key, ByteView bytes)
{
    std::vector<std::string> items;
    // The two-digit form that ReadBytes expects: 1 and 255 become "01,FF".
    for (const std::uint8_t byte : bytes)
        items.push_back(Printf("%02X", byte));
    return WriteList(key, items);
}

// The entry is made in the other section, whose Owner list receives the current section's name.
bool TProfile::AttachSection(std::string_view other)
{
    return CheckSection() &&
           ChangeIniFile(path_, [&](TIniText& text) { return AddOwner(text, other, section_); });
}

bool TProfile::ReleaseSection(std::string_view other)
{
    return CheckSection() &&
           ChangeIniFile(path_, [&](TIniText& text) { return RemoveOwner(text, other, section_); });
}

std::optional<std::string> TProfile::NewSectionName(std::string_view base) const
{
    const TIniText* text = CheckFile() ? LoadIniFile(path_) : nullptr;
    if (text == nullptr)
        return std::nullopt;
    // With keys in Report0 and Report2 this gives Report1. The name is not reserved: until a key
    // is written under it, the next call gives the same one.
    for (int number = 0;; ++number)
        if (std::string name = std::string(base) + std::to_string(number); !text->HasKeys(name))
            return name;
}

bool TProfile::CheckFile() const
{
    return !path_.empty() || Fail(Error::Internal);
}

// The file is checked first. Fail sets ErrorCode, so callers just return false.
bool TProfile::CheckSection() const
{
    return CheckFile() && (!section_.empty() || Fail(Error::Internal));
}

}  // namespace qv
