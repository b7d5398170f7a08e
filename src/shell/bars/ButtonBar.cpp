/*
 * Shows a row of command buttons that the user can rearrange, and keeps them in step with the
 * states of their commands. layout_ holds the kinds in order and is what gets saved; slots_ holds
 * the widgets made from it, index for index. A click leaves through the CommandChosen signal or
 * opens a menu whose items do the same. Dragging, the context menu and the customising dialog all
 * make their changes through SetLayout, which packs the layout, rebuilds the widgets and saves.
 */
#include "shell/bars/ButtonBar.h"

#include "entries/DatabaseSession.h"
#include "entries/people/Members.h"
#include "entries/selection/EntrySelection.h"
#include "session/DatabaseMenus.h"
#include "shell/bars/ButtonBarSetup.h"
#include "shell/bars/ButtonKinds.h"
#include "shell/bars/StatusBar.h"
#include "shell/frame/MainFrame.h"
#include "storage/Error.h"
#include "storage/settings/UserProfileFile.h"
#include "widgets/Icons.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

namespace qv {
namespace {

constexpr char kButtonMime[] = "application/x-quorvane-button";
constexpr int kPictureSize = 20;

struct MenuItem {
    CommandId command;
    const char* label;
};

constexpr MenuItem kAddItems[] = {
    {CommandId::NewNote, "&Note"}, {CommandId::NewAddress, "&Address"}, {CommandId::NewSchedule, "&Schedule"},
    {CommandId::NewTask, "&Task"}, {CommandId::NewMessage, "&Message"},
};

constexpr MenuItem kChangeTypeItems[] = {
    {CommandId::ChangeToNote, "Change to &Note..."},
    {CommandId::ChangeToAddress, "Change to &Address..."},
    {CommandId::ChangeToSchedule, "Change to &Schedule..."},
    {CommandId::ChangeToTask, "Change to &Task..."},
    {CommandId::ChangeToMessage, "Change to &Message..."},
};

// Decides between the two button sizes. A width of 800 is still narrow and 801 is wide; without a
// screen the answer is wide.
bool IsWideScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen == nullptr || screen->geometry().width() > 800;
}

bool InNetworkDatabase()
{
    return gDatabase.isOpen && gDatabase.header.IsNetworkDatabase();
}

/// The Public user may add entries only where the database lets non-members do so.
bool MayAddEntries()
{
    return !gDatabase.isOpen || MayChangeEntries(gDatabase);
}

// Writes what dropEvent reads back: the kind, a comma and the slot that the button came from. Kind
// 7 from slot 3 gives "7,3", and without a slot "7,-1".
QByteArray EncodeDrag(ButtonKind kind, std::optional<std::size_t> slot)
{
    return QByteArray::number(kind) + ',' + QByteArray::number(slot ? static_cast<int>(*slot) : -1);
}

}  // namespace

TButtonBar::TButtonBar(QWidget* frame) : QWidget(frame)
{
    setObjectName(QStringLiteral("buttonBar"));
    setAcceptDrops(true);
    setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Under a main frame the states are asked of the frame and its changes are followed. Under
    // another parent askFrame_ stays empty, and the bar knows only what SetCommandState has told
    // it.
    if (auto* mainFrame = qobject_cast<TMainFrame*>(frame)) {
        askFrame_ = [mainFrame](CommandId command) -> std::optional<CommandState> {
            return CommandState{mainFrame->IsCommandEnabled(command), mainFrame->IsCommandChecked(command)};
        };
        connect(mainFrame, &TMainFrame::CommandStateChanged, this,
                [this](CommandId command, bool enabled, bool checked) {
                    SetCommandState(command, {enabled, checked});
                });
    }
    // Comes last because the buttons take their states while they are made, which needs askFrame_
    // to be set.
    Reload();
}

TButtonBar::~TButtonBar()
{
    if (gButtonBar == this)
        gButtonBar = nullptr;
}

