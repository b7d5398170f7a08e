#include "users/system/SystemUsers.h"

#include "entries/DatabaseSession.h"
#include "entries/SessionServices.h"
#include "entries/people/UsersTable.h"
#include "platform/CodePage.h"
#include "storage/Messages.h"
#include "storage/Text.h"
#include "storage/userdef/DialSettings.h"
#include "storage/userdef/Preferences.h"
#include "storage/userdef/RecentPaths.h"
#include "storage/userdef/UserNameTable.h"
#include "storage/userdef/UserParts.h"
#include "storage/userdef/UserProfile.h"
#include "users/DatabaseMembers.h"
#include "users/system/UserFiles.h"

namespace qv {

namespace {

bool IsReservedName(std::string_view name)
{
    return CompareLoginNames(name, kSupervisorName) == 0 || CompareLoginNames(name, kPublicName) == 0;
}

bool IsReservedSlot(int slot)
{
    return slot == kSupervisorSlot || slot == kPublicSlot;
}

/// The system's file, open, for one who may change its users.
TUserDefFile* AdministeredFile(TDatabaseSession& session)
{
    if (!MaySetUpSystemUsers(session)) {
        ErrorCode = Error::AccessFailure;
        return nullptr;
    }
    return session.systemFile.Open() ? &session.systemFile : nullptr;
}

/// What a new user starts with: the Supervisor's settings, made his own.
struct NewUserParts {
    TPreferencesRecord preferences;
    TDialSettingsRecord dialSettings;
    TFormLayoutRecord<UserPart::LabelLayout> labels;
    TFormLayoutRecord<UserPart::CardLayout> cards;
    TRecentPathsRecord recentPaths;
    TUserInfoRecord userInfo;
    TUserExtraRecord extra;
    TProxyRightsRecord proxyRights;  ///< nobody may log in as him yet

    bool ReadSupervisors(TUserDefFile& file)
    {
        const SystemUser supervisor{&file, kSupervisorSlot};
        return preferences.Read(ReadLock::Read, supervisor) &&
               dialSettings.Read(ReadLock::Read, supervisor) && labels.Read(ReadLock::Read, supervisor) &&
               cards.Read(ReadLock::Read, supervisor) && recentPaths.Read(ReadLock::Read, supervisor) &&
               userInfo.Read(ReadLock::Read, supervisor) && extra.Read(ReadLock::Read, supervisor);
    }

    [[nodiscard]] bool MakeOwn(const TDatabaseSession& session, const UserSetupRecord& request)
    {
        const bool joins = request.result.Has(UserResult::MakeMember);
        const DatabaseHeader& database = session.header;
        preferences.userIndex = static_cast<std::uint16_t>(request.slot);
        preferences.loginPassword = request.password;
        preferences.databaseDirectory = database.directory;
        if (joins)
            preferences.databaseName = database.name;
        if (request.mayIndexText)
            preferences.userOptions.Set(UserOption::MayIndexText, *request.mayIndexText);

        userInfo.transferDirectory = database.directory;
        userInfo.transferName.AssignCut(AnsiToOem(request.loginName));

        recentPaths = {};
        return !joins || recentPaths.AddRecentDatabase(database.directory.View(), database.Name());
    }

    bool Write(SystemUser user) const
    {
        constexpr AfterWrite kRelease = AfterWrite::Release;
        return preferences.Write(kRelease, user) && dialSettings.Write(kRelease, user) &&
               labels.Write(kRelease, user) && cards.Write(kRelease, user) &&
               recentPaths.Write(kRelease, user) && userInfo.Write(kRelease, user) &&
               extra.Write(kRelease, user) && proxyRights.Write(kRelease, user);
    }
};

struct PreferenceChange {
    bool clearPassword = false;
    std::optional<bool> mayIndexText;  ///< nothing: as it is

