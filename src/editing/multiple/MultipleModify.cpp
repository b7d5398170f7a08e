/*
 * Applies one template entry to many selected entries. PlanOf turns the template into a ModifyPlan
 * once, and ApplyMultipleModify has the selection run ApplyChangesToEntry with it, which saves the
 * original, lets TEntryChange alter the entry and stores it if anything differs. The template
 * carries its instructions in ordinary entry fields: its buffers hold the names to add, its
 * oldBuffers those to remove, and the margin words of the headers the choices about rights. Each
 * entry's own oldBuffers serve as the state before the change, so SaveOriginal has to come first.
 */
#include "editing/multiple/MultipleModify.h"

#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "entries/save/SaveEntry.h"
#include "entries/selection/BatchReport.h"
#include "storage/Messages.h"
#include "storage/Text.h"
#include "storage/userdef/Preferences.h"

#include <algorithm>

namespace qv {
namespace {

Audience operator|(const Audience& a, const Audience& b)
{
    return {a.members | b.members, a.groups | b.groups};
}

Audience operator&(const Audience& a, const Audience& b)
{
    return {a.members & b.members, a.groups & b.groups};
}

Audience SharedAssignees(const AssigneeSet& assignees)
{
    return {assignees.sharedNames, assignees.sharedGroups};
}

/// More than the owner alone.
bool IsShared(const Audience& audience)
{
    // Counting is enough because callers add the owner first: two members are then the owner and
    // someone else.
    return audience.members.Count() > 1 || !audience.groups.IsEmpty();
}

int WithinDay(std::int64_t minute)
{
    return static_cast<int>(std::clamp<std::int64_t>(minute, 0, kEndOfDay));
}

/// The template's choice words hold -1 to 2; anything else is read as the choice that adds.
WhoCatChoice ChoiceOf(std::uint16_t word)
{
    // The word is read as signed, so 65535 is -1 and gives Deselect, while 7 is out of range and
    // gives SelectMore.
    const auto value = static_cast<std::int16_t>(word);
    return value >= static_cast<std::int16_t>(WhoCatChoice::Deselect) &&
                   value <= static_cast<std::int16_t>(WhoCatChoice::ReplaceAll)
               ? static_cast<WhoCatChoice>(value)
               : WhoCatChoice::SelectMore;
}

/// Takes the template's changes into one entry, field by field.
class TEntryChange {
public:
    TEntryChange(TEntry& entry, const ModifyPlan& plan)
        : entry_(entry), plan_(plan), header_(entry.Header()), recurs_(header_.HasRepeatSlot())
    {
    }

    // A field that entries of a type do not have (a start time, a priority, the urgent mark) is left alone
    // in them.
    void Run()
    {
        // The date goes first, since the notice and the alarm look at whether the entry now has a
        // day, and the start goes before the alarm, which may count from it. Assignees and
        // recipients come before the rights, which read both. The flags are last: the urgent mark
        // empties the old recipients, from which ApplyNotifyChanges starts.
        ChangeDate();
        ChangeStart();
        ChangeNotice();
        ChangeAlarm();
        ChangeTaskFields();
        ChangeScheduleFields();
        ChangeAssignees();
        ChangeCategories();
        if (plan_.changes.HasAny({ChangedAssignees, ChangedRecipients, ChangedRights})) {
            ApplyNotifyChanges(entry_, plan_);
            ApplyRightsChanges(entry_, plan_);
        }
        ChangeFlagsByte();
    }

private:
    bool Touched(Change change) const { return plan_.changes.Has(change); }
    bool IsFinishedTask() const { return IsTask(entry_.Type()) && header_.IsFinished(); }

