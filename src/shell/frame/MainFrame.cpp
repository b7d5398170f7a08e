/*
 * Runs the main window: its menus, its bars and the desktop in which the views open. Each command
 * has an entry with its action, its handler and separate conditions, which IsCommandEnabled
 * combines and UpdateAction passes to the action and announces. Changes of selection, active view,
 * focus or database call update methods that set their own condition and leave the others. A
 * focused text editor borrows some menu items until DetachEditor returns them. The constructor
 * installs the frame in gDatabase and gSelection, and the destructor puts the earlier values back.
 * Storage errors go to the global ErrorCode, which is cleared here once dealt with.
 */
#include "shell/frame/MainFrame.h"

#include "editing/ui/editor/TextEditor.h"
#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/kinds/EntryText.h"
#include "entries/people/Members.h"
#include "entries/selection/EntrySelection.h"
#include "resources/Strings.h"
#include "search/SearchPrompts.h"
#include "search/ViewSearch.h"
#include "session/DatabaseMenus.h"
#include "shell/bars/ButtonBar.h"
#include "shell/bars/StatusBar.h"
#include "shell/frame/DesktopClient.h"
#include "shell/frame/FrameCommands.h"
#include "storage/Error.h"
#include "storage/Messages.h"
#include "storage/RegionLock.h"
#include "storage/Scoped.h"
#include "storage/settings/UserProfileFile.h"
#include "storage/storfmgr/RecordBuffer.h"
#include "storage/storfmgr/RecordLocks.h"
#include "storage/storfmgr/RecordTypes.h"
#include "storage/userdef/UserProfile.h"
#include "storage/userdef/UserSlots.h"
#include "users/StatusBlock.h"
#include "views/ViewWindow.h"
#include "views/WindowStyle.h"
#include "widgets/Busy.h"
#include "widgets/Help.h"
#include "widgets/QtText.h"
#include "widgets/pictures/Pictures.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

// The state of one command. The conditions are kept apart so that each source changes its own: a
// command greyed by the database stays grey whatever its rule says, and comes back by itself when
// the database allows it.
struct TMainFrame::CommandEntry {
    QAction* action = nullptr;
    // Empty while nobody carries the command out, which greys it unless a text editor has taken
    // the item.
    std::function<void()> handler;
    bool ruleEnabled = true;      ///< EnableMenuCommand
    bool databaseEnabled = true;  ///< ApplyDatabaseMenus
    // A hidden command also counts as disabled, so its shortcut does nothing.
    bool visible = true;
    bool checked = false;
    // UpdateAction compares with these two, so that CommandStateChanged goes out on a real change.
    // They start as false because AddCommand creates the action disabled and unchecked.
    bool shownEnabled = false;  ///< as last announced
    bool shownChecked = false;
};

namespace {

// The profile section that holds the frame's placement and the list of the views to open at the
// start.
constexpr const char* kStartup = "Startup";
// New Entry is enabled while at least one of these is, so UpdateAction looks at New Entry again
// when one of them changes.
constexpr CommandId kNewEntryKinds[] = {CommandId::NewNote, CommandId::NewAddress, CommandId::NewSchedule,
                                        CommandId::NewTask, CommandId::NewMessage};
// The key in the Startup section under which the section names of the saved views are listed.
constexpr const char* kViewList = "View";

// The object name under which an action can be looked up; command number 12, for instance, gives
// "command12".
QString CommandName(CommandId command)
{
    return QStringLiteral("command%1").arg(static_cast<int>(command));
}

// Each byte becomes the character with the same code, so this fits ANSI text that keeps to
// Latin-1.
QString Ansi(const char* text)
{
    return QString::fromLatin1(text);
}

// Asks for the keys held down right now and for those of the last event received; either one
// counts.
bool IsShiftHeld()
{
    return (QGuiApplication::queryKeyboardModifiers() | QGuiApplication::keyboardModifiers()) &
           Qt::ShiftModifier;
}

/// A widget in which keys type or edit text.
bool IsTextEditor(const QWidget* widget)
{
    // The first type that fits decides: a read-only editor answers false and is not tried against
    // the types below.
    if (const auto* editor = qobject_cast<const TTextEditor*>(widget))
        return !editor->IsReadOnly();
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    // QPlainTextEdit does not derive from QTextEdit, so the test above does not cover it.
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    // An editable combo box keeps the focus itself and hands the keys to its line edit, so it has
    // to be recognised as a combo box.
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return false;
}

/// The keys that a text editor keeps for itself: whatever types or moves without Ctrl or Alt, the editing
/// keys of the platform, and those of the editor's own commands (find, go to line...), which the frame's
/// table gives up while text is edited.
bool IsEditingKey(const QKeyEvent& key)
{
    // The tests build on each other: the exceptions for single keys must come before the general
    // answers for function keys and for keys without Ctrl or Alt.
    const int code = key.key();
    // Drops the other modifier bits, such as that of the numeric keypad, which would make the
    // exact comparisons below fail.
    const Qt::KeyboardModifiers modifiers =
        key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier);
    // Must stand before the test for function keys, which would leave F12 to the frame.
    if (code == Qt::Key_F12 && modifiers == Qt::NoModifier)
        return true;
    // The modifiers must match exactly: Ctrl+T is kept here, while Ctrl+Shift+T goes on to the
    // tests below.
    if (modifiers == Qt::ControlModifier && (code == Qt::Key_T || code == Qt::Key_F || code == Qt::Key_L ||
                                             code == Qt::Key_G || code == Qt::Key_C))
        return true;
    // Function keys stay with the frame, so F1 still opens the help while text is edited.
    // Shift+F12 ends here too, as the test above takes F12 without modifiers.
    if (code >= Qt::Key_F1 && code <= Qt::Key_F35)
        return false;
    // Shift is left out on purpose of this mask: Shift+A types a capital and so belongs to the
    // editor.
    if (!(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return true;
    // The keys behind these names differ from platform to platform; QKeyEvent::matches compares
    // with the bindings of the one in use.
    static constexpr QKeySequence::StandardKey kEditing[] = {
        QKeySequence::Copy,
        QKeySequence::Cut,
        QKeySequence::Paste,
        QKeySequence::SelectAll,
        QKeySequence::Undo,
        QKeySequence::Redo,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::MoveToNextWord,
        QKeySequence::MoveToPreviousWord,
        QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousWord,
        QKeySequence::MoveToStartOfDocument,
        QKeySequence::MoveToEndOfDocument,
        QKeySequence::SelectStartOfDocument,
        QKeySequence::SelectEndOfDocument,
    };
    for (const auto standard : kEditing)
        if (key.matches(standard))
            return true;
    return false;
}

/// A view's own menu of window commands: Restore, Move, Size, Minimize, Maximize, Stay on Top, Close.
int SystemMenuHelp(const QMenu& menu, const QAction* action)
{
    // The help strings by position, with separators not counted: the third item, at position 2,
    // gives 61440. Stay on Top has none and gives 0.
    static constexpr int kHelp[] = {61728, 61456, 61440, 61472, 61488, 0};
    std::size_t position = 0;
    for (const QAction* item : menu.actions()) {
        if (item->isSeparator())
            continue;
        // The last item is tested first because Close is the seventh and lies beyond the table.
        // Any other position past its end gives 0.
        if (item == action)
            return item == menu.actions().last() ? static_cast<int>(StringId::CloseViewHelp)
                   : position < std::size(kHelp) ? kHelp[position]
                                                 : 0;
        ++position;
    }
    return 0;
}

// Tells whether Clear Search has anything to clear. Assignees and categories count when they were
// chosen explicitly, priorities when they are not open, and types when fewer or others than
// kAllTypes are set.
bool HasAnyCriterion(const SearchCriteria& criteria)
{
    return criteria.words || criteria.whoCat.assignees.isExplicit || criteria.whoCat.categories.isExplicit ||
           !criteria.priorities.IsOpen() || criteria.types != kAllTypes;
}

bool IsOneOf(ViewType type, std::initializer_list<ViewType> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

// The order of the steps counts. SetHandler ignores a command without an entry, so BuildMenus
// comes before InstallFrameHandlers, and the bars must exist before the frame is entered in the
// services, through which other code may call it.
TMainFrame::TMainFrame(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(Ansi(LoadString(StringId::ProgramName)));
    setWindowIcon(QIcon(QLatin1String(picture::kProgramIcon)));

    BuildMenus();
    InstallFrameHandlers();
    BuildBars();

    // Leaves 5 percent free on each side: an available area of 1920 by 1080 gives a frame of 1728
    // by 972 at 96, 54. A saved placement replaces this below.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const int x = area.width() * 5 / 100, y = area.height() * 5 / 100;
        setGeometry(area.x() + x, area.y() + y, area.width() - 2 * x, area.height() - 2 * y);
    }
    RestoreFramePlacement();

    // Kept for the destructor, which puts back whatever frame and views were installed before.
    earlierServices_ = gDatabase.services;
    gDatabase.services.frame = this;
    gDatabase.services.views = this;
    earlierSelectionUpdate_ = gSelection.updateMenu;
    // The function holds a bare pointer to the frame, so it must not stay in gSelection longer
    // than the frame lives.
    gSelection.updateMenu = [this] { UpdateEntryMenu(); };

    // The filter sits on the application because the keys and menu events it looks for go to other
    // widgets, not to the frame.
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this] {
        // A menu opened over the editor leaves it its items.
        TTextEditor* editor = TTextEditor::Focused();
        if (editor == nullptr && QApplication::activePopupWidget() != nullptr)
            return;
        // The same editor may get the focus back, for instance after a menu closes; its items are
        // then still in place. Otherwise the old editor has to give its items back before the new
        // one takes them.
        if (editor != menuEditor_) {
            DetachEditor();
            if (editor != nullptr)
                AttachEditor(editor);
        }
        UpdateEditorCommands();
    });
    // Whether an editor can paste depends on the clipboard, so its items are looked at again with
    // each change.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TMainFrame::UpdateEditorItems);
    // Nothing has announced a change yet, so the items are brought in line once with the
    // selection, the view and the focus as they are now.
    UpdateEntryMenu();
    UpdateSearchMenu();
    UpdateEditorCommands();
}

