/*
 * Moves a user's program-wide settings between memory and his own settings file. Reading starts
 * from the defaults and replaces them with what the file gives in usable form; writing puts out
 * the same settings and stops at the first failure. Both directions select a section before using
 * its keys, and both take the fonts from one table of keys.
 */
#include "storage/userdef/UserProfile.h"

#include "storage/Error.h"
#include "storage/settings/UserProfileFile.h"
#include "storage/settings/ValueText.h"

namespace qv {

namespace {

constexpr std::string_view kStartupSection = "Startup";
constexpr std::string_view kStartupKey = "Startup";
constexpr std::string_view kSaveSearchKey = "Save Search";
constexpr std::string_view kFontsSection = "Fonts";
constexpr std::string_view kMiscSection = "Misc";
constexpr std::string_view kDisplayOwnNameKey = "Display Own Name";

constexpr std::pair<std::string_view, ScreenFont ScreenFonts::*> kFontKeys[] = {
    {"Daily", &ScreenFonts::daily},
    {"Monthly", &ScreenFonts::monthly},
    {"Other", &ScreenFonts::other},
    {"Editor", &ScreenFonts::editor},
};

void ReadFont(TProfile& file, std::string_view key, ScreenFont& font)
{
    if (!file.ReadList(key))
        return;
    if (const auto face = file.NextListItem())
        font.face = face->substr(0, ScreenFont::kFaceLength);
    // The number is reduced to 16 bits with a sign, so 65526 would count as -10. A result of zero
    // keeps the default height.
    if (const auto height = static_cast<std::int16_t>(ParseSettingNumber(file.NextListItem().value_or(""))))
        font.height = height;
}

}  // namespace

void TUserProfile::ReadProfile()
{
    const TKeepError keep;
    TUserProfileFile file(*this);

    // Nothing of the user who was read before may stay.
    static_cast<ProfileSettings&>(*this) = {};

    file.SetSection(kStartupSection);
    std::uint16_t mode = 0;
    // The number is unsigned, so an upper bound is enough: 2 gives SaveViewsAtExit, 3 leaves the
    // default. The bound must follow the last enumerator.
    if (file.ReadInt(kStartupKey, mode) && mode <= static_cast<int>(StartupMode::SaveViewsAtExit))
        startupMode = static_cast<StartupMode>(mode);
    file.ReadBool(kSaveSearchKey, saveSearchWithViews);

    file.SetSection(kFontsSection);
    for (const auto& [key, font] : kFontKeys)
        ReadFont(file, key, fonts.*font);

    file.SetSection(kMiscSection);
    file.ReadBool(kDisplayOwnNameKey, displayOwnName);
}

bool TUserProfile::WriteProfile() const
{
    TUserProfileFile file(*this);

    file.SetSection(kStartupSection);
    if (!file.WriteInt(kStartupKey, static_cast<int>(startupMode)) ||
        !file.WriteBool(kSaveSearchKey, saveSearchWithViews))
        return false;

    file.SetSection(kFontsSection);
    for (const auto& [key, font] : kFontKeys) {
        const auto& [face, height] = fonts.*font;
        // ReadFont relies on this item order. The default daily font goes out as MS Sans Serif,
        // then -10.
        if (!file.WriteList(key, {face.substr(0, ScreenFont::kFaceLength), std::to_string(height)}))
            return false;
    }

    file.SetSection(kMiscSection);
    return file.WriteBool(kDisplayOwnNameKey, displayOwnName);
}

}  // namespace qv
