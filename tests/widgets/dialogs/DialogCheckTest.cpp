#include "support/windows/DialogCheck.h"

#include "widgets/HelpDialog.h"
#include "widgets/fields/Fields.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <gmock/gmock.h>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// A good small dialog, which each test spoils in one way.
class TSmallDialog : public THelpDialog {
public:
    TSmallDialog() : THelpDialog(QStringLiteral("Small"), HelpContext::Index, nullptr)
    {
        form_ = AddForm();
        form_->addRow(QStringLiteral("&Name:"), Named(new TAnsiEdit(30, nullptr), "name"));
        form_->addRow(QStringLiteral("&Start:"), Named(new TDateEdit, "start"));
        form_->addRow(Named(new QCheckBox(QStringLiteral("&Private")), "private"));
    }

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
    label->setFixedWidth(40);
    dialog.form_->addRow(label);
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
    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("\"remind\""), HasSubstr("is clipped"))));
    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("\"advanced\""), HasSubstr("is clipped"))));
}

TEST(DialogCheck, FindsAMnemonicUsedTwice)
{
    TSmallDialog dialog;
    dialog.form_->addRow(QStringLiteral("&Place:"), Named(new TAnsiEdit(30, nullptr), "place"));
    EXPECT_THAT(test::CheckDialog(&dialog), ElementsAre(HasSubstr("the mnemonic 'p'")));
}

TEST(DialogCheck, FindsALabelsMnemonicThatLeadsNowhere)
{
    TSmallDialog dialog;
    dialog.form_->addRow(new QLabel(QStringLiteral("&Where:")));
    EXPECT_THAT(test::CheckDialog(&dialog), ElementsAre(HasSubstr("'&Where:' has a mnemonic but no field")));
}

TEST(DialogCheck, FindsAFieldWithoutNameOrOutOfTabsReach)
{
    TSmallDialog dialog;
    auto* unnamed = new TNumberEdit;
    auto* unreachable = Named(new TNumberEdit, "hidden");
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
    other->setDefault(true);
    EXPECT_THAT(test::CheckDialog(&dialog), ElementsAre(HasSubstr("OK is not the default")));
}

}  // namespace
}  // namespace qv
