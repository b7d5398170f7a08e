/*
 * Runs the Proxy command through two dialogs: one logs in as another user, the other, opened from
 * it, stores who may log in as the current one. Both fill their list together with a name table of
 * their own, and turn a row into a slot of that table with SlotOfRow() before they look up a name,
 * an ID or a right. A row number must therefore never stand in for a slot. Once an operation's
 * outcome is dealt with, ErrorCode is cleared so that it does not reach later code.
 */
#include "users/ui/ProxyDialogs.h"

#include "entries/DatabaseSession.h"
#include "storage/Messages.h"
#include "storage/userdef/UserNameTable.h"
#include "storage/userdef/UserParts.h"
#include "users/proxy/ProxyRights.h"
#include "users/proxy/ProxySession.h"
#include "users/ui/LoginNames.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

/// Wide enough for a login name.
constexpr int kListWidthInCharacters = 24;

/// The longest caption that is not folded onto a second line.
constexpr int kCaptionLineInCharacters = 56;

// The list has no parent yet; it gets one when AddCaptionedList() puts it into the dialog's
// layout. With an average character of 7 pixels it is at least 24 * 7 = 168 pixels wide.
QListWidget* MakeUserList(QAbstractItemView::SelectionMode mode)
{
    auto* list = Named(new QListWidget, "users");
    list->setSelectionMode(mode);
    list->setMinimumWidth(kListWidthInCharacters * list->fontMetrics().averageCharWidth());
    return list;
}

void AddCaptionedList(QVBoxLayout* body, const char* caption, QListWidget* list)
{
    auto* label = new QLabel(QString::fromLatin1(caption));
    // A short caption stays on one line and widens the dialog; only a long one is folded above the list.
    const QFontMetrics metrics = label->fontMetrics();
    // With an average character of 7 pixels, captions wider than 56 * 7 = 392 pixels are folded.
    // The text is measured in full, so narrow letters may fit more than 56 to the line.
    label->setWordWrap(metrics.horizontalAdvance(label->text()) >
                       kCaptionLineInCharacters * metrics.averageCharWidth());
    label->setBuddy(list);
    body->addWidget(label);
    body->addWidget(list);
}

void Disable(QDialogButtonBox* buttons, QDialogButtonBox::StandardButton which)
{
    // button() gives null when the box has no such button.
    if (QPushButton* button = buttons->button(which))
        button->setEnabled(false);
}

}  // namespace

// --- Proxy Login ---------------------------------------------------------------------------------------

TProxyLoginDialog::TProxyLoginDialog(TDatabaseSession& session, TUserSwitchFrame& frame, QWidget* parent)
    : THelpDialog(QStringLiteral("Proxy Login"), kProxyLoginHelp, parent), session_(session), frame_(frame),
      names_(std::make_unique<TUserNameTable>()), users_(MakeUserList(QAbstractItemView::SingleSelection))
{
    setObjectName(QStringLiteral("proxyLogin"));
    AddCaptionedList(Body(), "Select user", users_);
    auto* grant = Named(new QPushButton(QStringLiteral("&Grant/Revoke proxy rights")), "grantRevoke");
    grant->setAutoDefault(false);
    Body()->addWidget(grant);
    connect(grant, &QPushButton::clicked, this, &TProxyLoginDialog::GrantOrRevoke);
    // A double click takes the same path as OK, including its checks.
    connect(users_, &QListWidget::itemDoubleClicked, this, &TProxyLoginDialog::accept);

    if (FillLoginNames(*users_, *names_, session_.systemFile)) {
        users_->setCurrentRow(0);
    } else {
        ErrorCode = Error::None;  // the user was told
        Disable(ButtonBox(), QDialogButtonBox::Ok);
        grant->setEnabled(false);
    }
    users_->setFocus();
}

TProxyLoginDialog::~TProxyLoginDialog() = default;