    bool IsEmpty() const { return !clearPassword && !mayIndexText; }
};

bool ChangePreferences(TUserDefFile& file, int slot, PreferenceChange change)
{
    if (change.IsEmpty())
        return true;
    const SystemUser user{&file, slot};
    TPreferencesRecord preferences;
    if (!preferences.Read(ReadLock::Modify, user))
        return false;
    if (change.clearPassword)
        preferences.loginPassword = {};
    if (change.mayIndexText)
        preferences.userOptions.Set(UserOption::MayIndexText, *change.mayIndexText);
    if (!preferences.Write(AfterWrite::Release, user))
        return false;

    // The current user's own copy would otherwise write the old values back.
    if (slot == gUserNumber && gUserProfile.userDefFile != nullptr &&
        IsSameSystem(*gUserProfile.userDefFile, file)) {
        gPreferences.loginPassword = preferences.loginPassword;
        gPreferences.userOptions = preferences.userOptions;
    }
    return true;
}

bool MayIndexText(TUserDefFile& file, int slot)
{
    const TKeepError keep;
    TPreferencesRecord preferences;
    return preferences.Read(ReadLock::Read, {&file, slot}) &&
           preferences.userOptions.Has(UserOption::MayIndexText);
}

/// The proxy rights that the users of the file have given to whoever has one slot, held under their modify
/// locks so that they go all together or not at all. What is still held at the end is released unchanged.
class TSlotRevocation {
public:
    TSlotRevocation(TUserDefFile& file, int slot) : file_(file), slot_(slot) {}
    TSlotRevocation(const TSlotRevocation&) = delete;
    TSlotRevocation& operator=(const TSlotRevocation&) = delete;
    ~TSlotRevocation() { Release(); }

    /// False, holding nothing, when a user's rights cannot be read or locked. A refused lock is told here;
    /// other failures have been told as they happened.
    [[nodiscard]] bool Hold()
    {
        for (int other = 0; other < kUserSlots; ++other) {
            const SystemUser user{&file_, other};
            TProxyRightsRecord rights;
            const bool read = rights.Read(ReadLock::Read, user);
            if (read && !rights.Has(slot_))
                continue;
            if (read && rights.Read(ReadLock::Modify, user)) {
                if (rights.Has(slot_))
                    held_.push_back({other, rights});
                else
                    TProxyRightsRecord::Unlock(user);
                continue;
            }
            if (ErrorCode == Error::LockFailed)
                ShowMessageRes(StringId::ActivityPreventsAction, Severity::Warning,
                               LoadString(StringId::LockFailedCaption));
            Release();
            return false;
        }
        return true;
    }

    /// Writes the held rights without the slot.
    [[nodiscard]] bool Take()
    {
        bool whole = true;
        for (auto& [other, rights] : held_) {
            rights.Remove(slot_);
            whole = rights.Write(AfterWrite::Release, {&file_, other}) && whole;
        }
        held_.clear();
        return whole;
    }

private:
    void Release()
    {
        for (const auto& held : held_)
            TProxyRightsRecord::Unlock({&file_, held.first});
        held_.clear();
    }

