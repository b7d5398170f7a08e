/*
 * Runs the entry dialog for an existing or a new entry and turns its outcome into a result.
 * EditEntry lets OpenForEdit settle how the entry opens, with TOpenBoxes putting its questions on
 * the screen, then runs the dialog and releases what the edit held before it reports.
 * EditConvertedEntry goes without the opening and the release, because its caller already holds
 * the entry.
 */
#include "editing/ui/entry/EditEntry.h"

#include "editing/ui/entry/EntryDialog.h"
#include "editing/ui/recurrence/OccurrenceDialog.h"
#include "entries/DatabaseSession.h"
#include "storage/Error.h"
#include "storage/Messages.h"
#include "widgets/QtText.h"

#include <QFileDialog>

namespace qv {
namespace {

/// The questions of opening, in boxes over the frame.
class TOpenBoxes : public TOpenPrompts {
public:
    explicit TOpenBoxes(QWidget* parent) : parent_(parent) {}

    void NoViewingRights() override { ShowMessageRes(StringId::NoViewingRights, Severity::Warning); }

    bool OfferReadOnly() override
    {
        return gMessenger->ShowBox({.text = LoadString(StringId::EntryInUseReadOnly),
                                    .icon = Icon::Question,
                                    .buttons = Buttons::OkCancel}) == Answer::Ok;
    }

    std::optional<OccurrenceChoice> AskOccurrence(const TEntry& series, PackedDateTime proposed) override
    {
        return AskWhichOccurrence(series, proposed, OccurrenceQuestion::Modifying, false, parent_);
    }

private:
    QWidget* parent_;
};

}  // namespace

EditResult EditEntry(const EditRequest& request, QWidget* parent)
{
    TDatabaseSession& session = gDatabase;
    const auto view = session.services.views->Active();
    TEntry entry(session, ViewType::None, view ? view->param : 0);
    TOpenBoxes prompts(parent);
    auto opening = OpenForEdit(entry, request, prompts);
    // An opening that ends in a result goes straight back to the caller: no dialog runs and
    // ReleaseEdit is not called.
    if (const auto* result = std::get_if<EditResult>(&opening))
        return *result;

    OpenedEntry& opened = std::get<OpenedEntry>(opening);
    bool accepted = false;
    bool saved = false;
    {
        // The inner block destroys the dialog before ReleaseEdit works on the entry and the
        // opening that it was built on.
        TEntryDialog dialog(entry, opened, parent);
        accepted = dialog.Run();
        saved = dialog.Saved();
    }
    // Whatever the dialog did, the lock that the edit took is given back, the series' one too.
    ReleaseEdit(entry, opened);
    if (!accepted)
        return EditResult::Cancelled;
    // A read-only entry has nothing to save, so accepting it counts as Saved; Failed is left for a
    // dialog that was accepted but whose save did not succeed.
    return saved || !opened.mayModify ? EditResult::Saved : EditResult::Failed;
}

bool EditConvertedEntry(TEntry& entry, QWidget* parent)
{
    OpenedEntry opened{.form = FormOf(entry.Type(), false)};
    TEntryDialog dialog(entry, opened, parent);
    return dialog.Run() && dialog.Saved();
}

std::optional<std::string> AskRescueFile(const std::string& startDirectory, QWidget* parent)
{
    const QString chosen =
        QFileDialog::getSaveFileName(parent, QStringLiteral("Save Text As"), FromPath(startDirectory),
                                     QStringLiteral("Text files (*.txt);;All files (*)"));
    if (chosen.isEmpty())
        return std::nullopt;
    return ToPath(chosen);
}

}  // namespace qv
