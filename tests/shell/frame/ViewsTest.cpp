/*
 * Checks how the frame opens, raises, arranges, saves, restores and closes its views, and how it
 * shares keys, menu items and dragged entries with them. The tests show a frame, open views in it,
 * and compare ViewsInOrder, which runs from the top-most view down, or what the test views
 * recorded. The saving tests pass state through the settings file: the Startup section holds a
 * list named View, whose items name one section per view with its type and place. That list runs
 * from the bottom up, opposite to ViewsInOrder.
 */
#include "FrameFixture.h"
#include "shell/bars/ButtonBar.h"
#include "shell/bars/StatusBar.h"
#include "storage/settings/Profile.h"
#include "storage/userdef/UserSlots.h"

#include <QMdiArea>
#include <QMenu>
#include <QTest>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

std::vector<ViewType> TypesTopDown(const TMainFrame& frame)
{
    std::vector<ViewType> types;
    for (const TViewWindow* view : frame.ViewsInOrder())
        types.push_back(view->Type());
    return types;
}

class Views : public TFrameTest {
protected:
    // Activation is waited for because tests go on to send keys and move the focus. EXPECT is used
    // since ASSERT needs a function returning void, so a frame that never becomes active is still
    // handed back.
    std::unique_ptr<TMainFrame> ShownFrame()
    {
        auto frame = MakeFrame();
        frame->resize(900, 700);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        return frame;
    }

    // Opens the file anew on each call, so it sees what has been written so far. A missing Startup
    // section or View list gives an empty vector, as an empty list does.
    std::vector<std::string> SavedList() const
    {
        TProfile profile(SettingsFile());
        std::vector<std::string> items;
        if (profile.OpenSection("Startup") && profile.ReadList("View"))
            while (const auto item = profile.NextListItem())
                items.push_back(*item);
        return items;
    }

    // Empty when the section or its Type is missing, which keeps that apart from a stored type of
    // 0.
    std::optional<int> SavedType(const std::string& section) const
    {
        TProfile profile(SettingsFile());
        std::uint16_t type = 0;
        if (!profile.OpenSection(section) || !profile.ReadInt("Type", type))
            return std::nullopt;
        return type;
    }
};

