#include "shell/app/EntryPrompts.h"

#include "editing/entry/EntryOpening.h"
#include "editing/ui/entry/EditEntry.h"
#include "editing/ui/entry/EntryDialog.h"
#include "editing/ui/recurrence/OccurrenceDialog.h"
#include "entries/DatabaseSession.h"
#include "entries/selection/EntrySelection.h"
#include "users/messages/Respond.h"
#include "users/ui/IncomingDialog.h"

namespace qv {
namespace {

/// The questions of answering a received entry, in the program's dialogs.
class TIncomingDialogs final : public TIncomingPrompts {
public:
    explicit TIncomingDialogs(QWidget* parent) : parent_(parent) {}

    std::optional<IncomingAnswer> AskIncoming(IncomingForm form, EntryType type) override
    {
        return qv::AskIncoming(form, type, parent_);
    }

    void EditReply(TEntry& reply, std::size_t caret) override
    {
        // A new message has no lock to take nor series to read, so it needs none of an edit's opening.
        OpenedEntry opened{.form = EntryForm::Message, .caretOffset = static_cast<std::int32_t>(caret)};
        TEntryDialog dialog(reply, opened, parent_);
        dialog.Run();
    }

private:
    QWidget* parent_;
};

}  // namespace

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

bool TDeskEntryPrompts::RespondTo(TEntry& entry, AnswerOptions& options)
{
    TIncomingDialogs dialogs(parent_);
    switch (options.scope) {
    case AnswerOptions::Scope::Entry:
        return Respond(entry, dialogs, options);
    case AnswerOptions::Scope::Question:
        return FinishMessage(entry, dialogs);
    }
    return true;
}

}  // namespace qv
