/*
 * Builds a row of picture buttons from a table and later lights those whose part of the criteria
 * is in force. The two functions are tied together by index alone: buttons[row] belongs to
 * rows[row]. Both therefore need the same table, and the buttons must have been made before their
 * state is shown.
 */
#include "search/ui/SearchButtons.h"

#include "search/SearchCriteria.h"
#include "storage/EntryType.h"
#include "widgets/HelpDialog.h"
#include "widgets/QtText.h"
#include "widgets/pictures/BitmapButton.h"

#include <QBoxLayout>

namespace qv {

void MakeSearchButtons(std::span<const SearchButton> rows, std::span<TBitmapButton*> buttons,
                       QBoxLayout& layout, QObject& context, std::function<void(std::size_t row)> clicked)
{
    // Stops at the shorter span. Six typed rows with room for five buttons would lose the last,
    // Clear.
    for (std::size_t row = 0; row < rows.size() && row < buttons.size(); ++row) {
        const SearchButton& kind = rows[row];
        TBitmapButton* button = Named(new TBitmapButton(kind.picture), kind.name);
        button->setToolTip(LoadText(kind.tip));
        button->setAccessibleName(LoadText(kind.tip));
        // Each connection keeps its own copy of the function, but whatever that function refers to
        // must last as long as the context.
        QObject::connect(button, &QAbstractButton::clicked, &context, [clicked, row] { clicked(row); });
        layout.addWidget(button);
        buttons[row] = button;
    }
}

void ShowSearchState(std::span<const SearchButton> rows, std::span<TBitmapButton* const> buttons,
                     const SearchCriteria& criteria)
{
    for (std::size_t row = 0; row < rows.size() && row < buttons.size(); ++row) {
        switch (rows[row].kind) {
        case SearchKind::Assignee:
            // Asks for the flag, not the set: a default selection leaves the button unlit even
            // when it names assignees.
            buttons[row]->SetState(criteria.whoCat.assignees.isExplicit);
            break;
        case SearchKind::Category:
            buttons[row]->SetState(criteria.whoCat.categories.isExplicit);
            break;
        case SearchKind::Word:
            buttons[row]->SetState(criteria.words.has_value());
            break;
        case SearchKind::Priority:
            buttons[row]->SetState(!criteria.priorities.IsOpen());
            break;
        case SearchKind::EntryType:
            buttons[row]->SetState(criteria.types != kAllTypes);
            break;
        default:
            break;  // Clear and the repeats narrow nothing themselves
        }
    }
}

}  // namespace qv