    TUserDefFile& file_;
    int slot_;
    std::vector<std::pair<int, TProxyRightsRecord>> held_;
};

/// Nobody may log in as a new user yet: a slot that was freed, now or by an older program, may still stand in
/// other users' proxy rights.
bool RevokeProxyRightsOf(TUserDefFile& file, int slot)
{
    TSlotRevocation revocation(file, slot);
    return revocation.Hold() && revocation.Take();
}

/// A new user of a name does not inherit what a former user of that name left.
bool SetAsideFormerFiles(const TUserDefFile& file, std::string_view loginName,
                         std::initializer_list<UserFile> which)
{
    for (const UserFile kind : which) {
        if (const auto left = SetAsideFormerFile(file, loginName, kind)) {
            ShowMessage(Printf(LoadString(StringId::FormerUserFileInTheWay), left->c_str()),
                        Severity::Warning);
            return false;
        }
    }
    return true;
}

/// The open database knows its members by name as well as by id, and leaves their alarms in the mailbox of
/// that name. Its other databases learn the new name when he opens them.
void RenameMember(TDatabaseSession& session, std::uint16_t userId, std::string_view oldName,
                  std::string_view newName)
{
    const TKeepError keep;
    const TRecordLock lock(session.engine, Mapper::Misc, misc::kUsersTable, LockType::Modify);
    auto table = lock ? ReadUsersTable(session.engine, LockType::None) : std::nullopt;
    if (!table)
        return;
    for (int slot = 0; slot < kUserSlots; ++slot) {
        if (table->IsUsed(slot) && table->UserId(slot) == userId && table->HasName(slot, oldName)) {
            table->Rename(slot, newName);
            std::ignore = WriteUsersTable(session.engine, *table);
            return;
        }
    }
}

void TellFilesLeft(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        ShowMessage(Printf(LoadString(StringId::UserFileNotRenamed), path.c_str()), Severity::Warning);
}

/// Runs the form again for the same request, with what the last run said cleared.
bool AskAgain(TDatabaseSession& session, UserSetupRecord& request)
{
    request.result.Clear(UserResult::ReservedName);
    request.result.Clear(UserResult::DuplicateName);
    request.result.Clear(UserResult::TableFull);
    request.result.Clear(UserResult::ClearPassword);
    request.result.Clear(UserResult::MakeMember);
    if (session.services.accessPrompts->RunUserDialog(request))
        return true;
    request.result.Set(UserResult::Cancelled);
    return false;
}

}  // namespace

bool MaySetUpSystemUsers(const TDatabaseSession& session)
{
    return session.isOpen && session.header.IsNetworkDatabase() && !session.systemFallback &&
           gUserNumber == kSupervisorSlot;
}

bool CreateSystemUser(TDatabaseSession& session, UserSetupRecord& request)
{
    TUserDefFile* file = AdministeredFile(session);
    if (file == nullptr)
        return false;
    if (IsReservedName(request.loginName)) {
        request.result.Set(UserResult::ReservedName);
        return false;
    }

    TUserNameTable names;
    if (!names.Read(*file, ReadLock::Modify))
        return false;
    NewUserParts parts;
    if (!names.Edit(NameEdit::Add, request) || !RevokeProxyRightsOf(*file, request.slot) ||
        !SetAsideFormerFiles(*file, request.loginName, {UserFile::Mailbox}) ||
        !parts.ReadSupervisors(*file) || !parts.MakeOwn(session, request) ||
        !parts.Write({file, request.slot}) || !names.Write(*file)) {
        TUserNameTable::Unlock(*file);
        return false;
    }

    // From here on the user exists, whatever else fails.
    if (!CopySupervisorProfile(*file, request.loginName))
        return false;
    return !request.externalMailName || WriteExternalMailName(request.loginName, *request.externalMailName);
}

bool AddSystemUser(TDatabaseSession& session, UserSetupRecord& request)
{
    if (!MaySetUpSystemUsers(session))
        return Fail(Error::AccessFailure);
    const bool quiet = request.request.Has(UserRequest::NoQuestions);
    const bool fromNetwork = request.request.Has(UserRequest::NameFromNetwork);
    for (;;) {
        if (!AskAgain(session, request))
            return false;
        if (CreateSystemUser(session, request))
            break;
        if (request.result.Has(UserResult::ReservedName)) {
            ShowMessageRes(StringId::IllegalUserName, Severity::Warning);
        } else if (request.result.Has(UserResult::TableFull)) {
            if (!quiet)
                ShowMessageRes(StringId::MaximumEntries, Severity::Warning);
            return false;
        } else if (request.result.Has(UserResult::DuplicateName)) {
            if (quiet)
                break;  // the network's user is one of ours already
            ShowMessageRes(StringId::DuplicateName, Severity::Warning);
        } else {
            return false;
        }
        // The form for a new name is the empty one; a form with a name would change that user.
        if (!fromNetwork)
            request.loginName.clear();
    }

    if (!request.result.Has(UserResult::MakeMember))
        return true;
    request.request.Clear(UserRequest::NoQuestions);
    request.request.Clear(UserRequest::SystemUser);
    request.request.Set(UserRequest::JoinsDatabase);
    if (!fromNetwork || request.displayName.empty())
        request.displayName = request.loginName;
    // The user exists: that he could not join the database has been told, and does not undo him.
    const TKeepError keep;
    std::ignore = AddDatabaseMember(session, request);
    return true;
}

bool ModifySystemUser(TDatabaseSession& session, int slot)
{
    TUserDefFile* file = AdministeredFile(session);
    TUserNameTable names;
    if (file == nullptr || !names.Read(*file, ReadLock::Modify))
        return false;
    const std::string oldName = names.Name(slot);
    if (oldName.empty()) {
        TUserNameTable::Unlock(*file);
        return Fail(Error::RecordNotFound);
    }
    if (IsReservedSlot(slot)) {
        TUserNameTable::Unlock(*file);
        return ShowMessageRes(StringId::ClearReservedPassword, Severity::Notice,
                              LoadString(StringId::ModifySystemUserCaption), Buttons::YesNo) &&
               ChangePreferences(*file, slot, {.clearPassword = true});
    }

    const std::string oldMailName = ReadExternalMailName(oldName);
    const bool mayIndexText = MayIndexText(*file, slot);
    UserSetupRecord request{.slot = slot,
                            .loginName = oldName,
                            .mayIndexText = mayIndexText,
                            .externalMailName = oldMailName,
                            .request = UserRequest::SystemUser};
    for (;;) {
        if (!AskAgain(session, request)) {
            TUserNameTable::Unlock(*file);
            return false;
        }
        if (IsReservedName(request.loginName)) {
            ShowMessageRes(StringId::IllegalUserName, Severity::Warning);
        } else if (names.Edit(NameEdit::Rename, request)) {
            break;
        } else if (request.result.Has(UserResult::DuplicateName)) {
            ShowMessageRes(StringId::DuplicateName, Severity::Warning);
        } else {
            TUserNameTable::Unlock(*file);
            return false;
        }
    }

    const std::string newName = names.Name(slot);
    const bool renamed = CompareLoginNames(oldName, newName) != 0;
    if (renamed && !SetAsideFormerFiles(*file, newName, {UserFile::Mailbox, UserFile::Profile})) {
        TUserNameTable::Unlock(*file);
        return false;
    }
    const PreferenceChange change{.clearPassword = request.result.Has(UserResult::ClearPassword),
                                  .mayIndexText = request.mayIndexText != mayIndexText ? request.mayIndexText
                                                                                       : std::nullopt};
    if (!ChangePreferences(*file, slot, change) || !names.Write(*file)) {
        TUserNameTable::Unlock(*file);
        return false;
    }

    const std::string mailName = request.externalMailName.value_or(oldMailName);
    // A renamed user keeps his alarms, his settings and his outside address.
    if (renamed) {
        RenameMember(session, names.UserId(slot), oldName, newName);
        std::ignore = WriteExternalMailName(oldName, {});
        TellFilesLeft(RenameUserFiles(*file, oldName, newName));
    }
    if (renamed || mailName != oldMailName)
        std::ignore = WriteExternalMailName(newName, mailName);
    return true;
}

bool DeleteSystemUser(TDatabaseSession& session, int slot)
{
    TUserDefFile* file = AdministeredFile(session);
    if (file == nullptr)
        return false;
    const std::string_view caption = LoadString(StringId::DeleteSystemUserCaption);
    if (IsReservedSlot(slot)) {
        ShowMessageRes(StringId::NameCannotBeDeleted, Severity::Notice, caption);
        return false;
    }
    TUserNameTable names;
    if (!names.Read(*file, ReadLock::Read))
        return false;
    const std::string name = names.Name(slot);
    if (name.empty())
        return Fail(Error::RecordNotFound);
    if (!ShowMessage(Printf(LoadString(StringId::ConfirmDeleteItem), name.c_str()), Severity::Notice, caption,
                     Buttons::YesNo))
        return false;

    if (!names.Read(*file, ReadLock::Modify))
        return false;
    // Another workstation may have changed the table while the question was open.
    if (CompareLoginNames(names.Name(slot), name) != 0) {
        TUserNameTable::Unlock(*file);
        return Fail(Error::RecordNotFound);
    }
    // The rights to log in as him go with him, and stay when he does.
    TSlotRevocation revocation(*file, slot);
    if (!revocation.Hold() || !names.Remove(slot) || !names.Write(*file)) {
        TUserNameTable::Unlock(*file);
        return false;
    }
    // A right that could not be taken now is taken from the slot when it is next given out.
    const TKeepError keep;
    std::ignore = revocation.Take();
    return true;
}

}  // namespace qv
