#include "search/ui/SearchHistoryList.h"

#include "search/SearchHistory.h"
#include "widgets/QtText.h"

#include <QComboBox>

#include <algorithm>

namespace qv {

void ListSearchHistory(QComboBox& field)
{
    constexpr int kShortestList = 2;
    const std::size_t count = gSearchHistory.Count();
    for (std::size_t i = 0; i < count; ++i)
        field.addItem(FromAnsi(gSearchHistory.Get(i)));
    field.setMaxVisibleItems(std::max(kShortestList, static_cast<int>(count)));
}

}  // namespace qv
