/*
 * Compares the real search with a deliberately simple model on random data. Three members take
 * turns to change their default search, edit entries and run random queries. The model keeps the
 * same lists of items and decides entry by entry what a member may see, while the real search
 * combines stored sets with a filter. Check lays the two side by side for each entry. The random
 * numbers come from one seeded generator, so an added or removed draw changes everything that
 * follows it.
 */
#include "SearchFixture.h"

#include <random>

namespace qv {
namespace {

using enum WhoCatKind;
using Items = std::vector<WhoCatItem>;

// One half of a who and category query. While isExplicit is false, the member's default search
// applies, and combine and items have no effect.
struct Choice {
    bool isExplicit = false;
    SetOperator combine = SetOperator::AnyOf;
    Items items;
};

// All that a view can ask for in one search. An empty word means no word criterion.
struct Query {
    FilterKind kind = FilterKind::General;
    Choice assignees;
    Choice categories;
    PriorityRange priorities;
    TypeMask types = kAllTypes;
    std::string word;
};

bool Has(const Items& items, WhoCatItem item)
{
    return std::ranges::find(items, item) != items.end();
}

/// What one member is to see, worked out entry by entry from lists of items.
struct Model {
    MemberNumber me = 0;
    Items assignees;
    Items categories;
    // Pairs of a name and a group that it belongs to, name first.
    std::vector<std::pair<WhoCatItem, WhoCatItem>> namesInGroups;
    Items defaultAssignees;  ///< none: all
    Items categoriesLeftOut;

    bool Carries(const EntryBuffers& entry, WhoCatItem item) const
    {
        // Members' personal items share the same numbers, so a personal bit has a meaning only in
        // the owner's entries. Ann's Home must not match in an entry of Bob's.
        return WhoCatTestBit(entry.whoCat.items, item) &&
               (kSharedKinds.Has(item.kind) || entry.header.Owner() == me);
    }

    // An entry also concerns a name when it carries a group with that name in it. One for Sales
    // concerns Ann without carrying her.
    bool Concerns(const EntryBuffers& entry, WhoCatItem item) const
    {
        return Carries(entry, item) || std::ranges::any_of(namesInGroups, [&](const auto& pair) {
                   return pair.first == item && Carries(entry, pair.second);
               });
    }

    // With no items, AllOf holds since 0 equals 0, NoneOf holds too, and AnyOf does not.
    static bool Holds(SetOperator combine, const Items& items, auto test)
    {
        const auto count = std::ranges::count_if(items, test);
        if (combine == SetOperator::AllOf)
            return count == std::ssize(items);
        return combine == SetOperator::AnyOf ? count > 0 : count == 0;
    }

    // Viewing is open to everyone, granted to the member by name, or granted to a group that the
    // member is in.
    bool MayView(const EntryBuffers& entry) const
    {
        return entry.header.rights.Has(Right::EveryoneViews) || entry.whoCat.viewers.members.Has(me) ||
               std::ranges::any_of(namesInGroups, [&](const auto& pair) {
                   return pair.first == WhoCatItem{SharedAssigneeNames, me} &&
                          entry.whoCat.viewers.groups.Has(pair.second.number);
               });
    }

    bool HasCategories(const EntryBuffers& entry, const Choice& wanted) const
    {
        const auto carries = [&](WhoCatItem item) { return Carries(entry, item); };
        // None means none that this member has in the lists. A personal category of another
        // member's does not count.
        const bool hasNone = std::ranges::none_of(categories, carries);
        // By default one category that is not left out is enough. With Red left out, an entry
        // under Red alone is hidden, but one under Red and Blue is shown, as is one without
        // categories.
        if (!wanted.isExplicit)
            return hasNone || std::ranges::any_of(categories, [&](WhoCatItem item) {
                       return carries(item) && !Has(categoriesLeftOut, item);
                   });
        // Choosing any of all categories also lets in entries that have none. So does an empty
        // choice: with AnyOf it shows those entries alone.
        const bool anyOfAll = wanted.combine == SetOperator::AnyOf && wanted.items == categories;
        return (hasNone && (wanted.items.empty() || anyOfAll)) ||
               Holds(wanted.combine, wanted.items, carries);
    }

