#pragma once

#include "search/ui/whocat/WhoCatDialog.h"

#ifndef Q_MOC_RUN
#include "entries/people/Criteria.h"
#endif

class QRadioButton;

namespace qv {

/// Search by Category and Search by Assignee: the items to look for, and whether an entry must have any,
/// all or none of them ("&Boolean..."). The lists open with nothing selected; "Show sea&rch" shows what the
/// view searches for now. The default-search button stands for the member's default search. A search by
/// assignees needs one selected at least.
template <class Set>
class TWhoCatSearchDialog;

class TWhoCatSearchBase : public TWhoCatDialog {
    Q_OBJECT

public:
    SetOperator WorkingOperator() const { return combine_; }

protected:
    TWhoCatSearchBase(TDatabaseSession& session, WhoCatKindMask whoCatClass, QWidget* parent);

    void SetupDialog() override;
    void StateEntered() override;
    void ShowSelectionClicked() override;

    virtual void ShowPresentSearch() = 0;
    virtual void ShowDefaultSearch() = 0;
    virtual bool MayConclude() const = 0;

    void SetWorkingOperator(SetOperator combine) { combine_ = combine; }

    /// While the default-search button closes the dialog.
    bool TakingDefault() const { return takingDefault_; }
    void UpdateOk();

private:
    void ChooseOperator();
    void TakeDefaultSearch();

    SetOperator combine_ = SetOperator::AnyOf;
    bool takingDefault_ = false;
};

template <class Set>
class TWhoCatSearchDialog : public TWhoCatSearchBase {
public:
    TWhoCatSearchDialog(TDatabaseSession& session, const Criterion<Set>& present, QWidget* parent);

    /// After OK.
    const Criterion<Set>& Result() const { return result_; }

    void accept() override;

private:
    void ShowPresentSearch() override;
    void ShowDefaultSearch() override;
    bool MayConclude() const override;

    Criterion<Set> present_;
    Criterion<Set> result_;
    Set working_;
    Set defaultSearch_;
};

using TCategorySearchDialog = TWhoCatSearchDialog<CategorySet>;
using TAssigneeSearchDialog = TWhoCatSearchDialog<AssigneeSet>;

/// "Select boolean operator": any, all or none of the selected items.
class TBooleanOperatorDialog : public THelpDialog {
    Q_OBJECT

public:
    TBooleanOperatorDialog(SetOperator combine, QWidget* parent);

    /// After OK.
    SetOperator Operator() const { return combine_; }

    void accept() override;

private:
    SetOperator combine_;
    QRadioButton* anyOf_;
    QRadioButton* allOf_;
    QRadioButton* noneOf_;
};

}  // namespace qv