TMainFrame::~TMainFrame()
{
    // The children go after this part of the frame: what they announce on their way must not reach it.
    qApp->removeEventFilter(this);
    // This also ends the focusChanged connection, whose lambda was connected with the frame as its
    // context.
    QObject::disconnect(qApp, nullptr, this, nullptr);
    if (menuEditor_ != nullptr)
        menuEditor_->disconnect(this);
    desktop_->disconnect(this);
    for (QMenu* menu : findChildren<QMenu*>())
        menu->disconnect(this);
    menuBar()->disconnect(this);
    gSelection.updateMenu = earlierSelectionUpdate_;
    // Just the two members that the constructor set go back; other services may have been
    // installed since and must stay.
    gDatabase.services.frame = earlierServices_.frame;
    gDatabase.services.views = earlierServices_.views;
    // Cleared only if it still points to this frame's bar, so that a pointer set by another frame
    // survives. The bar itself is deleted later with the other children.
    if (gButtonBar == buttonBar_)
        gButtonBar = nullptr;
    if (gStatusBar == statusBar_)
        gStatusBar = nullptr;
}

// --- Building --------------------------------------------------------------------------------------------

void TMainFrame::BuildMenus()
{
    // Counts the popups for their object names, popup0, popup1 and so on; the same number is the
    // argument of Popup().
    int position = 0;
    for (const FramePopup& popup : FramePopups()) {
        QMenu* menu = menuBar()->addMenu(Ansi(popup.text));
        menu->setObjectName(QStringLiteral("popup%1").arg(position++));
        // The help string goes into a property and not into the action's data, which for commands
        // holds the command number. OnMenuHovered tells the two cases apart.
        menu->menuAction()->setProperty("helpString", popup.helpString);
        popups_.push_back(menu);

        // The menus being filled, with the popup itself at the bottom. For Edit the stack holds
        // Edit, then Edit and New Entry between that popup's begin and end, then Edit alone again.
        std::vector<QMenu*> open{menu};
        for (const MenuLine& line : popup.lines) {
            switch (line.kind) {
            case MenuLine::Kind::Command:
                AddCommand(open.back(), line.command);
                break;
            case MenuLine::Kind::Separator:
                open.back()->addSeparator();
                break;
            case MenuLine::Kind::BeginPopup: {
                QMenu* nested = open.back()->addMenu(Ansi(line.command.text));
                // The table gives a nested popup no help string, so its number is 0.
                nested->menuAction()->setProperty("helpString", 0);
                open.push_back(nested);
                break;
            }
            case MenuLine::Kind::EndPopup:
                open.pop_back();
                break;
            }
        }
    }
    for (const FrameCommand& command : HiddenCommands())
        AddCommand(nullptr, command);
    // The active view's items, which join the menus while it is active.
    for (const ViewItemCommand& item : ViewItemCommands())
        AddCommand(nullptr, item.command);
    // The texts as the tables word them. ShowFindItem puts them back when the active view has no
    // wording of its own.
    findItemText_ = Action(CommandId::Find)->text();
    assigneeItemText_ = Action(CommandId::SearchByAssignee)->text();

    // Runs after the tables are worked through, so that the nested menus are found as well. A menu
    // added later, like the editor's Insert popup, has to be connected where it is made.
    for (QMenu* menu : findChildren<QMenu*>()) {
        connect(menu, &QMenu::hovered, this, &TMainFrame::OnMenuHovered);
        menu->installEventFilter(this);
    }
    connect(menuBar(), &QMenuBar::hovered, this, &TMainFrame::OnMenuHovered);
    menuBar()->installEventFilter(this);
    // While a popup opens, its own help line shows until an item is hovered.
    for (QMenu* menu : popups_) {
        connect(menu, &QMenu::aboutToShow, this,
                [this, menu] { ShowHelpLine(menu->menuAction()->property("helpString").toInt()); });
        connect(menu, &QMenu::aboutToHide, this, [this] { ShowHelpLine(-1); });
    }
    // The list of views is made afresh at each opening, so opening and closing views need not keep
    // it up to date.
    connect(popups_[kWindowPopup], &QMenu::aboutToShow, this, &TMainFrame::ListViewsInWindowMenu);

    // Context help is a plain action without an entry in commands_, so no rule can grey it.
    auto* help = new QAction(this);
    help->setObjectName(QStringLiteral("contextHelp"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    connect(help, &QAction::triggered, this, &TMainFrame::ShowContextHelp);
    addAction(help);
}

void TMainFrame::AddCommand(QMenu* menu, const FrameCommand& command)
{
    // Makes the action and the entry of one command. A number may appear once in the tables: a
    // second call with it would put its own action into the entry, and the first would no longer
    // be updated.
    auto* action = new QAction(Ansi(command.text), this);
    action->setObjectName(CommandName(command.id));
    action->setData(static_cast<int>(command.id));
    // A second key is added behind the first; the menu shows the first one.
    if (*command.shortcut != '\0') {
        // The tables write keys in the portable form, such as Ctrl+N, which is read the same way
        // under any language setting.
        QList<QKeySequence> keys{QKeySequence(Ansi(command.shortcut), QKeySequence::PortableText)};
        for (const FrameCommand& second : SecondShortcuts())
            if (second.id == command.id)
                keys.append(QKeySequence(Ansi(second.shortcut), QKeySequence::PortableText));
        action->setShortcuts(keys);
    }
    action->setShortcutContext(Qt::WindowShortcut);
    // The action starts grey and stays so until SetHandler or an update finds the command enabled.
    action->setEnabled(false);
    if (menu != nullptr)
        menu->addAction(action);
    // The frame gets the action too, whether or not it is in a menu. A shortcut needs a widget
    // that holds its action, and view items leave their menu whenever another view becomes active.
    addAction(action);

    CommandEntry& entry = commands_[command.id];
    entry.action = action;
    // The others wait for the selection, the active view or a text editor to enable them.
    entry.ruleEnabled = command.enabling == Enabling::Handler;

    const CommandId id = command.id;
    // The handler is looked up when the action is triggered, so one set later counts without a new
    // connection. An editor that has taken the item goes first, and the frame's handler is then
    // not called.
    connect(action, &QAction::triggered, this, [this, id] {
        if (const auto taken = EditorTakes(id)) {
            menuEditor_->RunCommand(*taken);
            return;
        }
        // This test also guarantees that the handler is not empty; calling an empty std::function
        // throws.
        if (IsCommandEnabled(id))
            commands_.at(id).handler();
        // The menu toggles a checkable item by itself; the handler's word counts.
        const CommandEntry& done = commands_.at(id);
        done.action->setChecked(done.checked);
    });
}

void TMainFrame::BuildBars()
{
    // Stacks the button bar, the desktop and the status line in one central widget without gaps
    // between them.
    centre_ = new QWidget(this);
    centre_->setObjectName(QStringLiteral("frameCentre"));
    auto* layout = new QVBoxLayout(centre_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    buttonBar_ = new TButtonBar(this);
    buttonBar_->setObjectName(QStringLiteral("buttonBar"));
    // Code that does not know the frame reaches the bar through this pointer. The destructor
    // clears it.
    gButtonBar = buttonBar_;
    connect(buttonBar_, &TButtonBar::CommandChosen, this, [this](CommandId command) { RunCommand(command); });

    desktop_ = new TDesktopClient(centre_);
    desktop_->setObjectName(QStringLiteral("desktop"));
    connect(desktop_, &QMdiArea::subWindowActivated, this, &TMainFrame::OnSubWindowActivated);

    statusBar_ = new TStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("statusLine"));
    gStatusBar = statusBar_;

    layout->addWidget(buttonBar_);
    // The stretch of 1 gives the desktop the height that the two bars leave over.
    layout->addWidget(desktop_, 1);
    layout->addWidget(statusBar_);
    setCentralWidget(centre_);

    // Both bars start out shown, so their items start out checked.
    CheckMenuCommand(CommandId::ToggleRibbon, true);
    CheckMenuCommand(CommandId::ToggleStatus, true);
    // The handlers were set before the bar existed, so it takes over the states reached so far.
    buttonBar_->SyncStates();
}

void TMainFrame::InstallFrameHandlers()
{
    using enum CommandId;
    // Commands that a frame method without arguments carries out. Others get their handlers later,
    // through SetHandler, SetDatabaseHandler, SetSearchPrompts or SetViewMaker, and are grey until
    // then.
    const std::pair<CommandId, void (TMainFrame::*)()> own[] = {
        {Exit, &TMainFrame::CmExit},
        {Cut, &TMainFrame::CmCut},
        {Copy, &TMainFrame::CmCopyEntry},
        {Paste, &TMainFrame::CmPaste},
        {NewEntry, &TMainFrame::CmNewEntry},
        {ToggleRibbon, &TMainFrame::ToggleButtonBar},
        {ToggleStatus, &TMainFrame::ToggleStatusLine},
        {Tile, &TMainFrame::TileViews},
        {Cascade, &TMainFrame::CascadeViews},
        {ArrangeIcons, &TMainFrame::ArrangeIcons},
        {CloseAll, &TMainFrame::CloseAllViews},
        {HelpIndex, &TMainFrame::CmHelpIndex},
        {SelectAll, &TMainFrame::CmSelectAll},
        {Find, &TMainFrame::CmFind},
        {GrowText, &TMainFrame::CmGrowText},
    };
    for (const auto& [command, handler] : own)
        SetHandler(command, [this, handler] { (this->*handler)(); });
    // These two ask the user nothing, so they work without search prompts and are handled from the
    // beginning.
    for (const auto& [command, kind] :
         {std::pair{ClearSearch, SearchKind::Clear}, std::pair{ApplyLastSearch, SearchKind::Last}})
        SetHandler(command, [this, kind] { CmSearch(kind); });
    // The view's own items go to the active view. Save Settings is left out and stays grey until
    // SetHandler gives it a handler.
    for (const ViewItemCommand& item : ViewItemCommands())
        if (item.command.id != SaveSettings)
            SetHandler(item.command.id, [this, id = item.command.id] { ForwardViewCommand(id); });
}

void TMainFrame::SetSearchPrompts(TSearchPrompts* prompts)
{
    using enum CommandId;
    // The pointer is kept but not owned, so the prompts must live as long as they are set here.
    // Null takes the handlers away and thereby greys the five searches.
    searchPrompts_ = prompts;
    const std::pair<CommandId, SearchKind> asking[] = {
        {SearchByWord, SearchKind::Word},         {SearchByAssignee, SearchKind::Assignee},
        {SearchByCategory, SearchKind::Category}, {SearchByPriority, SearchKind::Priority},
        {SearchByType, SearchKind::EntryType},
    };
    // Both branches are written as std::function because the conditional operator needs one common
    // type.
    for (const auto& [command, kind] : asking)
        SetHandler(command, prompts != nullptr ? std::function<void()>([this, kind] { CmSearch(kind); })
                                               : std::function<void()>());
}

// --- Commands --------------------------------------------------------------------------------------------

void TMainFrame::SetHandler(CommandId command, std::function<void()> handler)
{
    // A command that the tables do not know is ignored. An empty handler greys the command and is
    // therefore not wrapped below: the wrapper would itself count as a handler.
    const auto found = commands_.find(command);
    if (found == commands_.end())
        return;
    // A rebuild holds off the main timer's alarm check and change of day until it is over.
    if (handler && (command == CommandId::RebuildDatabase || command == CommandId::RebuildRecurring))
        handler = [work = std::move(handler)] {
            // The scoped value goes back to what it was when the work ends, also when it ends by
            // an exception.
            const TScopedValue busy(gAlarmBusy, true);
            work();
        };
    found->second.handler = std::move(handler);
    UpdateAction(command);
}

void TMainFrame::SetDatabaseHandler(CommandId command, std::function<bool()> opensDatabase)
{
    // The function reports whether it opened a database, and just then are the saved views opened.
    // An empty one is passed on as empty, since the lambda below would count as a handler and
    // enable the item.
    if (!opensDatabase)
        return SetHandler(command, {});
    SetHandler(command, [this, opens = std::move(opensDatabase)] {
        if (opens())
            RestoreStartupViews();
    });
}

bool TMainFrame::EnableMenuCommand(CommandId command, bool enabled)
{
    // Sets the rule and leaves the other conditions alone, so true does not promise that the
    // command can be chosen afterwards.
    const auto found = commands_.find(command);
    if (found == commands_.end())
        return false;
    // Read before the change, and true for whatever reason: a command without a handler was greyed
    // even if its rule was on.
    const bool wasGreyed = !IsCommandEnabled(command);
    found->second.ruleEnabled = enabled;
    UpdateAction(command);
    return wasGreyed;
}

bool TMainFrame::CheckMenuCommand(CommandId command, bool checked)
{
    // Returns whether the item was checked before, or false for an unknown command.
    const auto found = commands_.find(command);
    if (found == commands_.end())
        return false;
    const bool wasChecked = found->second.checked;
    found->second.checked = checked;
    // An unchecked item shows no empty box.
    found->second.action->setCheckable(checked);
    UpdateAction(command);
    return wasChecked;
}

bool TMainFrame::IsCommandEnabled(CommandId command) const
{
    const auto found = commands_.find(command);
    if (found == commands_.end())
        return false;
    const CommandEntry& entry = found->second;
    // While an editor holds the item, its answer replaces the frame's conditions except
    // visibility. The frame still records them, and they count again when the editor lets go.
    if (const auto taken = EditorTakes(command))
        return entry.visible && menuEditor_->IsCommandEnabled(*taken);
    // One missing condition is enough to grey the command. Import, for example, gets ruleEnabled
    // from ShowDatabaseName and databaseEnabled from ApplyDatabaseMenus. New Entry then asks for
    // its kinds as well; that recursion ends after one step because New Entry is not a kind
    // itself.
    if (!(entry.handler && entry.ruleEnabled && entry.databaseEnabled && entry.visible))
        return false;
    // New Entry only offers the kinds of entry that can be made.
    return command != CommandId::NewEntry ||
           std::ranges::any_of(kNewEntryKinds, [this](CommandId kind) { return IsCommandEnabled(kind); });
}

bool TMainFrame::IsCommandChecked(CommandId command) const
{
    const auto found = commands_.find(command);
    return found != commands_.end() && found->second.checked;
}

bool TMainFrame::HasHandler(CommandId command) const
{
    // Asks for the handler alone; the command may still be greyed by a rule, the database or its
    // visibility.
    const auto found = commands_.find(command);
    return found != commands_.end() && found->second.handler;
}

bool TMainFrame::RunCommand(CommandId command)
{
    // False for a command that is greyed, hidden or unknown.
    if (!IsCommandEnabled(command))
        return false;
    // Goes through the action, so that a button does just what the menu item does, including
    // handing the command to an editor. True means that it was started, not that it succeeded.
    commands_.at(command).action->trigger();
    return true;
}

QAction* TMainFrame::Action(CommandId command) const
{
    // Null for a command without an entry; AttachEditor relies on that to pass over items that the
    // frame does not have.
    const auto found = commands_.find(command);
    return found == commands_.end() ? nullptr : found->second.action;
}

QMenu* TMainFrame::Popup(int position) const
{
    return position >= 0 && position < static_cast<int>(popups_.size()) ? popups_[position] : nullptr;
}

void TMainFrame::UpdateAction(CommandId command)
{
    // Brings the action in line with its entry and announces a change. The command must have an
    // entry, since at() throws otherwise; the callers with an unchecked number look it up first.
    CommandEntry& entry = commands_.at(command);
    const bool enabled = IsCommandEnabled(command);
    entry.action->setEnabled(enabled);
    entry.action->setVisible(entry.visible);
    entry.action->setChecked(entry.checked);
    // Hiding a command is announced through its enabled state: if it was greyed already, nothing
    // goes out.
    if (enabled == entry.shownEnabled && entry.checked == entry.shownChecked)
        return;
    // Stored before the signal, so that a slot which leads back here for the same command finds
    // nothing changed, and the recursion ends.
    entry.shownEnabled = enabled;
    entry.shownChecked = entry.checked;
    Q_EMIT CommandStateChanged(command, enabled, entry.checked);
    // New Entry has no condition that changes with its kinds, so it must be recomputed when one of
    // them does.
    if (std::ranges::find(kNewEntryKinds, command) != std::end(kNewEntryKinds))
        UpdateAction(CommandId::NewEntry);
}

void TMainFrame::SetCommandVisible(CommandId command, bool visible)
{
    if (const auto found = commands_.find(command); found != commands_.end()) {
        found->second.visible = visible;
        UpdateAction(command);
    }
}

void TMainFrame::UpdateEntryMenu()
{
    using enum CommandId;
    // With three entries selected and the right to change them, Modify, Delete and Finish are on,
    // while Duplicate, Copy and the type changes, which take exactly one entry, are off.
    const int count = gSelection.Count();
    const bool mayChange = MayChangeEntries(gDatabase);
    const bool one = count == 1 && mayChange;
    const TViewWindow* view = ActiveView();
    // Modify Entry depends on the selection alone, not on the right to change entries.
    EnableMenuCommand(ModifyEntry, count > 0);
    EnableMenuCommand(DeleteEntry, count > 0 && mayChange);
    EnableMenuCommand(FinishEntry, count > 0 && mayChange);
    for (const CommandId command : {DuplicateEntry, Copy, ChangeToNote, ChangeToAddress, ChangeToSchedule,
                                    ChangeToTask, ChangeToMessage})
        EnableMenuCommand(command, one);
    // Position Note also needs the Notebook as the active view, so this method has to run when the
    // active view changes and not just with the selection.
    EnableMenuCommand(PositionNote, one && view != nullptr && view->Type() == ViewType::Notebook);
}

void TMainFrame::UpdateSearchMenu()
{
    using enum CommandId;
    TViewWindow* view = ActiveView();
    // Null without an active view, and also for a view that offers no search.
    TViewSearch* search = view != nullptr ? view->Search() : nullptr;
    const CommandId searches[] = {SearchByWord,     SearchByAssignee, SearchByCategory,
                                  SearchByPriority, SearchByType,     ClearSearch,
                                  ApplyLastSearch,  ScanTime,         Find};
    // The marks go as well as the enabling; otherwise those of the view that was active before
    // would stay in the menu.
    if (search == nullptr) {
        for (const CommandId command : searches) {
            CheckMenuCommand(command, false);
            EnableMenuCommand(command, false);
        }
        // These two need a view but no search, so they are decided separately. A Scheduler offers
        // no Select All.
        EnableMenuCommand(SelectAll, view != nullptr && view->Type() != ViewType::Scheduler);
        EnableMenuCommand(GrowText, view != nullptr);
        if (statusBar_ != nullptr)
            statusBar_->UpdateSearchIndicators(nullptr);
        return;
    }

    const ViewType type = view->Type();
    const SearchCriteria& criteria = search->criteria;
    using V = ViewType;
    // Word, assignee and category are offered wherever there is a search; priority and type depend
    // on the kind of view.
    EnableMenuCommand(SearchByWord, true);
    CheckMenuCommand(SearchByWord, criteria.words.has_value());
    EnableMenuCommand(SearchByAssignee, true);
    CheckMenuCommand(SearchByAssignee, criteria.whoCat.assignees.isExplicit);
    EnableMenuCommand(SearchByCategory, true);
    CheckMenuCommand(SearchByCategory, criteria.whoCat.categories.isExplicit);

    const bool priorities = IsOneOf(type, {V::TaskList, V::Messages, V::GlobalList, V::DailyPlanner,
                                           V::WeeklyPlanner, V::MonthlyPlanner});
    EnableMenuCommand(SearchByPriority, priorities);
    // The mark needs the kind of view as well, so that a greyed item is never shown as checked.
    CheckMenuCommand(SearchByPriority, priorities && !criteria.priorities.IsOpen());
    const bool types =
        IsOneOf(type, {V::Messages, V::GlobalList, V::DailyPlanner, V::WeeklyPlanner, V::MonthlyPlanner});
    EnableMenuCommand(SearchByType, types);
    CheckMenuCommand(SearchByType, types && criteria.types != kAllTypes);

    // Offered just when at least one criterion is set, so the item follows the searches made in
    // this view.
    EnableMenuCommand(ClearSearch, HasAnyCriterion(criteria));
    // The last search is global: one made in one view can be applied in another.
    EnableMenuCommand(ApplyLastSearch, gLastSearch.has_value());
    EnableMenuCommand(ScanTime, IsPlanner(type));
    // A Notebook sorted by position has no Find, even if the view could otherwise find names.
    EnableMenuCommand(Find, view->CanFind() &&
                                !(type == V::Notebook && (view->Flags() & view_flag::kSortedByPosition)));
    EnableMenuCommand(SelectAll, type != V::Scheduler);
    EnableMenuCommand(GrowText, true);
    if (statusBar_ != nullptr)
        statusBar_->UpdateSearchIndicators(search);
}

void TMainFrame::UpdateEditorCommands()
{
    QWidget* focus = QApplication::focusWidget();
    // A field in another window, such as a dialog, does not count: the frame's Cut and Paste act
    // on the frame's own fields.
    const bool editing = focus != nullptr && focus->window() == this && IsTextEditor(focus);
    // Sets the frame's rule only. If the focus is in a text editor that has taken Cut or Paste,
    // IsCommandEnabled asks that editor instead.
    EnableMenuCommand(CommandId::Cut, editing);
    EnableMenuCommand(CommandId::Paste, editing);
}

namespace {

// The position of Edit in the table of popups, where File is 0.
constexpr int kEditPopup = 1;

/// A menu item's text without the key that follows a tab: the frame's item shows its own key.
QString WithoutKey(const QString& text)
{
    // "&Copy\tCtrl+C" gives "&Copy". Without a tab indexOf returns -1, and left() then returns the
    // whole text.
    return text.left(text.indexOf(QLatin1Char('\t')));
}

// UpdateEditorItems finds an editor's added actions again by this name.
QString EditorItemName(EditorCommand command)
{
    return QStringLiteral("editorItem%1").arg(static_cast<int>(command));
}

}  // namespace

void TMainFrame::AttachEditor(TTextEditor* editor)
{
    // Lends the menus to the editor. DetachEditor must have run before for an earlier editor, as
    // the focus handler sees to; otherwise the texts saved below would be the earlier editor's and
    // not the frame's.
    menuEditor_ = editor;
    connect(editor, &TTextEditor::MenuStateChanged, this, &TMainFrame::UpdateEditorItems);

    // The items that take the places of the frame's own keep the frame's keys; their texts change.
    std::vector<EditorMenuItem> replacing = editor->EditMenuItems();
    // Edit and Search items go into one list, because replacing works by command number wherever
    // the item stands.
    std::ranges::copy(editor->SearchMenuItems(), std::back_inserter(replacing));
    for (const EditorMenuItem& item : replacing) {
        const auto id = static_cast<CommandId>(item.replaces);
        // A 0 marks an item that replaces nothing; it is added further down. A number the frame
        // has no action for is passed over.
        if (item.replaces == 0 || Action(id) == nullptr)
            continue;
        // The frame's text must be saved before the next line overwrites it. The action keeps its
        // shortcuts, so the editor's text comes without its key.
        editorTakes_.emplace(id, std::pair{item.command, Action(id)->text()});
        Action(id)->setText(WithoutKey(item.text));
    }

    // The others follow the Edit menu's own after a separator, the Insert items in a popup of their own.
    QMenu* edit = Popup(kEditPopup);
    // What is added to the Edit menu is listed here, so that DetachEditor can take it away again.
    editorItems_.emplace_back(edit->addSeparator());
    QMenu* target = edit;
    for (const EditorMenuItem& item : editor->EditMenuItems()) {
        if (item.replaces != 0)
            continue;
        // The item that begins the Insert popup is already part of it: the target changes before
        // that item is added, and returns to Edit after the item that ends the popup.
        if (item.beginsInsertPopup) {
            target = edit->addMenu(QString::fromLatin1(TTextEditor::kInsertMenuText));
            target->setObjectName(QStringLiteral("editorInsert"));
            target->menuAction()->setProperty("helpString", 0);
            // BuildMenus made its connections before this menu existed, so it needs its own for
            // the help line.
            connect(target, &QMenu::hovered, this, &TMainFrame::OnMenuHovered);
            editorItems_.emplace_back(target->menuAction());
        }
        QAction* action = target->addAction(item.text);
        action->setObjectName(EditorItemName(item.command));
        // OnMenuHovered reads this number as the help string, as it does with the frame's own
        // commands.
        action->setData(static_cast<int>(item.command));
        // Asks for the editor when the item is chosen instead of holding on to the one that made
        // it, which may be gone by then.
        connect(action, &QAction::triggered, this, [this, command = item.command] {
            if (menuEditor_ != nullptr)
                menuEditor_->RunCommand(command);
        });
        // Items inside the Insert popup are not listed, because they are deleted along with the
        // popup.
        if (target == edit)
            editorItems_.emplace_back(action);
        if (item.endsInsertPopup)
            target = edit;
    }

    // The status line shows the caret's line and column, the mode and the read-only state.
    if (statusBar_ != nullptr) {
        const auto show = [this](int line, int column, bool insert, bool readOnly) {
            // Updating is held off while the three panes change and comes back on after the last.
            statusBar_->SetAutoUpdate(false);
            statusBar_->SetLineChar(line, column);
            statusBar_->SetInsertMode(insert);
            statusBar_->SetReadOnly(readOnly);
            statusBar_->SetAutoUpdate(true);
        };
        statusBar_->ShowEditorPanes(true);
        show(editor->CaretLine() + 1, editor->CaretColumn() + 1, editor->IsInsertMode(),
             editor->IsReadOnly());
        connect(editor, &TTextEditor::StatusChanged, this, show);
    }
    // The replaced items now answer for the editor, so their state has to be worked out again.
    UpdateEditorItems();
}

void TMainFrame::DetachEditor()
{
    // Ends the connections from the editor to the frame, those for its menu state and its status
    // included.
    if (menuEditor_ != nullptr)
        menuEditor_->disconnect(this);
    // Must be null before the actions are updated below: EditorTakes then finds no editor, and the
    // frame's own conditions decide again.
    menuEditor_ = nullptr;
    for (const QPointer<QAction>& item : editorItems_) {
        if (item == nullptr)
            continue;
        // The action of a popup belongs to its menu, so the menu is deleted, and its action and
        // items go with it.
        if (QMenu* popup = item->menu())
            delete popup;
        else
            delete item.data();
    }
    // Attaching lists at least the separator, so an empty list means that no editor was attached
    // and the status line needs no change.
    const bool attached = !editorItems_.empty();
    editorItems_.clear();
    // The frame's items come back with their texts, and with whatever state the frame has given them since.
    const auto taken = std::exchange(editorTakes_, {});
    for (const auto& [id, item] : taken) {
        // This is the text saved at attaching, or the one that ShowFindItem has put in its place
        // since.
        Action(id)->setText(item.second);
        UpdateAction(id);
    }
    if (attached && statusBar_ != nullptr) {
        statusBar_->SetReadOnly(false);
        statusBar_->ShowEditorPanes(false);
    }
}

void TMainFrame::UpdateEditorItems()
{
    if (menuEditor_ == nullptr)
        return;
    // Items that replace one of the frame's have no action under this name; findChild returns null
    // for them, and the last loop deals with them.
    for (const EditorMenuItem& item : menuEditor_->EditMenuItems())
        if (auto* action = Popup(kEditPopup)->findChild<QAction*>(EditorItemName(item.command)))
            action->setEnabled(item.enabled);
    // The Insert popup goes grey as a whole while the editor is read-only.
    if (auto* insert = Popup(kEditPopup)->findChild<QMenu*>(QStringLiteral("editorInsert")))
        insert->menuAction()->setEnabled(!menuEditor_->IsReadOnly());
    // The replaced items go through UpdateAction, so that a change is announced as for any other
    // command.
    for (const auto& [id, item] : editorTakes_)
        UpdateAction(id);
}

std::optional<EditorCommand> TMainFrame::EditorTakes(CommandId command) const
{
    // An empty result means that the frame carries the command out itself.
    if (menuEditor_ == nullptr)
        return std::nullopt;
    const auto found = editorTakes_.find(command);
    if (found == editorTakes_.end())
        return std::nullopt;
    return found->second.first;
}

void TMainFrame::ApplyDatabaseMenus(const DatabaseMenus& menus)
{
    using enum CommandId;
    // Hiding and greying are separate: these items vanish without a network database, while the
    // table below can also grey them when they are visible.
    for (const CommandId command : {NewMessage, ChangeToMessage, NetworkUserSetup})
        SetCommandVisible(command, menus.hasNetworkItems);
    // A proxy ends his session by it, with or without a database.
    SetCommandVisible(Proxy, menus.hasNetworkItems || menus.proxySession);

    // The table fills databaseEnabled and leaves the rules alone. Each command in it must be in
    // the frame's tables, because at() throws for an unknown one.
    const std::pair<CommandId, bool> states[] = {
        {NewDatabase, menus.newDatabase},
        {RenameDatabase, menus.renameAndDelete},
        {DeleteDatabase, menus.renameAndDelete},
        {RebuildDatabase, menus.rebuild},
        {RebuildRecurring, menus.rebuild},
        {Import, menus.importEntries},
        {NewEntry, menus.newEntries},
        {NewNote, menus.newEntries},
        {NewAddress, menus.newEntries},
        {NewSchedule, menus.newEntries},
        {NewTask, menus.newEntries},
        {NewMessage, menus.newEntries},
        {Proxy, menus.proxy},
        {SpeedupTextSearch, menus.speedupTextSearch},
        {DatabaseSetup, menus.databaseSetup},
        {NetworkUserSetup, menus.networkUsers},
    };
    for (const auto& [command, enabled] : states) {
        commands_.at(command).databaseEnabled = enabled;
        UpdateAction(command);
    }
    // The right to change entries may differ with the database, so the commands on the selection
    // are judged again.
    UpdateEntryMenu();
}

// --- Handlers of the frame's own ---------------------------------------------------------------------------

void TMainFrame::CmExit()
{
    // Goes through closeEvent, so the same tests apply as when the window is closed in another
    // way.
    close();
}

void TMainFrame::CmCut()
{
    // The editing widgets share no base class with such a method, so the slot is called by its
    // name.
    if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && IsTextEditor(focus))
        QMetaObject::invokeMethod(focus, "cut");
}

void TMainFrame::CmPaste()
{
    if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && IsTextEditor(focus))
        QMetaObject::invokeMethod(focus, "paste");
}