void TButtonBar::Reload()
{
    // Another user's layout must not survive his logout.
    const ButtonBarLayout shown = layout_;
    // The default goes in first, since LoadLayout leaves layout_ alone when no stored layout can
    // be read.
    layout_ = DefaultButtonLayout();
    LoadLayout();
    if (!built_ || layout_ != shown)
        return CreateButtons();
    // The same buttons stay, with the states that the new user's commands have.
    SyncStates();
    // SyncStates passes over a kind without a command of its own, so the New Entry button is
    // brought up to date separately, as in MakeButton.
    if (QAbstractButton* add = Button(kNewEntryButton))
        add->setEnabled(StateOf(CommandId::NewEntry).enabled);
}

// Moves the valid kinds to the front and drops the rest, so a layout of 5, empty, 8 becomes 5, 8,
// empty. The parameter is a copy, which lets layout_ be cleared before it is read.
void TButtonBar::SetLayout(ButtonBarLayout layout)
{
    layout_.fill(kEmptySlot);
    std::size_t used = 0;
    for (const ButtonKind kind : layout)
        if (IsButtonKind(kind))
            layout_[used++] = kind;
    CreateButtons();
    SaveLayout();
}

void TButtonBar::LoadLayout()
{
    const TKeepError keep;
    TUserProfileFile profile;
    if (const auto stored = ReadButtonLayout(profile))
        layout_ = *stored;
}

// Saves nothing while the profile has no file name. A failed write is passed over, and the new
// layout stays on the bar.
void TButtonBar::SaveLayout() const
{
    const TKeepError keep;
    TUserProfileFile profile;
    if (!profile.FileName().empty())
        (void)WriteButtonLayout(profile, layout_);
}

QSize TButtonBar::ButtonSize() const
{
    return IsWideScreen() ? QSize(33, 27) : QSize(25, 22);
}

// The width reaches to the right end of the last button or gap. QRect::right() is the last pixel
// inside the rectangle, hence the 1 added to it; the 1 added to the height makes room for the line
// that paintEvent draws at the bottom.
QSize TButtonBar::sizeHint() const
{
    int right = 0;
    for (const Slot& slot : slots_) {
        if (slot.button != nullptr)
            right = std::max(right, slot.button->geometry().right() + 1);
        else if (slot.kind == kGapButton)
            right = std::max(right, slot.x + kGapWidth);
    }
    return {right, ButtonSize().height() + 1};
}

// A width of 0 lets the window become narrower than the row of buttons.
QSize TButtonBar::minimumSizeHint() const
{
    return {0, ButtonSize().height() + 1};
}

void TButtonBar::DeleteButtons()
{
    // A button may be deleted from within its own click, when its command changes the layout.
    for (Slot& slot : slots_) {
        if (slot.button != nullptr) {
            slot.button->hide();
            // The old button lives on until the event loop deletes it, and its replacement may
            // bear the same name; without a name the old one cannot be found in its place.
            slot.button->setObjectName(QString());
            slot.button->removeEventFilter(this);
            slot.button->deleteLater();
        }
        slot = {};
    }
}

// Lays the slots out from left to right. With buttons 33 wide, two buttons and a gap stand at 0,
// 33 and 66, and the next button at 66 + kGapWidth. An empty slot takes no room, and a gap has a
// position but no widget.
void TButtonBar::CreateButtons()
{
    DeleteButtons();
    int x = 0;
    for (std::size_t i = 0; i < kButtonSlots; ++i) {
        const ButtonKind kind = layout_[i];
        Slot& slot = slots_[i];
        slot.kind = kind;
        if (!IsButtonKind(kind))
            continue;
        slot.x = x;
        if (kind == kGapButton) {
            x += kGapWidth;
            continue;
        }
        slot.button = MakeButton(kind, x);
        x += slot.button->width();
    }
    built_ = true;
    updateGeometry();
    update();
}

