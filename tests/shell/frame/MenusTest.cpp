/*
 * Checks the frame's menus, the commands behind them, and how the button bar and status line
 * follow them. Every test builds its own frame with MakeFrame(), whose three view makers decide
 * which view commands can run. Texts and shortcuts are read from the QActions through Lines() and
 * Nested(), while state is read from the frame, the action and the bar, which have to agree.
 * SetHandler() stands in for the dialogs: installing a handler turns a command on, and an empty
 * one turns it off again. Tests that open popups first show the frame and wait for it to be
 * active, because the keys and the mouse work on visible popups.
 */
#include "FrameFixture.h"
#include "resources/Strings.h"
#include "shell/bars/ButtonBar.h"
#include "shell/bars/StatusBar.h"
#include "users/StatusBlock.h"
#include "widgets/Help.h"

#include <QAbstractButton>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <set>

namespace qv {
namespace {

using testing::ElementsAreArray;

/// A popup as the user reads it: "-" for a separator, a nested popup's text followed by ">".
std::vector<std::string> Lines(const QMenu* menu)
{
    std::vector<std::string> lines;
    for (const QAction* action : menu->actions()) {
        // A nested popup is recognised before shortcuts are looked at, so a shortcut set on its
        // action would not be printed. In "&New Entry\tCtrl+N>" the tab and the key are therefore
        // part of the action's text itself, which is why the mnemonic test below cuts texts at the
        // tab.
        if (action->isSeparator())
            lines.emplace_back("-");
        else if (action->menu() != nullptr)
            lines.push_back(action->text().toStdString() + ">");
        else if (action->shortcut().isEmpty())
            lines.push_back(action->text().toStdString());
        else
            lines.push_back(action->text().toStdString() + "\t" +
                            action->shortcut().toString(QKeySequence::PortableText).toStdString());
    }
    return lines;
}

// Matches by prefix, ampersand included, because a popup's text can go on with a tab and a key:
// "&New Entry" finds "&New Entry\tCtrl+N". The result is null when nothing matches, so callers
// assert it before use.
const QMenu* Nested(const QMenu* menu, const char* text)
{
    for (const QAction* action : menu->actions())
        if (action->menu() != nullptr && action->text().startsWith(QLatin1String(text)))
            return action->menu();
    return nullptr;
}

using Menus = TFrameTest;

TEST_F(Menus, HoldEveryItemWithItsTextAndShortcut)
{
    const auto frame = MakeFrame();
    // The rows are compared in order, so adding, moving or renaming an item means changing this
    // table as well. A nested popup counts as one row here; its own items are in the second table.
    const struct {
        int popup;
        const char* title;
        std::vector<std::string> lines;
    } popups[] = {
        {0,
         "&File",
         {"&New Database...", "&Open Database...", "-", "Rena&me Database...", "&Delete Database", "-",
          "&Import Entries...", "&Export Entries...", "-", "&Translate...", "Re&build>", "-",
          "P&rint Setup...", "&Print...", "-", "E&xit\tAlt+F4"}},
        {1,
         "&Edit",
         {"Cu&t\tCtrl+X", "&Copy Entry\tCtrl+C", "&Paste\tCtrl+V", "Select &All", "-", "&New Entry\tCtrl+N>",
          "&Modify Entry\tCtrl+M", "&Delete Entry\tDel", "&Finish Entry", "P&osition Note",
          "D&uplicate Entry", "C&hange Entry Type>"}},
        {2,
         "&View",
         {"&Daily Planner", "&Weekly Planner", "Mont&hly Planner", "&Scheduler", "&Task List",
          "&Address Book", "&Notebook", "&Messages", "&Global List"}},
        {3,
         "&Search",
         {"by &Word...\tCtrl+W", "by &Assignee...\tCtrl+A", "by &Category...\tCtrl+Y", "by &Priority...",
          "by &Entry Type...", "-", "Clear &Search\tCtrl+S", "Apply &Last Search\tCtrl+L", "-",
          "Scan &Time\tCtrl+T", "&Find Name\tCtrl+F", "&Replace...\tCtrl+R"}},
        {4,
         "&Tools",
         {"&Calendar", "&Phone Dialer...\tCtrl+P", "&Mail Merge...", "Pro&xy...", "&Speedup Text Search...",
          "Send &External Email..."}},
        {5,
         "&Options",
         {"&Category Setup...", "&Assignee Setup...", "&Preferences...", "&Dialer Setup...",
          "&Startup Screen...", "Data&base Setup...", "&Network User Setup..."}},
        {6, "&Window", {"&Ribbon", "&Status", "-", "&Tile", "&Cascade", "Arrange &Icons", "Close &All"}},
        {7, "&Help", {"&Index", "&About..."}},
    };
    // The loop visits just the popups in the table, so a ninth one would go unnoticed without this
    // count.
    ASSERT_EQ(frame->menuBar()->actions().size(), 8);
    for (const auto& [position, title, lines] : popups) {
        const QMenu* popup = frame->Popup(position);
        ASSERT_NE(popup, nullptr) << position;
        EXPECT_EQ(popup->title().toStdString(), title);
        EXPECT_THAT(Lines(popup), ElementsAreArray(lines)) << title;
    }

    const struct {
        int popup;
        const char* nested;
        std::vector<std::string> lines;
    } nested[] = {
        {0, "Re&build", {"Entire &Database...", "&Recurring && Multiday Entries..."}},
        {1, "&New Entry", {"&Note", "&Address", "&Schedule", "&Task", "&Message"}},
        {1, "C&hange Entry Type", {"&Note", "&Address", "&Schedule", "&Task", "&Message"}},
    };
    for (const auto& [position, text, lines] : nested) {
        // Popup() needs no second null check here: the loop above has ended the test if one of the
        // popups 0 to 7 was null.
        const QMenu* popup = Nested(frame->Popup(position), text);
        ASSERT_NE(popup, nullptr) << text;
        EXPECT_THAT(Lines(popup), ElementsAreArray(lines)) << text;
    }
}

TEST_F(Menus, GiveEachItemOfAPopupItsOwnMnemonic)
{
    const auto frame = MakeFrame();
    // The menu bar takes part too, since its titles compete for the Alt keys. Holding QWidget
    // pointers lets the bar and the popups share one loop, as actions() belongs to QWidget.
    std::vector<const QWidget*> menus{frame->menuBar()};
    // The search is recursive, so nested popups are found as well as those directly on the bar.
    for (const QMenu* menu : frame->findChildren<QMenu*>())
        menus.push_back(menu);
    for (const QWidget* menu : menus) {
        // Starts empty for every menu, because a letter may be used again in another popup.
        std::set<QChar> taken;
        for (const QAction* action : menu->actions()) {
            // An item that is hidden at the moment takes no letter, so it may share one with an
            // item that is shown.
            if (action->isSeparator() || !action->isVisible())
                continue;
            const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
            // "&&" is a literal ampersand, not a mnemonic. It is replaced by two characters so
            // that positions still fit the untouched text: "Entire &Database..." gives 7, and
            // text[8] is the letter D.
            const qsizetype at = QString(text).replace(QLatin1String("&&"), QLatin1String("__")).indexOf('&');
            ASSERT_GE(at, 0) << text.toStdString() << " has no mnemonic";
            // An ampersand at the very end would make the next line read past the text.
            ASSERT_LT(at + 1, text.size());
            // Mnemonics ignore case, so "E&xit" and an item with "&X" would clash; insert()
            // reports false for the second of them.
            EXPECT_TRUE(taken.insert(text[at + 1].toLower()).second)
                << text.toStdString() << " repeats a mnemonic in " << menu->objectName().toStdString();
        }
    }
}

TEST_F(Menus, GiveEveryCommandItsStatusLineHelp)
{
    const auto frame = MakeFrame();
    // The count catches an action that loses its number: the loop would skip it silently, but the
    // total would no longer be right.
    int commands = 0;
    for (const QAction* action : frame->findChildren<QAction*>()) {
        // A command's action carries its number in data(). Separators and other actions without
        // one are passed over.
        if (!action->data().isValid())
            continue;
        ++commands;
        const int number = action->data().toInt();
        EXPECT_EQ(action->objectName(), QStringLiteral("command%1").arg(number));
        // Rebuild of recurring entries has no help line; that of Replace comes with the text editor.
        if (number != 1660 && number != 3120) {
            // The command's number is also the number of its help string, so a new command needs a
            // string under the same number.
            EXPECT_STRNE(LoadString(static_cast<StringId>(number)), "") << "command " << number;
        }
    }
    // 73 of the menus and keys, and 19 that the views add to the menus while they are active.
    EXPECT_EQ(commands, 92);
}

TEST_F(Menus, LeaveTheCommandThatMovesADatabaseUnreachable)
{
    constexpr int kCopyDatabase = 1250;
    const auto frame = MakeFrame();
    // An action without data gives 0 here, which differs from 1250, so no filter is needed.
    for (const QAction* action : frame->findChildren<QAction*>())
        EXPECT_NE(action->data().toInt(), kCopyDatabase) << action->text().toStdString();
    // The handler is there to prove a refusal: RunCommand() has to turn the number down even
    // though something is installed for it, and the handler fails the test if it runs.
    frame->SetHandler(static_cast<CommandId>(kCopyDatabase), [] { FAIL() << "moved the database"; });
    EXPECT_FALSE(frame->RunCommand(static_cast<CommandId>(kCopyDatabase)));
    for (ButtonKind kind = kGapButton; kind <= kEmptySlot; ++kind)
        EXPECT_NE(ButtonKindCommand(kind), static_cast<CommandId>(kCopyDatabase)) << kind;
}

TEST_F(Menus, GreyACommandUntilItHasAHandler)
{
    const auto frame = MakeFrame();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QSignalSpy changes(frame.get(), &TMainFrame::CommandStateChanged);

    // Views that cannot be made yet, and other engineers' dialogs, are grey until their work arrives.
    const struct {
        // DailyPlanner is on because MakeFrame() gives it a maker, and WeeklyPlanner is off
        // because it has none. Exit and ToggleRibbon are on without anything installed by the
        // test.
        CommandId command;
        bool enabled;
    } cases[] = {
        {CommandId::DailyPlanner, true}, {CommandId::WeeklyPlanner, false}, {CommandId::Preferences, false},
        {CommandId::About, false},       {CommandId::Print, false},         {CommandId::Exit, true},
        {CommandId::ToggleRibbon, true}, {CommandId::FinishEntry, false},   {CommandId::SearchByWord, false},
        {CommandId::Replace, false},     {CommandId::NewEntry, false},
    };
    for (const auto& [command, enabled] : cases) {
        EXPECT_EQ(frame->IsCommandEnabled(command), enabled) << static_cast<int>(command);
        EXPECT_EQ(frame->Action(command)->isEnabled(), enabled) << static_cast<int>(command);
    }

    int ran = 0;
    frame->SetHandler(CommandId::Preferences, [&] { ++ran; });
    EXPECT_TRUE(frame->Action(CommandId::Preferences)->isEnabled());
    // takeLast() must not be called on an empty list, so a missing signal has to end the test
    // here.
    ASSERT_FALSE(changes.isEmpty());
    // The last signal is the one caused by SetHandler(): its first argument is the command, its
    // second the new enabled state.
    const QList<QVariant> last = changes.takeLast();
    EXPECT_EQ(last.at(0).value<CommandId>(), CommandId::Preferences);
    EXPECT_TRUE(last.at(1).toBool());

    // Options, then Preferences, by their mnemonics.
    QTest::keyClick(frame.get(), Qt::Key_O, Qt::AltModifier);
    QMenu* options = frame->Popup(5);
    // The key below goes to the popup itself, so it has to be open by then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return options->isVisible(); }));
    QTest::keyClick(options, Qt::Key_P);
    EXPECT_EQ(ran, 1);

    // New Entry waits for a kind of entry that can be made.
    frame->SetHandler(CommandId::NewTask, [] {});
    // One of the nested kinds is enough: NewEntry was off in the table above and goes on with the
    // handler of NewTask, on the bar as well as in the menu.
    EXPECT_TRUE(frame->IsCommandEnabled(CommandId::NewEntry));
    EXPECT_TRUE(frame->ButtonBar()->StateOf(CommandId::NewEntry).enabled);

    // An empty handler takes the command away again. RunCommand() then reports false, and the
    // count stays at 1 because the old handler is gone.
    frame->SetHandler(CommandId::Preferences, {});
    EXPECT_FALSE(frame->RunCommand(CommandId::Preferences));
    EXPECT_EQ(ran, 1);
}

TEST_F(Menus, HoldOffTheTimersAlarmCheckAndChangeOfDayWhileARebuildRuns)
{
    const auto frame = MakeFrame();
    const struct {
        CommandId command;
        bool holds;
    } cases[] = {
        {CommandId::RebuildDatabase, true},
        {CommandId::RebuildRecurring, true},
        {CommandId::Import, false},
    };
    for (const auto& [command, holds] : cases) {
        // Empty until the handler runs, so a command that reports success without calling its
        // handler fails the comparison, even for Import, where false is expected.
        std::optional<bool> busy;
        // The flag has to be read from inside the handler, since it is up only while the command
        // runs.
        frame->SetHandler(command, [&busy] { busy = gAlarmBusy; });
        ASSERT_TRUE(frame->RunCommand(command));
        EXPECT_EQ(busy, holds) << static_cast<int>(command);
        EXPECT_FALSE(gAlarmBusy);
    }
}

TEST_F(Menus, LetTheButtonsCarryTheirItemsState)
{
    const auto frame = MakeFrame();
    TButtonBar* bar = frame->ButtonBar();
    ASSERT_NE(bar, nullptr);
    // With handlers in place, a missing handler can no longer be the reason why these two are
    // grey; what is left is the lack of a selection.
    frame->SetHandler(CommandId::FinishEntry, [] {});
    frame->SetHandler(CommandId::DuplicateEntry, [] {});
    // Nothing is selected: Finish and Duplicate stay grey on the bar as in the menu, also after a rebuild.
    for (int round = 0; round < 2; ++round) {
        for (const CommandId command :
             {CommandId::FinishEntry, CommandId::DuplicateEntry, CommandId::ClearSearch,
              CommandId::DailyPlanner, CommandId::WeeklyPlanner})
            EXPECT_EQ(bar->StateOf(command).enabled, frame->IsCommandEnabled(command))
                << static_cast<int>(command) << " round " << round;
        // Setting the layout the bar already has makes it build its buttons anew. The second round
        // then shows that the new buttons take over the current states instead of starting
        // enabled.
        const ButtonBarLayout layout = bar->Layout();
        bar->SetLayout(layout);
    }
    EXPECT_FALSE(bar->StateOf(CommandId::FinishEntry).enabled);
    EXPECT_TRUE(bar->StateOf(CommandId::DailyPlanner).enabled);

    // A click runs the command of the menu.
    QAbstractButton* daily = bar->Button(13);
    ASSERT_NE(daily, nullptr);
    QTest::mouseClick(daily, Qt::LeftButton);
    // Exactly one view means that the click ran the command once.
    ASSERT_EQ(frame->ViewsInOrder().size(), 1U);
    EXPECT_EQ(frame->ActiveView()->Type(), ViewType::DailyPlanner);

    // State set on the frame has to reach the button too: FinishEntry was grey a few lines above
    // and is now enabled, then checked.
    frame->EnableMenuCommand(CommandId::FinishEntry, true);
    EXPECT_TRUE(bar->StateOf(CommandId::FinishEntry).enabled);
    frame->CheckMenuCommand(CommandId::FinishEntry, true);
    EXPECT_TRUE(bar->StateOf(CommandId::FinishEntry).checked);
}

TEST_F(Menus, ShowTheHelpOfTheBrowsedItemInTheStatusLine)
{
    const auto frame = MakeFrame();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    TStatusBar* status = frame->StatusLine();
    ASSERT_NE(status, nullptr);

    QMenuBar* bar = frame->menuBar();
    QMenu* file = frame->Popup(0);
    QMenu* edit = frame->Popup(1);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return status->MessageText() ==
               QLatin1String("Create, open and maintain databases; print; exit Quorvane");
    }));

    // The keys pass over grey items and stop first at Rebuild, a nested popup without a help line of its own.
    QTest::keyClick(file, Qt::Key_Down);
    // An item without help empties the line but does not end message mode, so the ordinary status
    // does not flash up between two items.
    EXPECT_TRUE(status->InMessageMode());
    EXPECT_EQ(status->MessageText().toStdString(), "");
    QTest::keyClick(file, Qt::Key_Down);
    EXPECT_EQ(status->MessageText().toStdString(), "Exit Quorvane");
    // Browsing sets the help context together with the text, so that help opened from a menu fits
    // the highlighted item.
    EXPECT_EQ(static_cast<int>(gHelpContext), 1700);

    // The mouse shows the help of grey items too.
    QAction* rename = frame->Action(CommandId::RenameDatabase);
    QTest::mouseMove(file, file->actionGeometry(rename).center());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return status->MessageText() == QLatin1String("Rename current database"); }));
    EXPECT_EQ(static_cast<int>(gHelpContext), 1100);

    // Right moves on to the next popup of the bar. The status line has to stay in message mode
    // across the change, although File closes.
    QTest::keyClick(file, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isVisible(); }));
    EXPECT_TRUE(status->InMessageMode());

    // The first Escape closes the popup but leaves the menu bar active; the second leaves the bar,
    // and only then does the message end.
    QTest::keyClick(edit, Qt::Key_Escape);
    QTest::keyClick(frame->menuBar(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !status->InMessageMode(); }));
}

TEST_F(Menus, CallTheCloseItemOfAViewsOwnMenuCloseView)
{
    const auto frame = MakeFrame();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    ASSERT_TRUE(frame->RunCommand(CommandId::DailyPlanner));
    QMenu* system = frame->ActiveView()->systemMenu();
    ASSERT_NE(system, nullptr);
    system->popup(frame->mapToGlobal(QPoint(40, 80)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return system->isVisible(); }));
    // With nothing highlighted yet, Up goes to the last item of the popup, which is expected to be
    // the close item.
    QTest::keyClick(system, Qt::Key_Up);
    EXPECT_EQ(frame->StatusLine()->MessageText().toStdString(), "Close view");
    QTest::keyClick(system, Qt::Key_Escape);
    EXPECT_FALSE(frame->StatusLine()->InMessageMode());
}

}  // namespace
}  // namespace qv
