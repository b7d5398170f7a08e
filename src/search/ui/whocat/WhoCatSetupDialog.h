#pragma once

#include "search/ui/whocat/WhoCatDialog.h"

class QPushButton;

namespace qv {

class TDatabaseSession;

/// Category Setup and Assignee Setup: the member adds, changes and deletes personal items, and shared ones
/// with the right to; sets up which names belong to which groups; and makes the selection his default
/// assignment (what his new entries receive) or his default search (what his views search by default).
/// The dialog itself only moves the selection; the checks and the locks are those of search/whocat.
class TWhoCatSetupDialog : public TWhoCatDialog {
    Q_OBJECT

public:
    TWhoCatSetupDialog(TDatabaseSession& session, bool categories, QWidget* parent);
    ~TWhoCatSetupDialog() override;

protected:
    void SetupDialog() override;
    void StateEntered() override;

private:
    struct Working;

    void AddItem();
    void ModifyItem();
    void DeleteItem();
    void ShowDefaultAssignment();
    void ShowDefaultSearch();
    void SetDefaultAssignmentClicked();
    void SetDefaultSearchClicked();

    void FollowFocus(QWidget* now);
    void EnableItemButtons(bool on);
    void UpdateSetButtons();
    void ReadSelection();
    void ShowWorking();

    bool categories_;
    std::unique_ptr<Working> working_;
    QPushButton* add_;
    QPushButton* modify_;
    QPushButton* delete_;
    QPushButton* setAssignment_;
    QPushButton* setSearch_;
    QMetaObject::Connection focusWatch_;
};

}  // namespace qv