// The kind must be one that FindButtonKind knows, as its result is used unchecked; gaps are dealt
// with before this call. A kind without a picture shows its short text instead, and its button
// grows to the text's width plus 10 where that is more than the usual width.
QAbstractButton* TButtonBar::MakeButton(ButtonKind kind, int x)
{
    const ButtonKindInfo& info = *FindButtonKind(kind);
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(info.name));
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was, in the view that the command is meant for.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(LoadText(ButtonKindName(kind)));

    QSize size = ButtonSize();
    const QString picture = QStringLiteral(":/icons/%1.svg").arg(QLatin1String(info.name));
    if (QFile::exists(picture)) {
        button->setIcon(LoadIcon(info.name));
        button->setIconSize({kPictureSize, kPictureSize});
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
        button->setText(QLatin1String(info.shortText));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        size.setWidth(std::max(size.width(), button->fontMetrics().horizontalAdvance(button->text()) + 10));
    }
    button->setGeometry(x, 0, size.width(), size.height());

    if (info.command) {
        // Only a checkable button can show the checked state of its command.
        button->setCheckable(true);
        ApplyState(button, *info.command);
    } else if (kind == kNewEntryButton) {
        button->setEnabled(StateOf(CommandId::NewEntry).enabled);
    }
    connect(button, &QAbstractButton::clicked, this, [this, kind] { ClickButton(kind); });
    // The button receives its own mouse events, so the bar has to watch them to notice a drag, a
    // context menu or the pointer's coming and going.
    button->installEventFilter(this);
    // A child made after its parent is already visible stays hidden until it is shown.
    button->show();
    return button;
}

void TButtonBar::ApplyState(QAbstractButton* button, CommandId command) const
{
    const CommandState state = StateOf(command);
    button->setEnabled(state.enabled);
    button->setChecked(state.checked);
}

// The frame's answer goes first, then the last state that was reported. A command known to neither
// is disabled if it belongs to a search button, and otherwise has the default state.
CommandState TButtonBar::StateOf(CommandId command) const
{
    if (askFrame_)
        if (const auto asked = askFrame_(command))
            return *asked;
    if (const auto known = states_.find(command); known != states_.end())
        return known->second;
    for (ButtonKind kind = 0; kind <= kLastButton; ++kind)
        if (IsSearchButton(kind) && ButtonKindCommand(kind) == command)
            return {.enabled = false};
    return {};
}

void TButtonBar::SyncStates()
{
    for (const Slot& slot : slots_)
        if (slot.button != nullptr)
            if (const auto command = ButtonKindCommand(slot.kind))
                ApplyState(slot.button, *command);
}

// The state is remembered even when no button shows the command, so that a button added later
// starts with it. Under a main frame the remembered state is not read back, because StateOf asks
// the frame first.
void TButtonBar::SetCommandState(CommandId command, CommandState state)
{
    states_[command] = state;
    for (const Slot& slot : slots_) {
        if (slot.button == nullptr)
            continue;
        if (slot.kind == kNewEntryButton && command == CommandId::NewEntry)
            slot.button->setEnabled(state.enabled);
        if (ButtonKindCommand(slot.kind) == command) {
            slot.button->setEnabled(state.enabled);
            slot.button->setChecked(state.checked);
        }
    }
}

// Changes one half of the state and keeps the other as StateOf gives it; SetButtonState does the
// same for the check mark.
void TButtonBar::EnableButton(CommandId command, bool enabled)
{
    CommandState state = StateOf(command);
    state.enabled = enabled;
    SetCommandState(command, state);
}

void TButtonBar::SetButtonState(CommandId command, bool checked)
{
    CommandState state = StateOf(command);
    state.checked = checked;
    SetCommandState(command, state);
}

// Null when the bar does not show the kind, and for a gap, which has no widget. Callers must test
// for it.
QAbstractButton* TButtonBar::Button(ButtonKind kind) const
{
    for (const Slot& slot : slots_)
        if (slot.kind == kind && slot.button != nullptr)
            return slot.button;
    return nullptr;
}