void TMainFrame::CmCopyEntry()
{
    const TViewWindow* view = ActiveView();
    // The menu rule asks for one entry as well, but the handler checks for itself because it works
    // on that single entry.
    if (view == nullptr || gSelection.Count() != 1)
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Cleared first, so that an entry which yields no text leaves the clipboard empty and not with
    // its old contents.
    clipboard->clear();
    TEntry entry(gDatabase, ViewType::DailyPlanner, view->Flags());
    if (const auto text = CopyToClipboardCmd(entry))
        clipboard->setText(FromAnsi(*text));
    // A failed read ends here as an unfilled clipboard; the error must not linger and be taken for
    // that of a later command.
    ErrorCode = Error::None;
}

void TMainFrame::CmSelectAll()
{
    if (TViewWindow* view = ActiveView())
        view->SelectAll();
}

void TMainFrame::CmFind()
{
    if (TViewWindow* view = ActiveView())
        view->CmFind();
}

void TMainFrame::CmGrowText()
{
    if (TViewWindow* view = ActiveView())
        view->CmToggleEditor();
}

void TMainFrame::CmSearch(SearchKind kind)
{
    TViewWindow* view = ActiveView();
    TViewSearch* search = view != nullptr ? view->Search() : nullptr;
    // Apply Last Search does nothing until a search has been made, and a view without a search
    // takes none of these commands.
    if (search == nullptr || (kind == SearchKind::Last && !gLastSearch))
        return;
    const bool clearing = kind == SearchKind::Clear;
    // Clear Search gives up the selection before searching. The other searches do so after
    // Perform, so that a cancelled prompt leaves the selection as it was.
    if (clearing)
        gSelection.Clear(true, true);
    // Clear Search and Apply Last Search ask nothing.
    TSearchPrompts askNothing;
    const SearchOutcome outcome =
        search->Perform(kind, searchPrompts_ != nullptr ? *searchPrompts_ : askNothing);
    // Up to here the panes and the last search are untouched, so cancelling needs nothing undone.
    if (outcome == SearchOutcome::Cancelled)
        return;
    if (!clearing) {
        // The last search is the one that was made last, from the criteria that the view now has.
        search->MakeDefault();
        // Has to follow MakeDefault, so that Apply Last Search is judged by the search just made.
        UpdateSearchMenu();
        gSelection.Clear(true, true);
    }
    // Searching by assignee may change the number of people shown.
    if (kind == SearchKind::Assignee || kind == SearchKind::Last || clearing)
        view->LayoutPanes();
    // The panes are reset after any new layout and repainted last, so that the picture shows the
    // new search in its new arrangement.
    view->ResetPanes(false);
    view->Repaint();
    if (clearing)
        UpdateSearchMenu();
    ErrorCode = Error::None;
}

