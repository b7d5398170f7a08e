/*
 * Puts a transfer run's questions to the user in dialogs over one parent window; two of them block
 * in exec() and then read the result from the dialog.
 */
#include "transfer/ui/TransferPromptsUi.h"

#include "transfer/ui/ILinkDialogs.h"
#include "transfer/ui/ReconcileDialog.h"
#include "transfer/ui/UnknownUserDialog.h"

namespace qv {

UnknownUserAnswer TTransferPromptsUi::AskUnknownUser(const UnknownUserQuestion& question)
{
    TUnknownUserDialog dialog(question, parent_);
    dialog.exec();  // it ends only by OK
    // The answer belongs to the dialog, so it is copied out before the dialog goes.
    return dialog.Answer();
}

ReconcileDecision TTransferPromptsUi::AskReconcile(const ReconcileQuestion& question)
{
    TReconcileDialog dialog(question, parent_);
    dialog.exec();
    return dialog.Decision();
}

std::optional<int> TTransferPromptsUi::ChooseSection(EntryType type, const std::vector<std::string>& sections)
{
    return AskSection(parent_, type, sections);
}

}  // namespace qv
