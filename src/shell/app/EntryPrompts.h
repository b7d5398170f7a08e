#pragma once

#include "entries/Services.h"

class QWidget;

namespace qv {

/// The questions that saving, deleting and changing the type of an entry ask, as the program's dialogs ask
/// them: which occurrence of a series is meant, where the text of an entry that could not be saved goes, the
/// entry dialog for an entry whose type changed, and the answer to a received entry with its reply. While one
/// is installed it is the database's; the one it replaced comes back when it goes.
class TDeskEntryPrompts : public TEntryPrompts {
public:
    /// The dialogs open over `parent`, which may change while the program runs.
    explicit TDeskEntryPrompts(QWidget* parent = nullptr);
    TDeskEntryPrompts(const TDeskEntryPrompts&) = delete;
    TDeskEntryPrompts& operator=(const TDeskEntryPrompts&) = delete;
    ~TDeskEntryPrompts() override;

    void SetParent(QWidget* parent) { parent_ = parent; }

    std::optional<OccurrenceChoice> AskWhichOccurrence(const TEntry& series,
                                                       PackedDateTime proposed) override;
    std::optional<std::string> AskRescueFile(const std::string& startDirectory) override;
    bool EditConvertedEntry(TEntry& entry) override;

    /// The entry is answered (Respond), or only asked about (FinishMessage), as `options` says.
    bool RespondTo(TEntry& entry, AnswerOptions& options) override;

private:
    QWidget* parent_;
    TEntryPrompts* earlier_;
};

}  // namespace qv