void TMainFrame::CmNewEntry()
{
    // The menu of kinds is shown by the button bar, also when the command comes from the keyboard.
    if (buttonBar_ != nullptr)
        buttonBar_->PopupNewEntryMenu(false);
}

void TMainFrame::CmHelpIndex()
{
    ShowHelp(this, HelpContext::Index);
}

void TMainFrame::TileViews()
{
    // The views come top-most first, so the top one gets the first place at the left or at the
    // top. Minimized views are left alone.
    const std::vector<TViewWindow*> views = ViewsInOrder();
    std::vector<TViewWindow*> shown;
    for (TViewWindow* view : views)
        if (!view->isMinimized())
            shown.push_back(view);
    if (shown.empty())
        return;
    // Side by side; with Shift one above the other.
    const bool rows = IsShiftHeld();
    const QRect area = desktop_->viewport()->rect();
    const int count = static_cast<int>(shown.size());
    for (int i = 0; i < count; ++i) {
        TViewWindow* view = shown[static_cast<std::size_t>(i)];
        // Maximized views must go back to normal first, or the geometry set below would not be the
        // one they show.
        view->showNormal();
        if (rows) {
            // Each edge is computed from the full height, so rounding leaves no gap: 1000 pixels
            // for three views give 0 to 333, 333 to 666 and 666 to 1000.
            const int top = area.height() * i / count, bottom = area.height() * (i + 1) / count;
            view->setGeometry(0, top, area.width(), bottom - top);
        } else {
            // The right edge of one view is the left edge of the next, by the same reckoning as
            // for rows.
            const int left = area.width() * i / count, right = area.width() * (i + 1) / count;
            view->setGeometry(left, 0, right - left, area.height());
        }
    }
}

