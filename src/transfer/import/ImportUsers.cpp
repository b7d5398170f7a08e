#include "transfer/import/ImportUsers.h"

#include "storage/Error.h"
#include "storage/userdef/UserSetupRecord.h"
#include "users/DatabaseMembers.h"
#include "users/system/SystemUsers.h"

namespace qv {

bool MayAddImportedUsers(const TDatabaseSession& session)
{
    return MaySetUpSystemUsers(session);
}

std::optional<MemberNumber> AddImportedUser(TDatabaseSession& session, const ImportedUser& user)
{
    // Checked here and not only by the dialog's greyed choice: the run may be driven without one.
    if (!MayAddImportedUsers(session)) {
        ErrorCode = Error::AccessFailure;
        return std::nullopt;
    }
    UserSetupRecord request;
    request.loginName = user.loginName.substr(0, 8);
    request.displayName = user.displayName.substr(0, UserSetupRecord::kDisplayNameLength);
    request.fullName = user.fullName.substr(0, UserSetupRecord::kFullNameLength);
    request.request.Set(UserRequest::NoQuestions);
    request.result.Set(UserResult::MakeMember);

    // A user of that name on this system is the one the file means: he only has to join.
    if (!CreateSystemUser(session, request) && !request.result.Has(UserResult::DuplicateName))
        return std::nullopt;
    request.result.Clear(UserResult::DuplicateName);
    if (!AddDatabaseMember(session, request) || request.result.Has(UserResult::Cancelled) ||
        request.result.Has(UserResult::TableFull) || request.memberNumber == kNoMemberNumber)
        return std::nullopt;
    return MemberNumber{request.memberNumber};
}

}  // namespace qv
