#pragma once

#include "entries/EntryNotice.h"

#include <functional>

namespace qv {

class TAlarmCheck;
class TDatabaseSession;
class TViewSearch;

/// What notices need of the frame and its views.
class TNoticeListener {
public:
    virtual ~TNoticeListener() = default;

    /// The entry is a new message for the current user.
    virtual void SetNewMessageFlag(RecordId entry) = 0;

    virtual void ForEachViewSearch(const std::function<void(TViewSearch&)>& visit) = 0;

    /// Another workstation saved the entry of the open database, which may be gone again by now: the open
    /// views are to show it as it is.
    virtual void EntryChangedElsewhere(RecordId entry) = 0;
};

/// Acts on what other workstations announce.
class TNoticeReceiver {
public:
    TNoticeReceiver(TDatabaseSession& session, TNoticeListener& listener, TAlarmCheck& alarms)
        : session_(session), listener_(listener), alarms_(alarms)
    {
    }

    /// Drops whatever is no sound notice of the open database's system. It may show a box or an alarm.
    void OnNetworkMessage(ByteView message);

private:
    void OnAddressedNotice(const EntryNotice& notice);
    void FlagNewMessage(const EntryNotice& notice);
    void ShowTestBox();
    bool IsAboutOpenDatabase(const EntryNotice& notice) const;

    TDatabaseSession& session_;
    TNoticeListener& listener_;
    TAlarmCheck& alarms_;
    bool testBoxIsUp_ = false;
};

}  // namespace qv
