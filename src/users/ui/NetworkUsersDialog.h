#pragma once

#include "widgets/HelpDialog.h"

#include <QListWidget>

#include <memory>

namespace qv {

struct NetworkChoice;
struct NetworkDirectory;
class TTypeAhead;

inline constexpr HelpContext kNetworkUsersHelp{240};

/// The network's groups, each with its picture, and then its users, for several to be chosen. Typing the
/// start of a name moves the caret to it.
class TNetworkUserList : public QListWidget {
    Q_OBJECT

public:
    /// Item data under Qt::UserRole: a group's place in the directory plus kGroupRow, or a user's place.
    static constexpr int kGroupRow = 0x10000;

    TNetworkUserList(const NetworkDirectory& directory, QWidget* parent = nullptr);
    ~TNetworkUserList() override;

    /// The row of a user or a group by its place in the directory.
    int RowOfUser(std::size_t place) const;
    int RowOfGroup(std::size_t place) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<TTypeAhead> typeAhead_;
    std::vector<std::string> rowNames_;
    int groupCount_ = 0;
};

/// Network Users: OK gives what was chosen. Choosing a group, or leaving it out, does the same to its users.
class TNetworkUsersDialog : public THelpDialog {
    Q_OBJECT

public:
    TNetworkUsersDialog(const NetworkDirectory& directory, QWidget* parent);
    ~TNetworkUsersDialog() override;

    void accept() override;

    const NetworkChoice& Choice() const { return *choice_; }

private:
    /// A group chosen or left out takes its users along.
    void GroupsChanged(const QItemSelection& selected, const QItemSelection& deselected);
    /// The choice as the list shows it.
    void ReadChoice();

    const NetworkDirectory& directory_;
    std::unique_ptr<NetworkChoice> choice_;
    TNetworkUserList* list_;
    bool followingGroups_ = false;
};

}  // namespace qv
