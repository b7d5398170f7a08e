/*
 * Provides the common ground for search tests on a network database: scripted dialogs, short ways
 * to add items and notes, and two readers for the outcome. A test fills in prompts_.wanted, runs
 * commands on a TViewSearch, and then asks InResult for the entries marked in the stored result or
 * Shown for those that the filter accepts as well. Comparing the two tells which gate kept an
 * entry out.
 */
#pragma once

#include "search/SearchPrompts.h"
#include "search/ViewSearch.h"
#include "search/whocat/ChangeItem.h"
#include "search/whocat/Defaults.h"
#include "search/whocat/FindOrAdd.h"
#include "support/Consistency.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "support/WhoCat.h"

namespace qv {

using Records = std::vector<RecordId>;

/// A user who fills every dialog in from `wanted`.
struct TScriptedPrompts : TSearchPrompts {
    std::optional<WordCriterion> AskWords(const std::optional<WordCriterion>&) override
    {
        // Without a wanted word the answer is an empty criterion and not nullopt, because nullopt
        // would mean that the dialog was cancelled.
        return wanted.words.value_or(WordCriterion{});
    }
    std::optional<Criterion<CategorySet>> AskCategories(const Criterion<CategorySet>&) override
    {
        return wanted.whoCat.categories;
    }
    std::optional<Criterion<AssigneeSet>> AskAssignees(const Criterion<AssigneeSet>&) override
    {
        return wanted.whoCat.assignees;
    }
    std::optional<PriorityRange> AskPriorities(const PriorityRange&) override { return wanted.priorities; }
    std::optional<TypeMask> AskTypes(TypeMask, bool offerMessages) override
    {
        // Kept so that a test can see whether messages were on offer. The answer does not depend
        // on it.
        messagesWereOffered = offerMessages;
        return wanted.types;
    }
    // Returning false interrupts the word search.
    bool ShowWordProgress(const WordCriterion&, int, int) override { return isPatient; }

    SearchCriteria wanted;
    bool isPatient = true;
    bool messagesWereOffered = false;
};

class TSearchTest : public TNetworkDatabaseTest {
protected:
    // The last search is global, so it is removed before the next test starts.
    ~TSearchTest() override { gLastSearch.reset(); }

    static WhoCatItem NameOf(MemberNumber member) { return {WhoCatKind::SharedAssigneeNames, member}; }

    WhoCatItem AddItem(WhoCatKind kind, const std::string& name)
    {
        const WhoCatResult result =
            WhoCatFindOrAdd(session_, {.kind = kind, .name = name, .skipRights = true});
        EXPECT_TRUE(result.HasItem()) << name;
        return result.item;
    }
    WhoCatItem AddCategory(const std::string& name) { return AddItem(WhoCatKind::SharedCategoryNames, name); }

    /// One that everyone may view.
    static RecordId AddNote(const std::vector<WhoCatItem>& items, std::string_view text = "note")
    {
        const RecordId note = AddEntry(EntryType::Note, text, [&](EntryBuffers& entry) {
            entry.whoCat.items = Selection(items);
            // Without this right, other members would not see the note and tests could not tell a
            // search from a rights check.
            entry.header.rights.Set(Right::EveryoneViews);
        });
        EXPECT_NE(note, 0U);
        return note;
    }

    /// As the set-up dialogs do it. No assignees means all of them.
    void SetDefaultSearch(const WhoCatBitmap& assigneesInAndCategoriesOut)
    {
        // The two halves work in opposite ways: the assignees are those wanted, the categories
        // those unwanted.
        session_.member.defaultSearch = assigneesInAndCategoriesOut;
        session_.member.options.Set(MemberOption::ExplicitDefaultSearch,
                                    !assigneesInAndCategoriesOut.assignees.IsEmpty());
        ASSERT_TRUE(SaveMemberRecord(session_));
        // Saving the record changes the choice but not the results stored for it. A temporary
        // search rebuilds both, categories first.
        TViewSearch search(session_);
        ASSERT_TRUE(search.Apply(ApplyKind::DefaultCategories) && search.Apply(ApplyKind::DefaultAssignees));
    }

    /// The entries that pass the first gate.
    Records InResult(const TViewSearch& search)
    {
        Records records;
        // Goes through the stored entries and not through the bits, so a bit without an entry does
        // not show up here.
        for (const auto& [record, entry] : ReadAllStoredEntries(session_.engine))
            if (search.result.Has(record))
                records.push_back(record);
        return records;
    }

    /// And those that pass both.
    Records Shown(TViewSearch& search)
    {
        Records records = InResult(search);
        // Accept is more than a question: while the rejected queue is open, it also notes the
        // reasons for entries that it turns down.
        std::erase_if(records, [&](RecordId record) { return !search.filter.Accept(ReadEntry(record)); });
        return records;
    }

    TScriptedPrompts prompts_;
};

}  // namespace qv
