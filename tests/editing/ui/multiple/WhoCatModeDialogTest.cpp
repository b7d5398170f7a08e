/*
 * Checks the small dialog that asks how picked names combine with those an entry already has. The
 * first two tests build the dialog directly and look at its opening state and its words; the last
 * goes through AskWhoCatChoice, which shows the dialog and returns the answer, or nothing after
 * Cancel.
 */
#include "editing/ui/multiple/WhoCatModeDialog.h"

#include "support/Sandbox.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"

#include <QRadioButton>
#include <QTest>
#include <gmock/gmock.h>

namespace qv {
namespace {

using testing::IsEmpty;

class WhoCatModeDialogTest : public TSandbox {};

TEST_F(WhoCatModeDialogTest, OpensOnTheChoiceMadeBeforeAndOnSelectMoreAtFirst)
{
    const struct {
        WhoCatChoice present;
        const char* checked;
    } cases[] = {
        {WhoCatChoice::NotAsked, "selectMore"},
        {WhoCatChoice::SelectMore, "selectMore"},
        {WhoCatChoice::Deselect, "deselect"},
        {WhoCatChoice::ReplaceAll, "replaceAll"},
    };
    for (const auto& [present, checked] : cases) {
        TWhoCatModeDialog dialog(true, present, nullptr);
        // The focus can be checked only in an active window.
        ShowActive(dialog);
        auto* button = Find<QRadioButton>(dialog, checked);
        EXPECT_TRUE(button->isChecked()) << checked;
        EXPECT_EQ(QApplication::focusWidget(), button) << checked;
        // NotAsked never comes back as a choice: the dialog turns it into SelectMore, the button
        // it then has checked.
        EXPECT_EQ(dialog.Choice(), present == WhoCatChoice::NotAsked ? WhoCatChoice::SelectMore : present);
    }
}

TEST_F(WhoCatModeDialogTest, SpeaksOfAssigneesOrCategoriesAndIsWorkableFromTheKeyboard)
{
    for (const bool assignees : {true, false}) {
        TWhoCatModeDialog dialog(assignees, WhoCatChoice::NotAsked, nullptr);
        EXPECT_EQ(dialog.windowTitle(),
                  assignees ? QStringLiteral("Assignees") : QStringLiteral("Categories"));
        EXPECT_EQ(Find<QRadioButton>(dialog, "deselect")->text(),
                  assignees ? QStringLiteral("&Deselect Assignees") : QStringLiteral("&Deselect categories"));
        EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());
    }
}

TEST_F(WhoCatModeDialogTest, OkGivesTheChoiceAndCancelNone)
{
    const struct {
        // The focus starts on Select more, so one Down reaches Deselect and two reach Replace all.
        // In the last case the button has moved as well, but Escape must still give no answer.
        int downs;  // from Select more
        Qt::Key end;
        std::optional<WhoCatChoice> answer;
    } cases[] = {
        {1, Qt::Key_Return, WhoCatChoice::Deselect},
        {2, Qt::Key_Return, WhoCatChoice::ReplaceAll},
        {1, Qt::Key_Escape, std::nullopt},
    };
    for (const auto& [downs, end, answer] : cases) {
        // Set up first, because AskWhoCatChoice returns only when the dialog has closed.
        TWhenShown press("whoCatMode", [downs, end](QWidget* dialog) {
            for (int n = 0; n < downs; ++n)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(dialog, end);
        });
        EXPECT_EQ(AskWhoCatChoice(nullptr, false, WhoCatChoice::NotAsked), answer);
        EXPECT_TRUE(press.Ran());
    }
    TWhenShown mnemonic("whoCatMode", [](QWidget* dialog) {
        QTest::keyClick(dialog, Qt::Key_R, Qt::AltModifier);
        // A button pressed by its mnemonic is checked a moment later. Return sent at once would
        // still find Deselect, on which this dialog opened, and give the wrong answer.
        EXPECT_TRUE(
            QTest::qWaitFor([dialog] { return Find<QRadioButton>(*dialog, "replaceAll")->isChecked(); }));
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(AskWhoCatChoice(nullptr, true, WhoCatChoice::Deselect), WhoCatChoice::ReplaceAll);
}

}  // namespace
}  // namespace qv
