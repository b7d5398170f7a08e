#include "users/proxy/UserSwitch.h"

#include "entries/DatabaseSession.h"
#include "entries/people/Counters.h"
#include "storage/Messages.h"
#include "storage/Scoped.h"
#include "storage/storfmgr/RecordBuffer.h"
#include "storage/userdef/UserNameTable.h"
#include "storage/userdef/UserProfile.h"
#include "users/CurrentUser.h"
#include "users/Membership.h"
#include "users/StatusBlock.h"
#include "users/proxy/ProxyRights.h"
#include "users/proxy/RebuildLogin.h"

namespace qv {

namespace {

enum class SwitchMode {
    Proxy,      ///< the target must have let the caller in
    BackToOwn,  ///< to the user who started the program
    Quiet,      ///< for the rebuild: no rights, no views, no fallback, no mailbox
};

/// The bit of the new-message set that stands for the user. One without a slot reads Public's messages.
int NewMessageBit(int user)
{
    return IsUserSlot(user) ? user : kPublicSlot;
}

/// One attempt to change the current user. It is made once; the user in force when it was made is the one
/// that a failure falls back to.
class TUserSwitch {
public:
    TUserSwitch(TDatabaseSession& session, TUserSwitchFrame& frame, SwitchMode mode)
        : session_(session), frame_(frame), mode_(mode), keptName_(gStatusBlock.loginName),
          keptUser_(gUserNumber), keptUserId_(gStatusBlock.userId)
    {
    }

    LoginResult Run(std::string_view name)
    {
        if (!MayStart())
            return Unchanged();
        // A check that ran now would ring for whoever is current at that moment, and the boxes of a refusal
        // or of a failed admission let the main timer in.
        const TScopedValue busy(gAlarmBusy, true);

        TUserNameTable names;
        if (!names.Read(session_.systemFile))
            return LoginResult::Failed;
        const auto slot = names.Find(name);
        if (!slot) {
            ShowMessageRes(StringId::IllegalUserName, Severity::Warning);
            ErrorCode = Error::RecordNotFound;
            return Unchanged();
        }
        if (!MayEnter(*slot) || !MakeUserCurrent(session_.systemFile, names.Name(*slot)))
            return Unchanged();

        if (!TakeOver(mode_ == SwitchMode::Quiet ? Admission::Quiet : Admission::Checked))
            return mode_ == SwitchMode::Quiet ? LoginResult::Failed : FallBack();
        if (mode_ != SwitchMode::Quiet)
            gProxySession = mode_ == SwitchMode::Proxy;
        Finish();
        return LoginResult::LoggedIn;
    }

private:
    LoginResult Unchanged() const
    {
        return mode_ == SwitchMode::Quiet ? LoginResult::Failed : LoginResult::Refused;
    }

    /// The Proxy command is not offered in these cases, so nobody is told.
    bool MayStart() const
    {
        // Going back to oneself needs no database: a proxy whose database has been closed can still end his
        // session.
        if (!session_.isOpen && mode_ != SwitchMode::BackToOwn)
            return Fail(Error::AccessFailure);
        // A system that only stands in for the database's own has users of the same names, who are not
        // necessarily the same people: their rights count for nothing here.
        if (mode_ == SwitchMode::Proxy && session_.systemFallback)
            return Fail(Error::AccessFailure);
        return true;
    }

    /// Nothing of the target is current yet, and nothing has to be undone when this says no.
    bool MayEnter(int slot)
    {
        if (mode_ == SwitchMode::Proxy && !HasGranted(slot))
            return false;
        if (mode_ != SwitchMode::Quiet && !frame_.CloseAllViews()) {
            ShowMessageRes(StringId::CloseAllViews, Severity::Warning, kProgramCaption);
            return Fail(Error::AccessFailure);
        }
        return true;
    }

    /// A user whom this system does not know works under Public's record; nobody can have let him in, and
    /// there would be no name to come back to.
    bool HasGranted(int slot)
    {
        const auto granted = keptUserId_ == kNoUserId
                                 ? std::optional(false)
                                 : HasGrantedProxy({&session_.systemFile, slot}, keptUser_);
        if (!granted) {
            if (ErrorCode == Error::LockFailed)
                gMessenger->Beep(DescribeError(ErrorCode));
            return false;
        }
        if (!*granted) {
            ShowMessageRes(StringId::NoProxyRights, Severity::Warning, kProgramCaption);
            return Fail(Error::AccessFailure);
        }
        return true;
    }

    /// The current user is the new one already; this brings the database's side along, when one is open.
    bool TakeOver(Admission admission)
    {
        if (!session_.isOpen) {
            session_.services.frame->ShowUserName(gStatusBlock.loginName);
            session_.services.frame->SetNewMessageFlag(false);
            return true;
        }
        return LoadCurrentMember(session_, admission) && LoadUsageCounters() && ShowNewMessages();
    }

    bool LoadUsageCounters()
    {
        const auto counters = qv::LoadUsageCounters(session_.engine, misc::kUsageCounters, LockType::Read);
        if (!counters)
            return false;
        session_.usageCounters = *counters;
        return true;
    }

    bool ShowNewMessages()
    {
        const auto users = ReadPlain<UserSet>(session_.engine, misc::kNewMessageSet, LockType::Read);
        if (!users)
            return false;
        session_.services.frame->SetNewMessageFlag(users->Has(NewMessageBit(gUserNumber)));
        return true;
    }

    /// The user was told what failed. He is already at work, so no membership box comes again.
    LoginResult FallBack()
    {
        const Error failure = ErrorCode;
        ErrorCode = Error::None;
        if (!MakeUserCurrent(session_.systemFile, keptName_)) {
            if (ErrorCode == Error::RecordNotFound)
                ShowMessageRes(StringId::IllegalUserName, Severity::Warning);
            return LoginResult::Failed;
        }
        if (!TakeOver(Admission::Quiet))
            return LoginResult::Failed;
        RebuildAlarms();
        ErrorCode = failure;
        return LoginResult::Refused;
    }

    void Finish()
    {
        if (mode_ != SwitchMode::Quiet)
            RebuildAlarms();
        frame_.UpdateDatabaseMenus();
    }

    /// The mailbox is put in order against the database's entries.
    void RebuildAlarms()
    {
        if (session_.isOpen && session_.services.alarms != nullptr)
            session_.services.alarms->RebuildUserAlarms();
    }

    TDatabaseSession& session_;
    TUserSwitchFrame& frame_;
    SwitchMode mode_;
    std::string keptName_;
    int keptUser_;
    std::uint16_t keptUserId_;
};

}  // namespace

LoginResult LogInAsUser(TDatabaseSession& session, TUserSwitchFrame& frame, std::string_view name)
{
    if (RefusedToProxy())
        return LoginResult::Refused;
    return TUserSwitch(session, frame, SwitchMode::Proxy).Run(name);
}

LoginResult ReturnToOwnUser(TDatabaseSession& session, TUserSwitchFrame& frame)
{
    return TUserSwitch(session, frame, SwitchMode::BackToOwn).Run(gUserProfile.loginName);
}

bool SwitchUserForRebuild(TDatabaseSession& session, TUserSwitchFrame& frame, std::string_view name)
{
    return TUserSwitch(session, frame, SwitchMode::Quiet).Run(name) == LoginResult::LoggedIn;
}

}  // namespace qv