TEST_F(Views, RaiseAnOpenViewOfTheKindUnlessShiftIsHeld)
{
    const auto frame = ShownFrame();
    ASSERT_TRUE(frame->RunCommand(CommandId::DailyPlanner));
    ASSERT_TRUE(frame->RunCommand(CommandId::TaskList));
    EXPECT_THAT(TypesTopDown(*frame), ElementsAre(ViewType::TaskList, ViewType::DailyPlanner));

    // Both views exist already, so this raises the Daily Planner: the order flips and the count
    // stays at two.
    ASSERT_TRUE(frame->RunCommand(CommandId::DailyPlanner));
    EXPECT_THAT(TypesTopDown(*frame), ElementsAre(ViewType::DailyPlanner, ViewType::TaskList));
    EXPECT_EQ(frame->ActiveView()->windowTitle(), QLatin1String("Daily Planner"));
    EXPECT_TRUE(frame->IsCommandChecked(CommandId::DailyPlanner));
    EXPECT_FALSE(frame->IsCommandChecked(CommandId::TaskList));
    EXPECT_TRUE(frame->ButtonBar()->StateOf(CommandId::DailyPlanner).checked);

    TViewWindow* daily = frame->ActiveView();
    daily->showMinimized();
    // Puts another view on top first, so that the Daily Planner has to be both restored from its
    // minimized state and activated.
    ASSERT_TRUE(frame->RunCommand(CommandId::TaskList));
    ASSERT_TRUE(frame->RunCommand(CommandId::DailyPlanner));
    EXPECT_FALSE(daily->isMinimized());
    EXPECT_EQ(frame->ActiveView(), daily);

    // RunCommand takes no modifiers, so Shift has to be down as keyboard state during the call,
    // and released again or later commands would run as if it were still held.
    QTest::keyPress(frame->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
    ASSERT_TRUE(frame->RunCommand(CommandId::DailyPlanner));
    QTest::keyRelease(frame->windowHandle(), Qt::Key_Shift, Qt::NoModifier);
    EXPECT_THAT(TypesTopDown(*frame),
                ElementsAre(ViewType::DailyPlanner, ViewType::DailyPlanner, ViewType::TaskList));
    EXPECT_NE(frame->ActiveView(), daily);

    // A kind that cannot be made yet is grey, and asking for it makes nothing.
    EXPECT_FALSE(frame->RunCommand(CommandId::Scheduler));
    EXPECT_EQ(frame->MakeView(ViewType::Scheduler), nullptr);
    EXPECT_EQ(frame->ViewsInOrder().size(), 3U);
}

TEST_F(Views, ComeBackInTheOrderInWhichTheyWereSaved)
{
    gUserProfile.startupMode = StartupMode::SaveViewsAtExit;
    std::vector<QRect> places;
    {
        const auto frame = ShownFrame();
        for (const CommandId command : {CommandId::Notebook, CommandId::DailyPlanner, CommandId::TaskList})
            ASSERT_TRUE(frame->RunCommand(command));
        // At this point the order is Task List, Daily Planner, Notebook. Distinct rectangles let
        // the comparison after restoring catch places given to the wrong view.
        frame->ViewsInOrder()[0]->setGeometry(10, 20, 300, 200);
        frame->ViewsInOrder()[1]->setGeometry(40, 50, 320, 210);
        frame->ViewsInOrder()[2]->setGeometry(70, 80, 340, 220);
        ASSERT_TRUE(frame->RunCommand(CommandId::DailyPlanner));  // now on top
        for (const TViewWindow* view : frame->ViewsInOrder())
            places.push_back(view->geometry());
        // Closing is what writes the list here, under the startup mode set above; the places were
        // noted before it.
        EXPECT_TRUE(frame->close());
    }

    // Bottom-most first.
    const std::vector<std::string> saved = SavedList();
    ASSERT_EQ(saved.size(), 3U);
    // The stack was Daily Planner, Task List, Notebook from the top, so the sections hold it
    // reversed: 3 for the Notebook, 2 for the Task List and 7 for the Daily Planner.
    EXPECT_EQ(SavedType(saved[0]), 3);
    EXPECT_EQ(SavedType(saved[1]), 2);
    EXPECT_EQ(SavedType(saved[2]), 7);

    {
        const auto frame = ShownFrame();
        ASSERT_TRUE(frame->RestoreStartupViews());
        EXPECT_THAT(TypesTopDown(*frame),
                    ElementsAre(ViewType::DailyPlanner, ViewType::TaskList, ViewType::Notebook));
        std::vector<QRect> restored;
        for (const TViewWindow* view : frame->ViewsInOrder())
            restored.push_back(view->geometry());
        // Both lists follow the stacking order, so together with the types above this ties each
        // rectangle to its view.
        EXPECT_THAT(restored, ElementsAreArray(places));

        // Saving again replaces the sections rather than adding to them.
        frame->SaveStartupViews();
    }
    EXPECT_EQ(SavedList().size(), 3U);
    EXPECT_FALSE(SavedType("View3"));
}

TEST_F(Views, PassOverSavedViewsThatCannotBeMadeAndKeepTheirSettings)
{
    const std::string settings = SettingsFile();
    {
        // View7 is the only usable item: View5 has a type without a maker, View6 has no type and
        // Missing has no section.
        TProfile profile(settings);
        profile.SetSection("View5");  // the Address Book, which cannot be made yet
        ASSERT_TRUE(profile.WriteLong("Type", 4));
        ASSERT_TRUE(profile.WriteLong("X", 12));
        profile.SetSection("View6");  // no type
        ASSERT_TRUE(profile.WriteLong("X", 5));
        profile.SetSection("View7");
        ASSERT_TRUE(profile.WriteLong("Type", 2));
        profile.SetSection("Startup");
        ASSERT_TRUE(profile.WriteList("View", {"View5", "View6", "Missing", "View7"}));
    }
    // Showing the frame and restoring must leave the file as it is, so the settings of the views
    // passed over survive byte for byte.
    const Bytes before = ReadFile(settings);

    const auto frame = ShownFrame();
    ASSERT_TRUE(frame->RestoreStartupViews());
    EXPECT_THAT(TypesTopDown(*frame), ElementsAre(ViewType::TaskList));
    EXPECT_EQ(ReadFile(settings), before);

    // Saving the open views keeps the one that could not be made.
    frame->SaveStartupViews();
    const std::vector<std::string> saved = SavedList();
    EXPECT_THAT(saved, testing::Contains("View5"));
    EXPECT_EQ(SavedType("View5"), 4);
    // These are View5 and the open Task List. View6, which has no type, and Missing, which has no
    // section, are dropped from the list.
    EXPECT_EQ(saved.size(), 2U);

    // A list of nothing usable opens nothing, so that the view chooser follows.
    {
        TProfile profile(settings);
        profile.SetSection("Startup");
        ASSERT_TRUE(profile.WriteList("View", {"View5", "View6"}));
    }
    const auto second = ShownFrame();
    EXPECT_FALSE(second->RestoreStartupViews());
    EXPECT_TRUE(second->ViewsInOrder().empty());
}

TEST_F(Views, LeaveTheirEditingKeysToAFocusedTextEditor)
{
    const auto frame = ShownFrame();
    // Each counter goes up when its command reaches the frame, so zero means that the editor kept
    // the key.
    int deletes = 0, assignees = 0, modifies = 0;
    const std::pair<CommandId, int*> commands[] = {
        {CommandId::DeleteEntry, &deletes},
        {CommandId::SearchByAssignee, &assignees},
        {CommandId::ModifyEntry, &modifies},
    };
    ASSERT_TRUE(frame->RunCommand(CommandId::DailyPlanner));
    // As a selection and a search would.
    for (const auto& [command, count] : commands) {
        frame->SetHandler(command, [count] { ++*count; });
        frame->EnableMenuCommand(command, true);
    }
    auto* view = dynamic_cast<TTestView*>(frame->ActiveView());
    ASSERT_NE(view, nullptr);

    view->lineEdit->setText(QStringLiteral("abc"));
    view->lineEdit->setFocus();
    // With the cursor at the front, Delete has a letter to remove, so the text shows that the
    // editor acted on the key.
    view->lineEdit->setCursorPosition(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->lineEdit->hasFocus(); }));
    EXPECT_TRUE(frame->IsCommandEnabled(CommandId::Cut));
    QTest::keyClick(view->lineEdit, Qt::Key_Delete);
    EXPECT_EQ(view->lineEdit->text(), QLatin1String("bc"));
    QTest::keyClick(view->lineEdit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view->lineEdit->selectedText(), QLatin1String("bc"));
    EXPECT_EQ(deletes, 0);
    EXPECT_EQ(assignees, 0);
    // What is no editing key still reaches the frame.
    QTest::keyClick(view->lineEdit, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(modifies, 1);

    view->textEdit->setPlainText(QStringLiteral("xyz"));
    view->textEdit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->textEdit->hasFocus(); }));
    view->textEdit->moveCursor(QTextCursor::Start);
    QTest::keyClick(view->textEdit, Qt::Key_Delete);
    EXPECT_EQ(view->textEdit->toPlainText(), QLatin1String("yz"));
    EXPECT_EQ(deletes, 0);

    view->rows->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rows->hasFocus(); }));
    // Cut turns grey and the same keys now count once each, because the rows are no text editor.
    EXPECT_FALSE(frame->IsCommandEnabled(CommandId::Cut));
    QTest::keyClick(view->rows, Qt::Key_Delete);
    QTest::keyClick(view->rows, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(assignees, 1);
}