void TButtonBar::ClickButton(ButtonKind kind)
{
    if (kind == kNewEntryButton)
        return PopupNewEntryMenu(true);
    if (kind == kChangeTypeButton)
        return PopupChangeTypeMenu();
    const auto command = ButtonKindCommand(kind);
    if (!command)
        return;
    // The button shows what the menu says, not what the click made of it; the command changes that.
    if (QAbstractButton* button = Button(kind))
        ApplyState(button, *command);
    // The signal comes last: its command may rebuild the bar, and no button is touched here after
    // that.
    Q_EMIT CommandChosen(*command);
}

// Builds the menu afresh each time, so it reflects the database and the rights of the moment.
// Messages are offered only in a network database. An item needs both the right to add entries and
// an enabled command.
QMenu* TButtonBar::MakeNewEntryMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("newEntryMenu"));
    const bool mayAdd = MayAddEntries();
    for (const auto& [command, label] : kAddItems) {
        if (command == CommandId::NewMessage && !InNetworkDatabase())
            continue;
        QAction* action = menu->addAction(QString::fromLatin1(label));
        action->setObjectName(QString::number(static_cast<int>(command)));
        action->setEnabled(mayAdd && StateOf(command).enabled);
        // The lambda takes a copy of the command, since the item is chosen long after the loop has
        // ended.
        connect(action, &QAction::triggered, this,
                [this, command = command] { Q_EMIT CommandChosen(command); });
    }
    return menu;
}

// Changing the type works on one entry: with none or several selected the items are there but
// greyed.
QMenu* TButtonBar::MakeChangeTypeMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("changeTypeMenu"));
    const bool one = gSelection.Count() == 1;
    for (const auto& [command, label] : kChangeTypeItems) {
        if (command == CommandId::ChangeToMessage && !InNetworkDatabase())
            continue;
        QAction* action = menu->addAction(QString::fromLatin1(label));
        action->setObjectName(QString::number(static_cast<int>(command)));
        action->setEnabled(one && StateOf(command).enabled);
        connect(action, &QAction::triggered, this,
                [this, command = command] { Q_EMIT CommandChosen(command); });
    }
    return menu;
}

// popup() returns at once, so the menu has to delete itself when it closes. With `centred` the
// point is the middle of the top edge: a menu 200 wide asked for at x 600 opens at 500.
void TButtonBar::Popup(QMenu* menu, QPoint at, bool centred)
{
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (centred)
        at.rx() -= menu->sizeHint().width() / 2;
    menu->popup(at);
}

void TButtonBar::PopupNewEntryMenu(bool underButton)
{
    QMenu* menu = MakeNewEntryMenu();
    const QAbstractButton* button = underButton ? Button(kNewEntryButton) : nullptr;
    if (button != nullptr && isVisible())
        return Popup(menu, button->mapToGlobal(QPoint(0, button->height())), false);
    // Without a visible button the menu opens in the middle of the frame, a quarter of the way
    // down: for a frame of 1000 by 800 at 500, 200.
    const QWidget* frame = parentWidget() != nullptr ? parentWidget() : this;
    Popup(menu, frame->mapToGlobal(QPoint(frame->width() / 2, frame->height() / 4)), true);
}

void TButtonBar::PopupChangeTypeMenu()
{
    const QAbstractButton* button = Button(kChangeTypeButton);
    if (button == nullptr)
        return;
    Popup(MakeChangeTypeMenu(), button->mapToGlobal(QPoint(0, button->height())), false);
}

void TButtonBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

// --- Customising -----------------------------------------------------------------------------------------

std::optional<std::size_t> TButtonBar::SlotAt(const QPoint& point) const
{
    // Only x is compared. The right edge is excluded, so a point between two neighbours belongs to
    // the right one. An empty slot would get the width of a gap here, which is why IsButtonKind is
    // tested as well.
    for (std::size_t i = 0; i < kButtonSlots; ++i) {
        const Slot& slot = slots_[i];
        const int width = slot.button != nullptr ? slot.button->width() : kGapWidth;
        if (IsButtonKind(slot.kind) && point.x() >= slot.x && point.x() < slot.x + width)
            return i;
    }
    return std::nullopt;
}