    // A finished task's date is the day it was finished. A date that the user cleared reopens it; any other
    // keeps it finished.
    void ChangeDate()
    {
        if (!Touched(ChangedDate) || recurs_)
            return;
        const bool finished = IsFinishedTask();
        PackedDateTime& target = finished ? header_.task.finished : header_.mainDate;
        const PackedDateTime typed = plan_.values.mainDate;
        // A Schedule entry cannot be without a day: a template without one leaves it where it is.
        const PackedDateTime reference =
            entry_.Type() == EntryType::Schedule && !typed.IsDated() ? target : typed;

        PackedDateTime date = reference;
        // The template holds today plus the step, so subtracting today gives the step back: 13
        // March typed on 10 March is 3 days, and an entry of 20 March moves to the 23rd. An entry
        // without a day stays without one.
        if (plan_.relative.date) {
            date = target;
            if (target.IsDated() && reference.IsDated())
                (void)DateAdd(date, GetDayNumber(reference) - GetDayNumber(gNow), DateUnit::Days);
        }
        // The template's time of day must not come in with its date; ChangeStart deals with the
        // time.
        date = date.WithMinute(target.Minute());
        target = date;

        // For a finished task only the finish date has moved; its main date, alarm and notice stay
        // as they are.
        if (finished) {
            if (!date.IsDated())
                header_.typeByte.Clear(TypeFlag::Finished);
            return;
        }
        if (!date.IsDated()) {
            header_.alarm = PackedDateTime{}.WithMinute(kNoTime);
            header_.advanceNotice = AdvanceNotice(0, DateUnit::Days);
        } else if (header_.HasAlarm()) {
            header_.alarm = date.WithMinute(header_.alarm.Minute());
        }
    }

    // A step moves the start and leaves the length alone, so that the end follows it.
    void ChangeStart()
    {
        // Unlike the date, the notice and the alarm, the start is changed in a recurring entry
        // too, even if its main date has no day.
        if (!Touched(ChangedStartTime) || entry_.Type() != EntryType::Schedule || header_.IsMultiDay() ||
            (!header_.mainDate.IsDated() && !recurs_))
            return;
        const int start = header_.mainDate.Minute();
        // A step needs a start to count from: 540 with a shift of 30 becomes 570, and an entry
        // without a time is left alone.
        if (!plan_.relative.start)
            header_.mainDate = header_.mainDate.WithMinute(plan_.values.mainDate.Minute());
        else if (start <= kEndOfDay)
            header_.mainDate =
                header_.mainDate.WithMinute(WithinDay(std::int64_t{start} + plan_.relative.startShift));
    }

    void ChangeNotice()
    {
        if (Touched(ChangedAdvance) && header_.mainDate.IsDated() && !recurs_)
            header_.advanceNotice = plan_.values.advanceNotice;
    }

    void ChangeAlarm()
    {
        if (!Touched(ChangedAlarm) || !header_.mainDate.IsDated() || recurs_)
            return;
        int minute = plan_.values.alarm.Minute();
        // A step counts from the alarm, or in a Schedule entry without one from its start: a shift
        // of -15 takes an alarm at 500 to 485, and without an alarm a start at 540 gives 525.
        // Where there is no time to count from, nothing changes.
        if (plan_.relative.alarm) {
            const int start = header_.mainDate.Minute();
            const std::int64_t shift = plan_.relative.alarmShift;
            if (header_.HasAlarm() && header_.alarm.Minute() <= kEndOfDay)
                minute = WithinDay(header_.alarm.Minute() + shift);
            else if (entry_.Type() == EntryType::Schedule && start <= kEndOfDay)
                minute = WithinDay(start + shift);
            else
                return;
        }
        header_.alarm = header_.mainDate.WithMinute(minute);
    }

    void ChangeTaskFields()
    {
        if (!IsTask(entry_.Type()))
            return;
        TaskFields& task = header_.task;
        const TaskFields& typed = plan_.values.task;
        if (Touched(ChangedPriority))
            task.priority = typed.priority;
        // The finish date that a template sets for itself, not one that the date above moved.
        if (Touched(ChangedFinished) && plan_.values.hasRepeatKey == 0) {
            task.finished = typed.finished;
            header_.typeByte.Set(TypeFlag::Finished, typed.finished.IsDated());
        }
        if (Touched(ChangedTimerStart) && !recurs_)
            task.stopwatchStart = typed.stopwatchStart;
    }