void TMainFrame::CascadeViews()
{
    desktop_->cascadeSubWindows();
}

void TMainFrame::ArrangeIcons()
{
    // Lines the minimized views up along the lower edge from the left, in the order of their
    // creation. Each moves the place of the next by its own width: with widths of 160 they stand
    // at 0, 160 and 320.
    int x = 0;
    const int bottom = desktop_->viewport()->height();
    for (QMdiSubWindow* window : desktop_->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized())
            continue;
        window->move(x, bottom - window->height());
        x += window->width();
    }
}

void TMainFrame::CloseAllViews()
{
    desktop_->closeAllSubWindows();
}

bool TMainFrame::CloseViews()
{
    // A view may refuse to close, so the answer is read from what is left in the desktop.
    CloseAllViews();
    return desktop_->subWindowList().isEmpty();
}

void TMainFrame::ListViewsInWindowMenu()
{
    // The items of the last opening go first; otherwise the list would grow each time the menu
    // opens.
    QMenu* menu = popups_[kWindowPopup];
    for (QAction* listed : windowListActions_) {
        menu->removeAction(listed);
        delete listed;
    }
    windowListActions_.clear();

    const auto windows = desktop_->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    // The separator goes into the same list as the items, so it is removed with them next time.
    windowListActions_.push_back(menu->addSeparator());
    int number = 1;
    for (QMdiSubWindow* window : windows) {
        // The first nine views get their number as mnemonic, as in "&3 Title"; from the tenth on
        // the title stands alone.
        const QString text = number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(window->windowTitle())
                                         : window->windowTitle();
        QAction* action = menu->addAction(text);
        // Only the active one carries a mark.
        action->setCheckable(window == desktop_->activeSubWindow());
        action->setChecked(action->isCheckable());
        // The guarded pointer turns null if the view is closed before its item is chosen.
        connect(action, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(window)] {
            if (window == nullptr)
                return;
            // Activating alone would leave the view minimized.
            if (window->isMinimized())
                window->showNormal();
            desktop_->setActiveSubWindow(window);
        });
        windowListActions_.push_back(action);
        ++number;
    }
}

// --- Bars ------------------------------------------------------------------------------------------------

void TMainFrame::ShowButtonBar(bool shown)
{
    // The choice is kept in a member of its own, as isVisible() is also false while the frame
    // itself is hidden.
    showRibbon_ = shown;
    buttonBar_->setVisible(shown);
    CheckMenuCommand(CommandId::ToggleRibbon, shown);
    LayOutBars();
}

void TMainFrame::ShowStatusLine(bool shown)
{
    showStatus_ = shown;
    statusBar_->setVisible(shown);
    CheckMenuCommand(CommandId::ToggleStatus, shown);
    LayOutBars();
}

void TMainFrame::LayOutBars()
{
    // Whatever happened while a bar was hidden, it comes back across the frame's present width.
    if (centre_ != nullptr && centre_->layout() != nullptr) {
        // activate() does nothing for a layout that counts as up to date, so it is invalidated
        // first.
        centre_->layout()->invalidate();
        centre_->layout()->activate();
    }
}

void TMainFrame::ShowHelpLine(int stringNumber)
{
    if (statusBar_ != nullptr)
        statusBar_->SetMessage(stringNumber);
}

void TMainFrame::OnMenuHovered(QAction* action)
{
    if (action == nullptr)
        return;
    // A popup has its help string in the property; commands, handled below, have their number as
    // data.
    if (action->menu() != nullptr) {
        ShowHelpLine(action->property("helpString").toInt());
        return;
    }
    const QVariant number = action->data();
    // Separators and the listed views have no number, so the help line stays as it is.
    if (!number.isValid())
        return;
    const int command = number.toInt();
    // F1 uses this number when no view is active; ShowContextHelp prefers the context of an active
    // view.
    gHelpContext = static_cast<HelpContext>(command);
    ShowHelpLine(command);
}

void TMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    LayOutBars();
}

// --- Placement -------------------------------------------------------------------------------------------

namespace {

/// A placement saved on a larger screen, or at a smaller scale, would leave part of the frame out of reach.
QRect FitOnScreen(QRect place)
{
    // Null when the centre of the saved placement lies on no screen, for instance after a monitor
    // was removed. The primary screen then takes the frame.
    const QScreen* screen = QGuiApplication::screenAt(place.center());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return place;
    const QRect room = screen->availableGeometry();
    // The size is limited before the position: with a frame larger than the screen the upper
    // bounds below would be smaller than the lower ones, which std::clamp does not allow.
    place.setSize(place.size().boundedTo(room.size()));
    // QRect::right() is the last pixel inside, hence the 1: on a screen from 0 to 1919 a width of
    // 800 allows a left edge of at most 1120.
    place.moveLeft(std::clamp(place.left(), room.left(), room.right() - place.width() + 1));
    place.moveTop(std::clamp(place.top(), room.top(), room.bottom() - place.height() + 1));
    return place;
}

}  // namespace

void TMainFrame::RestoreFramePlacement()
{
    TUserProfileFile profile;
    // Without a saved section the frame keeps the geometry that it has.
    if (!profile.OpenSection(kStartup)) {
        ErrorCode = Error::None;
        return;
    }
    std::int32_t style = 0;
    // The state is remembered and not applied here, because a frame that is not shown yet gets it
    // from ShowAsPlaced.
    if (profile.ReadLong("Style", style))
        placedState_ = StateOfStyle(static_cast<std::uint32_t>(style));

    // The starting point for values that are missing. A visible frame may be maximized, so its
    // normal geometry is taken.
    QRect place = isVisible() ? normalGeometry() : geometry();
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    // The two coordinates count only as a pair, and so do width and height; a size that is zero or
    // negative is dropped.
    if (profile.ReadLong("X", x) && profile.ReadLong("Y", y))
        place.moveTopLeft({x, y});
    if (profile.ReadLong("Width", width) && profile.ReadLong("Height", height) && width > 0 && height > 0)
        place.setSize({width, height});
    ErrorCode = Error::None;
    place = FitOnScreen(place);

    // In the constructor the frame is not visible yet, so setting the geometry is enough. On a
    // visible frame the state is applied at once.
    if (!isVisible()) {
        setGeometry(place);
        return;
    }
    if (placedState_ & Qt::WindowMinimized)
        showMinimized();
    else if (placedState_ & Qt::WindowMaximized)
        showMaximized();
    else {
        // A maximized or minimized frame must first return to normal, so that the geometry applies
        // to the window as shown.
        if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))
            showNormal();
        setGeometry(place);
    }
}

