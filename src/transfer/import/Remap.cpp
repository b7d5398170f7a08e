#include "transfer/import/Remap.h"

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "storage/userdef/UserSlots.h"
#include "transfer/import/OwnImport.h"

#include <optional>

namespace qv {

namespace {

/// The shared list that stands beside a personal one.
constexpr WhoCatKind SharedPartner(WhoCatKind personal)
{
    return static_cast<WhoCatKind>(static_cast<std::uint8_t>(personal) << 2);
}

/// The four sections that belong to the exporting member alone, and the four that everyone shares.
constexpr WhoCatKind kPersonalSections[] = {
    WhoCatKind::PersonalCategoryNames, WhoCatKind::PersonalCategoryGroups, WhoCatKind::PersonalAssigneeNames,
    WhoCatKind::PersonalAssigneeGroups};
constexpr WhoCatKind kSharedSections[] = {WhoCatKind::SharedCategoryNames, WhoCatKind::SharedCategoryGroups,
                                          WhoCatKind::SharedAssigneeNames, WhoCatKind::SharedAssigneeGroups};

constexpr auto kSharedRights = Flags<Right>{Right::ViewShared, Right::ModifyShared};
constexpr auto kEveryoneRights = Flags<Right>{Right::EveryoneViews, Right::EveryoneModifies};

/// Rewrites one entry in the terms of the open database. Each step works on the entry and on what the steps
/// before it found out about the owner.
class TRemap {
public:
    TRemap(TOwnImport& run, TEntry& entry)
        : run_(run), entry_(entry), header_(entry.Header()), whoCat_(entry.buffers.whoCat),
          fromSingleUser_(header_.flagByte.Has(EntryFlag::MadeInSingleUser)),
          hereSingleUser_(!run.Session().header.IsNetworkDatabase()), me_(gMemberNumber)
    {
    }

    bool Run()
    {
        run_.defaultAssigneesUsed = run_.defaultCategoriesUsed = false;
        if (!MapOwner())
            return false;
        MapItems();
        MapRecipients();
        MapRights();
        LetTheImporterSeeIt();
        return true;
    }

private:
    /// Through the file's users table. A number that names no slot of it is nobody, whatever the file says.
    std::optional<MemberNumber> MapMember(int member, bool& reassigned)
    {
        const int slot = run_.names.ExportSlotOfMember(static_cast<MemberNumber>(member));
        if (slot < 0 || slot >= kUserSlots)
            return std::nullopt;
        return run_.ResolveImportUser(slot, reassigned);
    }

    std::optional<MemberNumber> MapMember(int member)
    {
        bool reassigned = false;
        return MapMember(member, reassigned);
    }

    void ClearRightsSets()
    {
        whoCat_.viewers = {};
        whoCat_.modifiers = {};
    }

    bool MapOwner()
    {
        MemberNumber owner = header_.Owner();
        if (owner != kPublicMember && owner != kSupervisorMember) {
            const auto mapped = MapMember(owner, reassigned_);
            if (!mapped)
                return false;  // a skipped user's entries stay out
            owner = *mapped;
        }

        if (owner == kPublicMember && fromSingleUser_) {
            // The one user of a single-user database is whoever imports its entries.
            owner = me_;
            reassigned_ = true;
            header_.rights.Clear(kSharedRights);
            const DefaultRights rights = run_.Session().header.GetDefaultRights();
            header_.rights.Set(Right::EveryoneViews, rights != DefaultRights::Private);
            header_.rights.Set(Right::EveryoneModifies,
                               rights != DefaultRights::Private && rights != DefaultRights::Viewable);
            ClearRightsSets();
        }
        if (hereSingleUser_ || owner == kPublicMember) {
            owner = kPublicMember;
            header_.rights.Clear(kSharedRights);
            header_.rights.Set(kEveryoneRights);
            ClearRightsSets();
        }
        header_.SetOwner(owner);
        return true;
    }

    /// The exporter's personal items mean something here only when the entry comes back to the exporter, or
    /// one side has a single user, whose lists are all one.
    bool PersonalItemsApply() const
    {
        const MemberNumber owner = header_.Owner();
        return fromSingleUser_ || hereSingleUser_ ||
               (owner != kPublicMember && !reassigned_ && owner == me_ &&
                owner == run_.names.ExportingMember());
    }

    void MapSection(WhoCatBitmap& mapped, WhoCatKind kind, bool sameKindOnly)
    {
        for (const int item : ListBits(whoCat_.items.Section(kind))) {
            const auto found = run_.FindOrAddFileItem(kind, item, sameKindOnly);
            // A personal name found among the shared ones is kept there; a hit in any other list is not the
            // same thing.
            if (found && (found->kind == kind || found->kind == SharedPartner(kind)))
                WhoCatSetBit(mapped, *found);
        }
    }

