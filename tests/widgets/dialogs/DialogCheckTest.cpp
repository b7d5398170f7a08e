/*
 * Tries test::CheckDialog() on a small dialog that it should pass and on copies of it that each
 * carry one or two faults. CheckDialog() returns a list of problem texts, so a good dialog gives
 * an empty list, and the other tests match fragments of the texts they expect. ElementsAre also
 * fails on an extra problem, while Contains lets other problems stand beside the expected one. The
 * later tests turn to what the check leaves behind: the chosen radio button, the focus and the
 * default button must be as they were before it ran.
 */
#include "support/windows/DialogCheck.h"

#include "widgets/HelpDialog.h"
#include "widgets/fields/Fields.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <gmock/gmock.h>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// A good small dialog, which each test spoils in one way.
class TSmallDialog : public THelpDialog {
public:
    // Takes the mnemonics n, s and p, so a row added by a test needs another letter unless the
    // clash is what the test is after. Each field gets an objectName, because the check reports a
    // field that has none.
    TSmallDialog() : THelpDialog(QStringLiteral("Small"), HelpContext::Index, nullptr)
    {
        form_ = AddForm();
        form_->addRow(QStringLiteral("&Name:"), Named(new TAnsiEdit(30, nullptr), "name"));
        form_->addRow(QStringLiteral("&Start:"), Named(new TDateEdit, "start"));
        form_->addRow(Named(new QCheckBox(QStringLiteral("&Private")), "private"));
    }

    // Tests add their rows here after construction. The layout gives an added widget a parent,
    // which then owns it, so the bare new in the tests needs no delete.
    QFormLayout* form_;
};

TEST(DialogCheck, PassesAGoodDialog)
{
    TSmallDialog dialog;
    EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());
}

TEST(DialogCheck, FindsAClippedLabel)
{
    TSmallDialog dialog;
    auto* label = Named(new QLabel(QStringLiteral("A long explanation of what this is for")), "explanation");
    // Far too narrow for the sentence, which a label without word wrap keeps on one line.
    label->setFixedWidth(40);
    dialog.form_->addRow(label);
    // The one label gives exactly two problems, and both name it.
    EXPECT_THAT(test::CheckDialog(&dialog),
                ElementsAre(HasSubstr("\"explanation\""), HasSubstr("\"explanation\"")));
}

TEST(DialogCheck, FindsAClippedCheckBoxAndButton)
{
    TSmallDialog dialog;
    auto* box = Named(new QCheckBox(QStringLiteral("&Remind me of every occurrence")), "remind");
    box->setMaximumWidth(50);
    auto* button = Named(new QPushButton(QStringLiteral("&Advanced Options...")), "advanced");
    button->setMaximumWidth(30);
    dialog.form_->addRow(box);
    dialog.form_->addRow(button);
    const auto problems = test::CheckDialog(&dialog);
    // Contains rather than ElementsAre: each widget must be reported as clipped, but the number
    // and order of the problems are left open.
    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("\"remind\""), HasSubstr("is clipped"))));
    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("\"advanced\""), HasSubstr("is clipped"))));
}

TEST(DialogCheck, FindsAMnemonicUsedTwice)
{
    TSmallDialog dialog;
    // Clashes with "&Private" of the small dialog. The message names the letter in lower case.
    dialog.form_->addRow(QStringLiteral("&Place:"), Named(new TAnsiEdit(30, nullptr), "place"));
    EXPECT_THAT(test::CheckDialog(&dialog), ElementsAre(HasSubstr("the mnemonic 'p'")));
}

TEST(DialogCheck, FindsALabelsMnemonicThatLeadsNowhere)
{
    TSmallDialog dialog;
    // A label added as a row of its own has no buddy. In the rows added as text plus field,
    // QFormLayout makes the label and sets the field as its buddy, so those mnemonics lead
    // somewhere.
    dialog.form_->addRow(new QLabel(QStringLiteral("&Where:")));
    EXPECT_THAT(test::CheckDialog(&dialog), ElementsAre(HasSubstr("'&Where:' has a mnemonic but no field")));
}

TEST(DialogCheck, FindsAFieldWithoutNameOrOutOfTabsReach)
{
    TSmallDialog dialog;
    auto* unnamed = new TNumberEdit;
    auto* unreachable = Named(new TNumberEdit, "hidden");
    // ClickFocus leaves out the Tab bit of the focus policy, so the field takes the focus from the
    // mouse only.
    unreachable->setFocusPolicy(Qt::ClickFocus);
    dialog.form_->addRow(QStringLiteral("&Count:"), unnamed);
    dialog.form_->addRow(QStringLiteral("&Limit:"), unreachable);
    EXPECT_THAT(test::CheckDialog(&dialog), ElementsAre(HasSubstr("has no objectName"),
                                                        HasSubstr("\"hidden\" cannot be reached with Tab")));
}