void TMainFrame::ShowAsPlaced()
{
    // Shows the frame in the state that RestoreFramePlacement has read; without a saved one it
    // appears as a normal window.
    if (placedState_ & Qt::WindowMinimized)
        showMinimized();
    else if (placedState_ & Qt::WindowMaximized)
        showMaximized();
    else
        show();
}

void TMainFrame::SaveFramePlacement()
{
    TUserProfileFile profile;
    // Without a profile file there is nowhere to write, which is not treated as an error.
    if (profile.FileName().empty()) {
        ErrorCode = Error::None;
        return;
    }
    profile.SetSection(kStartup);
    // Of a maximized or minimized frame the size to which it returns is saved, and its state goes
    // into Style. If no normal geometry is known, the present one has to do.
    const bool normal = !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    const QRect place = normal || normalGeometry().isEmpty() ? geometry() : normalGeometry();
    // The chain stops at the first value that cannot be written, so a failure may leave part of
    // the values behind.
    const bool written = profile.WriteLong("X", place.x()) && profile.WriteLong("Y", place.y()) &&
                         profile.WriteLong("Width", place.width()) &&
                         profile.WriteLong("Height", place.height()) &&
                         profile.WriteLong("Style", static_cast<std::int32_t>(StyleOfState(windowState())));
    // The views are saved just when the user's profile asks for it and the placement was written.
    if (written && gUserProfile.startupMode == StartupMode::SaveViewsAtExit)
        SaveStartupViews();
    // A partly written section would be read as a placement at the next start, so it is removed
    // and the frame falls back on its default.
    if (!written) {
        profile.SetSection(kStartup);
        profile.DeleteSection();
    }
    ErrorCode = Error::None;
}

// --- Closing ---------------------------------------------------------------------------------------------

void TMainFrame::SetApplicationCloseTest(std::function<bool()> canClose)
{
    applicationCloseTest_ = std::move(canClose);
}

void TMainFrame::SetShutDown(std::function<void()> shutDown)
{
    shutDown_ = std::move(shutDown);
}

bool TMainFrame::CanClose()
{
    // Comes first because it may also save the views, which must still be open for that. It has
    // happened even if a view then refuses to close.
    SaveFramePlacement();
    // The views are asked in one pass and closed in a second, so that a refusal by the last one
    // leaves the others open.
    const std::vector<TViewWindow*> views = ViewsInOrder();
    for (TViewWindow* view : views)
        if (!view->CanClose())
            return false;
    for (TViewWindow* view : views) {
        // The view has been asked already, so it is told of the consent before it is closed.
        view->AgreeToClose();
        view->close();
    }
    if (!shutDownDone_ && shutDown_) {
        // Set before the call, so that closing again from within the shutdown, or later, does not
        // run it twice.
        shutDownDone_ = true;
        shutDown_();
    }
    return true;
}