    void MapItems()
    {
        WhoCatBitmap mapped;
        if (PersonalItemsApply()) {
            for (const WhoCatKind kind : kPersonalSections)
                MapSection(mapped, kind, !fromSingleUser_);
        }
        for (const WhoCatKind kind : kSharedSections)
            MapSection(mapped, kind, true);

        const bool hadCategories = !whoCat_.items.categories.IsEmpty();
        whoCat_.items = mapped;
        const WhoCatBitmap& defaults = run_.Session().member.defaultAssignment;
        if (whoCat_.items.assignees.IsEmpty()) {
            whoCat_.items.assignees = defaults.assignees;
            run_.defaultAssigneesUsed = true;
        }
        if (hadCategories && whoCat_.items.categories.IsEmpty()) {
            whoCat_.items.categories = defaults.categories;
            run_.defaultCategoriesUsed = true;
        }
    }

    MemberSet MapMembers(const MemberSet& members)
    {
        MemberSet mapped;
        for (const int member : members.Elements()) {
            if (const auto here = MapMember(member); here && *here != kPublicMember)
                mapped.Add(*here);
        }
        return mapped;
    }

    /// Shared assignee groups, by name.
    GroupSet MapGroups(const GroupSet& groups)
    {
        GroupSet mapped;
        for (const int group : groups.Elements()) {
            const auto found = run_.FindOrAddFileItem(WhoCatKind::SharedAssigneeGroups, group, true);
            if (found && found->kind == WhoCatKind::SharedAssigneeGroups)
                mapped.Add(found->number);
        }
        return mapped;
    }

    Audience MapAudience(const Audience& audience)
    {
        return {MapMembers(audience.members), MapGroups(audience.groups)};
    }

    void MapRecipients()
    {
        Audience recipients;
        for (const int member : whoCat_.recipients.members.Elements()) {
            const auto here = MapMember(member);
            if (!here || *here == kPublicMember)
                continue;
            recipients.members.Add(*here);
            // A message given to the importer that was addressed to the importer as well cannot have the
            // importer as its sender; it is put down to the Supervisor.
            if (reassigned_ && entry_.Type() == EntryType::Message && *here == header_.Owner())
                header_.SetOwner(kSupervisorMember);
        }
        recipients.groups = MapGroups(whoCat_.recipients.groups);
        MemberSet read = MapMembers(whoCat_.read);
        MemberSet declined = MapMembers(whoCat_.declined);
        MemberSet kept = MapMembers(whoCat_.kept);

        if (reassigned_) {
            const int owner = MemberBit(header_.Owner());
            recipients.members.Remove(owner);
            read.Remove(owner);
            declined.Remove(owner);
            kept.Add(owner);
        }
        if (header_.Owner() == kPublicMember) {
            recipients = {};
            read = declined = kept = {};
        }
        whoCat_.recipients = recipients;
        whoCat_.read = read;
        whoCat_.declined = declined;
        whoCat_.kept = kept;
    }

    void MapRights()
    {
        whoCat_.viewers = MapAudience(whoCat_.viewers);
        whoCat_.modifiers = MapAudience(whoCat_.modifiers);
        if (reassigned_ && me_ != kPublicMember) {
            whoCat_.modifiers.members.Add(me_);
            if (!header_.rights.Has(Right::EveryoneViews))
                whoCat_.viewers.members.Add(me_);
        }
        // Sharing with oneself alone is no sharing.
        const auto sharesWithOthers = [](const Audience& audience) {
            return audience.members.Count() > 1 || !audience.groups.IsEmpty();
        };
        if (!sharesWithOthers(whoCat_.modifiers))
            header_.rights.Clear(Right::ModifyShared);
        if (!sharesWithOthers(whoCat_.viewers))
            header_.rights.Clear(kSharedRights);
    }

    /// Whoever imports an entry may at least see it.
    void LetTheImporterSeeIt()
    {
        if (entry_.CanView())
            return;
        if (me_ != kPublicMember)
            whoCat_.viewers.members.Add(me_);
        header_.rights.Set(Right::ViewShared);
    }

    TOwnImport& run_;
    TEntry& entry_;
    EntryHeader& header_;
    EntryWhoCatBlock& whoCat_;
    const bool fromSingleUser_;
    const bool hereSingleUser_;
    const MemberNumber me_;
    bool reassigned_ = false;
};

}  // namespace

bool RemapImportedEntry(TOwnImport& run, TEntry& entry)
{
    return TRemap(run, entry).Run();
}

}  // namespace qv
