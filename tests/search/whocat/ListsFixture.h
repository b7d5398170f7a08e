/*
 * Adds items through the store's own find-or-add and reads results back from the database rather
 * than from the session's memory. Derived tests hold the two against each other: lists_ is what
 * the session believes, StoredLists is what a fresh load finds. The readers leave lists_ as it
 * was.
 */
#pragma once

#include "entries/people/Descriptions.h"
#include "search/whocat/ChangeItem.h"
#include "search/whocat/FindOrAdd.h"
#include "support/WhoCat.h"

namespace qv {

using enum WhoCatKind;

class TListsTest : public TWhoCatTest {
protected:
    WhoCatItem Add(const WhoCatRequest& request)
    {
        const WhoCatResult result = WhoCatFindOrAdd(session_, request);
        EXPECT_EQ(result.outcome, AddOutcome::Added) << request.name;
        return result.item;
    }

    WhoCatItem AddMember(const std::string& name)
    {
        return Add({.kind = SharedAssigneeNames, .name = name, .asMember = true});
    }

    TWhoCatLists StoredLists()
    {
        // The load writes into lists_, so the session's copy is taken first and exchanged back
        // afterwards. The caller gets the loaded lists, and items cached by the test stay valid.
        const TWhoCatLists inMemory = lists_;
        EXPECT_TRUE(WhoCatLoadLists(session_, kAllKinds, LockType::Read));
        return std::exchange(lists_, inMemory);
    }

    std::vector<std::string> StoredNames(WhoCatKind kind)
    {
        // Copied, because the lists returned by StoredLists are gone at the end of this statement.
        const WhoCatList list = StoredLists()[kind];
        std::vector<std::string> names;
        for (const int item : list.ItemsByName())
            names.emplace_back(list.Name(item));
        return names;
    }

    std::string Description(WhoCatItem item)
    {
        return ReadDescription(database_, lists_[item.kind], item.number).value();
    }

    std::optional<RecordId> SetOf(const SetTablePlace& table, WhoCatItem item)
    {
        return ReadSetTable(database_, table, LockType::Read).value().SetOf(item.number);
    }

    std::optional<RecordId> SetOf(WhoCatItem item)
    {
        return SetOf(session_.member.ItemTable(item.kind), item);
    }
};

}  // namespace qv
