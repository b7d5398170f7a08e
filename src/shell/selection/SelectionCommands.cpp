/*
 * Carries out the commands on the selected entries: delete, finish, modify, duplicate and send by
 * e-mail. They work on the global selection, and most also on the frame's active view. Delete and
 * Finish take the same path: ask, use the entry open in the view's own editor if there is one,
 * otherwise run an action over the selection, then tell the views, report failures and clear the
 * selection. InstallSelectionCommands ties the handlers to the frame's commands.
 */
#include "shell/selection/SelectionCommands.h"

#include "entries/DatabaseSession.h"
#include "entries/kinds/EntryKind.h"
#include "entries/kinds/EntryText.h"
#include "entries/save/DeleteEntry.h"
#include "entries/sets/StoredSets.h"
#include "shell/frame/MainFrame.h"
#include "storage/Messages.h"
#include "storage/Text.h"
#include "storage/storfmgr/RecordTypes.h"
#include "views/ViewWindow.h"
#include "widgets/Busy.h"
#include "widgets/Help.h"
#include "widgets/QtText.h"
#include "widgets/progress/ProgressDialog.h"

#include <QApplication>

#include <strings.h>

namespace qv {
namespace {

constexpr std::string_view kSendEmailCaption = "Send Email";

/// What the handlers need of the view that is active, and the entry object that serves it.
struct ActiveEntry {
    TViewWindow* view;
    TEntry entry;