TEST_F(Views, AnswerTheKeysOfTheFramesTableAndLeaveSomeToATextEditor)
{
    using enum CommandId;
    const auto frame = ShownFrame();
    ASSERT_TRUE(frame->RunCommand(DailyPlanner));
    auto* view = dynamic_cast<TTestView*>(frame->ActiveView());
    ASSERT_NE(view, nullptr);
    constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        CommandId command;
        bool whileEditing;  ///< the key still reaches the frame while a text editor has the focus
    } keys[] = {
        {Qt::Key_A, kCtrl, SearchByAssignee, false},  // the editor selects all of its text
        {Qt::Key_C, kCtrl, Copy, false},
        {Qt::Key_T, kCtrl, ScanTime, false},
        {Qt::Key_F, kCtrl, Find, false},
        {Qt::Key_K, kCtrl, SearchByWord, true},
        {Qt::Key_L, kCtrl, ApplyLastSearch, false},
        {Qt::Key_M, kCtrl, ModifyEntry, true},
        {Qt::Key_N, kCtrl, NewEntry, true},
        {Qt::Key_P, kCtrl, PhoneDialer, true},
        {Qt::Key_S, kCtrl, ClearSearch, true},
        {Qt::Key_W, kCtrl, SearchByWord, true},
        {Qt::Key_Y, kCtrl, SearchByCategory, false},  // the editor's Redo, on this platform
        {Qt::Key_G, kCtrl, GrowText, false},
        {Qt::Key_Delete, Qt::NoModifier, DeleteEntry, false},
    };
    // Holds the commands run by one key press. Comparing the whole vector also catches a key that
    // runs two commands or runs one twice.
    std::vector<CommandId> ran;
    frame->SetHandler(NewNote, [] {});
    for (const auto& row : keys) {
        // The command is captured by value to give each handler its own id. SearchByWord has two
        // rows, Ctrl+K and Ctrl+W, and the second handler simply replaces an equal one.
        frame->SetHandler(row.command, [&ran, command = row.command] { ran.push_back(command); });
        frame->EnableMenuCommand(row.command, true);
    }
    for (const bool editing : {false, true}) {
        QWidget* target = editing ? static_cast<QWidget*>(view->lineEdit) : view->rows;
        target->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return target->hasFocus(); }));
        for (const auto& [key, modifiers, command, whileEditing] : keys) {
            ran.clear();
            QTest::keyClick(target, key, modifiers);
            // On the rows every key in the table reaches the frame. In the editor only the marked
            // ones do: Ctrl+C must give an empty vector there, while Ctrl+M still gives
            // ModifyEntry.
            const bool reaches = !editing || whileEditing;
            EXPECT_EQ(ran, reaches ? std::vector{command} : std::vector<CommandId>{})
                << QKeySequence(key | modifiers).toString().toStdString()
                << (editing ? " while editing" : "");
        }
    }
}

