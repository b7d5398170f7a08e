/*
 * Checks typed passwords against stored ones and brings the member's password in line with the
 * login password. AskPassword picks the stored password by kind, wraps it in a TPasswordCheck that
 * counts the failures, lets the dialog work on that and reads the verdict from it.
 */
#include "users/Passwords.h"

#include "entries/DatabaseSession.h"
#include "platform/CodePage.h"
#include "storage/Messages.h"
#include "storage/userdef/Preferences.h"
#include "storage/userdef/UserProfile.h"
#include "users/StatusBlock.h"

namespace qv {

namespace {

constexpr int kTries = 3;

const StoredPassword& PasswordOf(const TDatabaseSession& session, PasswordKind kind)
{
    if (kind == PasswordKind::Database)
        return session.header.password;
    return kind == PasswordKind::Member ? session.member.password : gPreferences.loginPassword;
}

// "SALES" and "sales" are both shown as "Sales". An empty name is returned as it is, since it has
// no front character.
std::string Capitalized(std::string_view name)
{
    std::string shown = AnsiLower(name);
    if (!shown.empty())
        shown.front() = AnsiUpper(shown.front());
    return shown;
}

bool WorksOnOwnRecord(const TDatabaseSession& session)
{
    return !session.header.IsNetworkDatabase() || session.member.number != kPublicMember ||
           gUserNumber == kPublicSlot;
}

}  // namespace

TPasswordCheck::TPasswordCheck(PasswordKind kind, std::string name, const StoredPassword& stored)
    : kind_(kind), name_(std::move(name)), stored_(stored)
{
}

void TPasswordCheck::Try(std::string_view typed)
{
    if (IsOver())
        return;
    passed_ = stored_.Matches(typed);
    if (!passed_) {
        ++failures_;
        gMessenger->ShowBox({"Invalid Password", std::string(kErrorCaption), Icon::Stop});
    }
}

bool TPasswordCheck::IsOver() const
{
    return passed_ || failures_ >= kTries;
}

bool AskPassword(TDatabaseSession& session, PasswordKind kind)
{
    const StoredPassword& stored = PasswordOf(session, kind);
    if (stored.IsEmpty())
        return true;
    TPasswordCheck check(
        kind, kind == PasswordKind::Database ? Capitalized(session.header.Name()) : gStatusBlock.loginName,
        stored);
    session.services.accessPrompts->RunPasswordDialog(check);
    // A dialog that is closed without a correct password leaves this false.
    return check.Passed();
}

bool SetMemberPassword(TDatabaseSession& session)
{
    if (session.member.password == gPreferences.loginPassword || !WorksOnOwnRecord(session))
        return true;
    // The record is read again under the modify lock, so that the save does not write back old
    // contents. This refills session.member, so the new password has to be set afterwards.
    if (!LoadMemberRecord(session, session.member.record, LockType::Modify))
        return false;
    session.member.password = gPreferences.loginPassword;
    return SaveMemberRecord(session);
}

}  // namespace qv
