/*
 * Builds three dialogs over the database session and passes the user's choices on to the functions
 * that store them. Constructors fill the member lists and a vector of slots or assignees in step,
 * so that one row number indexes both. When the data cannot be had, the dialog is still
 * constructed, but is marked as having nothing to show and rejects itself once it is visible. Two
 * of the dialogs apply their choice in accept(); the membership dialog instead opens an editor in
 * its constructor, changes membership at each button press and closes the editor in done().
 */
#include "users/ui/MembershipDialogs.h"

#include "entries/DatabaseSession.h"
#include "storage/Messages.h"
#include "storage/userdef/UserNameTable.h"
#include "users/membership/ManagerChoice.h"
#include "users/membership/MemberAdministration.h"
#include "users/membership/MembershipEditor.h"
#include "users/membership/SharedRightsChoice.h"
#include "users/ui/LoginNames.h"
#include "widgets/QtText.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace qv {

namespace {

/// Wide enough for a login name and a shared assignee's name beside it.
constexpr int kMemberListWidthInCharacters = 24;

/// The longest caption that is not folded onto a second line.
constexpr int kCaptionLineInCharacters = 56;

QListWidget* MakeList(const char* name, QAbstractItemView::SelectionMode mode)
{
    auto* list = Named(new QListWidget, name);
    list->setSelectionMode(mode);
    // The width follows the font: at an average of 7 pixels a character the list is at least 168
    // pixels wide.
    list->setMinimumWidth(kMemberListWidthInCharacters * list->fontMetrics().averageCharWidth());
    return list;
}

QLabel* MakeCaption(const char* text, QWidget* buddy)
{
    auto* label = new QLabel(QString::fromLatin1(text));
    // A short caption stays on one line and widens the dialog; only a long one is folded above the list.
    const QFontMetrics metrics = label->fontMetrics();
    // At an average of 7 pixels a character, a caption folds once its text is wider than 392
    // pixels.
    label->setWordWrap(metrics.horizontalAdvance(label->text()) >
                       kCaptionLineInCharacters * metrics.averageCharWidth());
    if (buddy != nullptr)
        label->setBuddy(buddy);
    return label;
}

// Reads the selection, not the current row, because clearSelection() leaves the current row where
// it was. Gives -1 when nothing is selected.
int SelectedRow(const QListWidget& list)
{
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.row(selected.front());
}

}  // namespace

