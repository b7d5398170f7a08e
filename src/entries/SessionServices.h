#pragma once

#include <string_view>

// What opening a database and adding a member need of the windows.

namespace qv {

class TPasswordCheck;
struct DatabaseMenus;
struct UserSetupRecord;

/// The base class is a user who cancels every dialog.
class TAccessPrompts {
public:
    virtual ~TAccessPrompts() = default;

    /// Hands what is typed to the check, until that is over or the user gives up.
    virtual void RunPasswordDialog(TPasswordCheck&) {}

    /// Lets the user fill the form in. False when he cancelled.
    virtual bool RunUserDialog(UserSetupRecord&) { return false; }
};

/// The main window. The base class is a program without one.
class TFrame {
public:
    virtual ~TFrame() = default;

    // In the status line. The database's name is empty while none is open.
    virtual void ShowDatabaseName(std::string_view) {}
    virtual void ShowUserName(std::string_view) {}
    virtual void SetNewMessageFlag(bool) {}

    virtual void ApplyDatabaseMenus(const DatabaseMenus&) {}

    /// Every view clears its search and redraws itself.
    virtual void ResetViewSearches() {}

    /// Every view computes its search again from the stored sets, as after a change of the member's default
    /// search, and lays its panes out again.
    virtual void RecomputeViewSearches() {}

    /// The active search has lost a criterion of its own accord.
    virtual void UpdateSearchMenu() {}

    /// The wait cursor; TBusyScope calls these in pairs.
    virtual void BeginBusy() {}
    virtual void EndBusy() {}
};

class TBusyScope {
public:
    explicit TBusyScope(TFrame& frame) : frame_(frame) { frame_.BeginBusy(); }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;
    ~TBusyScope() { frame_.EndBusy(); }

private:
    TFrame& frame_;
};

}  // namespace qv