TEST_F(Views, RefuseToCloseTheProgramWhileOneRefuses)
{
    const auto frame = ShownFrame();
    int shutDowns = 0;
    frame->SetShutDown([&] { ++shutDowns; });
    ASSERT_TRUE(frame->RunCommand(CommandId::Notebook));
    ASSERT_TRUE(frame->RunCommand(CommandId::TaskList));
    auto* task = dynamic_cast<TTestView*>(frame->ActiveView());
    ASSERT_NE(task, nullptr);
    // One refusal is enough to keep the frame open, and the Notebook, which would have agreed,
    // must stay as well.
    task->mayClose = false;

    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->ViewsInOrder().size(), 2U);
    EXPECT_EQ(shutDowns, 0);
    TProfile placement(SettingsFile());
    // The Startup section is there although the close was refused.
    EXPECT_TRUE(placement.OpenSection("Startup"));

    task->mayClose = true;
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(shutDowns, 1);
    // The views may outlast close() until events are processed, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->ViewsInOrder().empty(); }));
}

TEST_F(Views, AreToldOfChangesAndRefreshedWhenOutOfDate)
{
    const auto frame = ShownFrame();
    ASSERT_TRUE(frame->RunCommand(CommandId::Notebook));
    ASSERT_TRUE(frame->RunCommand(CommandId::TaskList));
    // Marks the active view as well as the one beneath, and both stay marked until RefreshViews is
    // called.
    frame->NotifyViewsEntryChanged(nullptr);
    for (const TViewWindow* view : frame->ViewsInOrder())
        EXPECT_TRUE(view->IsDirty());
    frame->RefreshViews(false);
    for (const TViewWindow* view : frame->ViewsInOrder())
        EXPECT_FALSE(view->IsDirty());
    EXPECT_EQ(frame->Active()->type, ViewType::TaskList);
}

