/*
 * Lists the system's login names and runs the operations that add, change and delete them or bring
 * them in from the network. The constructor takes the setup lock before it reads the names, and
 * the lock is held until the dialog is destroyed. Each operation works on the session, then passes
 * through AfterOperation(), which clears ErrorCode, and Refill(), which reads the names again.
 * Rows are turned into slots through the name table in THold, so list and table must be filled
 * together.
 */
#include "users/ui/SystemUserDialog.h"

#include "entries/DatabaseSession.h"
#include "entries/SessionServices.h"
#include "search/whocat/SetupLocks.h"
#include "storage/Messages.h"
#include "storage/userdef/UserNameTable.h"
#include "users/notices/NetLibraryBinding.h"
#include "users/system/NetworkUsers.h"
#include "users/system/SystemUsers.h"
#include "users/ui/LoginNames.h"
#include "users/ui/NetworkUsersDialog.h"
#include "users/ui/UserSetupDialog.h"
#include "widgets/QtText.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

/// The setup lock, and the copy of the name table that the list shows.
class TSystemUserDialog::THold {
public:
    // Empty until the lock has been taken; the destructor tells by it whether this dialog ever
    // held the lock.
    std::optional<TRecordLock> setupLock;
    TUserNameTable names;
};

namespace {

// Null both when the session has no network service and when its service is of another kind.
const NetLibraryBinding* NetworkOf(const TDatabaseSession& session)
{
    return dynamic_cast<const NetLibraryBinding*>(session.services.network);
}

/// The operations have told the user of what went wrong, except of a right that he lacks.
void AfterOperation()
{
    if (ErrorCode == Error::AccessFailure)
        gMessenger->Beep("Only the Supervisor sets up the system's users.");
    ErrorCode = Error::None;
}

}  // namespace

TSystemUserDialog::TSystemUserDialog(TDatabaseSession& session, QWidget* parent)
    : THelpDialog(QStringLiteral("System User Setup"), kSystemUserSetupHelp, parent,
                  QDialogButtonBox::Close | QDialogButtonBox::Help),
      session_(session), hold_(std::make_unique<THold>()), loginNames_(Named(new QListWidget, "loginNames")),
      useBindery_(Named(new QPushButton(QStringLiteral("&Use Bindery")), "useBindery"))
{
    setObjectName(QStringLiteral("systemUserSetup"));
    auto* row = new QHBoxLayout;
    row->addWidget(loginNames_, 1);
    auto* buttons = new QVBoxLayout;
    const struct {
        const char* text;
        const char* name;
        void (TSystemUserDialog::*run)();
    } kButtons[] = {
        {"A&dd", "add", &TSystemUserDialog::CmAdd},
        {"&Modify", "modify", &TSystemUserDialog::CmModify},
        {"De&lete", "delete", &TSystemUserDialog::CmDelete},
    };
    // The three commands differ only in text, object name and method, so they are wired from one
    // table.
    for (const auto& [text, name, run] : kButtons) {
        auto* button = Named(new QPushButton(QString::fromLatin1(text)), name);
        // Keeps Enter for Done, the dialog's default button.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, run);
        buttons->addWidget(button);
    }
    useBindery_->setAutoDefault(false);
    connect(useBindery_, &QPushButton::clicked, this, &TSystemUserDialog::UseBindery);
    buttons->addWidget(useBindery_);
    buttons->addStretch(1);
    row->addLayout(buttons);
    Body()->addLayout(row);

    QPushButton* done = ButtonBox()->button(QDialogButtonBox::Close);
    done->setText(QStringLiteral("Done"));
    done->setDefault(true);

    connect(loginNames_, &QListWidget::itemDoubleClicked, this, &TSystemUserDialog::CmModify);

    const NetLibraryBinding* network = NetworkOf(session_);
    const auto service = network != nullptr ? network->NameOfNameService() : std::nullopt;
    if (service)
        useBindery_->setText(QStringLiteral("&Use ") + FromAnsi(*service));
    // The button is shown only when the network names its service, and it then carries that name:
    // a service called X gives "Use X".
    useBindery_->setVisible(service.has_value());

    // Leaving here keeps ready_ false and the list empty. RunSystemUserSetup() then never shows
    // the dialog.
    if (!TakeSetupLock(hold_->setupLock, session_.engine, misc::kUsersTableLock, LockType::Write))
        return;
    ready_ = FillLoginNames(*loginNames_, hold_->names, session_.systemFile);
    if (loginNames_->count() > 0)
        loginNames_->setCurrentRow(0);
    loginNames_->setFocus();
}

