#pragma once

#include "entries/EntryRecord.h"
#include "support/Consistency.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"

#include <deque>
#include <map>

namespace qv {

/// Everything above the entry layer: it notes what it is told, and answers as the test has arranged.
class TFakeServices : public TViews, public TEntryPrompts, public TAlarms, public TNetwork, public TMail {
public:
    TFakeServices();
    ~TFakeServices() override;

    std::optional<ActiveView> Active() const override { return view; }
    bool IncludesEntry(TEntry&) override { return viewIncludes; }
    void NotifyViewsEntryChanged(TEntry& entry) override { changed.push_back(entry.recordId); }

    std::optional<OccurrenceChoice> AskWhichOccurrence(const TEntry&, PackedDateTime date) override;
    std::optional<std::string> AskRescueFile(const std::string&) override;
    bool RespondTo(TEntry&, AnswerOptions& options) override
    {
        scopes.push_back(options.scope);
        return ++responses > 0;
    }

    bool PostEntryAlarms(const TEntry& entry) override;
    bool CancelEntryAlarms(const TEntry& entry) override;
    bool RefreshEntryAlarms(const TEntry& entry) override { return PostEntryAlarms(entry); }
    bool PostMessageAlarms(const TEntry&) override { return true; }
    void RebuildUserAlarms() override {}

    void SendQVNetMessage(const EntryNotice& notice) override { notices.push_back(notice); }
    bool SendExternalMail(EntryType, const std::vector<std::string>& to, const std::string& text) override;

    std::optional<ActiveView> view;
    bool viewIncludes = true;
    std::vector<RecordId> changed;

    std::optional<OccurrenceChoice> choice;
    std::vector<PackedDateTime> proposals;
    std::deque<std::string> rescueFiles;
    int responses = 0;
    std::vector<AnswerOptions::Scope> scopes;  ///< of each answer asked for

    std::map<RecordId, PackedDateTime> alarms;  ///< when each entry's rings first
    bool mailboxesFail = false;                 ///< for the next post only

    std::vector<EntryNotice> notices;
    std::vector<std::pair<std::string, std::string>> mails;  ///< address and text
};

/// No test may leave a lock, an open batch or a database that disagrees with itself.
class TSaveTest : public TNetworkDatabaseTest {
protected:
    void TearDown() override { ExpectNothingLeftOver(); }
    void ExpectNothingLeftOver();

    /// With its modify lock and an old copy.
    TEntry ReadForChange(RecordId record, ViewType view = ViewType::None);
    EntryBuffers Stored(RecordId record);
    bool Exists(RecordId record) { return ReadAllStoredEntries(session_.engine).contains(record); }

    /// The days on which a series that lies within March occurs.
    std::vector<int> DaysOf(RecordId record);

    /// The words of a list, each followed by a blank.
    std::string Words(RecordId list);

    /// Leaves the entry as the word indexer does when it has taken in its words.
    void MarkIndexed(RecordId record);

    TFakeServices above_;
};

}  // namespace qv