TEST_F(Views, AreTiledSideBySideOrWithShiftOneAboveTheOther)
{
    const auto frame = ShownFrame();
    ASSERT_TRUE(frame->RunCommand(CommandId::Notebook));
    ASSERT_TRUE(frame->RunCommand(CommandId::TaskList));
    const QRect area = frame->Desktop()->viewport()->rect();
    // The second view takes what the division leaves over: an area 701 wide gives 350 to the first
    // and 701 - 350 = 351 to the second, so no column stays uncovered.
    const int halfWidth = area.width() / 2, halfHeight = area.height() / 2;

    ASSERT_TRUE(frame->RunCommand(CommandId::Tile));
    std::vector<QRect> places;
    for (const TViewWindow* view : frame->ViewsInOrder())
        places.push_back(view->geometry());
    // The active Task List comes first in ViewsInOrder and gets the left half.
    EXPECT_THAT(places, ElementsAre(QRect(0, 0, halfWidth, area.height()),
                                    QRect(halfWidth, 0, area.width() - halfWidth, area.height())));

    QTest::keyPress(frame->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
    ASSERT_TRUE(frame->RunCommand(CommandId::Tile));
    QTest::keyRelease(frame->windowHandle(), Qt::Key_Shift, Qt::NoModifier);
    places.clear();
    for (const TViewWindow* view : frame->ViewsInOrder())
        places.push_back(view->geometry());
    EXPECT_THAT(places, ElementsAre(QRect(0, 0, area.width(), halfHeight),
                                    QRect(0, halfHeight, area.width(), area.height() - halfHeight)));
}

TEST_F(Views, AreListedInTheWindowMenu)
{
    const auto frame = ShownFrame();
    ASSERT_TRUE(frame->RunCommand(CommandId::Notebook));
    ASSERT_TRUE(frame->RunCommand(CommandId::TaskList));
    QMenu* window = frame->Popup(6);
    // QMenu sends this just before it opens; the test sends it itself, so that the view list is
    // filled without showing the popup.
    Q_EMIT window->aboutToShow();
    std::vector<std::string> listed;
    // The entries for views carry no data, which tells them from the menu's other commands.
    for (const QAction* action : window->actions())
        if (!action->isSeparator() && !action->data().isValid())
            listed.push_back(action->text().toStdString() + (action->isChecked() ? " *" : ""));
    // The numbers follow the order of opening, not of stacking: the Task List is on top but comes
    // second.
    EXPECT_THAT(listed, ElementsAre("&1 Notebook", "&2 Task List *"));

    // The views end the menu, so with two of them the last but one is the Notebook.
    window->actions().at(window->actions().size() - 2)->trigger();
    EXPECT_EQ(frame->ActiveView()->Type(), ViewType::Notebook);
}

/// The lines that a popup shows after its first `from`, with a mark for a checked one.
std::vector<std::string> LinesAfter(const QMenu* menu, qsizetype from)
{
    std::vector<std::string> lines;
    const QList<QAction*> actions = menu->actions();
    for (qsizetype i = from; i < actions.size(); ++i) {
        const QAction* action = actions[i];
        // A menu does not show hidden actions, so they are left out of the lines.
        if (!action->isVisible())
            continue;
        lines.push_back(action->isSeparator()
                            ? std::string("-")
                            : action->text().toStdString() + (action->isChecked() ? " *" : ""));
    }
    return lines;
}

TEST_F(Views, ShowTheActiveViewsOwnItemsAndHandThemToIt)
{
    using enum CommandId;
    const auto frame = ShownFrame();
    const auto listing = [&frame](ViewType type, std::vector<CommandId> items, std::set<CommandId> on) {
        // Captures by value, because the maker runs later, when listing has returned and its
        // parameters are gone.
        frame->SetViewMaker(type, [=](const QString& title) {
            auto* view = new TTestView(type, title);
            view->items = items;
            view->on = on;
            return view;
        });
    };
    const CommandId sep = TViewWindow::kMenuSeparator;
    // The Address Book also lists an item of another kind of view, which it does not get.
    listing(ViewType::AddressBook,
            {SortByName, SortByOrganization, SortByZip, SortByFollowUp, sep, ToggleTimeOnList, ToggleCalendar,
             sep, SaveSettings},
            {SortByName});
    listing(ViewType::MonthlyPlanner, {SevenDayMonth, FiveDayMonth}, {SevenDayMonth});
    listing(ViewType::Scheduler, {ToggleCalendar, sep, FindAvailableTime}, {ToggleCalendar});
    QMenu* viewMenu = frame->Popup(2);
    QMenu* searchMenu = frame->Popup(3);
    // Counted before a view is open: what LinesAfter finds beyond these counts belongs to the
    // active view, and the menus must shrink back to them at the end.
    const qsizetype viewItems = viewMenu->actions().size(), searchItems = searchMenu->actions().size();

    ASSERT_TRUE(frame->RunCommand(AddressBook));
    auto* book = dynamic_cast<TTestView*>(frame->ActiveView());
    ASSERT_NE(book, nullptr);
    // ToggleCalendar is missing from the lines although the view listed it. ToggleTimeOnList is
    // not in the view's set of items that are on, so its text offers to show the time.
    EXPECT_THAT(LinesAfter(viewMenu, viewItems),
                ElementsAre("-", "sort by Nam&e *", "sort by &Organization", "sort by &Zip Code",
                            "sort by Date D&ue", "-", "Show Time on &List", "-", "Sa&ve Settings..."));
    EXPECT_FALSE(frame->IsCommandEnabled(ToggleCalendar));
    EXPECT_FALSE(frame->IsCommandEnabled(SaveSettings));  // until its dialog is there
    // Hovering over an item puts its help text into the status line; sending the signal does the
    // same without a mouse.
    Q_EMIT viewMenu->hovered(frame->Action(SortByZip));
    EXPECT_EQ(frame->StatusLine()->MessageText(), QLatin1String("Sort address book by zip code"));

    // By the keys: View, then "sort by Organization".
    QTest::keyClick(frame.get(), Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewMenu->isVisible(); }));
    QTest::keyClick(viewMenu, Qt::Key_O);
    // The view records the commands it is handed, so this shows that the menu key went all the way
    // to it.
    EXPECT_THAT(book->received, ElementsAre(SortByOrganization));
    EXPECT_TRUE(frame->IsCommandChecked(SortByOrganization));
    EXPECT_FALSE(frame->IsCommandChecked(SortByName));

    // A toggle says what choosing it does next.
    ASSERT_TRUE(frame->RunCommand(ToggleTimeOnList));
    EXPECT_EQ(frame->Action(ToggleTimeOnList)->text(), QLatin1String("Hide Time on &List"));
    ASSERT_TRUE(frame->RunCommand(ToggleTimeOnList));
    EXPECT_EQ(frame->Action(ToggleTimeOnList)->text(), QLatin1String("Show Time on &List"));
    EXPECT_THAT(book->received, ElementsAre(SortByOrganization, ToggleTimeOnList, ToggleTimeOnList));

    // The month's columns: the chosen item is checked, the other not.
    ASSERT_TRUE(frame->RunCommand(MonthlyPlanner));
    auto* month = dynamic_cast<TTestView*>(frame->ActiveView());
    ASSERT_NE(month, nullptr);
    EXPECT_THAT(LinesAfter(viewMenu, viewItems), ElementsAre("-", "&7 Day *", "&5 Day"));
    // The Address Book is still open beneath, but its items count only while it is active.
    EXPECT_FALSE(frame->RunCommand(SortByName));
    ASSERT_TRUE(frame->RunCommand(FiveDayMonth));
    EXPECT_EQ(month->days, 5);
    EXPECT_TRUE(frame->IsCommandChecked(FiveDayMonth));
    EXPECT_FALSE(frame->IsCommandChecked(SevenDayMonth));

    // The Scheduler's calendar is shown, and Find Available Time is a search.
    ASSERT_TRUE(frame->RunCommand(Scheduler));
    auto* scheduler = dynamic_cast<TTestView*>(frame->ActiveView());
    ASSERT_NE(scheduler, nullptr);
    // The calendar is on, so the text offers to hide it. FindAvailableTime goes to the Search
    // menu, and the separator before it leaves no line here.
    EXPECT_THAT(LinesAfter(viewMenu, viewItems), ElementsAre("-", "Hide &Calendar"));
    EXPECT_EQ(searchMenu->actions().last(), frame->Action(FindAvailableTime));
    ASSERT_TRUE(frame->RunCommand(ToggleCalendar));
    EXPECT_EQ(frame->Action(ToggleCalendar)->text(), QLatin1String("Show &Calendar"));
    ASSERT_TRUE(frame->RunCommand(FindAvailableTime));
    EXPECT_THAT(scheduler->received, ElementsAre(ToggleCalendar, FindAvailableTime));

    // Without an active view the items go, and so does their work.
    for (TViewWindow* view : frame->ViewsInOrder())
        view->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->ViewsInOrder().empty(); }));
    EXPECT_EQ(viewMenu->actions().size(), viewItems);
    EXPECT_EQ(searchMenu->actions().size(), searchItems);
    for (const CommandId command : {SortByName, FiveDayMonth, ToggleCalendar, FindAvailableTime})
        EXPECT_FALSE(frame->RunCommand(command)) << static_cast<int>(command);
}