// Gives the place among the shown kinds, not the slot, where a drop at x would insert. The middle
// of each button decides: with two buttons 33 wide at 0 and 33, x 10 gives 0, x 20 gives 1 and x
// 60 gives 2.
int TButtonBar::InsertionIndexAt(int x) const
{
    int index = 0;
    for (std::size_t i = 0; i < kButtonSlots; ++i) {
        const Slot& slot = slots_[i];
        if (!IsButtonKind(slot.kind))
            continue;
        const int width = slot.button != nullptr ? slot.button->width() : kGapWidth;
        if (x < slot.x + width / 2)
            return index;
        ++index;
    }
    return index;
}

// `from` and `to` count the shown kinds, and `to` is the place before anything is taken out.
// Moving the first of A B C D to 3 erases A, lowers `to` to 2 and gives B C A D. Moving to the
// left needs no such correction.
void TButtonBar::MoveKind(ButtonKind kind, std::optional<std::size_t> from, int to)
{
    std::vector<ButtonKind> kinds;
    for (std::size_t i = 0; i < kButtonSlots; ++i)
        if (IsButtonKind(layout_[i]))
            kinds.push_back(layout_[i]);

    // A button that comes in from the list while the bar has it already moves instead.
    if (!from && kind != kGapButton)
        if (const auto it = std::find(kinds.begin(), kinds.end(), kind); it != kinds.end())
            from = static_cast<std::size_t>(it - kinds.begin());
    if (from && *from < kinds.size()) {
        kinds.erase(kinds.begin() + static_cast<std::ptrdiff_t>(*from));
        if (static_cast<int>(*from) < to)
            --to;
    } else if (kinds.size() >= kButtonSlots) {
        // A full bar takes no further button, though moving one within it still works, as that
        // frees a place first. So at most kButtonSlots kinds reach the copy below.
        return;
    }
    to = std::clamp(to, 0, static_cast<int>(kinds.size()));
    kinds.insert(kinds.begin() + to, kind);

    ButtonBarLayout layout;
    layout.fill(kEmptySlot);
    std::copy(kinds.begin(), kinds.end(), layout.begin());
    SetLayout(layout);
}

// Leaves a hole in the layout, which SetLayout closes by moving the later kinds up. The slot is an
// index into layout_ and must be below kButtonSlots.
void TButtonBar::RemoveSlot(std::size_t slot)
{
    ButtonBarLayout layout = layout_;
    layout[slot] = kEmptySlot;
    SetLayout(layout);
}

void TButtonBar::CustomiseLayout()
{
    TButtonBarDialog dialog(layout_, this);
    if (dialog.Run())
        SetLayout(dialog.Layout());
}

// A drop on the bar runs dropEvent while exec() is still waiting, so the layout may have changed
// when it returns. That is why the slot's kind is compared again before anything is removed, and
// why the button is not used afterwards.
void TButtonBar::StartDrag(std::size_t slot)
{
    const ButtonKind kind = slots_[slot].kind;
    auto* mime = new QMimeData;
    mime->setData(QLatin1String(kButtonMime), EncodeDrag(kind, slot));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    if (QAbstractButton* button = slots_[slot].button) {
        // The drag takes over the mouse, so the button is released here and does not stay drawn as
        // pressed.
        button->setDown(false);
        drag->setPixmap(button->grab());
    }
    // Dropped anywhere but on the bar, the button leaves it.
    if (drag->exec(Qt::MoveAction) == Qt::IgnoreAction && layout_[slot] == kind)
        RemoveSlot(slot);
}

// Presses that reach the bar itself are those beside the buttons, in practice on a gap; this is
// how a gap can be dragged. Presses on a button come through eventFilter.
void TButtonBar::mousePressEvent(QMouseEvent* event)
{
    pressedSlot_.reset();
    if (event->button() == Qt::LeftButton) {
        pressedAt_ = event->position().toPoint();
        pressedSlot_ = SlotAt(pressedAt_);
    }
    QWidget::mousePressEvent(event);
}

