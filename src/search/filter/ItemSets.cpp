/*
 * Answers criteria by combining stored bitmaps, without reading the entries themselves. ApplyCat
 * and ApplyWho turn a criterion into items and an operator, and LoadWhoCatSet combines the sets of
 * those items. A failed read ends the whole evaluation, so no partial bitmap is returned.
 */
#include "search/filter/ItemSets.h"

#include "entries/DatabaseSession.h"
#include "search/filter/Selections.h"
#include "storage/Messages.h"

namespace qv {
namespace {

constexpr int kItemSetLocation = 580;

Failure ReportUnreadable()
{
    return ReportFailure(kInternalError, kItemSetLocation, Module::ViewSearch);
}

std::optional<TEntryBitmap> LoadAllOfAssignees(TDatabaseSession& session, const AssigneeSet& selection)
{
    TEntryBitmap found = ~TEntryBitmap{};
    // With name 3 in group 5, and group 2 also selected, the result is the entries of (3 or 5)
    // that are also in 2.
    for (const AssigneeSet& required : RequiredAssignees(session.lists, selection)) {
        const auto entries = LoadWhoCatSet(session, {required, {}}, SetOperator::AnyOf);
        if (!entries)
            return std::nullopt;
        found &= *entries;
    }
    return found;
}

}  // namespace

std::optional<TEntryBitmap> LoadWhoCatSet(TDatabaseSession& session, const WhoCatBitmap& items,
                                          SetOperator combine)
{
    const BitOp op = combine == SetOperator::AllOf ? BitOp::And : BitOp::Or;
    // "And" must begin full and "Or" empty. An empty selection therefore gives every entry for
    // "all of" and no entry for "any of". "None of" is gathered like "any of" and complemented at
    // the end.
    TEntryBitmap found = op == BitOp::And ? ~TEntryBitmap{} : TEntryBitmap{};
    for (const WhoCatKind kind : KindsIn(kAllKinds))
        if (!CombineSets(session.engine, session.member.ItemTable(kind), ListBits(items.Section(kind)), op,
                         found))
            return ReportUnreadable();
    return combine == SetOperator::NoneOf ? ~found : found;
}

std::optional<TEntryBitmap> LoadUncategorised(TDatabaseSession& session)
{
    const auto noShared = ReadEntrySet(session.engine, misc::kNoSharedCategorySet, LockType::Read);
    const auto personal =
        noShared ? ReadEntrySet(session.engine, session.member.personalCategorySet, LockType::Read)
                 : std::nullopt;
    // Also true when the first read failed, as the second is then skipped.
    if (!personal)
        return ReportUnreadable();
    return *noShared - *personal;
}

std::optional<TEntryBitmap> ApplyCat(TDatabaseSession& session, const Criterion<CategorySet>& criterion)
{
    const auto found =
        criterion.isExplicit
            ? LoadWhoCatSet(session, {{}, criterion.selection}, criterion.combine)
            : LoadWhoCatSet(session, {{}, DefaultSearchItems(session).categories}, SetOperator::AnyOf);
    if (!found || !TakesUncategorised(session.lists, criterion))
        return found;
    const auto uncategorised = LoadUncategorised(session);
    return uncategorised ? std::optional(*found | *uncategorised) : std::nullopt;
}

std::optional<TEntryBitmap> ApplyWho(TDatabaseSession& session, const Criterion<AssigneeSet>& criterion)
{
    // DefaultSearchItems has already added the groups of the names, so "any of" finds entries
    // assigned through a group too.
    if (!criterion.isExplicit)
        return LoadWhoCatSet(session, {DefaultSearchItems(session).assignees, {}}, SetOperator::AnyOf);
    if (criterion.combine == SetOperator::AllOf)
        return LoadAllOfAssignees(session, criterion.selection);
    return LoadWhoCatSet(session, {criterion.selection, {}}, criterion.combine);
}

}  // namespace qv
