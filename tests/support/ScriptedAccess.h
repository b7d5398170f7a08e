#pragma once

#include "entries/DatabaseSession.h"
#include "storage/userdef/UserSetupRecord.h"
#include "users/Passwords.h"

#include <deque>
#include <vector>

namespace qv {

/// Answers the session's password and member dialogs as the test has arranged, and cancels when it runs out.
class TScriptedAccess : public TAccessPrompts {
public:
    explicit TScriptedAccess(TDatabaseSession& session) { session.services.accessPrompts = this; }

    void RunPasswordDialog(TPasswordCheck& check) override
    {
        asked.emplace_back(check.Kind(), check.Name());
        for (; !check.IsOver() && !typed.empty(); typed.pop_front())
            check.Try(typed.front());
    }

    bool RunUserDialog(UserSetupRecord& form) override
    {
        if (typed.empty())
            return false;
        form.displayName = typed.front();
        typed.pop_front();
        return true;
    }

    std::deque<std::string> typed;  ///< passwords, or display names
    std::vector<std::pair<PasswordKind, std::string>> asked;
};

}  // namespace qv
