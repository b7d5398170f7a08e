#pragma once

#include "storage/LockTable.h"
#include "support/OpenDatabase.h"

namespace qv {

inline WhoCatBitmap Selection(const std::vector<WhoCatItem>& items)
{
    WhoCatBitmap selection;
    for (const WhoCatItem item : items)
        WhoCatSetBit(selection, item);
    return selection;
}

/// An active view with a search, and a second one behind it.
class TTwoViews : public TViews {
public:
    WhoCatCriteria* ActiveCriteria() override { return &active; }
    void ForEachCriteria(const std::function<void(WhoCatCriteria&)>& visit) override
    {
        visit(active);
        visit(other);
    }

    WhoCatCriteria active;
    WhoCatCriteria other;
};

/// A network database that the Supervisor has open in two views. Its lists hold his name and Public's. The
/// test must leave no lock behind.
class TWhoCatTest : public TWorkstationTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(station_.CreateNetwork({}));
        session_.services.views = &views_;
    }

    void TearDown() override { EXPECT_THAT(gLockTable.Records(), testing::IsEmpty()); }

    TTwoViews views_;
    TDatabase& database_ = session_.engine;
    TWhoCatLists& lists_ = session_.lists;
};

}  // namespace qv
