#pragma once

#include "resources/Strings.h"
#include "search/ViewSearch.h"
#include "widgets/pictures/Pictures.h"

#include <cstddef>
#include <functional>
#include <span>

class QBoxLayout;
class QObject;

namespace qv {

struct SearchCriteria;
class TBitmapButton;

/// One button of a row that narrows the entries a dialog works on: its picture, the name tests find it by,
/// its tip, and the search it runs.
struct SearchButton {
    const char* picture;
    const char* name;
    StringId tip;
    SearchKind kind;
};

/// The row of a dialog that works on entries of every type: assignees, categories, words, priorities, and
/// Clear last.
inline constexpr SearchButton kEntrySearchButtons[] = {
    {picture::kSearchByAssignee, "searchAssignees", StringId::ButtonSearchByAssignee, SearchKind::Assignee},
    {picture::kSearchByCategory, "searchCategories", StringId::ButtonSearchByCategory, SearchKind::Category},
    {picture::kSearchByWord, "searchWords", StringId::ButtonSearchByWord, SearchKind::Word},
    {picture::kSearchByPriority, "searchPriorities", StringId::ButtonSearchByPriority, SearchKind::Priority},
    {picture::kClearSearch, "clearSearch", StringId::ButtonClearSearch, SearchKind::Clear},
};

/// The same row with the entry-type button before Clear, for a dialog that may leave out whole types.
inline constexpr SearchButton kTypedSearchButtons[] = {
    kEntrySearchButtons[0],
    kEntrySearchButtons[1],
    kEntrySearchButtons[2],
    kEntrySearchButtons[3],
    {picture::kSearchByEntryType, "searchTypes", StringId::ButtonSearchByEntryType, SearchKind::EntryType},
    kEntrySearchButtons[4],
};

/// Makes a button of each row into `buttons` (as many as `rows`), with its tip as its tip and its accessible
/// name, and adds them to `layout` in order. A click on the button of a row calls `clicked` with the row's
/// index, for as long as `context` lives.
void MakeSearchButtons(std::span<const SearchButton> rows, std::span<TBitmapButton*> buttons,
                       QBoxLayout& layout, QObject& context, std::function<void(std::size_t row)> clicked);

/// Shows, on the button of each row, whether its part of `criteria` narrows the search now. Clear shows no
/// state.
void ShowSearchState(std::span<const SearchButton> rows, std::span<TBitmapButton* const> buttons,
                     const SearchCriteria& criteria);

}  // namespace qv
