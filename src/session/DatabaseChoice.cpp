/*
 * Carries out what was picked in the database dialog and tells the dialog whether to close, stay
 * or cancel. Run checks the name and directory, then branches on the action; opening, creating and
 * renaming meet in OpenChosen, which also tries to go back to an earlier database when the chosen
 * one does not open. Create makes its own checks before it asks for the views to be closed, so a
 * choice refused there leaves them open.
 */
#include "session/DatabaseChoice.h"

#include "entries/DatabaseSession.h"
#include "platform/CodePage.h"
#include "session/CreateDatabase.h"
#include "session/DatabaseName.h"
#include "session/OpenDatabase.h"
#include "session/RenameDatabase.h"
#include "storage/Messages.h"
#include "storage/Text.h"
#include "storage/userdef/UserProfile.h"
#include "storage/userdef/UserSlots.h"

#include <filesystem>

namespace qv {

namespace {

using Next = ChoiceOutcome::Next;

constexpr ChoiceOutcome kStay{Next::Stay};
constexpr ChoiceOutcome kClose{Next::Close};
constexpr ChoiceOutcome kCancel{Next::Cancel};

// The overload with an error code returns false for a path that cannot be examined, where the
// other would throw.
bool IsDirectory(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

class TChoice {
public:
    TChoice(TDatabaseSession& session, const DatabaseChoice& choice, const std::function<bool()>& closeViews)
        : session_(session), choice_(choice), closeViews_(closeViews), wasOpen_(session.isOpen)
    {
        // Later steps get a directory that ends in a slash: `/data` becomes `/data/`. An empty one
        // stays empty and fails the directory check, instead of turning into the root.
        if (!choice_.directory.empty() && !choice_.directory.ends_with('/'))
            choice_.directory += '/';
    }

    ChoiceOutcome Run()
    {
        if (choice_.name.empty())
            return kStay;
        if (!IsValidDatabaseName(choice_.name)) {
            ShowMessageRes(StringId::InvalidDatabaseName, Severity::Warning);
            return kStay;
        }
        if (!IsDirectory(choice_.directory)) {
            ShowMessage(Printf(LoadString(StringId::NoDirectory), Utf8ToAnsi(choice_.directory).c_str()),
                        Severity::Warning);
            return kStay;
        }
        switch (choice_.action) {
        case DatabaseAction::Choose:
            // Neither the views nor the session are touched.
            return kClose;
        case DatabaseAction::Open:
            return ViewsClosed() ? OpenChosen() : kCancel;
        case DatabaseAction::Create:
            return Create();
        case DatabaseAction::Rename:
            return Rename();
        }
        return kStay;
    }

private:
    bool ViewsClosed() const { return !closeViews_ || closeViews_(); }

    bool IsCurrent() const
    {
        return session_.isOpen && IsSameDatabase(choice_.directory, choice_.name,
                                                 session_.header.directory.View(), session_.header.Name());
    }

    bool RefuseExisting() const
    {
        if (!AnyDatabaseFileExists(choice_.directory, choice_.name))
            return false;
        ShowMessageRes(StringId::FileAlreadyExists, Severity::Warning);
        return true;
    }

    ChoiceOutcome Create()
    {
        // In a network installation, databases are made by users who have names.
        if (gUserNumber == kPublicSlot && !gUserProfile.singleUserInstallation) {
            ShowMessageRes(StringId::NoModifyRights, Severity::Warning);
            return kStay;
        }
        if (RefuseExisting())
            return kStay;
        if (!ViewsClosed())
            return kCancel;
        // CreateDatabase closes what was open and leaves the new database closed too, so success
        // still needs an opening.
        if (CreateDatabase(session_, {choice_.directory, choice_.name, choice_.network}))
            return OpenChosen();
        // The header names the one before again.
        if (wasOpen_) {
            const TKeepError keep;
            std::ignore = OpenDatabase(session_, {.reopening = true});
        }
        return kStay;
    }

    ChoiceOutcome Rename()
    {
        if (!choice_.systemLocation.empty() && !SetSystemLocation(session_, choice_.systemLocation)) {
            ShowMessageRes(StringId::InvalidSystemLocation, Severity::Warning);
            return {Next::Stay, ChoiceField::SystemLocation};
        }
        // The comparison of names here is exact, while IsCurrent ignores case. Keeping `SALES`
        // skips the rename and just opens it; changing it to `Sales` goes on to RenameDatabase.
        if (IsCurrent() && session_.header.Name() == choice_.name)
            return OpenChosen();
        if (!RenameDatabase(session_, choice_.directory, choice_.name))
            return kStay;
        return OpenChosen();
    }

    /// Falls back on the database that was open before, under the name that it has now.
    ChoiceOutcome OpenChosen()
    {
        // Copied first, since opening by path may put another database into session.header.
        const DatabaseHeader before = session_.header;
        // A rename counts even when nothing was open at the start, provided that the header has a
        // name.
        const bool hadOne = wasOpen_ || choice_.action == DatabaseAction::Rename;
        if (OpenDatabaseByPath(session_, choice_.directory, choice_.name, {.remember = true}))
            return kClose;
        if (!hadOne || before.name.IsEmpty())
            return kStay;
        const TKeepError keep;
        session_.header = before;
        return OpenDatabase(session_, {.remember = true}) ? kStay : kCancel;
    }

    TDatabaseSession& session_;
    DatabaseChoice choice_;
    const std::function<bool()>& closeViews_;
    // Noted at construction, because CreateDatabase closes the session and isOpen would no longer
    // tell.
    bool wasOpen_;
};

}  // namespace

ChoiceOutcome CarryOutDatabaseChoice(TDatabaseSession& session, const DatabaseChoice& choice,
                                     const std::function<bool()>& closeViews)
{
    return TChoice(session, choice, closeViews).Run();
}

}  // namespace qv