void TMainFrame::closeEvent(QCloseEvent* event)
{
    // The application is asked first. If it refuses, CanClose is not called, so no placement is
    // saved and no view closed.
    if ((applicationCloseTest_ && !applicationCloseTest_()) || !CanClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

// --- Views -----------------------------------------------------------------------------------------------

void TMainFrame::SetViewMaker(ViewType type, ViewMaker maker)
{
    // Has to be read before the move, which leaves the maker in an unspecified state.
    const bool has = static_cast<bool>(maker);
    if (has)
        viewMakers_[type] = std::move(maker);
    else
        viewMakers_.erase(type);
    // The command that opens this type gets a handler or loses it, so its item is grey while the
    // view cannot be made.
    for (const ViewCommand& command : ViewCommands())
        if (command.type == type)
            SetHandler(command.command, has ? std::function<void()>([this, type] { CmOpenView(type); })
                                            : std::function<void()>());
}

bool TMainFrame::CanMakeView(ViewType type) const
{
    return viewMakers_.contains(type);
}

void TMainFrame::CmOpenView(ViewType type)
{
    // Messages need a network database and a user who is a member; the first condition that fails
    // is the one reported. With no database open neither is tested here.
    if (type == ViewType::Messages && gDatabase.isOpen) {
        const MessageBox refusal{.caption = LoadString(StringId::ProgramName)};
        if (!gDatabase.header.IsNetworkDatabase()) {
            auto box = refusal;
            box.text = LoadString(StringId::NetworkDatabaseRequired);
            gMessageQueue.Show(box);
            return;
        }
        if (gMemberNumber == kPublicMember) {
            auto box = refusal;
            box.text = LoadString(StringId::MembershipRequired);
            gMessageQueue.Show(box);
            return;
        }
    }
    OpenView(type);
}

bool TMainFrame::FindViewOfType(ViewType type)
{
    // With Shift held an existing view is not looked for, so OpenView makes another of the same
    // type.
    if (IsShiftHeld())
        return false;
    // The views come top-most first, so of several of the same type the upper one is taken.
    for (TViewWindow* view : ViewsInOrder()) {
        if (view->Type() != type)
            continue;
        if (view->isMinimized())
            view->showNormal();
        desktop_->setActiveSubWindow(view);
        view->raise();
        return true;
    }
    return false;
}

TViewWindow* TMainFrame::OpenView(ViewType type)
{
    // Returns the view found or a new one, or null when the type has no maker or the maker fails.
    if (FindViewOfType(type))
        return ActiveView();
    return MakeView(type);
}

TViewWindow* TMainFrame::ConstructView(ViewType type)
{
    const auto maker = viewMakers_.find(type);
    if (maker == viewMakers_.end())
        return nullptr;
    // Cleared first, so that an older error is not blamed on the maker.
    ErrorCode = Error::None;
    TViewWindow* view = maker->second(ViewTitle(type));
    if (view == nullptr || ErrorCode != Error::None) {
        // The maker may have failed halfway and still returned a view, which must not be shown.
        // Deleting a null pointer does nothing.
        delete view;
        ErrorCode = Error::None;
        return nullptr;
    }
    // The view belongs to the caller until PlaceView hands it to the desktop.
    return view;
}

void TMainFrame::PlaceView(TViewWindow* view)
{
    // From here the desktop's sub-window list knows the view, and the desktop is its parent.
    desktop_->addSubWindow(view);
    if (QMenu* system = view->systemMenu()) {
        connect(system, &QMenu::hovered, this,
                [this, system](QAction* action) { ShowHelpLine(SystemMenuHelp(*system, action)); });
        connect(system, &QMenu::aboutToHide, this, [this] { ShowHelpLine(-1); });
    }
    // The placement refers to the desktop, so the view must have been added to it; and it is set
    // before showing, so that the view does not appear elsewhere first.
    view->ApplyLoadedPlacement();
    view->show();
    desktop_->setActiveSubWindow(view);
}

TViewWindow* TMainFrame::MakeView(ViewType type)
{
    // RestoreStartupViews calls the two halves itself, because it loads settings between them.
    TViewWindow* view = ConstructView(type);
    if (view != nullptr)
        PlaceView(view);
    return view;
}

TViewWindow* TMainFrame::ActiveView() const
{
    // Null when no sub-window is active, so callers have to test the result.
    return qobject_cast<TViewWindow*>(desktop_->activeSubWindow());
}

std::vector<TViewWindow*> TMainFrame::ViewsInOrder() const
{
    std::vector<TViewWindow*> views;
    // The list ends with the top-most window, so walking it backwards gives the top-most view
    // first. Searches for a view, drops and tiling rely on this order.
    const auto windows = desktop_->subWindowList(QMdiArea::StackingOrder);
    for (auto window = windows.rbegin(); window != windows.rend(); ++window)
        if (auto* view = qobject_cast<TViewWindow*>(*window))
            views.push_back(view);
    return views;
}

void TMainFrame::OnSubWindowActivated(QMdiSubWindow* window)
{
    // Null when the desktop is left without an active window.
    auto* view = qobject_cast<TViewWindow*>(window);
    // The selection is given up when one view follows another. It stays when activation is merely
    // lost, or comes back after no view was active.
    if (view != lastActiveView_ && lastActiveView_ != nullptr && view != nullptr)
        gSelection.Clear(true, false);
    // The old view is deactivated before the new one is activated, so that two are not active at
    // once.
    if (lastActiveView_ != nullptr && lastActiveView_ != view)
        lastActiveView_->Activate(false);
    if (view != nullptr)
        view->Activate(true);
    lastActiveView_ = view;
    // The View item of the active view's kind is checked, and its button pressed.
    for (const ViewCommand& command : ViewCommands())
        CheckMenuCommand(command.command, view != nullptr && view->Type() == command.type);
    // The items must be exchanged before the updates below, which set their state for the new
    // view.
    ShowViewItems(view);
    ShowFindItem(view);
    UpdateEntryMenu();
    UpdateSearchMenu();
    // Sent last, so that listeners find the menus already in their new state.
    Q_EMIT ActiveViewChanged(view);
}

void TMainFrame::ShowViewItems(TViewWindow* view)
{
    // Takes the view items out of the menus, whichever view put them there. Removing an action
    // that a menu does not hold does nothing.
    for (const ViewItemCommand& item : ViewItemCommands()) {
        const CommandId command = item.command.id;
        popups_[static_cast<std::size_t>(item.popup)]->removeAction(commands_.at(command).action);
        EnableMenuCommand(command, false);
        CheckMenuCommand(command, false);
    }
    // Deleting a separator also takes it out of its menu.
    for (QAction* separator : viewItemSeparators_)
        delete separator;
    viewItemSeparators_.clear();
    if (view == nullptr)
        return;

    // The view's items follow a separator of their own, as each group of them does.
    bool separatorDue = true;
    // A separator in the view's list just makes one due; it is added with the next item that is
    // shown. Doubled marks thus give one line, and a mark at the end gives none.
    for (const CommandId command : view->ViewMenuCommands()) {
        if (command == TViewWindow::kMenuSeparator) {
            separatorDue = true;
            continue;
        }
        const ViewItemCommand* item = FindViewItemCommand(command);
        // Guards against a view that names a command whose entry in the table does not list its
        // type.
        if (item == nullptr || !TakesView(*item, view->Type()))
            continue;
        QMenu* popup = popups_[static_cast<std::size_t>(item->popup)];
        // An item for Search neither gets the separator nor uses it up, because the popup is
        // tested before the flag is reset.
        if (item->popup == kViewPopup && std::exchange(separatorDue, false))
            viewItemSeparators_.push_back(popup->addSeparator());
        popup->addAction(commands_.at(command).action);
        // The rule doubles as the mark that the item is offered now; SyncViewItems goes by it.
        EnableMenuCommand(command, true);
    }
    SyncViewItems(view);
}

void TMainFrame::SyncViewItems(TViewWindow* view)
{
    for (const ViewItemCommand& item : ViewItemCommands()) {
        const CommandId command = item.command.id;
        // Off for items that the active view did not add, and those must not be asked about.
        if (!commands_.at(command).ruleEnabled)
            continue;
        const bool on = view->IsCommandOn(command);
        // A toggle tells its state by its text and carries no mark: Show Calendar takes string 86
        // while the calendar is shown and 85 while it is hidden.
        if (item.kind == ViewItemKind::Toggle)
            commands_.at(command).action->setText(
                Ansi(LoadString(static_cast<StringId>(on ? item.onLabel : item.offLabel))));
        else if (item.kind == ViewItemKind::Choice)
            CheckMenuCommand(command, on);
    }
}

void TMainFrame::ShowFindItem(const TViewWindow* view)
{
    // Empty without a view, or when the view has no wording of its own; the text from the table
    // then returns.
    const std::optional<StringId> label = view != nullptr ? view->FindItemLabel() : std::nullopt;
    const QString text = label ? WithoutKey(Ansi(LoadString(*label))) : findItemText_;
    // A text editor that holds the item now gives it this text back when it lets go of it.
    if (const auto taken = editorTakes_.find(CommandId::Find); taken != editorTakes_.end())
        taken->second.second = text;
    else
        Action(CommandId::Find)->setText(text);
    // The Messages view searches for senders or recipients by the same item.
    const std::optional<StringId> people = view != nullptr ? view->AssigneeItemLabel() : std::nullopt;
    Action(CommandId::SearchByAssignee)
        ->setText(people ? WithoutKey(Ansi(LoadString(*people))) : assigneeItemText_);
}

void TMainFrame::ForwardViewCommand(CommandId command)
{
    using enum CommandId;
    const ViewItemCommand* item = FindViewItemCommand(command);
    TViewWindow* view = ActiveView();
    // The item is tested again when it is chosen, as the active view may have changed since the
    // menu was filled.
    if (item == nullptr || view == nullptr || !TakesView(*item, view->Type()))
        return;
    // Set by the four toggles alone. The other cases return from the switch, so the value is there
    // when it is read at the end.
    std::optional<bool> shown;
    switch (command) {
    case ToggleCalendar:
        shown = view->ToggleCalendar();
        break;
    case ToggleAddresses:
        shown = view->ToggleShowAddresses();
        break;
    case ToggleTimer:
        shown = view->ToggleTimer();
        break;
    case ToggleTimeOnList:
        shown = view->ToggleTimeOnList();
        break;
    case FiveDayMonth:
    case SevenDayMonth:
        view->SetDays(command == FiveDayMonth ? 5 : 7);
        // Five and seven days are set directly: one is marked and the other unmarked, without
        // asking the view.
        CheckMenuCommand(command, true);
        CheckMenuCommand(command == FiveDayMonth ? SevenDayMonth : FiveDayMonth, false);
        return;
    case FindAvailableTime:
        view->CmFindAvailableTime();
        // The command may have changed entries, so views that have become out of date are
        // refreshed.
        RefreshViews(false);
        return;
    default:
        view->ViewMenuCommand(command);
        // A sort or a mode unchecks its group's others; and the view may have come to show other parts.
        if (ActiveView() == view) {
            // Reached only while the same view is still active, since a command may have closed it
            // or brought another to the front.
            SyncViewItems(view);
            ShowFindItem(view);
        }
        return;
    }
    commands_.at(command).action->setText(
        Ansi(LoadString(static_cast<StringId>(*shown ? item->onLabel : item->offLabel))));
}

void TMainFrame::RefreshViews(bool all)
{
    TViewWindow* active = ActiveView();
    // The active view goes first, so that the one the user works in is up to date before the
    // others.
    if (!all && active != nullptr)
        active->RefreshIfDirty(false);
    for (TViewWindow* view : ViewsInOrder())
        view->RefreshIfDirty(all);
    // Refreshing may have moved the focus, so it goes back to the view that was active at the
    // start.
    if (active != nullptr)
        active->setFocus();
}

void TMainFrame::NotifyViewsEntryChanged(TEntry* entry)
{
    // Within a batch a change is just noted; EndEntryBatch then brings the views up to date once
    // instead of after each entry.
    if (entryBatchDepth_ > 0) {
        entriesChangedInBatch_ = true;
        return;
    }
    for (TViewWindow* view : ViewsInOrder())
        view->EntryChanged(entry);
}

void TMainFrame::EndEntryBatch()
{
    // The order of the tests matters. A call without an open batch is ignored; then the depth goes
    // down, so of two nested batches the inner end stops at 1 and the outer one, at 0, goes on if
    // anything changed.
    if (entryBatchDepth_ == 0 || --entryBatchDepth_ > 0 || !entriesChangedInBatch_)
        return;
    // Reset before the work, so that the next batch starts without old changes.
    entriesChangedInBatch_ = false;
    RecomputeViewSearches();
}

void TMainFrame::ResetViewFonts()
{
    for (TViewWindow* view : ViewsInOrder())
        view->ResetFont();
}

TViewWindow* TMainFrame::FindViewForEntry(const DraggedEntry& entry)
{
    // An entry over several days cannot be dropped, and neither can any entry when the user may
    // not change entries.
    if ((entry.boxFlags & DraggedEntry::kMultiDay) != 0 || !MayChangeEntries(gDatabase))
        return nullptr;
    // The lowest three bits of the flags hold the entry type; the others are flags such as
    // kMultiDay.
    const auto type = static_cast<EntryType>(entry.boxFlags & 0x0007);
    if ((type == EntryType::Address || type == EntryType::Note) &&
        (entry.boxFlags & DraggedEntry::kRepeatSlot) != 0)
        return nullptr;
    // Asks from the top-most view down. A refusal ends the search, so a view underneath cannot
    // accept what the one above it turned down; just a pass leads on to the next.
    for (TViewWindow* view : ViewsInOrder()) {
        switch (view->QueryDrop(entry)) {
        case DropAnswer::Accept:
            return view;
        case DropAnswer::Refuse:
            return nullptr;
        case DropAnswer::Pass:
            break;
        }
    }
    return nullptr;
}

bool TMainFrame::RestoreStartupViews()
{
    TUserProfileFile profile;
    // No section or no list means that nothing was saved, which is not an error.
    if (!profile.OpenSection(kStartup) || !profile.ReadList(kViewList)) {
        ErrorCode = Error::None;
        return false;
    }
    int opened = 0;
    while (const auto section = profile.NextListItem()) {
        // An error left by the view before must not count against this one.
        ErrorCode = Error::None;
        // A name longer than 40 characters is not taken for a section name and is passed over.
        if (section->size() > 40)
            continue;
        // A second object on the same file, since profile is in the middle of its list and must
        // keep its place there.
        TProfile reader(profile.FileName());
        std::uint16_t type = 0;
        if (!reader.OpenSection(*section) || !reader.ReadInt("Type", type))
            continue;
        // A kind that cannot be made yet is passed over, and its settings stay as they are.
        TViewWindow* view = ConstructView(static_cast<ViewType>(type));
        if (view == nullptr)
            continue;
        // Must come before PlaceView, which applies the placement loaded here.
        view->LoadSettings(reader, *section);
        ErrorCode = Error::None;
        PlaceView(view);
        ++opened;
    }
    ErrorCode = Error::None;
    // True if at least one view was opened, even if others on the list were passed over.
    return opened > 0;
}

void TMainFrame::SaveStartupViews()
{
    // Closing the program after the database was closed: the views saved with it stay for the next start.
    if (!gDatabase.isOpen && ViewsInOrder().empty())
        return;
    // The old sections go first, except those of kinds that cannot be made now: they would
    // otherwise be lost, as no open view can write them again.
    ClearStartupViews(true);
    TUserProfileFile profile;
    profile.SetSection(kStartup);
    // The list still exists if sections were kept; the views are then added to it.
    if (!profile.ReadList(kViewList))
        profile.NewList(kViewList);
    // The views come top-most first and each goes to the front of the list: A, B and C end up as
    // C, B, A. RestoreStartupViews opens them in that order, so A is again on top.
    for (TViewWindow* view : ViewsInOrder()) {
        const auto section = profile.NewViewSectionName();
        if (!section)
            break;
        TProfile writer(profile.FileName());
        // A view whose settings could not be saved does not get into the list.
        if (!view->SaveSettings(writer, *section, gUserProfile.saveSearchWithViews))
            continue;
        // The list is written top-most first from the front, so that it ends bottom-most first.
        profile.SetSection(kStartup);
        if (profile.AttachSection(*section))
            profile.InsertListItem(*section, Duplicates::Skip);
    }
    ErrorCode = Error::None;
}

void TMainFrame::ClearStartupViews(bool keepUnmadeKinds)
{
    TUserProfileFile profile;
    profile.SetSection(kStartup);
    if (!profile.ReadList(kViewList)) {
        ErrorCode = Error::None;
        return;
    }
    std::vector<std::string> kept;
    while (const auto section = profile.NextListItem()) {
        TProfile settings(profile.FileName());
        std::uint16_t type = 0;
        // False also for a section that is missing or has no type; such a section is deleted even
        // when unmade kinds are kept.
        const bool typed = settings.OpenSection(*section) && settings.ReadInt("Type", type);
        if (keepUnmadeKinds && typed && !CanMakeView(static_cast<ViewType>(type))) {
            kept.push_back(*section);
            continue;
        }
        // An object of its own, because profile is still reading its list.
        TProfile owner(profile.FileName());
        owner.SetSection(kStartup);
        // The counterpart of AttachSection in SaveStartupViews: the Startup section gives up its
        // claim before the settings are deleted.
        owner.ReleaseSection(*section);
        DeleteViewSettings(settings, *section);
    }
    profile.SetSection(kStartup);
    // The list is deleted whole and written again with the kept names, in their old order.
    profile.DeleteKey(kViewList);
    if (!kept.empty())
        profile.WriteList(kViewList, kept);
    ErrorCode = Error::None;
}

void TMainFrame::ShowContextHelp()
{
    // The context of an active view goes before the number that the last hovered menu item left
    // behind.
    if (const TViewWindow* view = ActiveView())
        gHelpContext = view->GetHelpContext();
    ShowHelp(this, gHelpContext);
}

bool TMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends this event to the focused widget before it looks for a shortcut. Accepting it makes
    // the key arrive as an ordinary key press instead.
    if (event->type() == QEvent::ShortcutOverride) {
        // A frame shortcut that is also an editing key belongs to the text editor that has the focus.
        auto* widget = qobject_cast<QWidget*>(watched);
        // Our own editor decides that itself: in a view it leaves the frame a few keys that are editing keys
        // elsewhere (Ctrl+A among them).
        if (widget != nullptr && widget->window() == this && IsTextEditor(widget) &&
            qobject_cast<TTextEditor*>(widget) == nullptr && IsEditingKey(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            // Stops the event here, so that the widget cannot decide otherwise.
            return true;
        }
    } else if (watched == menuBar() && QApplication::activePopupWidget() == nullptr &&
               ((event->type() == QEvent::FocusOut &&
                 static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) ||
                (event->type() == QEvent::KeyPress &&
                 static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape))) {
        // The keyboard leaves the menu bar without choosing.
        ShowHelpLine(-1);
    } else if (event->type() == QEvent::MouseMove && qobject_cast<QMenu*>(watched) != nullptr) {
        // The menu announces only the items that can be chosen; a grey one has its help line too.
        auto* menu = static_cast<QMenu*>(watched);
        // An enabled item is announced by the menu's hovered signal already, so this is limited to
        // disabled ones.
        if (QAction* action = menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            action != nullptr && !action->isEnabled() && !action->isSeparator())
            OnMenuHovered(action);
    }
    // Other events go on to their receivers; the filter only listens to mouse moves and to the
    // keys that leave the menu bar.
    return QMainWindow::eventFilter(watched, event);
}

// --- Services for the layers below -----------------------------------------------------------------------

void TMainFrame::ShowDatabaseName(std::string_view name)
{
    if (statusBar_ != nullptr)
        statusBar_->SetDatabaseName(name);
    // The name is empty while no database is open, and then nothing can be imported or exported.
    for (const CommandId command : {CommandId::Import, CommandId::Export})
        EnableMenuCommand(command, !name.empty());
}

void TMainFrame::ShowUserName(std::string_view name)
{
    if (statusBar_ != nullptr)
        statusBar_->SetUserName(name);
}

void TMainFrame::ShowMailIndicator(bool on)
{
    if (statusBar_ != nullptr)
        statusBar_->SetMailIndicator(on);
}

void TMainFrame::SetNewMessageFlag(bool on)
{
    // Switching on lights the indicator and no more. Switching off also takes the user's bit out
    // of the database record.
    if (on)
        ShowMailIndicator(true);
    else
        ClearNewMessageBit();
}

void TMainFrame::SetNewMessageFlag(RecordId entry)
{
    ShowMailIndicator(true);
    for (TViewWindow* view : ViewsInOrder()) {
        // The top-most Messages view decides alone; others below it are not touched.
        if (view->Type() != ViewType::Messages)
            continue;
        TViewSearch* search = view->Search();
        // A view that shows outgoing or saved messages does not list a newly received one, so
        // nothing is added.
        if (search == nullptr || !(view->Flags() & view_flag::kIncomingMessages))
            return;
        // Numbers outside 0 to kMaxEntryId have no place in the result and are left out.
        if (entry >= 0 && entry <= kMaxEntryId)
            search->result.Add(static_cast<int>(entry));
        if (view->CheckCurrentEntry())
            view->RefreshIfDirty(true);
        return;
    }
}

bool TMainFrame::ClearNewMessageBit()
{
    // The indicator goes off even if the record cannot be changed afterwards.
    ShowMailIndicator(false);
    // A user without a slot of his own reads the Public user's messages.
    constexpr int kNoSlotUser = 2046;
    // User number 2046 uses the bit of kPublicSlot; any other number is its own bit.
    const int user = gUserNumber == kNoSlotUser ? kPublicSlot : gUserNumber;
    // Without a database there is no record, and a number outside the set has no bit in it.
    if (!gDatabase.isOpen || user < 0 || user >= static_cast<int>(UserSet::kCapacity))
        return false;
    // The record holds every user's bit: it is read and written under one modify lock, so that a bit that
    // another workstation sets in between is not lost.
    TDatabase& engine = gDatabase.engine;
    // Held until the method returns, so it covers reading as well as writing.
    const TRecordLock lock(engine, Mapper::Misc, misc::kNewMessageSet, LockType::Modify);
    if (!lock) {
        ErrorCode = Error::None;
        return false;
    }
    // Reads without a lock of its own, since the modify lock above already covers the record.
    auto users = ReadPlain<UserSet>(engine, misc::kNewMessageSet, LockType::None);
    if (!users) {
        ErrorCode = Error::None;
        return false;
    }
    // A bit that is already clear counts as success, and the record is not written.
    if (!users->Has(user)) {
        ErrorCode = Error::None;
        return true;
    }
    users->Remove(user);
    const bool written = WritePlain(engine, misc::kNewMessageSet, RecordTypeCode::NewMessageSet, *users);
    // The result was stored first, because this wipes the error that a failed write may have left.
    ErrorCode = Error::None;
    return written;
}

void TMainFrame::ResetViewSearches()
{
    for (TViewWindow* view : ViewsInOrder()) {
        if (TViewSearch* search = view->Search())
            search->Clear();
        view->Repaint();
    }
    // Once is enough after the loop, as the menu reflects the active view alone.
    UpdateSearchMenu();
}

void TMainFrame::RecomputeViewSearches()
{
    // Recomputing uses the criteria that the view already has, so prompts that ask nothing are
    // enough.
    TSearchPrompts askNothing;
    for (TViewWindow* view : ViewsInOrder()) {
        if (TViewSearch* search = view->Search())
            search->Perform(SearchKind::Recompute, askNothing);
        // A view without a search is laid out and repainted as well.
        view->LayoutPanes();
        view->ResetPanes(false);
        view->Repaint();
    }
    UpdateSearchMenu();
}

void TMainFrame::BeginBusy()
{
    // Calls may be nested. Qt stacks override cursors, so just the outermost call sets one and
    // just the outermost end restores it.
    if (busyDepth_++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TMainFrame::EndBusy()
{
    // An end without a beginning is ignored, so the depth cannot fall below 0.
    if (busyDepth_ == 0 || --busyDepth_ > 0)
        return;
    QApplication::restoreOverrideCursor();
    // Makes up for a refresh that became due while the program was busy.
    RefreshIfDue();
}

std::optional<qv::ActiveView> TMainFrame::Active() const
{
    const TViewWindow* view = ActiveView();
    if (view == nullptr)
        return std::nullopt;
    // The struct needs its namespace because the method ActiveView() hides its name inside the
    // class.
    return qv::ActiveView{view->Type(), view->CurrentDate(), view->Flags()};
}

bool TMainFrame::IncludesEntry(TEntry& entry)
{
    TViewWindow* view = ActiveView();
    // Without an active view nothing narrows the choice, so each entry counts as included.
    return view == nullptr || view->IncludesEntry(entry);
}

EditedEntry TMainFrame::SaveEditedEntry(TEntry& entry)
{
    TViewWindow* view = ActiveView();
    return view == nullptr ? EditedEntry::None : view->SaveEditedEntry(entry);
}

WhoCatCriteria* TMainFrame::ActiveCriteria()
{
    TViewWindow* view = ActiveView();
    TViewSearch* search = view != nullptr ? view->Search() : nullptr;
    // Points into the search of the active view, so it is valid only as long as that view is and
    // must not be stored.
    return search != nullptr ? &search->criteria.whoCat : nullptr;
}

void TMainFrame::ForEachCriteria(const std::function<void(WhoCatCriteria&)>& visit)
{
    for (TViewWindow* view : ViewsInOrder())
        if (TViewSearch* search = view->Search())
            visit(search->criteria.whoCat);
}

void TMainFrame::ForEachViewSearch(const std::function<void(TViewSearch&)>& visit)
{
    for (TViewWindow* view : ViewsInOrder())
        if (TViewSearch* search = view->Search())
            visit(*search);
}

void TMainFrame::EntryChangedElsewhere(RecordId record)
{
    if (!gDatabase.isOpen)
        return;
    // Whatever the user is doing keeps its error word; an entry that another workstation is writing just
    // now is not waited for: the views then look at their indexes instead.
    const TKeepError keep;
    {
        // The inner block ends the short waiting before anything else is done; the lock mode then
        // goes back to its earlier value.
        const TScopedValue fewTries(gLockMode, LockMode::FewTries);
        TEntry entry(gDatabase);
        // If the entry cannot be read, or the number is not above 0, the views are told with a
        // null entry that something changed but not what.
        if (record > 0 && entry.Read(record, ReadMode::Full, LockType::None))
            NotifyViewsEntryChanged(&entry);
        else
            NotifyViewsEntryChanged(nullptr);
    }
    // Clears what reading the entry may have left.
    ErrorCode = Error::None;
    // The notices that arrive together get one refresh.
    if (!std::exchange(refreshDue_, true) && busyDepth_ == 0)
        WhenDatabaseFree(this, [this] { RefreshIfDue(); });
}

void TMainFrame::RefreshIfDue()
{
    // Called when the database is free and at the end of a busy stretch. The first call that finds
    // the program idle resets the flag, so the other does nothing; while it is busy the flag stays
    // for EndBusy.
    if (busyDepth_ == 0 && std::exchange(refreshDue_, false))
        RefreshViews(false);
}

}  // namespace qv