    bool HasAssignees(const EntryBuffers& entry, const Choice& wanted) const
    {
        const auto concerns = [&](WhoCatItem item) { return Concerns(entry, item); };
        // No default assignees means that entries for anyone pass, also those for nobody.
        if (!wanted.isExplicit)
            return defaultAssignees.empty() || std::ranges::any_of(defaultAssignees, concerns);
        if (wanted.combine == SetOperator::AnyOf)  // which does not look into groups
            return std::ranges::any_of(wanted.items, [&](WhoCatItem item) { return Carries(entry, item); });
        // AllOf and NoneOf do look into groups: NoneOf Ann hides an entry for Sales, whereas AnyOf
        // Ann does not find it.
        return Holds(wanted.combine, wanted.items, concerns);
    }

    // For the message lists an assignee choice names the other party. Just shared names can match,
    // the operator is not considered, and an explicit choice without such a name matches nobody.
    static bool IsWith(const MemberSet& members, const Choice& parties)
    {
        return !parties.isExplicit || std::ranges::any_of(parties.items, [&](WhoCatItem item) {
            return item.kind == SharedAssigneeNames && members.Has(item.number);
        });
    }

    bool FitsKind(const EntryBuffers& entry, const Query& query) const
    {
        const EntryWhoCatBlock& people = entry.whoCat;
        const bool isMessage = entry.header.Type() == EntryType::Message;
        const bool isOwn = entry.header.Owner() == me;
        // The sender's own copy counts while it is kept. The parties are the recipients here, and
        // the owner in the case of received entries.
        const bool sent = isOwn && people.kept.Has(me) && IsWith(people.recipients.members, query.assignees);
        const bool received = people.recipients.members.Has(me) &&
                              IsWith(MemberSet::Of({entry.header.Owner()}), query.assignees);
        // In the three message lists the default categories hide nothing, so the criterion counts
        // when it is explicit.
        const bool chosenCategories = !query.categories.isExplicit || HasCategories(entry, query.categories);

        switch (query.kind) {
        case FilterKind::Incoming:
            // An entry leaves this list once it is read. Unlike the history, the list takes
            // entries of other types as well.
            return chosenCategories && received && !people.read.Has(me);
        case FilterKind::History:
            return chosenCategories && received && isMessage && people.read.Has(me) && people.kept.Has(me);
        case FilterKind::Outgoing:
            // Entries that are not messages belong here once they have recipients.
            return chosenCategories && sent && (isMessage || !people.recipients.members.IsEmpty());
        case FilterKind::GlobalList:
            // Messages follow the rules for sent and received ones here, but with the default
            // categories in force. Other entries fall through to the general rule below.
            if (isMessage)
                return HasCategories(entry, query.categories) &&
                       (isOwn ? sent : received && people.kept.Has(me));
            break;
        case FilterKind::AllButMessages:
            if (isMessage)
                return false;
            break;
        case FilterKind::General:
            break;
        }
        return HasCategories(entry, query.categories) && HasAssignees(entry, query.assignees);
    }

    bool Shows(const EntryBuffers& entry, const Query& query) const
    {
        const int priority = entry.header.task.priority;
        // Priorities concern tasks alone, so a note passes whatever the range. A reversed range
        // such as 100 to 10 lets no task through.
        const bool isRanked = entry.header.Type() == EntryType::Task && !query.priorities.IsOpen();
        return MayView(entry) && FitsKind(entry, query) && (query.types & MaskOf(entry.header.Type())) != 0 &&
               (!isRanked || (*query.priorities.lower <= priority && priority <= *query.priorities.upper)) &&
               (query.word.empty() || entry.text == query.word);
    }
};

class SearchModel : public TSearchTest, public testing::WithParamInterface<unsigned> {
protected:
    static constexpr std::pair<const char*, MemberNumber> kMembers[] = {
        {"ANN", kAnn}, {"BOB", kBob}, {"CY", kCy}};
    static constexpr const char* kWords[] = {"cat", "dog"};
    static constexpr std::uint8_t kPriorities[] = {0, 10, 19, 100, 255};

