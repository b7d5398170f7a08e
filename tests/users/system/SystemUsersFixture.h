#pragma once

#include "entries/SessionServices.h"
#include "platform/Paths.h"
#include "storage/settings/IniText.h"
#include "storage/userdef/Preferences.h"
#include "storage/userdef/UserNameTable.h"
#include "storage/userdef/UserParts.h"
#include "support/OpenDatabase.h"

#include <deque>
#include <functional>

namespace qv {

/// Fills in the forms as the test has arranged, and cancels when it runs out.
class TScriptedForms : public TAccessPrompts {
public:
    /// False cancels the form.
    using Form = std::function<bool(UserSetupRecord&)>;

    explicit TScriptedForms(TDatabaseSession& session) { session.services.accessPrompts = this; }

    bool RunUserDialog(UserSetupRecord& record) override
    {
        seen.push_back(record);
        if (forms.empty())
            return false;
        const Form form = std::move(forms.front());
        forms.pop_front();
        return form(record);
    }

    std::deque<Form> forms;
    std::vector<UserSetupRecord> seen;  ///< as each form was opened
};

/// A form that the administrator fills in for a new user.
inline TScriptedForms::Form NewUser(std::string login, std::string password = {})
{
    return [login = std::move(login), password = std::move(password)](UserSetupRecord& record) {
        record.loginName = login;
        record.password = StoredPassword(password);
        record.result.Set(UserResult::MakeMember);
        return true;
    };
}

/// The form that accepts what it shows.
inline bool AsItIs(UserSetupRecord& record)
{
    if (record.request.Has(UserRequest::SystemUser))
        record.result.Set(UserResult::MakeMember);
    return true;
}

inline bool Cancel(UserSetupRecord&)
{
    return false;
}

/// The network database with ANN, BOB and CY, open to the Supervisor, who administers its system.
class TSystemUsersTest : public TNetworkDatabaseTest {
protected:
    void SetUp() override
    {
        TNetworkDatabaseTest::SetUp();
        ASSERT_TRUE(station_.OpenAs(kSupervisorName));
    }

    std::string SystemPath(std::string_view name) const { return directory_ + "User/" + std::string(name); }

    TUserNameTable Names()
    {
        TUserNameTable names;
        EXPECT_TRUE(names.Read(session_.systemFile));
        return names;
    }

    int SlotOf(std::string_view name) { return Names().Find(name).value_or(kNoUser); }

    template <class Record>
    Record PartOf(int slot)
    {
        Record record;
        EXPECT_TRUE(record.Read(ReadLock::Read, {&session_.systemFile, slot}));
        return record;
    }

    template <class Record>
    void ChangePart(int slot, const std::function<void(Record&)>& change)
    {
        const SystemUser user{&session_.systemFile, slot};
        Record record;
        ASSERT_TRUE(record.Read(ReadLock::Modify, user));
        change(record);
        ASSERT_TRUE(record.Write(AfterWrite::Release, user));
    }

    /// The value of a key in a settings file of the system directory; empty when there is none.
    std::string IniValue(std::string_view file, std::string_view section, std::string_view key)
    {
        const auto path = FindFile(SystemPath(file));
        return path ? TIniText(AsText(ReadFile(*path))).Value(section, key) : std::string();
    }

    /// What a file of the system directory holds, its name found without regard to case; empty when there is
    /// none.
    std::string SystemText(std::string_view name)
    {
        const auto path = FindFile(SystemPath(name));
        return path ? std::string(AsText(ReadFile(*path))) : std::string();
    }

    void WriteSystemFile(std::string_view name, std::string_view text)
    {
        WriteFile(SystemPath(name), AsBytes(text));
    }

    TScriptedForms forms_{session_};
};

}  // namespace qv
