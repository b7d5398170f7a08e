/*
 * Asks with three radio buttons how newly chosen names are to be combined with those the entries
 * already have. The constructor words the buttons for assignees or categories and checks the one
 * that matches the earlier choice. AskWhoCatChoice runs the dialog and reads the buttons through
 * Choice only when it was not cancelled.
 */
#include "editing/ui/multiple/WhoCatModeDialog.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

TWhoCatModeDialog::TWhoCatModeDialog(bool assignees, WhoCatChoice present, QWidget* parent)
    : THelpDialog(assignees ? QStringLiteral("Assignees") : QStringLiteral("Categories"), kWhoCatModeHelp,
                  parent),
      selectMore_(Named(new QRadioButton(assignees ? QStringLiteral("&Select more Assignees")
                                                   : QStringLiteral("&Select more Categories")),
                        "selectMore")),
      deselect_(Named(new QRadioButton(assignees ? QStringLiteral("&Deselect Assignees")
                                                 : QStringLiteral("&Deselect categories")),
                      "deselect")),
      replaceAll_(Named(new QRadioButton(assignees ? QStringLiteral("&Replace all assignees")
                                                   : QStringLiteral("&Replace all categories")),
                        "replaceAll"))
{
    setObjectName(QStringLiteral("whoCatMode"));
    auto* group = new QGroupBox(QStringLiteral("Do you want to"), this);
    auto* column = new QVBoxLayout(group);
    // The layout makes the group box the parent of the buttons, and radio buttons with the same
    // parent exclude one another.
    for (QRadioButton* button : {selectMore_, deselect_, replaceAll_})
        column->addWidget(button);
    Body()->addWidget(group);

    // NotAsked, like SelectMore, falls through to the first button, so one is checked from the
    // start.
    QRadioButton* checked = present == WhoCatChoice::Deselect     ? deselect_
                            : present == WhoCatChoice::ReplaceAll ? replaceAll_
                                                                  : selectMore_;
    checked->setChecked(true);
    checked->setFocus();
}

TWhoCatModeDialog::~TWhoCatModeDialog() = default;

WhoCatChoice TWhoCatModeDialog::Choice() const
{
    if (selectMore_->isChecked())
        return WhoCatChoice::SelectMore;
    // With one button checked at any time, neither of the first two means Replace all.
    return deselect_->isChecked() ? WhoCatChoice::Deselect : WhoCatChoice::ReplaceAll;
}

std::optional<WhoCatChoice> AskWhoCatChoice(QWidget* parent, bool assignees, WhoCatChoice present)
{
    TWhoCatModeDialog dialog(assignees, present, parent);
    if (!dialog.Run())
        return std::nullopt;
    return dialog.Choice();
}

}  // namespace qv
