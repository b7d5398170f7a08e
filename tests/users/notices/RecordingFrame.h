#pragma once

#include "entries/DatabaseSession.h"
#include "search/ViewSearch.h"
#include "users/notices/NoticeReceiver.h"

namespace qv {

/// A frame with one view.
class TRecordingFrame : public TNoticeListener {
public:
    void SetNewMessageFlag(RecordId entry) override { newMessages.push_back(entry); }
    void ForEachViewSearch(const std::function<void(TViewSearch&)>& visit) override { visit(search); }

    std::vector<RecordId> newMessages;
    TViewSearch search{gDatabase};
};

}  // namespace qv