    bool OneIn(unsigned n) { return random_() % n == 0; }
    // Returns a reference into values, so the list must outlive the use of the result.
    const auto& Pick(const auto& values) { return values[random_() % std::size(values)]; }

    // Takes each item with a chance of one in oneIn and keeps the order of the list.
    Items Some(const Items& items, unsigned oneIn)
    {
        Items some;
        std::ranges::copy_if(items, std::back_inserter(some), [&](WhoCatItem) { return OneIn(oneIn); });
        return some;
    }

    // Creates the group in the database and enters it in the model in the same step, so that the
    // two cannot drift apart.
    void AddGroup(Model& model, WhoCatKind kind, const char* name, const Items& names)
    {
        const WhoCatItem group = model.assignees.emplace_back(AddItem(kind, name));
        ASSERT_TRUE(WhoCatSetMembership(session_, group, Selection(names)));
        for (const WhoCatItem item : names)
            model.namesInGroups.emplace_back(item, group);
    }

    /// Everyone's personal items have the same numbers.
    void SetUpLists()
    {
        // Shared items are created by the supervisor once, before the members' models are copied
        // from them.
        ASSERT_TRUE(station_.OpenAs("Supervisor"));
        Model shared;
        const WhoCatItem room = AddItem(SharedAssigneeNames, "Room");
        shared.assignees = {NameOf(kAnn), NameOf(kBob), NameOf(kCy), room};
        // Bob is in both groups, and Room is a name that belongs to none of the three members.
        // Groups thus overlap without being equal.
        AddGroup(shared, SharedAssigneeGroups, "Sales", {NameOf(kAnn), NameOf(kBob)});
        AddGroup(shared, SharedAssigneeGroups, "Works", {NameOf(kBob), room});
        shared.categories = {AddCategory("Red"), AddCategory("Blue"),
                             AddItem(SharedCategoryGroups, "Colours")};

        for (const auto& [name, number] : kMembers) {
            ASSERT_TRUE(station_.OpenAs(name));
            Model& model = models_[number] = shared;
            model.me = number;
            // Created in each member's own session, since personal items belong to whoever is
            // logged on.
            const WhoCatItem friendOfMine =
                model.assignees.emplace_back(AddItem(PersonalAssigneeNames, "Pal"));
            AddGroup(model, PersonalAssigneeGroups, "Pals", {friendOfMine});
            model.categories.push_back(AddItem(PersonalCategoryNames, "Home"));
        }
    }

    void Scramble(const Model& model, EntryBuffers& entry)
    {
        entry.text = Pick(kWords);
        entry.whoCat.items = {Selection(Some(model.assignees, 4)).assignees,
                              Selection(Some(model.categories, 3)).categories};
        entry.header.rights.Clear(Right::EveryoneModifies);
        // About half of the entries are open to everyone. The others test the rights check.
        entry.header.rights.Set(Right::EveryoneViews, OneIn(2));
        if (entry.header.Type() == EntryType::Task)
            entry.header.task.priority = Pick(kPriorities);
        if (entry.header.Type() == EntryType::Message)
            for (const auto& [name, number] : kMembers)
                if (number != model.me && OneIn(2))
                    entry.whoCat.recipients.members.Add(number);
    }