    void ChangeScheduleFields()
    {
        if (entry_.Type() != EntryType::Schedule)
            return;
        if (Touched(ChangedKeep))
            header_.typeByte.Set(TypeFlag::Keep, plan_.values.typeByte.Has(TypeFlag::Keep));
        // The end word of a span counts its days: a same-day end would make it an entry of one day.
        if (Touched(ChangedEnd) && !header_.IsMultiDay() && plan_.values.schedule.EndsSameDay())
            header_.schedule.end = plan_.values.schedule.end;
    }

    void ChangeAssignees()
    {
        if (!Touched(ChangedAssignees) || entry_.Type() == EntryType::Message)
            return;
        AssigneeSet& assignees = entry_.buffers.whoCat.items.assignees;
        // Removing comes before adding, so a name in both sets stays: from A and B, taking B away
        // and adding C leaves A and C. A result without any names is dropped, and the entry keeps
        // the assignees it had.
        const AssigneeSet changed = (assignees & plan_.keep.items.assignees) | plan_.add.items.assignees;
        if (!changed.IsEmpty())
            assignees = changed;
    }

    void ChangeCategories()
    {
        if (!Touched(ChangedCategories))
            return;
        CategorySet& categories = entry_.buffers.whoCat.items.categories;
        // Unlike the assignees, the categories may end up empty.
        categories = (categories & plan_.keep.items.categories) | plan_.add.items.categories;
    }

    void ChangeFlagsByte()
    {
        // In a mixed selection only the user's own entries take over the delete right; the others
        // keep theirs.
        if (plan_.changes.HasAny(kChangedDeleteRight) && header_.Owner() == gMemberNumber)
            header_.flagByte.Set(EntryFlag::ModifiersMayDelete,
                                 plan_.values.flagByte.Has(EntryFlag::ModifiersMayDelete));
        if (!Touched(ChangedUrgent) || entry_.Type() != EntryType::Message)
            return;
        const bool urgent = plan_.values.flagByte.Has(EntryFlag::Urgent);
        header_.flagByte.Set(EntryFlag::Urgent, urgent);
        // Every member concerned is then told as if the entry were new to him.
        if (urgent && entry_.oldBuffers)
            entry_.oldBuffers->whoCat.recipients.members.Clear();
    }