// Closes the dialog only when the login succeeded or the session cannot go on; a refusal leaves it
// open for another try.
void TProxyLoginDialog::accept()
{
    const QList<QListWidgetItem*> selected = users_->selectedItems();
    // Asks for the selected row and not the current one, since a row can be current without being
    // selected. No selection gives -1, which the check below catches along with a row that has no
    // slot.
    const int slot = selected.isEmpty() ? -1 : SlotOfRow(*users_, users_->row(selected.front()));
    if (slot < 0)
        return gMessenger->Beep("Select the user to log in as.");

    // Stored before the dialog closes, because RunProxyCommand() reads Result() and not the value
    // of exec().
    result_ = LogInAsUser(session_, frame_, names_->Name(slot));
    ErrorCode = Error::None;  // whatever went wrong, the user was told
    switch (result_) {
    case LoginResult::LoggedIn:
        return THelpDialog::accept();
    case LoginResult::Failed:
        // Closes as a cancel would, but result_ stays Failed, whereas a real cancel leaves it
        // Refused.
        return THelpDialog::reject();
    case LoginResult::Refused:
        users_->setFocus();
        return;
    }
}

void TProxyLoginDialog::GrantOrRevoke()
{
    TGrantProxyDialog dialog(session_, this);
    dialog.exec();
}

// --- Grant/Revoke Proxy Rights -------------------------------------------------------------------------

TGrantProxyDialog::TGrantProxyDialog(TDatabaseSession& session, QWidget* parent)
    : THelpDialog(QStringLiteral("Grant/Revoke Proxy Rights"), kGrantProxyHelp, parent), session_(session),
      names_(std::make_unique<TUserNameTable>()), users_(MakeUserList(QAbstractItemView::MultiSelection))
{
    setObjectName(QStringLiteral("grantProxyRights"));
    AddCaptionedList(Body(), "Selected users will be allowed to login as you", users_);
    if (!Fill()) {
        ErrorCode = Error::None;  // the user was told
        // Fill() may have listed the names before reading the rights failed. Rows left without
        // their marks would look as if nobody had any rights.
        users_->clear();
        Disable(ButtonBox(), QDialogButtonBox::Ok);
    }
    users_->setFocus();
}

TGrantProxyDialog::~TGrantProxyDialog() = default;

// Lists the names first and then selects the rows whose slots are in the stored rights. False when
// either the names or the rights could not be read.
bool TGrantProxyDialog::Fill()
{
    TProxyRightsRecord rights;
    if (!FillLoginNames(*users_, *names_, session_.systemFile) || !rights.Read())
        return false;
    for (int row = 0; row < users_->count(); ++row)
        users_->item(row)->setSelected(rights.Has(SlotOfRow(*users_, row)));
    // NoUpdate puts the caret on the first row without disturbing the marks just set.
    if (users_->count() > 0)
        users_->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    return true;
}

// Hands over all selected rows at once, each as a slot with the user ID that the same name table
// holds for it. With nothing selected the list is empty, and it is passed on all the same.
void TGrantProxyDialog::accept()
{
    std::vector<ProxyGrantee> grantees;
    for (const QListWidgetItem* item : users_->selectedItems()) {
        const int slot = SlotOfRow(*users_, users_->row(item));
        grantees.push_back({slot, names_->UserId(slot)});
    }
    if (!GrantProxyRights(grantees)) {
        // A refusal cannot change by trying again.
        const bool refused = ErrorCode == Error::AccessFailure;
        // Only a failed lock is announced here. After it the dialog stays open with its selection,
        // so that OK can be tried again.
        if (ErrorCode == Error::LockFailed)
            gMessenger->Beep(DescribeError(ErrorCode));
        ErrorCode = Error::None;
        if (refused)
            THelpDialog::reject();
        return;
    }
    THelpDialog::accept();
}

// --- The command -----------------------------------------------------------------------------------------

bool RunProxyCommand(TDatabaseSession& session, TUserSwitchFrame& frame, QWidget* parent)
{
    // The callback captures by reference and opens the dialog only when it is called. It returns
    // the dialog's result by value, as the dialog is gone when the callback ends.
    return TerminateProxySession(session, frame, [&] {
        TProxyLoginDialog dialog(session, frame, parent);
        dialog.exec();
        return dialog.Result();
    });
}

}  // namespace qv
