/*
 * Sets up the editable combo box for search texts and fills its list from gSearchHistory, which it
 * only reads.
 */
#include "search/ui/SearchHistoryList.h"

#include "search/SearchHistory.h"
#include "widgets/AnsiEdit.h"
#include "widgets/QtText.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace qv {

void SetUpSearchField(QComboBox& field, int maxLength)
{
    // Comes first: a combo box has no line edit until it is editable, and the calls below work on
    // that line edit.
    field.setEditable(true);
    field.setInsertPolicy(QComboBox::NoInsert);
    field.setCompleter(nullptr);
    ConfineToAnsi(field.lineEdit());
    field.lineEdit()->setMaxLength(maxLength);
}

void ListSearchHistory(QComboBox& field)
{
    constexpr int kShortestList = 2;
    const std::size_t count = gSearchHistory.Count();
    for (std::size_t i = 0; i < count; ++i)
        field.addItem(FromAnsi(gSearchHistory.Get(i)));
    field.setMaxVisibleItems(std::max(kShortestList, static_cast<int>(count)));
}

}  // namespace qv
