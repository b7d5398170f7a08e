#include "search/SearchHistory.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace qv {
namespace {

using testing::ElementsAre;

std::vector<std::string> Entries(const TSearchHistory& history)
{
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < history.Count(); ++i)
        entries.emplace_back(history.Get(i));
    return entries;
}

TEST(SearchHistory, KeepsTheTenLatestTextsNewestFirst)
{
    TSearchHistory history;
    history.Add("plan");
    history.Add("plan");
    EXPECT_THAT(Entries(history), ElementsAre("plan"));

    // Only a repeat of the newest is left out; an older equal text stays where it is.
    history.Add("budget");
    history.Add("plan");
    EXPECT_THAT(Entries(history), ElementsAre("plan", "budget", "plan"));

    for (int i = 0; i < 8; ++i)
        history.Add("text " + std::to_string(i));
    EXPECT_EQ(history.Count(), TSearchHistory::kSize);
    EXPECT_EQ(history.Get(0), "text 7");
    EXPECT_EQ(history.Get(9), "budget");  // the oldest "plan" has gone
    EXPECT_EQ(history.Get(10), "");
}

TEST(SearchHistory, IgnoresAnEmptyTextThatWouldHideTheList)
{
    TSearchHistory history;
    EXPECT_EQ(history.Get(0), "");
    history.Add("plan");
    history.Add("");
    EXPECT_THAT(Entries(history), ElementsAre("plan"));
}

}  // namespace
}  // namespace qv
