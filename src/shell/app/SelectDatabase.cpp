/*
 * Asks a user who has no open database what to do next, and then does it. The dialog only records
 * a choice and closes; the function that ran it reads that choice and starts the database dialog
 * in the matching mode. The two dialogs are therefore not open at the same time.
 */
#include "shell/app/SelectDatabase.h"

#include "shell/database/DatabaseCommands.h"
#include "storage/userdef/UserProfile.h"
#include "storage/userdef/UserSlots.h"
#include "widgets/pictures/BitmapButton.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr HelpContext kSelectDatabaseHelp{2604};

}  // namespace

TSelectDatabaseDialog::TSelectDatabaseDialog(bool selectCaption, QWidget* parent)
    : THelpDialog(selectCaption ? QStringLiteral("Select or Create New Database")
                                : QStringLiteral("No Databases Found"),
                  kSelectDatabaseHelp, parent, QDialogButtonBox::NoButton)
{
    Body()->addWidget(Named(
        new QLabel(QStringLiteral("Create a new database, or open one that exists, to work with Quorvane.")),
        "prompt"));
    // The base class was given NoButton, so this constructor fills the box itself.
    QDialogButtonBox* buttons = ButtonBox();
    QPushButton* create =
        Named(buttons->addButton(QStringLiteral("&New"), QDialogButtonBox::ActionRole), "new");
    QPushButton* open =
        Named(buttons->addButton(QStringLiteral("&Open"), QDialogButtonBox::ActionRole), "open");
    QPushButton* leave =
        Named(buttons->addButton(QStringLiteral("E&xit"), QDialogButtonBox::ActionRole), "exit");
    // Help comes last, after the buttons that the box has ordered for Tab among themselves.
    Named(buttons->addButton(QDialogButtonBox::Help), "help");
    ShowButtonPictures(*buttons);
    // Enter means Open, which stays available even where New is greyed below.
    open->setDefault(true);
    // Public may not create the databases of a workgroup.
    create->setEnabled(gUserNumber != kPublicSlot || gUserProfile.singleUserInstallation);

    connect(create, &QPushButton::clicked, this, [this] { Choose(Choice::New); });
    connect(open, &QPushButton::clicked, this, [this] { Choose(Choice::Open); });
    connect(leave, &QPushButton::clicked, this, [this] { Choose(Choice::Exit); });
}

// Stores the choice before closing, because the result of exec() is not looked at: each of the
// three buttons closes by reject(), just as Escape does. A dialog closed without one of them keeps
// the initial Exit.
void TSelectDatabaseDialog::Choose(Choice choice)
{
    chosen_ = choice;
    reject();  // the database dialog runs once this one has closed
}

bool SelectOrCreateDatabase(QWidget* parent, bool selectCaption)
{
    TSelectDatabaseDialog dialog(selectCaption, parent);
    dialog.exec();
    switch (dialog.Chosen()) {
    case TSelectDatabaseDialog::Choice::New:
        RunDatabaseDialog(parent, DatabaseDialogMode::New, false);
        return true;
    case TSelectDatabaseDialog::Choice::Open:
        RunDatabaseDialog(parent, DatabaseDialogMode::Open, false);
        return true;
    case TSelectDatabaseDialog::Choice::Exit:
        break;
    }
    return false;
}

}  // namespace qv
