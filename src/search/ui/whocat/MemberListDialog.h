#pragma once

#include "widgets/HelpDialog.h"

#ifndef Q_MOC_RUN
#include "search/ui/whocat/WhoCatListBox.h"
#include "search/whocat/TypeAhead.h"
#endif

#include <memory>

class QCheckBox;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace qv {

class TDatabaseSession;

/// The base of the small dialogs that show one list about one item: Current Selection, Select Group and/or
/// Members, Membership. "&All" and "&None" act on its list; typing the start of a name goes to it. A
/// read-only dialog has OK, All and None disabled. The list has no indent.
class TMemberListDialog : public THelpDialog {
    Q_OBJECT

public:
    TMemberListDialog(TDatabaseSession& session, const QString& title, HelpContext help, QWidget* parent,
                      std::optional<WhoCatItem> item, bool readOnly, WhoCatListOptions listOptions = {});
    ~TMemberListDialog() override;

    TWhoCatListBox& List() const { return *list_; }

    /// The item that the dialog is about; none for Current Selection.
    std::optional<WhoCatItem> Item() const { return item_; }
    bool IsReadOnly() const { return readOnly_; }

protected:
    /// Above the list, for what the dialog shows of its item.
    QVBoxLayout* Header() const { return header_; }
    QHBoxLayout* ActionRow() const { return actionRow_; }
    QPushButton* AllButton() const { return all_; }
    QPushButton* NoneButton() const { return none_; }

private:
    TWhoCatListBox* list_;
    std::optional<WhoCatItem> item_;
    bool readOnly_;
    QVBoxLayout* header_;
    QHBoxLayout* actionRow_;
    QPushButton* all_;
    QPushButton* none_;
    std::unique_ptr<TTypeAhead> typeAhead_;
};

/// Everything selected in a dialog's two lists, in one list; deselecting a row here and pressing OK
/// deselects it in its own list. It only takes items away.
class TCurrentSelectionDialog : public TMemberListDialog {
    Q_OBJECT

public:
    TCurrentSelectionDialog(QWidget* parent, TWhoCatListBox& personal, TWhoCatListBox& shared, bool readOnly);

    void accept() override;

private:
    struct Source {
        TWhoCatListBox* list;
        int row;
    };

    std::vector<Source> sources_;
};

/// A group and the names in it, each selected as it is in the list that the group came from. With
/// `clickOpens` the group itself can be chosen too ("&Group name"); without, the dialog only chooses among
/// its names. OK copies the choice back into the source list.
class TSelectMembersDialog : public TMemberListDialog {
    Q_OBJECT

public:
    TSelectMembersDialog(TWhoCatListBox& source, int groupRow, bool clickOpens, bool readOnly);

    void accept() override;

private:
    TWhoCatListBox& source_;
    int groupRow_;
    bool clickOpens_;
    QCheckBox* group_ = nullptr;
    std::vector<int> sourceRows_;
};

}  // namespace qv
