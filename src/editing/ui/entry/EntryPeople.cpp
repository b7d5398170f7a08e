#include "editing/entry/EntryOpening.h"
#include "editing/multiple/MultipleModify.h"
#include "editing/rights/WhoCatSnapshot.h"
#include "editing/ui/entry/EntryDialog.h"
#include "editing/ui/entry/EntryDialogParts.h"
#include "editing/ui/multiple/WhoCatModeDialog.h"
#include "editing/ui/rights/RightsDialog.h"
#include "entries/DatabaseSession.h"
#include "search/ui/whocat/WhoCatRun.h"
#include "search/whocat/SetupLocks.h"
#include "storage/Messages.h"

// The choices of an entry's assignees, categories, addressees and rights.

namespace qv {
namespace {

using namespace entry_dialog;

AssignMode ModeFor(WhoCatChoice choice)
{
    switch (choice) {
    case WhoCatChoice::ReplaceAll:
        return AssignMode::ReplaceAll;
    case WhoCatChoice::Deselect:
        return AssignMode::Deselect;
    default:
        return AssignMode::SelectMore;
    }
}

/// Whether every item chosen now was in the lists before the picker ran, so that a stored entry may hold it
/// already and its deletion is refused for that. What the entry had before it counts as held: another
/// member's personal items, which this member's lists never hold, among them.
template <class Set>
bool AllKnown(const Set& chosen, const Set& before, const Set& known)
{
    return known.Contains(chosen & ~before);
}

bool NeedsNetwork(const TEntry& entry, Buttons buttons)
{
    if (entry.Session().header.IsNetworkDatabase())
        return false;
    gMessenger->ShowBox({.text = LoadString(StringId::NetworkDatabaseRequired), .buttons = buttons});
    return true;
}

}  // namespace

void TEntryDialog::ChooseAssignees()
{
    ChooseWhoCat(true);
}

void TEntryDialog::ChooseCategories()
{
    ChooseWhoCat(false);
}

void TEntryDialog::ChooseWhoCat(bool assignees)
{
    const WhoCatClass whoCatClass = assignees ? WhoCatClass::Assignees : WhoCatClass::Categories;
    PeopleState& people = w_->people;
    WhoCatChoice& choice = assignees ? people.assignees : people.categories;
    const bool multiple = opened_.multipleModify;
    // Whatever happens before OK is undone, also what Multiple Modify's choice cleared or filled.
    const TWhoCatSnapshot kept(entry_);

    AssignMode mode = assignees ? AssignMode::Assignees : AssignMode::Categories;
    WhoCatChoice chosen = choice;
    if (multiple) {
        const auto combine = AskWhoCatChoice(this, assignees, choice);
        if (!combine)
            return;
        chosen = *combine;
        MergeWhoCatSets(entry_, assignees ? WhoCatPart::Assignees : WhoCatPart::Categories, chosen);
        mode = ModeFor(chosen);
    }
    // The names to take away are the template's saved copy's.
    WhoCatBitmap& items = multiple && chosen == WhoCatChoice::Deselect && entry_.oldBuffers
                              ? entry_.oldBuffers->whoCat.items
                              : entry_.buffers.whoCat.items;
    const EntryWhoCatBlock before = entry_.buffers.whoCat;

    TDatabaseSession& session = entry_.Session();
    std::optional<TRecordLock>& lock = assignees ? people.assigneeLock : people.categoryLock;
    const bool lockedBefore = lock.has_value();
    // A set-up that is deleting items meanwhile holds the record for as long as its question is open: the
    // lock is tried a few times only, and the user is told when it is refused.
    if (!lock &&
        !TakeSetupLock(lock, session.engine, assignees ? misc::kAssigneeSetupLock : misc::kCategorySetupLock,
                       LockType::Read)) {
        kept.Restore();
        return;
    }
    const WhoCatBitmap known = session.lists.Existing();
    const WhoCatBitmap had = items;

    const WhoCatSections sections = assignees ? SectionsOf(items.assignees) : SectionsOf(items.categories);
    const bool accepted = RunWhoCatAssignDialog(this, whoCatClass, mode, sections, entry_,
                                                !opened_.mayModify) == WhoCatAnswer::Accepted;

    if (!accepted) {
        kept.Restore();
        if (!lockedBefore)
            lock.reset();
        return ShowSummaries();
    }
    // The lock stays only for items that were new to the lists.
    const bool allKnown = assignees ? AllKnown(items.assignees, had.assignees, known.assignees)
                                    : AllKnown(items.categories, had.categories, known.categories);
    if (allKnown && !lockedBefore)
        lock.reset();

    choice = chosen;
    if (assignees) {
        entry_.MapAssigneesToUsers(before);
        entry_.MergeRights(before);
        form_->MarkChanged(ChangedAssignees);
    } else {
        form_->MarkChanged(ChangedCategories);
    }
    ShowSummaries();
}

void TEntryDialog::ChooseAddressees()
{
    if (NeedsNetwork(entry_, Buttons::Ok))
        return;
    const TWhoCatSnapshot kept(entry_);
    PeopleState& people = w_->people;
    if (opened_.multipleModify) {
        // Recipients are only ever added.
        if (gMessenger->ShowBox({.text = LoadString(StringId::NamesAddedToAddressees),
                                 .buttons = Buttons::OkCancel}) != Answer::Ok)
            return;
        MergeWhoCatSets(entry_, WhoCatPart::Recipients, WhoCatChoice::SelectMore);
    }
    const EntryWhoCatBlock before = entry_.buffers.whoCat;
    if (RunWhoCatAssignDialog(this, WhoCatClass::Assignees, AssignMode::MailTo, {}, entry_,
                              !opened_.mayModify) != WhoCatAnswer::Accepted) {
        kept.Restore();
        return ShowSummaries();
    }
    if (opened_.multipleModify)
        people.addressees = WhoCatChoice::SelectMore;
    entry_.MergeRights(before);
    form_->MarkChanged(ChangedRecipients);
    ShowSummaries();
}

void TEntryDialog::ChooseRights()
{
    if (NeedsNetwork(entry_, Buttons::OkCancel))
        return;
    PeopleState& people = w_->people;
    const RightsAnswers present =
        people.rights.value_or(opened_.multipleModify ? RightsAnswers::ForMultipleModify() : RightsAnswers{});
    const auto answers = RunRightsDialog(this, entry_, !opened_.mayModify, present);
    if (answers) {
        people.rights = *answers;
        form_->MarkChanged(ChangedRights);
        if (opened_.multipleModify)
            form_->MarkChanged(kChangedDeleteRight, answers->deleteRight == 1);
    }
    ShowSummaries();
}

}  // namespace qv
