/*
 * Builds a grid of picture buttons from one fixed table and turns a click into a view command.
 * Each row of the table joins a button's name, label and icon to the view type that decides
 * whether it is enabled and the command that it sends. The dialog opens no view itself: it closes
 * and hands the command to the caller's function.
 */
#include "shell/app/ViewChooser.h"

#include "entries/ViewType.h"
#include "widgets/Icons.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QTimer>
#include <QToolButton>

namespace qv {

const std::vector<TViewChooserDialog::Choice>& TViewChooserDialog::Choices()
{
    // The mnemonic letters must differ from each other; Messages takes E because Monthly Planner
    // has M.
    static const std::vector<Choice> kChoices = {
        {"dailyPlanner", "&Daily Planner", "daily-planner", ViewType::DailyPlanner, CommandId::DailyPlanner},
        {"weeklyPlanner", "&Weekly Planner", "weekly-planner", ViewType::WeeklyPlanner,
         CommandId::WeeklyPlanner},
        {"monthlyPlanner", "&Monthly Planner", "monthly-planner", ViewType::MonthlyPlanner,
         CommandId::MonthlyPlanner},
        {"scheduler", "&Scheduler", "scheduler", ViewType::Scheduler, CommandId::Scheduler},
        {"taskList", "&Task List", "task-list", ViewType::TaskList, CommandId::TaskList},
        {"addressBook", "&Address Book", "address-book", ViewType::AddressBook, CommandId::AddressBook},
        {"notebook", "&Notebook", "notebook", ViewType::Notebook, CommandId::Notebook},
        {"messages", "M&essages", "messages", ViewType::Messages, CommandId::Messages},
        {"globalList", "&Global List", "global-list", ViewType::GlobalList, CommandId::GlobalList},
    };
    return kChoices;
}

TViewChooserDialog::TViewChooserDialog(std::function<bool(ViewType)> canMake,
                                       std::function<void(CommandId)> open, QWidget* parent)
    : TSplashDialog(QStringLiteral("Please select a view:"), kViewChooserHelp, parent,
                    QDialogButtonBox::Cancel | QDialogButtonBox::Help)
{
    auto* grid = new QGridLayout;
    Body()->addLayout(grid);
    int index = 0;
    for (const Choice& choice : Choices()) {
        auto* button = Named(new QToolButton, choice.objectName);
        button->setText(QString::fromLatin1(choice.label));
        button->setIcon(LoadIcon(choice.icon));
        button->setIconSize(QSize(48, 48));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setEnabled(canMake(choice.view));
        // Both lambdas hold copies of `open` and the command, and the timer hangs on the
        // application, so the call still happens if the dialog has been destroyed by then.
        connect(button, &QToolButton::clicked, this, [this, open, command = choice.command] {
            reject();
            // The view opens once the dialog is gone, as a command posted to the frame would.
            QTimer::singleShot(0, QCoreApplication::instance(), [open, command] { open(command); });
        });
        // Three buttons to a row: the fifth choice, index 4, lands in row 1, column 1, counted
        // from 0.
        grid->addWidget(button, index / 3, index % 3);
        ++index;
    }
}

}  // namespace qv
