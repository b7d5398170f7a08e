/*
 * Asks what to do with the entries of a user who is no member of the database, and checks the
 * answers that TUnknownUserDialog allows. The fixture builds the question with a scripted addUser
 * callback, which counts its calls and hands out prepared results. Each test shows a dialog for
 * such a question, chooses or keeps a radio button and presses Enter; then it looks at the answer,
 * the count, or whether the dialog stayed open.
 */
#include "transfer/ui/UnknownUserDialog.h"

#include "support/Sandbox.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/Fields.h"
#include "transfer/TransferPrompts.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

namespace qv {
namespace {

using testing::IsEmpty;

class UnknownUserWindow : public TSandbox {
protected:
    UnknownUserQuestion Question(bool mayAdd)
    {
        UnknownUserQuestion question;
        question.userName = "DAVE";
        question.assigneeName = "Dave";
        question.description = "David Brown";
        question.currentMember = "Ann";
        question.mayAdd = mayAdd;
        // The count goes up first, so call 1 reads result 0. An empty script refuses each call,
        // while a script that runs out makes at() throw. Wrapping the element in std::optional
        // copies it and does not nest one optional in another. The lambda holds this, so the
        // question must not outlive the fixture.
        question.addUser = [this]() -> std::optional<MemberNumber> {
            ++adds;
            return addResults.empty() ? std::nullopt : std::optional(addResults.at(adds - 1));
        };
        return question;
    }

    int adds = 0;
    // One result per expected call, in order; nullopt stands for an add that failed.
    std::vector<std::optional<MemberNumber>> addResults;
};

TEST_F(UnknownUserWindow, AMemberCannotAddAndAssignsToHimselfByDefault)
{
    const UnknownUserQuestion question = Question(false);
    TUnknownUserDialog dialog(question, nullptr);
    ShowActive(dialog);
    EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());

    EXPECT_EQ(Find<QLabel>(dialog, "question")->text(),
              QStringLiteral("The user named 'DAVE' is not a member of this database."));
    auto* add = Find<QRadioButton>(dialog, "add");
    auto* assign = Find<QRadioButton>(dialog, "assign");
    EXPECT_FALSE(add->isEnabled());
    EXPECT_TRUE(assign->isChecked());
    // The ampersand marks S as the mnemonic, and the name at the end is the question's
    // currentMember.
    EXPECT_EQ(assign->text(), QStringLiteral("A&ssign this user's entries to Ann"));

    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Answer().choice, UnknownUserAnswer::Choice::Assigned);
    EXPECT_EQ(adds, 0);
}

TEST_F(UnknownUserWindow, EscAndTheCloseBoxLeaveTheQuestionOpenUntilOk)
{
    const UnknownUserQuestion question = Question(false);
    TUnknownUserDialog dialog(question, nullptr);
    ShowActive(dialog);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    // QWidget::close() returns false when the widget refuses the close event.
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::AltModifier);  // "Skip this user's entries."
    // The mnemonic may take effect a moment after the key press, so the test waits for the button
    // before pressing Enter.
    EXPECT_TRUE(QTest::qWaitFor([&dialog] { return Find<QRadioButton>(dialog, "skip")->isChecked(); }));
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Answer().choice, UnknownUserAnswer::Choice::Skipped);
}

TEST_F(UnknownUserWindow, TheSupervisorAddsAndAFailedAddKeepsTheDialogOpen)
{
    // The first try fails and the second yields member 7.
    addResults = {std::nullopt, MemberNumber{7}};
    const UnknownUserQuestion question = Question(true);
    TUnknownUserDialog dialog(question, nullptr);
    ShowActive(dialog);
    auto* add = Find<QRadioButton>(dialog, "add");
    EXPECT_TRUE(add->isEnabled());
    EXPECT_TRUE(add->isChecked());

    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(adds, 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(user_.TakeTexts(), std::vector<std::string>{"The user could not be added to this database.  "
                                                          "Choose another way."});

    // Nothing is chosen anew: "add" is still selected after the failure, so a second Enter repeats
    // the attempt.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(adds, 2);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Answer().choice, UnknownUserAnswer::Choice::Added);
    EXPECT_EQ(dialog.Answer().member, 7);
}

TEST_F(UnknownUserWindow, AnAddThatIsNotAllowedIsNeverTried)
{
    const UnknownUserQuestion question = Question(false);
    TUnknownUserDialog dialog(question, nullptr);
    ShowActive(dialog);
    // Even a button switched on behind the dialog's back adds nobody.
    auto* add = Find<QRadioButton>(dialog, "add");
    add->setEnabled(true);
    add->setChecked(true);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(adds, 0);
    // No answer was reached, so the dialog must stay open as well as leave addUser alone.
    EXPECT_TRUE(dialog.isVisible());
    user_.TakeTexts();
}

}  // namespace
}  // namespace qv
