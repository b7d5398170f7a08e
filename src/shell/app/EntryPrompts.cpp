#include "shell/app/EntryPrompts.h"

#include "editing/ui/entry/EditEntry.h"
#include "editing/ui/recurrence/OccurrenceDialog.h"
#include "entries/DatabaseSession.h"
#include "entries/selection/EntrySelection.h"

namespace qv {

TDeskEntryPrompts::TDeskEntryPrompts(QWidget* parent) : parent_(parent), earlier_(gDatabase.services.prompts)
{
    gDatabase.services.prompts = this;
}

TDeskEntryPrompts::~TDeskEntryPrompts()
{
    gDatabase.services.prompts = earlier_;
}

std::optional<OccurrenceChoice> TDeskEntryPrompts::AskWhichOccurrence(const TEntry& series,
                                                                      PackedDateTime proposed)
{
    // Only deleting asks through here; an edit asks in the launcher, before the dialog opens.
    return qv::AskWhichOccurrence(series, proposed, OccurrenceQuestion::Deleting, gSelection.Count() > 1,
                                  parent_);
}

std::optional<std::string> TDeskEntryPrompts::AskRescueFile(const std::string& startDirectory)
{
    return qv::AskRescueFile(startDirectory, parent_);
}

bool TDeskEntryPrompts::EditConvertedEntry(TEntry& entry)
{
    return qv::EditConvertedEntry(entry, parent_);
}

}  // namespace qv