    TEntry& entry_;
    const ModifyPlan& plan_;
    EntryHeader& header_;
    bool recurs_;
};

/// One of the two rights, viewing or modifying, with the bits and the sets that belong to it.
struct Access {
    Right everyone;
    Right shared;
    WhoCatChoice choice;
    // Names the set within a block, so that rebuild can reach it in the entry, in its old copy and
    // in the plan's keep block.
    Audience EntryWhoCatBlock::*set;
};

/// The rights that the template gives, on an entry that had `rights`.
void ChangeAccess(Flags<Right>& rights, Audience& set, Flags<Right> typed, const Access& access,
                  const Audience& valid)
{
    // The everyone and shared bits exclude each other here; a template with neither makes the
    // right private.
    if (typed.Has(access.everyone)) {
        rights.Set(access.everyone);
        rights.Clear(access.shared);
        return;
    }
    if (!typed.Has(access.shared)) {
        rights.Clear({access.everyone, access.shared});
        return;
    }
    switch (access.choice) {
    case WhoCatChoice::ReplaceAll:
        rights.Clear(access.everyone);
        rights.Set(access.shared);
        set = {};
        return;
    case WhoCatChoice::Deselect:
        // Taking names away from everyone leaves everyone else.
        if (rights.Has(access.everyone)) {
            // Everyone is a bit without a list of names to take from, so the set is first filled
            // with all valid names, and rebuild then removes the unwanted ones. With members 1 to
            // 4 and 3 taken away, 1, 2 and 4 remain.
            rights.Set(access.shared);
            set = valid;
            rights.Clear(access.everyone);
        }
        return;
    case WhoCatChoice::NotAsked:
    case WhoCatChoice::SelectMore:
        // Everyone already includes the added names, and switching to a shared right would narrow
        // the entry.
        if (!rights.Has(access.everyone))
            rights.Set(access.shared);
        return;
    }
}

}  // namespace

WhoCatChoice RightsChoice(const TEntry& templateEntry, WhoCatPart rights)
{
    // Both choices are kept in rightMargin, the viewers' in the old copy's header and the
    // modifiers' in the current one. A template without an old copy reads as SelectMore, and
    // SetRightsChoice then stores nothing for the viewers.
    if (rights == WhoCatPart::Viewers)
        return templateEntry.oldBuffers ? ChoiceOf(templateEntry.oldBuffers->header.rightMargin)
                                        : WhoCatChoice::SelectMore;
    return ChoiceOf(templateEntry.Header().rightMargin);
}

void SetRightsChoice(TEntry& templateEntry, WhoCatPart rights, WhoCatChoice choice)
{
    // Passing through a signed 16-bit value turns -1 into 65535, which ChoiceOf turns back.
    const auto word = static_cast<std::uint16_t>(static_cast<std::int16_t>(choice));
    if (rights != WhoCatPart::Viewers)
        templateEntry.Header().rightMargin = word;
    else if (templateEntry.oldBuffers)
        templateEntry.oldBuffers->header.rightMargin = word;
}

bool ModifyRightsChanged(const TEntry& templateEntry)
{
    return templateEntry.Header().leftMargin != 0;
}

void SetModifyRightsChanged(TEntry& templateEntry, bool changed)
{
    templateEntry.Header().leftMargin = changed ? 1 : 0;
}

ModifyPlan PlanOf(const TEntry& templateEntry)
{
    ModifyPlan plan;
    plan.changes = templateEntry.changeFlags;
    plan.relative = ReadTemplateChanges(templateEntry.Header());
    plan.values = templateEntry.Header();
    plan.add = templateEntry.buffers.whoCat;
    // Every set that is to lose names, the addressee groups among them, is turned into the names that stay.
    const EntryWhoCatBlock remove =
        templateEntry.oldBuffers ? templateEntry.oldBuffers->whoCat : EntryWhoCatBlock{};
    // Keeping is the complement of removing: an empty set of names to remove, as without an old
    // copy, keeps every name.
    plan.keep.items.assignees = ~remove.items.assignees;
    plan.keep.items.categories = ~remove.items.categories;
    for (Audience EntryWhoCatBlock::*audience :
         {&EntryWhoCatBlock::viewers, &EntryWhoCatBlock::modifiers, &EntryWhoCatBlock::recipients})
        plan.keep.*audience = {~(remove.*audience).members, ~(remove.*audience).groups};
    plan.viewChoice = RightsChoice(templateEntry, WhoCatPart::Viewers);
    plan.modifyChoice = RightsChoice(templateEntry, WhoCatPart::Modifiers);
    // The two marks work in opposite ways: the viewing rights count as changed while Chosen is
    // cleared, the modifying rights while leftMargin is not 0.
    plan.viewRightsChanged = !templateEntry.Header().rights.Has(Right::Chosen);
    plan.modifyRightsChanged = ModifyRightsChanged(templateEntry);
    return plan;
}

void ApplyNotifyChanges(TEntry& entry, const ModifyPlan& plan)
{
    const MemberNumber owner = entry.Header().Owner();
    if (owner == kPublicMember)
        return;
    Audience& recipients = entry.buffers.whoCat.recipients;
    // Noted before the set is replaced: at the end the owner is put back as he was, so that a
    // template neither adds nor drops him.
    const bool ownerConcerned = recipients.members.Has(MemberBit(owner));
    const Audience& before = entry.oldBuffers ? entry.oldBuffers->whoCat.recipients : recipients;

    Audience changed = (before & plan.keep.recipients) | plan.add.recipients;
    const Flags<NotifyOption> notify = gPreferences.notifyOptions;
    // New assignees become concerned too where the preferences say so for this type. A name that
    // the template also takes away is left out.
    if ((entry.Type() == EntryType::Schedule && notify.Has(NotifyOption::Schedule)) ||
        (entry.Type() == EntryType::Task && notify.Has(NotifyOption::Tasks)))
        changed = changed |
                  (SharedAssignees(plan.add.items.assignees) & SharedAssignees(plan.keep.items.assignees));
    // Names that are not among the existing members and groups drop out here, even if the entry
    // had them.
    changed = changed & SharedAssignees(entry.Session().lists.Existing().assignees);
    changed.members.Set(MemberBit(owner), ownerConcerned);
    recipients = changed;
}

void ApplyRightsChanges(TEntry& entry, const ModifyPlan& plan)
{
    EntryHeader& header = entry.Header();
    Flags<Right>& rights = header.rights;
    EntryWhoCatBlock& whoCat = entry.buffers.whoCat;
    const EntryWhoCatBlock& before = entry.oldBuffers ? entry.oldBuffers->whoCat : whoCat;
    const MemberNumber owner = header.Owner();
    const bool isOwner = owner == gMemberNumber;
    const bool isPublic = owner == kPublicMember;
    const Audience valid = SharedAssignees(entry.Session().lists.Existing().assignees);
    const Audience ownerOnly{isPublic ? MemberSet{} : MemberSet::Of({MemberBit(owner)}), {}};

    // Only the owner changes an entry's rights; for anyone else they stay as they are.
    const bool modifyChanged = plan.modifyRightsChanged && isOwner;
    const bool viewChanged = plan.viewRightsChanged && isOwner;
    const Access viewing{Right::EveryoneViews, Right::ViewShared, plan.viewChoice,
                         &EntryWhoCatBlock::viewers};
    const Access modifying{Right::EveryoneModifies, Right::ModifyShared, plan.modifyChoice,
                           &EntryWhoCatBlock::modifiers};
    // Where a right is unchanged, the entry's own members stand in for the template's.
    const Audience addViewers = viewChanged ? plan.add.viewers : whoCat.viewers;
    // Both sets are copied at this point because ChangeAccess below may empty or fill those of the
    // entry.
    const Audience addModifiers = modifyChanged ? plan.add.modifiers : whoCat.modifiers;

    if (modifyChanged)
        ChangeAccess(rights, whoCat.modifiers, plan.values.rights, modifying, valid);
    if (viewChanged) {
        ChangeAccess(rights, whoCat.viewers, plan.values.rights, viewing, valid);
        // Fewer viewers narrow an entry that everyone could modify; a private one is private for both.
        if (!modifyChanged && rights.Has(Right::ViewShared) && rights.Has(Right::EveryoneModifies)) {
            rights.Clear(Right::EveryoneModifies);
            rights.Set(Right::ModifyShared);
            whoCat.modifiers = valid;
        } else if (!modifyChanged && !rights.HasAny({Right::EveryoneViews, Right::ViewShared})) {
            rights.Clear({Right::EveryoneModifies, Right::ModifyShared});
        }
    }
    if (modifyChanged) {
        // Whoever may modify may view.
        if (rights.Has(Right::EveryoneModifies)) {
            rights.Set(Right::EveryoneViews);
            rights.Clear(Right::ViewShared);
        } else if (rights.Has(Right::ModifyShared) && !rights.Has(Right::EveryoneViews)) {
            rights.Set(Right::ViewShared);
        }
    }
    if (isPublic) {
        rights.Set({Right::EveryoneModifies, Right::EveryoneViews});
        rights.Clear({Right::ViewShared, Right::ModifyShared});
    }

    // The members of a shared right: those it had, the new shared assignees, less those taken away, plus
    // those added. The members concerned may view it.
    const bool tookAssignees = plan.changes.Has(ChangedAssignees) && entry.Type() != EntryType::Message;
    const Audience newAssignees = tookAssignees ? SharedAssignees(plan.add.items.assignees) : Audience{};
    const auto rebuild = [&](const Access& access, const Audience& add, bool withRecipients) {
        if (!rights.Has(access.shared))
            return;
        // When the owner edits, a set of owner, A and B with B taken away and C added becomes
        // owner, A and C. The recipients join after the removal, so a member concerned can still
        // view. The owner joins after the limit to valid names, so that no step leaves him out.
        Audience& set = whoCat.*access.set;
        Audience members = set | newAssignees | before.*access.set;
        if (isOwner)
            members = members & plan.keep.*access.set;
        if (withRecipients)
            members = members | whoCat.recipients;
        if (isOwner)
            members = members | add;
        members = (members & valid) | ownerOnly;
        set = members;
        // The public assignee opens the entry to everyone. As viewing is rebuilt first, this
        // clears ModifyShared, and the rebuild of the modifiers then returns at once.
        if (whoCat.items.assignees.sharedNames.Has(kPublicAssignee)) {
            rights.Set({Right::EveryoneViews, Right::EveryoneModifies});
            rights.Clear({Right::ViewShared, Right::ModifyShared});
        } else {
            // With only the owner left, the right is no longer a shared one.
            rights.Set(access.shared, IsShared(members));
        }
    };
    rebuild(viewing, addViewers, true);
    rebuild(modifying, addModifiers, false);

    // From here on the sets are made to fit the bits: a right that everyone has keeps no names,
    // and whoever may modify must also be able to view.
    if (rights.Has(Right::EveryoneModifies)) {
        rights.Clear(Right::ModifyShared);
        whoCat.modifiers = {};
        rights.Set(Right::EveryoneViews);
        rights.Clear(Right::ViewShared);
    } else if (rights.Has(Right::ModifyShared)) {
        if (!rights.Has(Right::EveryoneViews))
            rights.Set(Right::ViewShared);
        if (modifyChanged)
            whoCat.viewers = whoCat.viewers | whoCat.modifiers;
    } else {
        whoCat.modifiers = {};
    }
    // The owner may always modify his own entry.
    if (!rights.Has(Right::EveryoneModifies))
        whoCat.modifiers = whoCat.modifiers | ownerOnly;

    if (rights.Has(Right::EveryoneViews)) {
        rights.Clear(Right::ViewShared);
        whoCat.viewers = {};
    } else if (rights.Has(Right::ViewShared)) {
        whoCat.viewers = whoCat.viewers | ownerOnly;
        if (viewChanged && rights.Has(Right::ModifyShared)) {
            // When only the viewers were changed, modifiers who may no longer view are cut:
            // viewers owner and A with modifiers owner and B leave the owner alone, and the
            // modifying right stops being shared. When both were changed, the viewers already
            // include the modifiers and nobody is cut.
            whoCat.modifiers = whoCat.modifiers & whoCat.viewers;
            if (!IsShared(whoCat.modifiers))
                rights.Clear(Right::ModifyShared);
            if (!IsShared(whoCat.viewers))
                rights.Clear(Right::ViewShared);
        }
    } else {
        // A private entry is still seen by the members concerned: one of them besides the owner
        // makes a set of two, and the right becomes a shared one.
        whoCat.viewers = whoCat.recipients | ownerOnly;
        rights.Set(Right::ViewShared, IsShared(whoCat.viewers));
    }
}

bool ApplyChangesToEntry(TEntry& entry, const ModifyPlan& plan)
{
    // Everything below relies on this copy: the recipients and the rights start from it, and the
    // comparison with it tells whether there is anything to store.
    entry.SaveOriginal();
    if (!entry.CanModify())
        return false;
    entry.changeFlags = plan.changes;
    TEntryChange(entry, plan).Run();
    // An entry that already has the wanted values counts as done, without being saved.
    if (entry.buffers == *entry.oldBuffers)
        return true;
    entry.ComputeChanges();
    return SaveEntry(entry).has_value();
}

int ApplyMultipleModify(const TEntry& templateEntry, const TEntrySelection& selection,
                        const TEntrySelection::Progress& progress)
{
    const ModifyPlan plan = PlanOf(templateEntry);
    // This one TEntry is handed to Apply for reading the selected entries, in the template's
    // session and view.
    TEntry reader(templateEntry.Session(), templateEntry.viewType, templateEntry.viewParam);
    return selection.Apply(
        reader, [&plan](TEntry& entry) { return ApplyChangesToEntry(entry, plan); }, progress);
}

void ReportMultipleModifyFailures(int count)
{
    ReportBatchFailures("Modify", count, "Modify");
}

}  // namespace qv
