// The names of an export file: its users, its assignee and category lists and its group memberships, given
// their places in the open database.

#include "entries/DatabaseSession.h"
#include "entries/people/WhoCatTraits.h"
#include "search/whocat/ChangeItem.h"
#include "search/whocat/FindOrAdd.h"
#include "storage/Error.h"
#include "storage/Messages.h"
#include "storage/userdef/UserSlots.h"
#include "transfer/import/ImportUsers.h"
#include "transfer/import/OwnImport.h"

#include <algorithm>

namespace qv {
namespace {

using namespace exportfile;

/// The exporting member of a file that was written by nobody in particular.
constexpr std::uint16_t kNoExportingMember = 2045;
// Stands in place of a member number when the exporter resolves to nobody, so that his personal
// lists are not taken for the current member's.
constexpr std::uint16_t kNotFound = 0xFFFF;
// The top bit of a user order word marks it deleted and the lower 15 bits are the slot: 0x8003 is
// slot 3, deleted, and 0x0003 is slot 3 in use.
constexpr std::uint16_t kDeletedMark = 0x8000;
constexpr std::uint16_t kSlotBits = 0x7FFF;

// Names stand before the groups made of them, in both list orders.
constexpr WhoCatKind kPersonalListsInOrder[] = {
    WhoCatKind::PersonalCategoryNames, WhoCatKind::PersonalCategoryGroups, WhoCatKind::PersonalAssigneeNames,
    WhoCatKind::PersonalAssigneeGroups};
constexpr WhoCatKind kSharedListsInOrder[] = {
    WhoCatKind::SharedCategoryNames, WhoCatKind::SharedCategoryGroups, WhoCatKind::SharedAssigneeNames,
    WhoCatKind::SharedAssigneeGroups};
constexpr WhoCatKind kPersonalGroups[] = {WhoCatKind::PersonalCategoryGroups,
                                          WhoCatKind::PersonalAssigneeGroups};
constexpr WhoCatKind kSharedGroups[] = {WhoCatKind::SharedCategoryGroups, WhoCatKind::SharedAssigneeGroups};

// These three numbers are kept as the file gives them; any other is a member of the file's
// database and has to be matched with one here.
bool IsExportingMemberToResolve(std::uint16_t member)
{
    return member != kSupervisorMember && member != kNoExportingMember && member != kPublicMember;
}

}  // namespace

// A cancel is final for the file: once seen, the progress pane is not pumped again and the answer
// stays true until ImportExportFile starts anew.
bool TOwnImport::PumpCancelled()
{
    if (!cancelled_)
        cancelled_ = progress_->Pump() || (cancel != nullptr && *cancel);
    return cancelled_;
}

// Two sets hold four states: a slot in neither is undecided, in addedUsers alone added, in
// reassignedUsers alone reassigned, and in both skipped.
UserDecision TOwnImport::DecisionOf(int slot) const
{
    const bool added = addedUsers.Has(slot);
    const bool reassigned = reassignedUsers.Has(slot);
    if (added)
        return reassigned ? UserDecision::Skipped : UserDecision::Added;
    return reassigned ? UserDecision::Reassigned : UserDecision::Undecided;
}

// Writes both sets each time, so that no bit of an earlier decision is left to combine with the
// new one.
void TOwnImport::SetDecision(int slot, UserDecision decision)
{
    addedUsers.Set(slot, decision == UserDecision::Added || decision == UserDecision::Skipped);
    reassignedUsers.Set(slot, decision == UserDecision::Reassigned || decision == UserDecision::Skipped);
}

// Gives the item here that stands for a name of the file, looking each up once per file and then
// answering from fileItems_. Description and resource are not part of the key, so after a lookup
// that was remembered, later calls cannot change them.
std::optional<WhoCatItem> TOwnImport::FindOrAddFileItem(WhoCatKind kind, int item, bool sameKindOnly,
                                                        std::string_view description, bool resource)
{
    // A name blanked during the run (a user whose entries go elsewhere) is not to be created.
    std::string name = names.Name(kind, item);
    // Tested ahead of the cache, so a name that was blanked after its lookup gives nothing either.
    if (name.empty())
        return std::nullopt;
    // The kind takes the top 8 bits, the item bits 1 to 23 and sameKindOnly bit 0: kind 2, item 5,
    // same kind only, gives 0x0200000B. An item must stay below 2^23 or it would run into the
    // kind.
    const std::uint32_t key = static_cast<std::uint32_t>(static_cast<std::uint8_t>(kind)) << 24 |
                              static_cast<std::uint32_t>(item) << 1 | (sameKindOnly ? 1U : 0U);
    if (const auto known = fileItems_.find(key); known != fileItems_.end())
        return known->second;

    // Counts real lookups only; answers from the cache have returned already.
    ++nameLookups;
    const WhoCatResult found = WhoCatFindOrAdd(*session_, {.kind = kind,
                                                           .name = std::move(name),
                                                           .description = std::string(description),
                                                           .mode = AddMode::Add,
                                                           .sameKindOnly = sameKindOnly,
                                                           .addToDefaultSearch = true,
                                                           .isResource = resource});
    if (found.outcome == AddOutcome::Failed) {
        // Perhaps only a lock that was not had in time: the next entry asks again.
        ErrorCode = Error::None;
        return std::nullopt;
    }
    // A lookup that ended without an item, but did not fail, is remembered as empty and not tried
    // again for this file.
    const auto result = found.HasItem() ? std::optional(found.item) : std::nullopt;
    fileItems_.emplace(key, result);
    return result;
}

// The view points into descriptions and is good only until the next ReadExportDescriptions. A
// number outside the list gives an empty text.
std::string_view TOwnImport::Description(int item) const
{
    if (item < 0 || static_cast<std::size_t>(item) >= descriptions.size())
        return {};
    return descriptions[static_cast<std::size_t>(item)];
}

// Holds the texts of one list at a time, with descriptionKind telling which. The kind is set
// before the read, so after a failed read the list counts as loaded with empty texts, and
// ResolveImportUser does not read it again.
bool TOwnImport::ReadExportDescriptions(FileHandle file, WhoCatKind kind)
{
    const ListPlace& place = PlaceOf(kind);
    descriptions.assign(place.capacity, std::string{});
    descriptionKind = kind;

    Bytes table(names.DescriptionSize(kind));
    if (!gFileTable.ReadExactly(file, names.DescriptionOffset(kind), table)) {
        damaged = true;
        return false;
    }
    // The n-th text belongs to item n; a table with more texts than the list has items keeps the rest to
    // itself, and the last text may lack its NUL.
    const std::string_view texts = AsText(table);
    std::size_t start = 0;
    for (std::size_t item = 0; item < place.capacity && start < texts.size(); ++item) {
        // With the bytes "ab", NUL, NUL, "cd", item 0 gets "ab", item 1 an empty text and item 2
        // "cd", where find gives npos and min turns it into the end. A text that is too long is
        // cut, but start still moves past the whole of it.
        const std::size_t end = std::min(texts.find('\0', start), texts.size());
        descriptions[item] = std::string(texts.substr(start, std::min(end - start, kDescriptionLength)));
        start = end + 1;
    }
    return true;
}

// Users come first, since the exporter's number here decides which lists are taken; then personal
// lists and groups, then the shared ones. A cancel also returns true, and the caller must ask
// Cancelled to tell it from a full pass; false means that a table could not be read.
bool TOwnImport::ReadExportNameTables(FileHandle file)
{
    const TBatchWrite batch;

    if (!gFileTable.ReadExactly(file, kNameBlockOffset, names.Bytes())) {
        ErrorCode = Error::ReadFailed;
        ShowMessageRes(StringId::UnableToReadExportFile, Severity::Warning);
        return false;
    }

    std::uint16_t exporter = names.ExportingMember();
    if (IsExportingMemberToResolve(exporter)) {
        if (!ReadExportDescriptions(file, WhoCatKind::SharedAssigneeNames))
            return false;
        bool reassigned = false;
        // The file's member number is turned into a user slot first, as names and decisions go by
        // slot.
        const auto member = ResolveImportUser(names.ExportSlotOfMember(exporter), reassigned);
        exporter = member.value_or(kNotFound);
        // None of the file's personal items may pass for the current member's own.
        if (reassigned && session_->header.IsNetworkDatabase())
            exporter = static_cast<std::uint16_t>(gMemberNumber - 1);
    }
    // From here on ExportingMember is a number of this database. A file written by nobody in
    // particular counts as the Supervisor's, which lets a rebuild take its shared lists too.
    names.SetExportingMember(exporter == kNoExportingMember ? kSupervisorMember : exporter);

    // In a rebuild only the Supervisor's file brings users and shared lists, and a member's file
    // adds no more than his personal ones. An ordinary import takes the shared lists from any
    // file.
    const bool sharedToo = !(rebuild && names.ExportingMember() != kSupervisorMember);
    if (sharedToo && !Cancelled() && !ResolveAllUsers(file))
        return false;
    if (!Cancelled())
        ImportPersonalLists(file);
    if (!Cancelled())
        ImportPersonalGroups();
    if (sharedToo && !Cancelled()) {
        ImportSharedLists(file);
        ImportSharedGroups();
    }
    return true;
}

// The order words only tell which slots are in use; the users are then resolved by ascending slot.
// A slot named twice is still taken once, since it goes through a set.
bool TOwnImport::ResolveAllUsers(FileHandle file)
{
    if (!ReadExportDescriptions(file, WhoCatKind::SharedAssigneeNames))
        return false;
    MemberSet inOrder;
    for (int i = 0; i < kUserSlots; ++i) {
        const std::uint16_t word = names.UserOrderWord(i);
        if ((word & kDeletedMark) == 0)
            inOrder.Add(word & kSlotBits);
    }
    for (int slot = 0; slot < kUserSlots && !Cancelled(); ++slot) {
        bool reassigned = false;
        // The number itself is not needed yet: what stays is the decision for the slot, any user
        // added, and a blanked name.
        if (inOrder.Has(slot) && !names.UserName(slot).empty())
            static_cast<void>(ResolveImportUser(slot, reassigned));
    }
    return true;
}

// Finds the member here for a user slot of the file: by an earlier decision, then by login name,
// and last by asking. Nothing means that his items belong to nobody here; reassigned tells that
// the number returned is the current member's in his stead.
std::optional<MemberNumber> TOwnImport::ResolveImportUser(int slot, bool& reassigned)
{
    reassigned = false;
    // A member number beyond the table names no slot, and so nobody.
    if (slot < 0 || slot >= kUserSlots)
        return std::nullopt;
    // A decision made earlier in the run, or handed in with a rebuild request, settles the slot
    // without a second question.
    const UserDecision decision = DecisionOf(slot);
    if (decision == UserDecision::Reassigned) {
        reassigned = true;
        return gMemberNumber;
    }
    if (decision == UserDecision::Skipped)
        return std::nullopt;

    // An empty name would match a free slot of our table.
    const std::string name = names.UserName(slot);
    if (name.empty())
        return std::nullopt;
    if (const auto found = users.Find(name))
        return users.Number(*found);
    // He was added on an earlier answer but the table does not have him, so he counts as nobody
    // and is not asked about again.
    if (decision == UserDecision::Added)
        return std::nullopt;

    const MemberNumber fileMember = names.UserMemberNumber(slot);
    UnknownUserQuestion question;
    question.userName = name;
    question.assigneeName = names.Name(WhoCatKind::SharedAssigneeNames, fileMember);
    // The user's full name is the description of his shared assignee name.
    if (descriptionKind != WhoCatKind::SharedAssigneeNames && file_ != FileHandle::Closed)
        static_cast<void>(ReadExportDescriptions(file_, WhoCatKind::SharedAssigneeNames));
    if (descriptionKind == WhoCatKind::SharedAssigneeNames)
        question.description = std::string(Description(fileMember));
    const std::string_view importer =
        session_->lists[WhoCatKind::SharedAssigneeNames].Name(MemberBit(gMemberNumber));
    question.currentMember = std::string(importer.substr(0, kLoginNameLength));
    question.mayAdd = MayAddImportedUsers(*session_);
    if (question.mayAdd) {
        // The callback holds question by reference, so it may run only while AskUnknownUser has
        // not returned. Without the right to add it stays unset.
        question.addUser = [this, &question] {
            const std::string displayName =
                question.assigneeName.empty() ? question.userName : question.assigneeName;
            return AddImportedUser(*session_, {question.userName, displayName, question.description});
        };
    }

    const UnknownUserAnswer answer = prompts_->AskUnknownUser(question);
    std::optional<MemberNumber> result;
    switch (answer.choice) {
    case UnknownUserAnswer::Choice::Skipped:
        SetDecision(slot, UserDecision::Skipped);
        break;
    case UnknownUserAnswer::Choice::Assigned:
        SetDecision(slot, UserDecision::Reassigned);
        result = gMemberNumber;
        reassigned = true;
        break;
    case UnknownUserAnswer::Choice::Added:
        SetDecision(slot, UserDecision::Added);
        result = answer.member;
        break;
    }
    // The user's own name is not to be created here when his entries go elsewhere.
    if (answer.choice != UnknownUserAnswer::Choice::Added)
        names.BlankName(WhoCatKind::SharedAssigneeNames, fileMember);
    // An added user must be found by name the next time. If the table cannot be read, the one read
    // before stays in use.
    if (auto table = ReadUsersTable(session_->engine, LockType::Read))
        users = std::move(*table);
    return result;
}

// A failed read or a cancel also ends the lists still to come. Nothing is returned: the first
// shows in damaged, the second in cancelled_.
void TOwnImport::ImportLists(FileHandle file, std::span<const WhoCatKind> kinds)
{
    for (const WhoCatKind kind : kinds) {
        if (!ReadExportDescriptions(file, kind))
            return;
        for (int item = 0; item < static_cast<int>(PlaceOf(kind).capacity); ++item) {
            if (names.Name(kind, item).empty())
                continue;
            if (PumpCancelled())
                return;
            // Puts the item into fileItems_ together with its description; MergeGroup later asks
            // with the same key and passes no description.
            static_cast<void>(
                FindOrAddFileItem(kind, item, true, Description(item), names.IsResource(kind, item)));
        }
    }
}

void TOwnImport::ImportPersonalLists(FileHandle file)
{
    // Compares numbers of this database, so ReadExportNameTables must have resolved the exporter
    // before.
    if (names.ExportingMember() == gMemberNumber)
        ImportLists(file, kPersonalListsInOrder);
}

void TOwnImport::ImportSharedLists(FileHandle file)
{
    ImportLists(file, kSharedListsInOrder);
}

namespace {

/// Adds a group's names and the group itself, and gives the group here the names that it had in the file,
/// besides those that it has already. False on a cancel.
bool MergeGroup(TOwnImport& run, WhoCatKind groupKind, int group)
{
    TDatabaseSession& session = run.Session();
    // True here means go on with the next group; only a cancel gives false.
    if (run.names.Name(groupKind, group).empty())
        return true;
    const ByteView row = run.names.GroupRow(groupKind, group);
    const WhoCatKind nameKind = PartnerOf(groupKind);
    const bool shared = groupKind == WhoCatKind::SharedAssigneeGroups;

    WhoCatBitmap members;
    bool anyBit = false;
    // The bits are item numbers of the file and are translated one by one: names 2 and 7 there may
    // be 4 and 9 here, and then bits 4 and 9 are set. A name without an item of the same kind here
    // is left out of the group.
    for (const int n : ListBits(row)) {
        anyBit = true;
        if (run.PumpCancelled())
            return false;
        const bool resource = shared && run.names.IsResource(nameKind, n);
        const auto found = run.FindOrAddFileItem(nameKind, n, true, {}, resource);
        if (found && found->kind == nameKind)
            SetBit(members.Section(nameKind), found->number);
    }
    // A group without names in the file leaves the membership here as it is.
    if (!anyBit)
        return true;

    const bool resource = shared && run.names.IsResource(groupKind, group);
    const auto found = run.FindOrAddFileItem(groupKind, group, true, {}, resource);
    if (!found || found->kind != groupKind)
        return true;
    // The names may have been found without a look at the lists: the group's members as they stand now.
    if (!WhoCatLoadLists(session, WhoCatKindMask{nameKind, groupKind}, LockType::Read)) {
        ErrorCode = Error::None;
        return true;
    }
    // The union only adds: members 1 and 4 here with 4 and 9 from the file give 1, 4 and 9.
    WhoCatBitmap partners = session.lists.WhoCatGetMembership(*found);
    BitSetOp(partners.Section(nameKind), members.Section(nameKind), BitOp::Or);
    // A membership that cannot be stored does not stop the run; the next group is still merged.
    static_cast<void>(WhoCatSetMembership(session, *found, partners));
    return true;
}

void MergeGroups(TOwnImport& run, std::span<const WhoCatKind> kinds)
{
    for (const WhoCatKind kind : kinds) {
        for (int group = 0; group < static_cast<int>(PlaceOf(kind).capacity); ++group) {
            // False is a cancel, so the remaining kinds are left as well.
            if (!MergeGroup(run, kind, group))
                return;
        }
    }
}

}  // namespace

void TOwnImport::ImportPersonalGroups()
{
    if (names.ExportingMember() == gMemberNumber)
        MergeGroups(*this, kPersonalGroups);
}

void TOwnImport::ImportSharedGroups()
{
    MergeGroups(*this, kSharedGroups);
}

}  // namespace qv
