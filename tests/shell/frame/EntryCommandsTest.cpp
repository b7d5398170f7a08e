/*
 * Checks which entry commands the main frame offers, given the selected entries, the active view
 * and the kind of database. The fixture opens a test database and a frame whose Notebook, Daily
 * Planner and Messages are simple test views. The tests change the global selection or apply menu
 * settings, then read the state of the commands or press keys and look at the clipboard. The
 * selection is shared by the whole program, so it has to be emptied between tests.
 */
#include "FrameFixture.h"
#include "entries/DatabaseSession.h"
#include "entries/selection/EntrySelection.h"
#include "session/DatabaseMenus.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace qv {
namespace {

class EntryCommands : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        frame_ = std::make_unique<TMainFrame>();
        for (const ViewType type : {ViewType::Notebook, ViewType::DailyPlanner, ViewType::Messages})
            frame_->SetViewMaker(type, [type](const QString& title) { return new TTestView(type, title); });
        frame_->resize(800, 600);
        frame_->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
    }

    void TearDown() override
    {
        // The selection outlives the frame, and entries left in it would still be selected when
        // the next test starts.
        gSelection.Clear(true, false);
        frame_.reset();
    }

    std::unique_ptr<TMainFrame> frame_;
};

TEST_F(EntryCommands, FollowTheSizeOfTheSelectionAndTheActiveView)
{
    ASSERT_TRUE(frame_->RunCommand(CommandId::Notebook));
    // Empty handlers are enough, since the test reads only whether the commands are enabled and
    // never runs them.
    for (const CommandId command : {CommandId::ModifyEntry, CommandId::DeleteEntry, CommandId::FinishEntry,
                                    CommandId::DuplicateEntry, CommandId::PositionNote})
        frame_->SetHandler(command, [] {});
    const RecordId first = AddEntry(EntryType::Note, "One");
    const RecordId second = AddEntry(EntryType::Note, "Two");

    // Some columns stand for two commands: finish also covers Delete, and one covers Duplicate and
    // Copy, which need exactly one entry. Position needs one entry and the Notebook, so the last
    // row differs from the second only there.
    const struct {
        std::vector<RecordId> selected;
        CommandId view;
        bool modify, finish, one, position;
    } cases[] = {
        {{}, CommandId::Notebook, false, false, false, false},
        {{first}, CommandId::Notebook, true, true, true, true},
        {{first, second}, CommandId::Notebook, true, true, false, false},
        {{first}, CommandId::DailyPlanner, true, true, true, false},
    };
    for (const auto& [selected, view, modify, finish, one, position] : cases) {
        ASSERT_TRUE(frame_->RunCommand(view));
        // Toggle works on what is already selected, so each row has to start empty. Otherwise the
        // third row would begin with the first note still selected from the second.
        gSelection.Clear(true, true);
        for (const RecordId record : selected)
            gSelection.Toggle({record, EntryType::Note}, Anchor::Move);
        const auto rows = selected.size();
        EXPECT_EQ(frame_->IsCommandEnabled(CommandId::ModifyEntry), modify) << rows;
        EXPECT_EQ(frame_->IsCommandEnabled(CommandId::DeleteEntry), finish) << rows;
        EXPECT_EQ(frame_->IsCommandEnabled(CommandId::FinishEntry), finish) << rows;
        EXPECT_EQ(frame_->IsCommandEnabled(CommandId::DuplicateEntry), one) << rows;
        EXPECT_EQ(frame_->IsCommandEnabled(CommandId::Copy), one) << rows;
        EXPECT_EQ(frame_->IsCommandEnabled(CommandId::PositionNote), position) << rows;
        // Changing the type waits for the entry dialogs.
        EXPECT_FALSE(frame_->IsCommandEnabled(CommandId::ChangeToTask)) << rows;
    }
}

TEST_F(EntryCommands, CopyOneSelectedEntryToTheClipboardAsText)
{
    ASSERT_TRUE(frame_->RunCommand(CommandId::Notebook));
    auto* view = dynamic_cast<TTestView*>(frame_->ActiveView());
    ASSERT_NE(view, nullptr);
    const RecordId note = AddEntry(EntryType::Note, "One\ntwo");
    const RecordId other = AddEntry(EntryType::Note, "Other");
    gSelection.SelectOnly({note, EntryType::Note}, Anchor::Move);

    QClipboard* clipboard = QGuiApplication::clipboard();
    // A known text shows whether the key press copied anything at all. The note's "\n" is expected
    // on the clipboard as "\r\n".
    clipboard->setText(QStringLiteral("before"));
    view->rows->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rows->hasFocus(); }));
    QTest::keyClick(view->rows, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QLatin1String("One\r\ntwo"));

    // Ctrl+C in a field copies the field's text instead.
    view->lineEdit->setText(QStringLiteral("typed"));
    view->lineEdit->selectAll();
    view->lineEdit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->lineEdit->hasFocus(); }));
    QTest::keyClick(view->lineEdit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QLatin1String("typed"));

    // With two selected, nothing is copied.
    gSelection.Toggle({other, EntryType::Note}, Anchor::Move);
    view->rows->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rows->hasFocus(); }));
    QTest::keyClick(view->rows, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QLatin1String("typed"));
}

TEST_F(EntryCommands, KeepTheNetworkItemsOutOfASingleUserDatabase)
{
    // With handlers in place for both commands, the differences below come from the database's
    // menu settings alone.
    frame_->SetHandler(CommandId::NewMessage, [] {});
    frame_->SetHandler(CommandId::RenameDatabase, [] {});
    UpdateDatabaseMenus(gDatabase);
    for (const CommandId command :
         {CommandId::NewMessage, CommandId::ChangeToMessage, CommandId::Proxy, CommandId::NetworkUserSetup})
        EXPECT_FALSE(frame_->Action(command)->isVisible()) << static_cast<int>(command);
    EXPECT_FALSE(frame_->IsCommandEnabled(CommandId::NewMessage));
    EXPECT_TRUE(frame_->IsCommandEnabled(CommandId::RenameDatabase));

    // These settings are filled in by hand, so no network database has to be opened. The handler
    // set earlier still counts: New Message is enabled again as soon as its item is back.
    DatabaseMenus network;
    network.hasNetworkItems = true;
    network.renameAndDelete = false;
    frame_->ApplyDatabaseMenus(network);
    EXPECT_TRUE(frame_->Action(CommandId::NewMessage)->isVisible());
    EXPECT_TRUE(frame_->IsCommandEnabled(CommandId::NewMessage));
    EXPECT_FALSE(frame_->IsCommandEnabled(CommandId::RenameDatabase));
}

TEST_F(EntryCommands, OpenTheMessagesOnlyInANetworkDatabase)
{
    // The fixture did register a maker for this view, so it is the single-user database that keeps
    // it closed. The command still counts as run, because the user gets a message instead of a
    // window.
    ASSERT_TRUE(frame_->RunCommand(CommandId::Messages));
    EXPECT_TRUE(frame_->ViewsInOrder().empty());
    EXPECT_THAT(user_.TakeTexts(), testing::ElementsAre("Network database required."));
}

}  // namespace
}  // namespace qv