TEST_F(Views, OfferADraggedEntryFromTheTopMostDown)
{
    const auto frame = ShownFrame();
    ASSERT_TRUE(frame->RunCommand(CommandId::Notebook));
    ASSERT_TRUE(frame->RunCommand(CommandId::TaskList));
    auto* task = dynamic_cast<TTestView*>(frame->ViewsInOrder()[0]);
    auto* notes = dynamic_cast<TTestView*>(frame->ViewsInOrder()[1]);
    ASSERT_TRUE(task != nullptr && notes != nullptr);
    // The kind of the entry shares one word with the flags. A schedule is 0, so or-ing in
    // kRepeatSlot gives just that flag.
    constexpr std::uint16_t kNote = 4, kSchedule = 0;

    const struct {
        std::uint16_t flags;
        DropAnswer top, below;
        TViewWindow* target;
        // Views asked in all. Pass moves on to the next view, whereas Accept and Refuse both end
        // the search: Refuse on top gives no target after 1 question, Pass then Accept gives the
        // Notebook after 2. A multi-day entry, or a repeat slot of a note, is turned away before a
        // view is asked, hence 0.
        int asked;
    } cases[] = {
        {kSchedule, DropAnswer::Pass, DropAnswer::Accept, notes, 2},
        {kSchedule, DropAnswer::Accept, DropAnswer::Accept, task, 1},
        {kSchedule, DropAnswer::Refuse, DropAnswer::Accept, nullptr, 1},
        {kSchedule, DropAnswer::Pass, DropAnswer::Pass, nullptr, 2},
        {kSchedule | DraggedEntry::kRepeatSlot, DropAnswer::Accept, DropAnswer::Accept, task, 1},
        {kSchedule | DraggedEntry::kMultiDay, DropAnswer::Accept, DropAnswer::Accept, nullptr, 0},
        {kNote | DraggedEntry::kRepeatSlot, DropAnswer::Accept, DropAnswer::Accept, nullptr, 0},
    };
    for (const auto& [flags, top, below, target, asked] : cases) {
        task->drop = top;
        notes->drop = below;
        task->dropsAsked = notes->dropsAsked = 0;
        EXPECT_EQ(frame->FindViewForEntry({.record = 9, .boxFlags = flags}), target) << flags;
        EXPECT_EQ(task->dropsAsked + notes->dropsAsked, asked) << flags;
    }

    // The Public user of a network database whose outsiders may not change entries drags nothing.
    const DatabaseHeader before = gDatabase.header;
    const int user = gUserNumber;
    gDatabase.header.name.AssignCut("TEAM");
    gDatabase.header.options.Set(DatabaseOption::Network);
    gUserNumber = kPublicSlot;
    task->drop = DropAnswer::Accept;
    EXPECT_EQ(frame->FindViewForEntry({.record = 9, .boxFlags = kSchedule}), nullptr);
    // With non-members allowed to modify, the same user and entry find the Task List.
    gDatabase.header.options.Set(DatabaseOption::NonMembersModify);
    EXPECT_EQ(frame->FindViewForEntry({.record = 9, .boxFlags = kSchedule}), task);
    gDatabase.header = before;
    gUserNumber = user;
}

TEST_F(Views, KeepTheSavedListWhenTheProgramEndsWithoutADatabase)
{
    gUserProfile.startupMode = StartupMode::SaveViewsAtExit;
    {
        TProfile profile(SettingsFile());
        profile.SetSection("View1");
        ASSERT_TRUE(profile.WriteLong("Type", 2));
        profile.SetSection("Startup");
        ASSERT_TRUE(profile.WriteList("View", {"View1"}));
    }
    {
        // No view is opened, so saving at exit would have only an empty list to write; the one in
        // the file must stay.
        const auto frame = ShownFrame();
        EXPECT_TRUE(frame->close());
    }
    EXPECT_THAT(SavedList(), ElementsAre("View1"));
    EXPECT_EQ(SavedType("View1"), 2);
}

}  // namespace
}  // namespace qv