    void Work(const Model& model)
    {
        // Changes old entries before adding new ones, so that stored results have to cope with
        // entries that go, move to other categories or are read.
        for (const auto& [record, entry] : ReadAllStoredEntries(session_.engine)) {
            const bool isOwn = entry.header.Owner() == model.me;
            if (isOwn && OneIn(10)) {
                ASSERT_TRUE(RemoveEntry(record));
            } else if (isOwn && entry.header.Type() != EntryType::Message && OneIn(4)) {
                ASSERT_TRUE(ChangeEntry(record, [&](EntryBuffers& e) {
                    // New categories are drawn from scratch. The assignees stay as they were.
                    e.whoCat.items.categories = Selection(Some(model.categories, 3)).categories;
                }));
            } else if (entry.whoCat.recipients.members.Has(model.me) && OneIn(3)) {
                ASSERT_TRUE(ChangeEntry(record, [&](EntryBuffers& e) {
                    e.whoCat.read.Add(model.me);
                    // Two out of three read messages are kept. The rest are read but not kept, so
                    // they fit neither Incoming nor History.
                    e.whoCat.kept.Set(model.me, !OneIn(3));
                }));
            }
        }
        constexpr EntryType types[] = {EntryType::Task, EntryType::Note, EntryType::Message};
        for (int i = 0; i < 9; ++i)
            ASSERT_NE(AddEntry(Pick(types), "", [&](EntryBuffers& e) { Scramble(model, e); }), 0U);
    }

    Choice RandomSelection(const Items& items)
    {
        if (OneIn(2))
            return {};
        // One choice in eight takes the full list, which drawing item by item would hardly ever
        // produce. HasCategories has a rule of its own for that case.
        return {true, static_cast<SetOperator>(random_() % 3), OneIn(8) ? items : Some(items, 4)};
    }

    Query RandomQuery(const Model& model)
    {
        Query query;
        // Casting 0 to 5 covers the six kinds. General also gets the first third, so it comes up
        // in 1/3 + 2/3 * 1/6 = 4/9 of the queries.
        query.kind = OneIn(3) ? FilterKind::General : static_cast<FilterKind>(random_() % 6);
        query.assignees = RandomSelection(model.assignees);
        query.categories = RandomSelection(model.categories);
        if (OneIn(3))
            query.priorities = {Pick(kPriorities), Pick(kPriorities)};
        if (OneIn(4))
            query.types = static_cast<TypeMask>(random_());
        if (OneIn(4))
            query.word = Pick(kWords);
        return query;
    }

    /// As a view would, one command after the other.
    void Run(TViewSearch& search, const Query& query)
    {
        const auto& [kind, who, cat, priorities, types, word] = query;
        prompts_.wanted = {types,
                           priorities,
                           WordCriterion{word},
                           {{who.isExplicit, who.combine, Selection(who.items).assignees},
                            {cat.isExplicit, cat.combine, Selection(cat.items).categories}}};
        // Priorities and types are always asked for. The other commands run when the query wants
        // them, and otherwise the defaults left by Clear stay.
        std::vector commands{SearchKind::Priority, SearchKind::EntryType};
        for (const auto& [wanted, command] : {std::pair{who.isExplicit, SearchKind::Assignee},
                                              {cat.isExplicit, SearchKind::Category},
                                              {!word.empty(), SearchKind::Word}})
            if (wanted)
                commands.push_back(command);
        // The outcome must not depend on the order in which a user gives the commands.
        std::ranges::shuffle(commands, random_);

        // The kind is set before Clear, because the same search object still has the kind of the
        // previous query.
        search.filter.SetKind(kind);
        ASSERT_TRUE(search.Clear());
        for (const SearchKind command : commands)
            ASSERT_EQ(search.Perform(command, prompts_), SearchOutcome::Done);

        // These kinds show messages through sets of their own, which are built after the commands
        // have settled the criteria.
        const std::map<FilterKind, MessageList> lists{{FilterKind::Incoming, MessageList::Incoming},
                                                      {FilterKind::History, MessageList::History},
                                                      {FilterKind::Outgoing, MessageList::Outgoing}};
        if (lists.contains(kind)) {
            ASSERT_TRUE(search.BuildVisible(lists.at(kind)));
        } else if (kind == FilterKind::GlobalList) {
            ASSERT_TRUE(search.RefreshVisible());
        }
    }