// Works before and after the dialog is shown. From a constructor it only sets the flag, and
// showEvent() does the rest; in a visible dialog it queues the rejection itself, so the click
// handler that called it finishes first.
void TMemberDialog::CloseWhenShown()
{
    nothingToShow_ = true;
    if (isVisible())
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void TMemberDialog::showEvent(QShowEvent* event)
{
    THelpDialog::showEvent(event);
    // Queued, so that the dialog is closed from the event loop and not in the middle of being
    // shown.
    if (nothingToShow_)
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

TDatabaseManagerDialog::TDatabaseManagerDialog(TDatabaseSession& session, QWidget* parent)
    : TMemberDialog(QStringLiteral("Database Manager"), kDatabaseManagerHelp, parent), session_(session),
      members_(MakeList("members", QAbstractItemView::SingleSelection))
{
    setObjectName(QStringLiteral("databaseManager"));
    Body()->addWidget(MakeCaption("Selected user will be the database manager", nullptr));
    Body()->addWidget(members_);

    const auto form = PrepareManagerChoice(session_);
    if (!form) {
        CloseWhenShown();
        return;
    }
    for (const MemberRow& row : form->rows) {
        members_->addItem(FromAnsi(row.text));
        slots_.push_back(row.slot);
    }
    // Without a manager row nothing is selected here, and accept() copes with that.
    if (form->managerRow)
        members_->setCurrentRow(*form->managerRow);
    connect(members_, &QListWidget::itemDoubleClicked, this, &TDatabaseManagerDialog::accept);
}

// With no row selected the choice is skipped and the dialog simply closes. A refused choice beeps
// and keeps the dialog open.
void TDatabaseManagerDialog::accept()
{
    const int row = SelectedRow(*members_);
    if (row >= 0 && !ChooseManager(session_, slots_[static_cast<std::size_t>(row)])) {
        gMessenger->Beep(DescribeError(ErrorCode));
        return;
    }
    TMemberDialog::accept();
}

// Accepting and rejecting both end here, so the member is read again after Cancel too.
void TDatabaseManagerDialog::done(int result)
{
    if (!HasNothingToShow())
        ReloadCurrentMember(session_);
    TMemberDialog::done(result);
}

TDatabaseMembershipDialog::TDatabaseMembershipDialog(TDatabaseSession& session, QWidget* parent)
    : TMemberDialog(QStringLiteral("Database Membership"), kDatabaseMembershipHelp, parent,
                    QDialogButtonBox::Close | QDialogButtonBox::Help),
      session_(session), editor_(std::make_unique<TMembershipEditor>(session)),
      users_(std::make_unique<TUserNameTable>()),
      loginNames_(MakeList("loginNames", QAbstractItemView::SingleSelection)),
      members_(MakeList("members", QAbstractItemView::SingleSelection)),
      grant_(Named(new QPushButton(QStringLiteral("&Grant Membership")), "grant")),
      revoke_(Named(new QPushButton(QStringLiteral("&Revoke Membership")), "revoke"))
{
    setObjectName(QStringLiteral("databaseMembership"));
    // The dialog changes as it goes, so it has Done in place of OK and Cancel.
    if (QPushButton* done = ButtonBox()->button(QDialogButtonBox::Close)) {
        done->setText(QStringLiteral("Done"));
        done->setObjectName(QStringLiteral("done"));
        done->setDefault(true);
    }
    auto* grid = new QGridLayout;
    grid->addWidget(MakeCaption("&Quorvane Login Names", loginNames_), 0, 0);
    grid->addWidget(loginNames_, 1, 0);
    grid->addWidget(grant_, 2, 0);
    grid->addWidget(MakeCaption("&Database Members", members_), 0, 1);
    grid->addWidget(members_, 1, 1);
    grid->addWidget(revoke_, 2, 1);
    Body()->addLayout(grid);
    for (QPushButton* button : {grant_, revoke_}) {
        // Keeps Enter on Done: an auto-default button would take over as the default when it has
        // the focus.
        button->setAutoDefault(false);
        button->setEnabled(false);
    }

    // The order matters: the names are read only once the editor has opened. If either step fails,
    // CloseSoon() closes the editor again.
    if (editor_->Open() != SetupOpening::Opened ||
        !FillLoginNames(*loginNames_, *users_, session_.systemFile)) {
        CloseSoon();
        return;
    }
    FillMembers();
    connect(loginNames_, &QListWidget::itemSelectionChanged, this, [this] { SelectionChanged(loginNames_); });
    connect(members_, &QListWidget::itemSelectionChanged, this, [this] { SelectionChanged(members_); });
    connect(loginNames_, &QListWidget::itemDoubleClicked, this, &TDatabaseMembershipDialog::Grant);
    connect(grant_, &QPushButton::clicked, this, &TDatabaseMembershipDialog::Grant);
    connect(revoke_, &QPushButton::clicked, this, &TDatabaseMembershipDialog::Revoke);
}

// Defined here because the editor and the name table are only forward declared in the header, and
// their unique_ptrs need the complete types.
TDatabaseMembershipDialog::~TDatabaseMembershipDialog() = default;

// Closes the editor whichever way the dialog ends. After CloseSoon() this is a second Close().
void TDatabaseMembershipDialog::done(int result)
{
    editor_->Close();
    TMemberDialog::done(result);
}

// Also runs on a double click. The slot comes from the item, as the rows are in name order.
// Afterwards both lists are rebuilt, so the row number is no longer valid.
void TDatabaseMembershipDialog::Grant()
{
    const int row = SelectedRow(*loginNames_);
    if (row < 0)
        return;
    if (!editor_->Grant(*users_, SlotOfRow(*loginNames_, row)) ||
        !FillLoginNames(*loginNames_, *users_, session_.systemFile))
        return CloseSoon();
    FillMembers();
}

void TDatabaseMembershipDialog::Revoke()
{
    const int row = SelectedRow(*members_);
    if (row < 0)
        return;
    // The login names are not read again here; only the member list is rebuilt.
    if (!editor_->Revoke(memberSlots_[static_cast<std::size_t>(row)]))
        return CloseSoon();
    FillMembers();
}

// Clears and refills the rows and their slots together; Revoke() would otherwise take the slot of
// another member.
void TDatabaseMembershipDialog::FillMembers()
{
    members_->clear();
    memberSlots_.clear();
    for (const MemberRow& row : editor_->Members()) {
        members_->addItem(FromAnsi(row.text));
        memberSlots_.push_back(row.slot);
    }
    // Called directly because the constructor's first fill comes before the signals are connected.
    // The fresh list has no selection, so this only updates the buttons.
    SelectionChanged(members_);
}

/// One selection at a time, across both lists, and each button for its own list's.
void TDatabaseMembershipDialog::SelectionChanged(QListWidget* list)
{
    QListWidget* other = list == loginNames_ ? members_ : loginNames_;
    // An emptied selection leaves the other list alone. For example, choosing a member while a
    // login name is selected clears that name, disables Grant and enables Revoke.
    if (!list->selectedItems().isEmpty()) {
        // Keeps the clearing from calling this method again for the other list.
        const QSignalBlocker quiet(other);
        other->clearSelection();
    }
    grant_->setEnabled(!loginNames_->selectedItems().isEmpty());
    revoke_->setEnabled(!members_->selectedItems().isEmpty());
}

// Gives up after a failure. The rejection arrives later through the event loop, so the lists are
// emptied and the buttons disabled to leave nothing to act on with the editor closed.
void TDatabaseMembershipDialog::CloseSoon()
{
    editor_->Close();
    loginNames_->clear();
    members_->clear();
    memberSlots_.clear();
    grant_->setEnabled(false);
    revoke_->setEnabled(false);
    CloseWhenShown();
}

TSharedRightsDialog::TSharedRightsDialog(TDatabaseSession& session, QWidget* parent)
    : TMemberDialog(QStringLiteral("Shared Assignee/Category Rights"), kSharedRightsHelp, parent),
      session_(session), members_(MakeList("members", QAbstractItemView::MultiSelection))
{
    setObjectName(QStringLiteral("sharedRights"));
    Body()->addWidget(MakeCaption(
        "Selected users will be allowed to add and modify shared assignees and categories", nullptr));
    Body()->addWidget(members_);

    const auto form = PrepareSharedRights(session_);
    if (!form) {
        CloseWhenShown();
        return;
    }
    for (std::size_t row = 0; row < form->rows.size(); ++row) {
        auto* item = new QListWidgetItem(FromAnsi(form->rows[row].text), members_);
        // Works for several rows because the list is in MultiSelection mode, where a click toggles
        // one row and keeps the rest.
        item->setSelected(form->hasRight[row]);
        assignees_.push_back(form->rows[row].assignee);
    }
}

// Collects assignees in row order: if the rows hold 4, 7 and 9 and the first and last are
// selected, {4, 9} is saved. An empty selection is saved as an empty list. When saving fails the
// dialog stays open with its selection.
void TSharedRightsDialog::accept()
{
    std::vector<int> chosen;
    for (int row = 0; row < members_->count(); ++row)
        if (members_->item(row)->isSelected())
            chosen.push_back(assignees_[static_cast<std::size_t>(row)]);
    if (!SaveSharedRights(session_, chosen)) {
        // A lock that another workstation holds is only a reason to try again.
        if (ErrorCode == Error::LockFailed)
            std::ignore = RefuseOpening();
        return;
    }
    TMemberDialog::accept();
}

}  // namespace qv