// Without the lock nothing was changed here, so there is nothing to read afresh. With it, the
// record is read while the lock is still held, since hold_ is released only after this body. If
// the read fails, session_.member stays as it was.
TSystemUserDialog::~TSystemUserDialog()
{
    if (!hold_->setupLock)
        return;
    const TKeepError keep;
    if (auto member = ReadMemberRecord(session_.engine, session_.member.record, LockType::Read))
        session_.member = *member;
}

void TSystemUserDialog::Refill()
{
    // Noted before the list is filled again, so that the caret can return to about the same place.
    const int row = loginNames_->currentRow();
    // With names that cannot be read the dialog would work on stale slots, so it closes.
    if (!FillLoginNames(*loginNames_, hold_->names, session_.systemFile))
        return reject();
    // After the last of five names is deleted, row 4 becomes row 3. With no current row, -1
    // becomes 0.
    loginNames_->setCurrentRow(std::clamp(row, 0, loginNames_->count() - 1));
}

int TSystemUserDialog::SelectedSlot() const
{
    return SlotOfRow(*loginNames_, loginNames_->currentRow());
}

// Refills whatever came of the addition, while CmModify() and CmDelete() do so only when something
// changed.
void TSystemUserDialog::CmAdd()
{
    UserSetupRecord request{.request = UserRequest::SystemUser};
    std::ignore = AddSystemUser(session_, request);
    // Comes before Refill(), so that reading the names starts with ErrorCode clear.
    AfterOperation();
    Refill();
}

void TSystemUserDialog::CmModify()
{
    const int slot = SelectedSlot();
    if (slot == kNoUser)
        return;
    const bool changed = ModifySystemUser(session_, slot);
    AfterOperation();
    if (changed)
        Refill();
}

void TSystemUserDialog::CmDelete()
{
    const int slot = SelectedSlot();
    if (slot == kNoUser)
        return;
    const bool deleted = DeleteSystemUser(session_, slot);
    AfterOperation();
    if (deleted)
        Refill();
}

// Reads the network's users and groups, lets the administrator choose among them and adds the
// chosen ones. Cancelling adds nothing.
void TSystemUserDialog::UseBindery()
{
    const NetLibraryBinding* network = NetworkOf(session_);
    if (network == nullptr)
        return;
    // Lives as long as this method, because the dialog refers to it. The choice's flags go by
    // place, so AddBinderyUsers() must get this same directory.
    NetworkDirectory directory;
    {
        // Covers only the reading, so that the busy state has ended when the dialog opens.
        const TBusyScope busy(*session_.services.frame);
        directory = network->ReadBindery();
    }
    TNetworkUsersDialog dialog(directory, this);
    if (!dialog.Run())
        return;
    std::ignore = AddBinderyUsers(session_, directory, dialog.Choice());
    AfterOperation();
    Refill();
}

void RunSystemUserSetup(QWidget* parent)
{
    if (!MaySetUpSystemUsers(gDatabase))
        return gMessenger->Beep("Only the Supervisor sets up the system's users.");
    {
        // The inner block destroys the dialog, and with it releases the setup lock, before the
        // views search again.
        TSystemUserDialog dialog(gDatabase, parent);
        if (dialog.IsReady())
            dialog.exec();
    }
    // New members and shared groups change what the views find and how they lay out their people.
    gDatabase.services.frame->RecomputeViewSearches();
}

}  // namespace qv