TEST(DialogCheck, FindsAnOkThatIsNotTheDefault)
{
    TSmallDialog dialog;
    auto* other = Named(new QPushButton(QStringLiteral("&Extra")), "extra");
    dialog.form_->addRow(other);
    // Done after addRow(), since setDefault() tells the dialog that the button belongs to, and
    // before that the button has no parent.
    other->setDefault(true);
    EXPECT_THAT(test::CheckDialog(&dialog), ElementsAre(HasSubstr("OK is not the default")));
}

/// Three radio buttons of one exclusive set, in a group box: by a button group or as auto-exclusive siblings.
std::vector<QRadioButton*> AddChoices(TSmallDialog& dialog, bool buttonGroup, int checked)
{
    // The box is the parent of the buttons once the layout has them. That makes them siblings,
    // which is what auto-exclusive radio buttons need when there is no button group.
    auto* box = Named(new QGroupBox(QStringLiteral("Repeat")), "repeat");
    auto* layout = new QVBoxLayout(box);
    auto* group = buttonGroup ? new QButtonGroup(box) : nullptr;
    std::vector<QRadioButton*> choices;
    for (const char* name : {"daily", "weekly", "monthly"}) {
        auto* choice = Named(new QRadioButton(QStringLiteral("%1").arg(QLatin1String(name))), name);
        layout->addWidget(choice);
        if (group)
            group->addButton(choice);
        choices.push_back(choice);
    }
    // A negative index leaves all three unchecked; 0 to 2 checks daily, weekly or monthly.
    if (checked >= 0)
        choices[static_cast<std::size_t>(checked)]->setChecked(true);
    dialog.form_->addRow(box);
    return choices;
}

TEST(DialogCheck, ReachesExclusiveButtonsFromTheOneThatTabEntersAndLeavesTheChoiceAlone)
{
    // Both kinds of exclusive set, each with one button checked and with none.
    const struct {
        bool buttonGroup;
        int checked;
    } cases[] = {{true, 1}, {false, 2}, {true, -1}, {false, -1}};
    for (const auto& [buttonGroup, checked] : cases) {
        TSmallDialog dialog;
        const auto choices = AddChoices(dialog, buttonGroup, checked);
        EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty()) << buttonGroup << " " << checked;
        // Arrow keys check the radio button they move to, so the check has to restore the choice.
        // With checked at -1 the comparison is false for each i, so no button may be left checked.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(choices[static_cast<std::size_t>(i)]->isChecked(), i == checked) << i;
    }
}

/// Swallows the arrow keys, as a button that handled them itself would.
class TArrowEater : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Only presses of the four arrows are swallowed. Tab and the other keys still get
            // through, so the focus can enter and leave the group.
            if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

TEST(DialogCheck, FindsExclusiveButtonsThatTheArrowsDoNotReach)
{
    TSmallDialog dialog;
    const auto choices = AddChoices(dialog, true, 1);
    TArrowEater eater;
    // Only daily loses its arrow keys. The problems name the two other buttons, weekly among them
    // although it is the checked one, and not daily itself.
    choices[0]->installEventFilter(&eater);
    EXPECT_THAT(test::CheckDialog(&dialog),
                ElementsAre(HasSubstr("\"weekly\" 'weekly' cannot be reached with the arrow keys from"),
                            HasSubstr("\"monthly\" 'monthly' cannot be reached with the arrow keys from")));
    EXPECT_TRUE(choices[1]->isChecked());
}

TEST(DialogCheck, ChecksTheDefaultAsTheDialogOpensAndGivesTheFocusBack)
{
    // Tab round a dialog that ends on Cancel or Help would make that button the default for as long as it
    // has the focus.
    for (const int fieldsAfter : {0, 1, 2}) {
        TSmallDialog dialog;
        dialog.show();
        // The window must be active, because QApplication::focusWidget() reports a widget of the
        // active window only.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("name"));
        name->setFocus();
        for (int extra = 0; extra < fieldsAfter; ++extra)
            dialog.form_->addRow(Named(new QCheckBox(QStringLiteral("Box %1").arg(extra)), "extra"));
        EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty()) << fieldsAfter;
        // The check moves the focus about as it tries the keys, and must return it to the field
        // that had it before.
        EXPECT_EQ(QApplication::focusWidget(), name) << fieldsAfter;
        EXPECT_TRUE(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isDefault());
    }
}

}  // namespace
}  // namespace qv
