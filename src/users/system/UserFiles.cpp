/*
 * Keeps a user's mailbox, profile file and outside mail key tied to his login name while users are
 * created and renamed. Files are looked up first, and the path that the search returns is the one
 * then rewritten or moved. Setting aside must come before renaming, since a rename does not
 * replace a file that already has the new name. A file that could not be moved comes back as its
 * path, so that the caller can tell the user.
 */
#include "users/system/UserFiles.h"

#include "platform/Paths.h"
#include "platform/WholeFile.h"
#include "storage/Error.h"
#include "storage/StoredDirectory.h"
#include "storage/Text.h"
#include "storage/settings/IniFile.h"
#include "storage/settings/IniText.h"
#include "storage/settings/Profile.h"
#include "storage/settings/UserProfileFile.h"
#include "storage/userdef/UserDefFile.h"
#include "storage/userdef/UserSetupRecord.h"
#include "storage/userdef/UserSlots.h"
#include "users/alarms/Mailbox.h"

namespace qv {

namespace {

constexpr std::string_view kExternalMailSection = "XMAIL";
constexpr std::string_view kProfileExtension = ".INI";

TProfile ExternalMailNames()
{
    TProfile names = TProfile::OpenProgramProfile();
    names.SetSection(kExternalMailSection);
    return names;
}

std::optional<std::string> FindSupervisorProfile(const TUserDefFile& file)
{
    const auto path = TUserProfileFile::BuildFileName(file, kSupervisorName);
    return path ? FindFile(*path) : std::nullopt;
}

std::string_view ExtensionOf(UserFile which)
{
    return which == UserFile::Mailbox ? kMailboxExtension : kProfileExtension;
}

/// A former user's file set aside keeps the first letter of its extension and is numbered: BOB.MSG becomes
/// BOB.M01, or the first number free.
constexpr int kSetAsideNumbers = 99;

}  // namespace

std::string ReadExternalMailName(std::string_view loginName)
{
    const TKeepError keep;
    std::string address;
    std::ignore = ExternalMailNames().ReadString(loginName, address, UserSetupRecord::kMailNameLength);
    return address;
}

bool WriteExternalMailName(std::string_view loginName, std::string_view address)
{
    // Removing a key that is not there counts as success and leaves the profile alone.
    if (address.empty() && ReadExternalMailName(loginName).empty())
        return true;
    TProfile names = ExternalMailNames();
    return address.empty() ? names.DeleteKey(loginName) : names.WriteString(loginName, address);
}

bool CopySupervisorProfile(const TUserDefFile& file, std::string_view loginName)
{
    const auto target = TUserProfileFile::BuildFileName(file, loginName);
    if (!target)
        return false;
    const auto source = FindSupervisorProfile(file);
    const auto content = source ? ReadWholeFile(*source) : std::nullopt;
    const auto existing = FindFile(*target);
    // With nothing to copy and no old file to strip, no profile is made, and that is success.
    if (!content && !existing)
        return true;

    // An outside mail login belongs to its owner alone: neither the Supervisor's nor that of a deleted user
    // whose file is still there passes to the new user.
    const auto change = [&](TIniText& text) {
        // The copied text replaces the old text whole, so the section has to be removed
        // afterwards; the other way round, the Supervisor's login would come back with the copy.
        if (content)
            text = TIniText(AsText(*content));
        text.RemoveSection(kExternalEmailSection);
        return true;
    };
    if (!ChangeIniFile(existing.value_or(*target), change))
        return Fail(Error::CreateFailed);
    return true;
}

std::optional<std::string> SetAsideFormerFile(const TUserDefFile& file, std::string_view loginName,
                                              UserFile which)
{
    if (!CanNameFile(loginName))
        return std::nullopt;
    const std::string_view extension = ExtensionOf(which);
    const std::string base = NamedPath(file.GetPathDirectory(), loginName);
    const auto former = FindFile(std::string(base).append(extension));
    if (!former)
        return std::nullopt;
    for (int number = 1; number <= kSetAsideNumbers; ++number) {
        // The precision takes the dot and one letter, so .INI with number 1 gives .I01. Two digits
        // are enough up to 99 and keep the extension at three characters.
        const std::string aside = base + Printf("%.2s%02d", extension.data(), number);
        if (FindFile(aside))
            continue;
        const FileError error = RenameFile(*former, aside);
        if (error == FileError::None)
            return std::nullopt;
        // The number may have been taken since the search, so the next one is tried; any other
        // error ends the loop.
        if (error != FileError::AlreadyExists)
            break;
    }
    ErrorCode = Error::CreateFailed;
    return former;
}

std::vector<std::string> RenameUserFiles(const TUserDefFile& file, std::string_view oldName,
                                         std::string_view newName)
{
    std::vector<std::string> left;
    const std::string directory = file.GetPathDirectory();
    if (!CanNameFile(oldName) || !CanNameFile(newName))
        return left;
    for (const std::string_view extension : {kMailboxExtension, kProfileExtension}) {
        const auto from = FindFile(NamedPath(directory, oldName).append(extension));
        if (!from)
            continue;
        const std::string to = NamedPath(directory, newName).append(extension);
        // Each file stands alone: the mailbox may move while the profile stays. The search comes
        // first, so a file in the way means no rename is tried.
        if (FindFile(to) || RenameFile(*from, to) != FileError::None)
            left.push_back(*from);
    }
    return left;
}

}  // namespace qv
