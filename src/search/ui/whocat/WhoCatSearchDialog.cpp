#include "search/ui/whocat/WhoCatSearchDialog.h"

#include "entries/DatabaseSession.h"
#include "search/ui/whocat/WhoCatRun.h"
#include "search/whocat/SearchChoice.h"
#include "widgets/QtText.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {
namespace {

constexpr HelpContext kAssigneeSearchHelp{625};
constexpr HelpContext kCategorySearchHelp{630};
constexpr HelpContext kBooleanOperatorHelp{205};

template <class Set>
constexpr WhoCatKindMask kClassOf = std::is_same_v<Set, AssigneeSet> ? kAssigneeKinds : kCategoryKinds;

QString SearchCaption(WhoCatKindMask whoCatClass)
{
    return LoadText(StringId::WhoCatSearchBy) + LoadText(whoCatClass == kAssigneeKinds
                                                             ? StringId::WhoCatAssigneeWord
                                                             : StringId::WhoCatCategoryWord);
}

}  // namespace

TWhoCatSearchBase::TWhoCatSearchBase(TDatabaseSession& session, WhoCatKindMask whoCatClass, QWidget* parent)
    : TWhoCatDialog(session, SearchCaption(whoCatClass),
                    whoCatClass == kAssigneeKinds ? kAssigneeSearchHelp : kCategorySearchHelp, parent, false,
                    // A group is a search term of its own: a click on it keeps its selection while its names
                    // are chosen.
                    {.showSelectionText = QStringLiteral("Show sea&rch"),
                     .personal = {.clickOpensMembers = true},
                     .shared = {.clickOpensMembers = true}})
{
    setObjectName(QStringLiteral("whoCatSearch"));
    auto* combine = Named(new QPushButton(QStringLiteral("&Boolean..."), this), "boolean");
    combine->setAutoDefault(false);
    ActionRow()->insertWidget(ActionRow()->count() - 1, combine);
    // As in the other search dialogs, Clear drops what this dialog adds to the search: the view goes back to
    // the member's default search.
    QPushButton* defaults =
        Named(ButtonBox()->addButton(QStringLiteral("C&lear"), QDialogButtonBox::ResetRole), "defaultSearch");
    defaults->setAutoDefault(false);
    connect(combine, &QPushButton::clicked, this, [this] { ChooseOperator(); });
    connect(defaults, &QPushButton::clicked, this, [this] { TakeDefaultSearch(); });
}

void TWhoCatSearchBase::SetupDialog() {}

void TWhoCatSearchBase::UpdateOk()
{
    if (QPushButton* ok = OkButton())
        ok->setEnabled(MayConclude());
}

void TWhoCatSearchBase::StateEntered()
{
    UpdateOk();
}

void TWhoCatSearchBase::ShowSelectionClicked()
{
    // Until the user has chosen something himself, the lists show what the view searches for now.
    if (!SelectionChangedByUser())
        ShowPresentSearch();
    ShowCurrentSelection();
}

void TWhoCatSearchBase::ChooseOperator()
{
    TBooleanOperatorDialog dialog(combine_, this);
    if (dialog.Run())
        combine_ = dialog.Operator();
}

void TWhoCatSearchBase::TakeDefaultSearch()
{
    combine_ = SetOperator::AnyOf;
    ShowDefaultSearch();
    // The default search is taken as it is, even when it names nobody.
    takingDefault_ = true;
    accept();
    takingDefault_ = false;
}

template <class Set>
TWhoCatSearchDialog<Set>::TWhoCatSearchDialog(TDatabaseSession& session, const Criterion<Set>& present,
                                              QWidget* parent)
    : TWhoCatSearchBase(session, kClassOf<Set>, parent), present_(present), result_(present),
      defaultSearch_(DefaultSearch<Set>(session))
{
    BindLists(kClassOf<Set>, SelectionOf(working_), true, session.header.IsNetworkDatabase());
}

template <class Set>
bool TWhoCatSearchDialog<Set>::MayConclude() const
{
    int selected = 0;
    for (const TWhoCatListBox* list : ShownLists())
        selected += list->SelectedCount();
    return MayConcludeSearch(working_, static_cast<std::size_t>(selected));
}

template <class Set>
void TWhoCatSearchDialog<Set>::ShowPresentSearch()
{
    working_ = present_.selection;
    for (TWhoCatListBox* list : ShownLists())
        list->Transfer(TWhoCatListBox::TransferMode::Show);
    SetWorkingOperator(present_.combine);
    UpdateButtons(false);
}

template <class Set>
void TWhoCatSearchDialog<Set>::ShowDefaultSearch()
{
    working_ = defaultSearch_;
    for (TWhoCatListBox* list : ShownLists())
        list->Transfer(TWhoCatListBox::TransferMode::Show);
    UpdateButtons(false);
}

template <class Set>
void TWhoCatSearchDialog<Set>::accept()
{
    if (!TakingDefault() && !MayConclude())
        return;
    for (TWhoCatListBox* list : ShownLists())
        list->Transfer(TWhoCatListBox::TransferMode::Read);
    result_ = ConcludeSearch(present_, working_, WorkingOperator(), defaultSearch_, SharedList().IsBound());
    TWhoCatSearchBase::accept();
}

template class TWhoCatSearchDialog<CategorySet>;
template class TWhoCatSearchDialog<AssigneeSet>;

TBooleanOperatorDialog::TBooleanOperatorDialog(SetOperator combine, QWidget* parent)
    : THelpDialog(QStringLiteral("Select boolean operator"), kBooleanOperatorHelp, parent), combine_(combine)
{
    setObjectName(QStringLiteral("booleanOperator"));
    Body()->addWidget(new QLabel(QStringLiteral("Find each entry assigned to:"), this));
    anyOf_ =
        Named(new QRadioButton(QStringLiteral("Any of the selected items.  (operator &OR)"), this), "anyOf");
    allOf_ =
        Named(new QRadioButton(QStringLiteral("All of the selected items.  (operator &AND)"), this), "allOf");
    noneOf_ = Named(new QRadioButton(QStringLiteral("None of the selected items.  (operator &NOT)"), this),
                    "noneOf");
    auto* group = new QButtonGroup(this);
    for (QRadioButton* button : {anyOf_, allOf_, noneOf_}) {
        group->addButton(button);
        Body()->addWidget(button);
    }
    QRadioButton* checked = combine == SetOperator::AnyOf   ? anyOf_
                            : combine == SetOperator::AllOf ? allOf_
                                                            : noneOf_;
    checked->setChecked(true);
    checked->setFocus();
}

void TBooleanOperatorDialog::accept()
{
    combine_ = anyOf_->isChecked()   ? SetOperator::AnyOf
               : allOf_->isChecked() ? SetOperator::AllOf
                                     : SetOperator::NoneOf;
    THelpDialog::accept();
}

std::optional<Criterion<CategorySet>> RunWhoCatSearch(QWidget* parent, const Criterion<CategorySet>& present)
{
    TCategorySearchDialog dialog(gDatabase, present, parent);
    if (!dialog.Run())
        return std::nullopt;
    return dialog.Result();
}

std::optional<Criterion<AssigneeSet>> RunWhoCatSearch(QWidget* parent, const Criterion<AssigneeSet>& present)
{
    TAssigneeSearchDialog dialog(gDatabase, present, parent);
    if (!dialog.Run())
        return std::nullopt;
    return dialog.Result();
}

}  // namespace qv
