/*
 * Keeps what a receiver tells its frame in public vectors, which the tests compare or empty, and
 * offers one search over gDatabase as the view that notices mark.
 */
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
    void EntryChangedElsewhere(RecordId entry) override { changedElsewhere.push_back(entry); }

    std::vector<RecordId> newMessages;
    std::vector<RecordId> changedElsewhere;
    TViewSearch search{gDatabase};
};

}  // namespace qv