    void Check(TViewSearch& search, const Model& model, const Query& query,
               const std::vector<TEntry>& entries)
    {
        // The planners' filter trusts the first gate in the matter of assignees and of the default search.
        const bool mayShowMore = query.kind == FilterKind::AllButMessages;
        // Collects rejections while the entries are checked, to be handed over at the end.
        search.filter.rejected.Open();
        for (const TEntry& entry : entries) {
            const bool passesFirst = search.result.Has(entry.recordId);
            const bool shown = passesFirst && search.filter.Accept(entry);
            if (model.Shows(entry.buffers, query)) {
                // Counts what was really shown, for the check at the end of the test that no kind
                // went untried.
                ++shownByKind_[query.kind];
                // The gates are checked one at a time, so that a failure tells which of them lost
                // the entry.
                ASSERT_TRUE(passesFirst) << entry.recordId;
                ASSERT_TRUE(shown) << entry.recordId;
            } else if (!model.MayView(entry.buffers)) {
                // What a member may not view must fail at the filter in any case. For General it
                // must be missing from the stored result too.
                ASSERT_FALSE(passesFirst && query.kind == FilterKind::General) << entry.recordId;
                ASSERT_FALSE(search.filter.Accept(entry)) << entry.recordId;
            } else {
                // An entry that may be viewed but is not wanted has to be stopped by one of the
                // gates. For AllButMessages this is required of messages alone.
                ASSERT_FALSE(shown && (!mayShowMore || entry.Type() == EntryType::Message)) << entry.recordId;
            }
        }
        // Takes the rejected entries out of the stored default results. If one were removed
        // wrongly, a later query with the default search would miss it.
        ASSERT_TRUE(search.filter.rejected.ClearViewedMarks(session_, search.criteria.whoCat));
    }

    std::mt19937 random_{GetParam()};
    std::map<MemberNumber, Model> models_;
    std::map<FilterKind, int> shownByKind_;
};

TEST_P(SearchModel, BothGatesShowEachMemberWhatAPlainModelDoes)
{
    // A fatal failure inside a helper ends just the helper. The macro ends the test as well.
    ASSERT_NO_FATAL_FAILURE(SetUpLists());
    for (std::size_t turn = 0; turn < 9; ++turn) {
        // Nine turns give each member three, with the others' changes in between.
        const auto& [name, number] = kMembers[turn % 3];
        ASSERT_TRUE(station_.OpenAs(name));
        // A reference, so that a default search chosen now still holds in the member's later
        // turns.
        Model& model = models_[number];
        // In the other half of the turns the stored default results are kept and must catch up
        // with what the others have done.
        if (OneIn(2)) {
            model.defaultAssignees = Some(model.assignees, 3);
            model.categoriesLeftOut = Some(model.categories, 3);
            SetDefaultSearch(
                {Selection(model.defaultAssignees).assignees, Selection(model.categoriesLeftOut).categories});
        }
        ASSERT_NO_FATAL_FAILURE(Work(model));

        // Read once for the 25 queries, during which no entry is changed.
        std::vector<TEntry> entries;
        for (const auto& [record, entry] : ReadAllStoredEntries(session_.engine))
            entries.push_back(ReadEntry(record));
        // One search serves the whole turn, so anything that a query leaves behind would show in
        // the next one.
        TViewSearch search(session_);
        for (int i = 0; i < 25; ++i) {
            const Query query = RandomQuery(model);
            SCOPED_TRACE(testing::Message()
                         << "turn " << turn << ", query " << i << ", kind " << int(query.kind));
            ASSERT_NO_FATAL_FAILURE(Run(search, query));
            ASSERT_NO_FATAL_FAILURE(Check(search, model, query, entries));
        }
    }
    // Each kind must have shown an entry at least once. Otherwise a gate that hides everything
    // where the model does so too would go unnoticed.
    EXPECT_EQ(shownByKind_.size(), 6U);
    // No message may have reached the user, as one would for an unreadable set.
    EXPECT_THAT(user_.TakeTexts(), testing::IsEmpty());
}

// Each seed is a full run with its own database and generator, and it has to cover the six kinds
// by itself.
INSTANTIATE_TEST_SUITE_P(Seeds, SearchModel, testing::Values(1, 2, 3));

}  // namespace
}  // namespace qv
