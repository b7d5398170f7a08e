/*
 * Shared support for the tests of login and start: prompts answered by callbacks, a helper that
 * types into a named field, and a fixture that runs a whole session start. A test prepares the
 * system file, sets the callbacks it needs in the prompts, calls Start, and then reads the
 * outcome, the counters and the globals.
 */
#pragma once

#include "shell/app/UserSession.h"
#include "storage/userdef/Preferences.h"
#include "storage/userdef/UserNameTable.h"
#include "support/OpenDatabase.h"

#include <QLineEdit>
#include <QTest>

#include <functional>

namespace qv {

/// Answers the start's dialogs as the test says, and counts them.
class TScriptedStart : public TStartPrompts {
public:
    void RunLoginDialog(TLoginCheck& check) override
    {
        ++logins;
        if (login)
            login(check);
    }
    bool SelectOrCreateDatabase() override
    {
        ++selections;
        // Without a callback the answer is false, as if the user had left the dialog.
        return select && select();
    }

    std::function<void(TLoginCheck&)> login;
    std::function<bool()> select;
    int logins = 0;
    int selections = 0;
};

/// Types into the field of that name, replacing what it held.
inline void TypeInto(QWidget& window, const char* name, const QString& text)
{
    auto* field = window.findChild<QLineEdit*>(QLatin1String(name));
    ASSERT_NE(field, nullptr) << name;
    field->setFocus();
    field->selectAll();
    // Deleting the selection first means that an empty text clears the field.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

/// A workstation whose system knows ANN, whose login password is "secret".
class TStartTest : public TWorkstationTest {
protected:
    void AddAnnWithPassword()
    {
        ASSERT_TRUE(station_.CreateSystem() && station_.AddSystemUser("ANN"));
        TUserDefFile& file = station_.SystemFile();
        TUserNameTable names;
        ASSERT_TRUE(file.Open() && names.Read(file));
        const SystemUser ann{&file, *names.Find("ANN")};
        TPreferencesRecord preferences;
        // The whole record is read under a lock for changing, one field is replaced, and the write
        // puts back the rest unchanged and releases the lock.
        ASSERT_TRUE(preferences.Read(ReadLock::Modify, ann));
        preferences.loginPassword = StoredPassword("secret");
        ASSERT_TRUE(preferences.Write(AfterWrite::Release, ann));
        file.Close();
    }

    StartOutcome Start(const CommandLine& line)
    {
        // Each call makes a new session, so only the globals, the files and the prompts carry over
        // between two starts.
        TUserSession session(station_.SystemFile(), gDatabase, prompts_);
        return session.Start(line, directory_);
    }

    TScriptedStart prompts_;
};

}  // namespace qv