void TButtonBar::mouseMoveEvent(QMouseEvent* event)
{
    if (pressedSlot_ && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
        // The pressed slot is forgotten before the drag begins, so that later movements cannot
        // start a second one.
        const std::size_t slot = *std::exchange(pressedSlot_, std::nullopt);
        StartDrag(slot);
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void TButtonBar::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("buttonBarMenu"));
    QAction* customise = menu.addAction(QStringLiteral("&Customise Button Bar..."));
    QAction* reset = menu.addAction(QStringLiteral("&Default Buttons"));
    // A menu closed without a choice gives null, which matches neither action.
    const QAction* chosen = menu.exec(event->globalPos());
    if (chosen == customise)
        CustomiseLayout();
    else if (chosen == reset)
        SetLayout(DefaultButtonLayout());
}

bool TButtonBar::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (button == nullptr || button->parent() != this)
        return QWidget::eventFilter(watched, event);
    std::optional<std::size_t> slot;
    for (std::size_t i = 0; i < kButtonSlots; ++i)
        if (slots_[i].button == button)
            slot = i;
    if (!slot)
        return false;

    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // Converted to the bar's coordinates, in which pressedAt_ is also kept by
            // mousePressEvent. The event still goes on to the button, so a press without a drag
            // remains a normal click.
            pressedAt_ = button->mapToParent(static_cast<QMouseEvent*>(event)->position().toPoint());
            pressedSlot_ = slot;
        }
        break;
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        const QPoint at = button->mapToParent(move->position().toPoint());
        if (pressedSlot_ == slot && (move->buttons() & Qt::LeftButton) &&
            (at - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
            pressedSlot_.reset();
            StartDrag(*slot);
            // The movement has become a drag and must not reach the button too; the drag may have
            // replaced that button.
            return true;
        }
        break;
    }
    case QEvent::Enter:
        // The help line of the command, as for a menu item.
        if (gStatusBar != nullptr)
            if (const auto command = ButtonKindCommand(slots_[*slot].kind))
                gStatusBar->SetMessage(static_cast<int>(*command));
        break;
    case QEvent::Leave:
        // Clears the line only for a kind with a command, the same condition under which Enter has
        // set it.
        if (gStatusBar != nullptr && ButtonKindCommand(slots_[*slot].kind))
            gStatusBar->ClearMessage();
        break;
    case QEvent::ContextMenu:
        contextMenuEvent(static_cast<QContextMenuEvent*>(event));
        return true;
    default:
        break;
    }
    return false;
}

void TButtonBar::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(QLatin1String(kButtonMime)))
        event->acceptProposedAction();
}

void TButtonBar::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(QLatin1String(kButtonMime)))
        event->acceptProposedAction();
}

// Missing parts read as empty and fail the number test, so malformed data changes nothing.
void TButtonBar::dropEvent(QDropEvent* event)
{
    const QList<QByteArray> parts = event->mimeData()->data(QLatin1String(kButtonMime)).split(',');
    bool kindRead = false;
    bool slotRead = false;
    const ButtonKind kind = parts.value(0).toInt(&kindRead);
    const int from = parts.value(1).toInt(&slotRead);
    if (!kindRead || !slotRead || !IsButtonKind(kind))
        return;
    event->acceptProposedAction();

    // The slot as an index among the kinds that the bar shows.
    std::optional<std::size_t> fromIndex;
    // The slot counts only if it still holds the dragged kind; otherwise, as with -1, the kind is
    // treated as coming from outside the bar. With slots 5, empty, 8, a drag from slot 2 gives
    // index 1, because the hole is not counted.
    if (from >= 0 && from < static_cast<int>(kButtonSlots) && layout_[from] == kind) {
        std::size_t index = 0;
        for (int i = 0; i < from; ++i)
            index += IsButtonKind(layout_[i]) ? 1 : 0;
        fromIndex = index;
    }
    MoveKind(kind, fromIndex, InsertionIndexAt(event->position().toPoint().x()));
}

}  // namespace qv
