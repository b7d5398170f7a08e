#pragma once

#include "storage/Password.h"

#include <string>

namespace qv {

class TDatabaseSession;

enum class PasswordKind { Database, Member, Login };

/// The rules of a password dialog, which never sees the stored password.
class TPasswordCheck {
public:
    TPasswordCheck(PasswordKind kind, std::string name, const StoredPassword& stored);

    PasswordKind Kind() const { return kind_; }

    /// The database's or the user's, as the dialog shows it.
    const std::string& Name() const { return name_; }

    /// Tells the user when it is wrong. Once the check is over, nothing changes its result.
    void Try(std::string_view typed);

    /// Passed, or failed three times.
    bool IsOver() const;
    bool Passed() const { return passed_; }

private:
    PasswordKind kind_;
    std::string name_;
    StoredPassword stored_;
    int failures_ = 0;
    bool passed_ = false;
};

/// Asks for the password of session.header, session.member or gPreferences, unless that is empty. ErrorCode
/// stays as it is.
bool AskPassword(TDatabaseSession& session, PasswordKind kind);

/// Keeps the member's password equal to the user's login password, for the day when the database is opened
/// without its system. Whoever only works on Public's record in a network database leaves that alone.
[[nodiscard]] bool SetMemberPassword(TDatabaseSession& session);

}  // namespace qv
