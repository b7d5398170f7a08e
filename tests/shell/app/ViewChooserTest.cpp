/*
 * Tests the dialog that offers the kinds of view. It takes two callbacks: one says which kinds can
 * be made and so which buttons are enabled, the other receives the command of the chosen view, but
 * only after the dialog has closed.
 */
#include "shell/app/ViewChooser.h"

#include "entries/ViewType.h"

#include <QCoreApplication>
#include <QTest>
#include <QToolButton>
#include <gmock/gmock.h>

namespace qv {
namespace {

TEST(ViewChooser, OpensTheChosenViewOnceItHasClosedAndGreysKindsThatCannotBeMade)
{
    std::vector<CommandId> opened;
    TViewChooserDialog dialog(
        [](ViewType type) { return type == ViewType::DailyPlanner || type == ViewType::Notebook; },
        [&](CommandId command) { opened.push_back(command); }, nullptr);
    dialog.show();
    EXPECT_FALSE(dialog.findChild<QToolButton*>(QStringLiteral("scheduler"))->isEnabled());
    auto* notebook = dialog.findChild<QToolButton*>(QStringLiteral("notebook"));
    ASSERT_TRUE(notebook->isEnabled());

    notebook->setFocus();
    QTest::keyClick(notebook, Qt::Key_Space);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(opened.empty()) << "not while the dialog is still closing";
    // The command is delivered from the event queue, so it arrives only once events are processed.
    QCoreApplication::processEvents();
    EXPECT_THAT(opened, testing::ElementsAre(CommandId::Notebook));
}

TEST(ViewChooser, ClosingItOpensNoView)
{
    int opened = 0;
    // Every kind is allowed here, so that nothing opens is due to Escape alone.
    TViewChooserDialog dialog([](ViewType) { return true; }, [&](CommandId) { ++opened; }, nullptr);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // Without this, a command still waiting in the queue would go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(opened, 0);
}

}  // namespace
}  // namespace qv