    // Reads the type and flags of the view at once, so callers must have ruled out null.
    explicit ActiveEntry(TViewWindow* active)
        : view(active), entry(gDatabase, active->Type(), active->Flags())
    {
    }
    bool InMessages() const { return view->Type() == ViewType::Messages; }
};

// Returns nothing, so that a handler can stop with "return Beep(...)".
void Beep(std::string_view why)
{
    gMessenger->Beep(why);
}

/// Clears the selection, with the menus brought up to date, and repaints the views that need it.
void ClearAndRefresh(TMainFrame& frame)
{
    gSelection.Clear(true, true);
    frame.RefreshViews(false);
}

/// A message that left the member's lists changes what the Messages views count.
void CountListChange(bool memberListsChanged)
{
    if (memberListsChanged)
        (void)gDatabase.keyIndex.Touch(IndexKind::Sent);
}

/// The one entry selected, when the active view's own editor holds it: what was typed is stored, and the
/// entry is read into the object under its modify lock.
EditedEntry TakeEditedEntry(TEntry& entry)
{
    // None sends the caller to the selection, where the entry still has to be read. After Stored
    // it is already in the object, and after Failed the command stops.
    if (gSelection.Count() != 1 || gDatabase.services.views == nullptr)
        return EditedEntry::None;
    return gDatabase.services.views->SaveEditedEntry(entry);
}

}  // namespace

// "Delete" with 3 entries takes the ending "ies" and closes with " from the database?"; "Finish"
// with 1 takes "y" and closes with "?". A negative count is shown as 0. The verb is copied because
// Printf needs a zero-terminated text, which a string_view does not promise.
std::string FormatBatchQuestion(std::string_view verb, int count, bool messagesView)
{
    const std::string word(verb);
    const unsigned number = static_cast<unsigned>(std::max(count, 0));
    std::string text = messagesView ? Printf(LoadString(StringId::ConfirmBatchMessages), word.c_str(), number,
                                             count == 1 ? "" : "s")
                                    : Printf(LoadString(StringId::ConfirmBatchEntries), word.c_str(), number,
                                             count == 1 ? "y" : "ies");
    text += strcasecmp(word.c_str(), "Delete") == 0 ? " from the database?" : "?";
    return text;
}

bool ConfirmBatch(std::string_view verb, int count, bool messagesView)
{
    return ShowMessage(FormatBatchQuestion(verb, count, messagesView), Severity::Notice, kProgramCaption,
                       Buttons::YesNo);
}

// Returns the number the selection's Apply gives, which the callers take as the count of failures.
// A single entry runs under the wait cursor alone; from two on a progress dialog is shown and its
// callback goes along to Apply.
int ApplyToSelection(TEntry& entry, const TEntrySelection::Action& action)
{
    const TWaitCursor wait;
    const int count = gSelection.Count();
    if (count <= 1)
        return gSelection.Apply(entry, action);
    return RunWithProgress(QStringLiteral("Progress Indicator"), gHelpContext, QApplication::activeWindow(),
                           static_cast<std::uint32_t>(count), true,
                           [&entry, &action](TProgressDialog& dialog) {
                               return gSelection.Apply(entry, action, dialog.ProgressCallback());
                           });
}

void CmDelete(TMainFrame& frame)
{
    TViewWindow* view = frame.ActiveView();
    const int count = gSelection.Count();
    if (view == nullptr || count == 0)
        return Beep("Nothing is selected.");

    // One recurring entry gets the question of which occurrences, from the delete itself.
    const bool asksItself = count == 1 && gSelection.RecurrenceCount() == 1 &&
                            gSelection.CountOf(EntryType::Note) == 0 &&
                            gSelection.CountOf(EntryType::Address) == 0;
    // Stands after the test for null, because ActiveEntry uses the view at once.
    ActiveEntry active(view);
    if (!asksItself && !ConfirmBatch("Delete", count, active.InMessages()))
        return;

    // One options object serves the whole batch and is captured by reference, because
    // memberListsChanged is read from it once all entries are done.
    DeleteOptions options{.wholeSeries = false, .forEverybody = !active.InMessages(), .checkFirst = true};
    TEntry& entry = active.entry;
    entry.convertOem = false;
    int failures = 0;
    // A failed store of the edited entry ends the command with the selection kept, so the user can
    // try again. DeleteEntry's true or false becomes 0 or 1 failures, to match the count from the
    // batch.
    switch (TakeEditedEntry(entry)) {
    case EditedEntry::Failed:
        return;
    case EditedEntry::Stored:
        failures = DeleteEntry(entry, options) ? 0 : 1;
        break;
    case EditedEntry::None:
        failures = ApplyToSelection(entry, [&options](TEntry& read) { return DeleteEntry(read, options); });
        break;
    }
    // Failures are already counted, so the global error is cleared before the views are told and
    // do their own work.
    ErrorCode = Error::None;
    CountListChange(options.memberListsChanged);
    frame.NotifyViewsEntryChanged(nullptr);
    ReportBatchFailures("Delete", failures, "Delete");
    ClearAndRefresh(frame);
}

void CmFinish(TMainFrame& frame)
{
    TViewWindow* view = frame.ActiveView();
    const int count = gSelection.Count();
    if (view == nullptr || count == 0)
        return Beep("Nothing is selected.");
    ActiveEntry active(view);
    // Unlike Delete, this asks even for a single recurring entry.
    if (!ConfirmBatch("Finish", count, active.InMessages()))
        return;

    // Finish answers a message and marks anything else done; it fails with false, never with a count. In the
    // Messages view it answers whatever was received, meetings too.
    TEntry& entry = active.entry;
    // Shared by all answers of the batch, through the reference in the lambda below;
    // memberListsChanged is read from it at the end.
    AnswerOptions answers;
    const auto finish = [messages = active.InMessages(), &answers](TEntry& read) {
        return messages ? read.Session().services.prompts->RespondTo(read, answers) : read.Finish();
    };
    int failures = 0;
    switch (TakeEditedEntry(entry)) {
    case EditedEntry::Failed:
        return;
    case EditedEntry::Stored:
        failures = finish(entry) ? 0 : 1;
        break;
    case EditedEntry::None:
        failures = ApplyToSelection(entry, finish);
        break;
    }
    ErrorCode = Error::None;
    CountListChange(answers.memberListsChanged);
    frame.NotifyViewsEntryChanged(nullptr);
    ReportBatchFailures("Finish", failures, "Modify");
    ClearAndRefresh(frame);
}

// Works without an active view too, so each use of `view` is guarded. `messages` can be true only
// when there is a view, which covers the use of its flags further down.
void CmModify(TMainFrame& frame, TEntryEditor& editor)
{
    const int count = gSelection.Count();
    if (count == 0)
        return Beep("Nothing is selected.");
    TViewWindow* view = frame.ActiveView();
    const bool messages = view != nullptr && view->Type() == ViewType::Messages;
    // Called before the result is looked at, so the focus returns to the view after a cancelled
    // edit as well.
    const auto refocus = [view] {
        if (view != nullptr)
            view->setFocus();
    };

    if (count > 1) {
        if (!ConfirmBatch("Modify", count, messages))
            return;
        // With several entries no single record is named. If nothing was edited, the selection
        // stays.
        const bool edited = editor.EditEntry(std::nullopt, true);
        refocus();
        if (!edited)
            return;
    } else {
        // The selection can count an entry and still yield no record, so the optional is tested
        // before use.
        const auto record = gSelection.First();
        if (!record)
            return Beep("The selected entry has no record.");
        const bool edited = editor.EditEntry(*record, false);
        refocus();
        if (!edited)
            return;
        // An incoming message that was opened counts as answered.
        if (messages && (view->Flags() & view_flag::kIncomingMessages) != 0) {
            // Made only after the edit, so the answer works on an entry object of its own and not
            // on one from before the changes.
            ActiveEntry active(view);
            AnswerOptions answers;
            ApplyToSelection(active.entry, [&answers](TEntry& read) {
                return read.Session().services.prompts->RespondTo(read, answers);
            });
            ErrorCode = Error::None;
            CountListChange(answers.memberListsChanged);
            frame.NotifyViewsEntryChanged(nullptr);
        }
    }
    ClearAndRefresh(frame);
}

void CmDuplicate(TMainFrame& frame)
{
    const TBusyScope busy(frame);
    TViewWindow* view = frame.ActiveView();
    const auto record = gSelection.First();
    if (view == nullptr || gSelection.Count() != 1 || !record)
        return Beep("Select one entry to duplicate.");

    ActiveEntry active(view);
    TEntry& entry = active.entry;
    switch (TakeEditedEntry(entry)) {
    case EditedEntry::Failed:
        return;
    case EditedEntry::Stored:
        break;
    case EditedEntry::None:
        // Read without a lock, since the original is only copied. After Stored the object already
        // holds the entry, and reading again is not needed.
        if (!entry.Read(*record, ReadMode::Full, LockType::None)) {
            ErrorCode = Error::None;
            return Beep("The entry cannot be read.");
        }
        break;
    }
    // Saving the copy tells the views of it. The edit's modify lock on the copied entry is ours to give back.
    const RecordId copied = entry.recordId;
    // The id was noted beforehand, because the entry object may stand for the copy after this
    // call.
    if (!entry.PrepareDuplicate())
        ErrorCode = Error::None;
    // Runs whether or not the copy worked. An entry that was read without a lock takes this path
    // too, hence the test for a held lock.
    UnlockRecordIfHeld(gDatabase.engine, Mapper::Entry, copied);
    // The selection is kept here, unlike after Delete or Finish.
    frame.RefreshViews(false);
}

// Needs no active view. Without a mail service it shows a notice and stops.
void CmSendExternalEmail(TMainFrame& frame)
{
    TMail* mail = gDatabase.services.mail;
    if (mail == nullptr) {
        ShowMessage(LoadString(StringId::SendExternalEmailInfo), Severity::Notice, kSendEmailCaption);
        return;
    }

    const int count = gSelection.Count();
    const int addresses = gSelection.CountOf(EntryType::Address);
    TEntry entry(gDatabase, ViewType::None, 0);
    std::vector<std::string> recipients;
    std::string text;
    EntryType kind = EntryType::Note;
    // Three selections lead to a mail: addresses alone give the recipients, one other entry gives
    // the text, and no selection opens an empty mail. With 3 entries of which 2 are addresses it
    // beeps. A single address takes this first branch, so it becomes a recipient and not text.
    if (count > 0 && count == addresses) {
        // Only the entries that have an address in the database's set of them are read.
        auto withAddress = ReadEntrySet(gDatabase.engine, misc::kEmailAddressSet, LockType::None);
        if (!withAddress) {
            ErrorCode = Error::None;
            return Beep("The set of e-mail addresses cannot be read.");
        }
        *withAddress &= gSelection.Bits();
        // A private address of another user gives nothing away, not even its e-mail address.
        for (const int record : withAddress->Elements()) {
            if (entry.Read(static_cast<RecordId>(record), ReadMode::Full, LockType::None) &&
                entry.CanView() && !entry.buffers.address.email.empty())
                recipients.push_back(entry.buffers.address.email);
        }
        // Addresses that could not be read are left out, and the mail opens with those that
        // remain, even if there are none.
        ErrorCode = Error::None;
        kind = EntryType::Address;
    } else if (count == 1) {
        if (!entry.Read(*gSelection.First(), ReadMode::Full, LockType::None)) {
            ErrorCode = Error::None;
        } else if (!entry.CanView()) {
            return Beep(DescribeError(Error::AccessFailure));
        } else {
            text = entry.Kind().ClipboardText(entry);
            kind = entry.Type();
        }
    } else if (count > 1) {
        return Beep("Select Address entries only, or one entry.");
    }
    (void)frame;
    mail->SendInteractiveMail(kind, recipients, text);
}

// The handlers keep a reference to the frame and the editor's pointer, so both must last as long
// as the handlers. Without an editor the Modify command gets an empty handler.
void InstallSelectionCommands(TMainFrame& frame, TEntryEditor* editor)
{
    using enum CommandId;
    // Within this function DeleteEntry means the command id: the using enum hides the function of
    // that name which CmDelete calls.
    frame.SetHandler(DeleteEntry, [&frame] { CmDelete(frame); });
    frame.SetHandler(FinishEntry, [&frame] { CmFinish(frame); });
    frame.SetHandler(DuplicateEntry, [&frame] { CmDuplicate(frame); });
    frame.SetHandler(SendExternalEmail, [&frame] { CmSendExternalEmail(frame); });
    if (editor != nullptr)
        frame.SetHandler(ModifyEntry, [&frame, editor] { CmModify(frame, *editor); });
    else
        frame.SetHandler(ModifyEntry, {});
}

}  // namespace qv
