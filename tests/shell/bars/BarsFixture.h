#pragma once

#include "entries/selection/EntrySelection.h"
#include "shell/bars/ButtonBar.h"
#include "storage/settings/Profile.h"
#include "storage/userdef/UserDefFile.h"
#include "storage/userdef/UserProfile.h"
#include "support/Sandbox.h"

#include <QCoreApplication>
#include <QEvent>

#include <string>

namespace qv {

/// A sandbox whose user keeps his settings in NAME.INI beside it.
class TBarsTest : public TSandbox {
protected:
    TBarsTest() { LogInAs("ANN"); }
    ~TBarsTest() override
    {
        gSelection.Clear(true, false);
        gUserProfile.workstationFile = nullptr;
        gUserProfile.loginName.clear();
    }

    void LogInAs(const std::string& name)
    {
        gUserProfile.workstationFile = &userDef_;
        gUserProfile.loginName = name;
    }

    std::string SettingsFile(const std::string& name) const { return Path(name + ".INI"); }

    /// The "ButtonBar" key of the user's settings file, as a reader of the file sees it.
    std::string StoredLayout(const std::string& name = "ANN") const
    {
        TProfile profile(SettingsFile(name));
        std::string value;
        if (!profile.OpenSection("Misc") || !profile.ReadString("ButtonBar", value))
            return "(none)";
        return value;
    }

    void StoreLayout(const std::string& name, const std::string& value) const
    {
        TProfile profile(SettingsFile(name));
        profile.SetSection("Misc");
        ASSERT_TRUE(profile.WriteString("ButtonBar", value));
    }

    /// Buttons of an earlier layout go at the next turn of the event loop.
    static void DeleteOldButtons() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    TUserDefFile userDef_{Path("QV21USR.DEF")};
};

/// The kinds of a layout, up to its first empty slot.
inline std::vector<ButtonKind> KindsOf(const ButtonBarLayout& layout)
{
    std::vector<ButtonKind> kinds;
    for (const ButtonKind kind : layout)
        if (kind != kEmptySlot)
            kinds.push_back(kind);
    return kinds;
}

inline ButtonBarLayout MakeLayout(std::initializer_list<ButtonKind> kinds)
{
    ButtonBarLayout layout;
    layout.fill(kEmptySlot);
    std::copy(kinds.begin(), kinds.end(), layout.begin());
    return layout;
}

}  // namespace qv
