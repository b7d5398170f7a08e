#pragma once

#include "search/ui/whocat/MemberListDialog.h"
#include "widgets/HelpDialog.h"

#ifndef Q_MOC_RUN
#include "search/whocat/WhoCatEdit.h"
#endif

#include <optional>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace qv {

class TAnsiEdit;
class TDatabaseSession;

/// Opens Add/Mod for a new item of the class, or for an existing item, after checking that the current
/// member may add or change it there (he is told when not). `onlyShared` is for a dialog that shows no
/// personal items: the new item is shared. Returns the item that was made or changed; nothing when the
/// dialog was refused, or cancelled before anything was stored. Category Assignment and Assign To call it for
/// their add button.
std::optional<WhoCatItem> WhoCatAddOrModify(QWidget* parent, TDatabaseSession& session, bool categories,
                                            std::optional<WhoCatItem> existing, bool onlyShared);

/// "Add" or "Modify" an assignee or a category: its name and description, whether it is a name or a group,
/// personal or shared, a resource or a person, and, through "&Membership...", its groups or names. OK
/// stays open when the name is refused or taken; see ApplyWhoCatEdit.
class TWhoCatEditDialog : public THelpDialog {
    Q_OBJECT

public:
    TWhoCatEditDialog(TDatabaseSession& session, WhoCatEditForm& form, QWidget* parent);
    ~TWhoCatEditDialog() override;

    void accept() override;

private:
    void ReadChoices();
    void FollowOwnership();
    void EnableKindChoices();
    void EditMembership();

    TDatabaseSession& session_;
    WhoCatEditForm& form_;
    TAnsiEdit* name_;
    TAnsiEdit* description_;
    QGroupBox* type_;
    QRadioButton* nameChoice_;
    QRadioButton* groupChoice_;
    QGroupBox* ownership_;
    QRadioButton* personal_;
    QRadioButton* shared_;
    QCheckBox* resource_;
    QPushButton* membership_;
};

/// The groups that a name belongs to, or the names in a group: the partners of the item that Add/Mod edits,
/// of its own class and owner, and of shared assignees those that are resources as it is. OK replaces the
/// form's partners with the selection.
class TMembershipDialog : public TMemberListDialog {
    Q_OBJECT

public:
    TMembershipDialog(TDatabaseSession& session, WhoCatEditForm& form, QWidget* parent);

    void accept() override;

private:
    WhoCatEditForm& form_;
};

}  // namespace qv
