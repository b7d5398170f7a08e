#pragma once

#include "resources/CommandId.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QAbstractButton;
class QMenu;

namespace qv {

// Declared, not included: moc cannot read the string table.
enum class StringId : std::uint16_t;

class TProfile;

/// What one place of the button bar holds: a gap, one of the buttons, or nothing.
using ButtonKind = int;

inline constexpr ButtonKind kGapButton = 0;
inline constexpr ButtonKind kNewEntryButton = 5;
inline constexpr ButtonKind kChangeTypeButton = 11;
inline constexpr ButtonKind kLastButton = 34;
inline constexpr ButtonKind kEmptySlot = 35;  ///< a place that holds nothing
inline constexpr std::size_t kButtonSlots = 35;
inline constexpr int kGapWidth = 16;

/// The kinds in the order of the bar, empty slots last.
using ButtonBarLayout = std::array<ButtonKind, kButtonSlots>;

/// Gaps and buttons, as the user finds them on first start.
ButtonBarLayout DefaultButtonLayout();

constexpr bool IsButtonKind(ButtonKind kind)
{
    return kind >= kGapButton && kind <= kLastButton;
}

/// The command that the button sends. None for the gap, for the two buttons that pop a menu and for whatever
/// is not a kind.
std::optional<CommandId> ButtonKindCommand(ButtonKind kind);

/// The name in the customising lists, and the button's tooltip: strings 200 to 234.
StringId ButtonKindName(ButtonKind kind);

/// The picture in resources/icons; null for the gap and for what is not a kind.
const char* ButtonKindIcon(ButtonKind kind);

/// What the frame's menu says of a command, which the button of that command shows too.
struct CommandState {
    bool enabled = true;
    bool checked = false;
};

/// The strip of buttons under the menu. Each button stands for a frame command and shows the enabled and
/// checked state of its menu item; the New Entry and Change Entry Type buttons pop a menu instead. Each user
/// chooses which buttons it shows and in which order, with gaps between groups: by dragging a button or gap
/// along the bar, off the bar to take it away, or in from the customise dialog's list (Customise in the bar's
/// context menu). The choice is kept in the user's settings file, section "Misc", key "ButtonBar".
///
/// A button always shows its command's state as the frame's menu has it. Made with a TMainFrame as parent,
/// the bar asks the frame for the state of each button it makes (after a change of layout, after a login) and
/// follows CommandStateChanged; the frame runs what CommandChosen sends. Without such a frame, it keeps
/// what SetCommandState (or EnableButton and SetButtonState) told it; a command never mentioned is enabled
/// and unchecked, except the search commands, which wait until the Search menu enables them.
class TButtonBar : public QWidget {
    Q_OBJECT

public:
    /// Shows the user's layout, or the default when he has none.
    explicit TButtonBar(QWidget* frame);
    ~TButtonBar() override;

    const ButtonBarLayout& Layout() const { return layout_; }

    /// Shows the layout and stores it as the user's. Kinds that are not kinds are left out. Taken by value,
    /// so that the bar's own Layout() may be handed back.
    void SetLayout(ButtonBarLayout layout);

    /// After a login as another user: his layout, or the default when he has none.
    void Reload();

    /// Asks the frame again for the state of every button, for a frame that set up its commands after the
    /// bar.
    void SyncStates();

    void SetCommandState(CommandId command, CommandState state);
    void EnableButton(CommandId command, bool enabled);
    void SetButtonState(CommandId command, bool checked);
    CommandState StateOf(CommandId command) const;

    /// The Add menu under the New Entry button, or in the upper middle of the frame when the bar has no such
    /// button or the frame asks (Ctrl+N). A choice is sent as a command.
    void PopupNewEntryMenu(bool underButton);

    /// The Change Type menu under its button; nothing when the bar has none.
    void PopupChangeTypeMenu();

    /// Moves a kind to an index among the kinds that the bar shows (0 = first), as a drop does. `from` is its
    /// index now; without one the kind comes in from outside, and a button that the bar has already moves.
    void MoveKind(ButtonKind kind, std::optional<std::size_t> from, int to);

    /// The dialog with the lists of available and included buttons.
    void CustomiseLayout();

    /// The button of that kind, or null when the layout has none.
    QAbstractButton* Button(ButtonKind kind) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    /// A button was clicked or an item of its menu chosen. The frame runs the command.
    void CommandChosen(qv::CommandId command);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Slot {
        ButtonKind kind = kEmptySlot;
        int x = 0;
        QAbstractButton* button = nullptr;
    };

    void LoadLayout();
    void SaveLayout() const;
    void CreateButtons();
    void DeleteButtons();
    QAbstractButton* MakeButton(ButtonKind kind, int x);
    void ApplyState(QAbstractButton* button, CommandId command) const;
    void ClickButton(ButtonKind kind);
    std::optional<std::size_t> SlotAt(const QPoint& point) const;
    int InsertionIndexAt(int x) const;
    void RemoveSlot(std::size_t slot);
    void StartDrag(std::size_t slot);
    QMenu* MakeNewEntryMenu();
    QMenu* MakeChangeTypeMenu();
    void Popup(QMenu* menu, QPoint at, bool centred);
    QSize ButtonSize() const;

    std::function<std::optional<CommandState>(CommandId)> askFrame_;
    ButtonBarLayout layout_{};
    std::array<Slot, kButtonSlots> slots_{};
    bool built_ = false;  ///< whether the slots hold the buttons of layout_
    std::map<CommandId, CommandState> states_;
    QPoint pressedAt_;
    std::optional<std::size_t> pressedSlot_;
};

/// Null before the frame makes it and after the frame is gone.
inline TButtonBar* gButtonBar = nullptr;

/// The layout as the settings file keeps it; nothing when the user has none. Items that are not kinds leave
/// their slot empty.
std::optional<ButtonBarLayout> ReadButtonLayout(TProfile& profile);

/// Gaps may repeat, a button may not.
[[nodiscard]] bool WriteButtonLayout(TProfile& profile, const ButtonBarLayout& layout);

}  // namespace qv
