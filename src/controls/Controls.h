#pragma once

// The contract between the program and libqvctl.so, which it loads by name.
//
// The library holds three controls that we paint ourselves: the spin button "QVSpin", the progress bar
// "QVThermo" and the tab strip "QVTabs". The program includes this header alone and reaches the library
// through one C entry point, QvControlsStart, which registers the controls and answers a table of factories.
// Everything else is a call through the abstract classes below, so the program links nothing of the library
// and needs none of its meta-objects.
//
// A control is a QWidget that its parent owns, as any other child: it lives until the widget is deleted, by
// its parent or by `delete control->Widget()`. The interface pointer is valid exactly as long as the widget.
// Handlers are called on the one user-interface thread, from within the control's own event handling or
// from the call that changed it; a handler may call the control back, and may not delete it.
//
// This header only ever grows: a later version adds members at the end of ControlsTable and new virtual
// functions at the end of an interface, never in between.

#include <QColor>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace qv {

/// The contract's version. The program passes the one it was built with; a library that is older refuses.
inline constexpr std::uint32_t kControlsContract = 1;

/// The registered class names, for the dialog editor and for ControlsTable::CreateByName.
inline constexpr char kSpinClassName[] = "QVSpin";
inline constexpr char kThermoClassName[] = "QVThermo";
inline constexpr char kTabsClassName[] = "QVTabs";

class TQvSpin;
class TQvThermo;
class TQvTabs;

/// What every control of the library is.
class TQvControl {
public:
    virtual ~TQvControl() = default;

    /// The control itself, for layouts, geometry, focus, enabling and objectName.
    virtual QWidget* Widget() = 0;
    /// One of the class names above.
    virtual const char* ClassName() const = 0;

    /// The control as what it is; null when it is another kind.
    virtual TQvSpin* AsSpin() { return nullptr; }
    virtual TQvThermo* AsThermo() { return nullptr; }
    virtual TQvTabs* AsTabs() { return nullptr; }
};

// ---------------------------------------------------------------------------------------------------------
// "QVSpin": a small box split into an upper and a lower half, each with a triangle. It shows no number: its
// owner shows the value, usually in a field beside it.

/// Style bit: stepping past an end of the range goes on at the other end.
inline constexpr std::uint32_t kSpinWrap = 0x0001;

/// Which half of the spin button a press or a step concerns.
enum class SpinHalf { None = 0, Up = 1, Down = 2 };

/// Why the position changed: a step of a half (a press, a held press or a key), or SetPosition.
enum class SpinCause { Set = 0, StepUp = 1, StepDown = 2 };

class TQvSpin : public TQvControl {
public:
    /// The position is a signed 16-bit number inside a signed 16-bit range. A new control has the range
    /// 0..0 and the position 0.
    ///
    /// Stores the range as it is: the minimum may even lie above the maximum, and the position is not moved
    /// into it.
    virtual void SetRange(std::int16_t minimum, std::int16_t maximum) = 0;
    virtual std::pair<std::int16_t, std::int16_t> Range() const = 0;

    /// Stores the position without any test against the range and always tells the owner, even when it is
    /// the position that the control already had.
    virtual void SetPosition(std::int16_t position) = 0;
    virtual std::int16_t Position() const = 0;

    virtual void SetStyle(std::uint32_t style) = 0;  ///< kSpinWrap, or 0
    virtual std::uint32_t Style() const = 0;

    /// Called after every change of the position, with the new position and what changed it. A step that
    /// stays at an end without wrapping changes nothing and calls nothing.
    using ChangeHandler = std::function<void(std::int16_t position, SpinCause cause)>;
    virtual void SetChangeHandler(ChangeHandler handler) = 0;

    /// Asked just before each step for the position to step from. An owner that shows a value which the
    /// user may have typed answers that value, so that an arrow always steps from what the user sees; an
    /// empty answer (or no origin at all) steps from Position().
    using StepOrigin = std::function<std::optional<std::int16_t>()>;
    virtual void SetStepOrigin(StepOrigin origin) = 0;

    /// One step of the given half, as a press would make it: up goes towards the maximum, down towards the
    /// minimum; at an end the position stays, or wraps with kSpinWrap. An owner calls it for the Up and Down
    /// keys of its field. Holding a mouse button on a half repeats steps by itself, after 300 ms and then
    /// 50 ms sooner each time, down to every 50 ms; the control also steps on Up and Down while it has focus.
    virtual void Step(SpinHalf half) = 0;

    /// The half drawn pressed now: None unless a mouse button is held on the control.
    virtual SpinHalf PressedHalf() const = 0;
};

// ---------------------------------------------------------------------------------------------------------
// "QVThermo": the progress bar of long jobs. It fills in red from the left as the value approaches the
// maximum, with "0%" and "100%" under its ends and, on request, a centred count such as "Entry 12 of 40".
//
// The setters only store: the picture changes at Update(), or when something else repaints the control.

class TQvThermo : public TQvControl {
public:
    virtual void SetMaximum(std::uint32_t maximum) = 0;
    virtual std::uint32_t Maximum() const = 0;

    /// A value above the maximum is kept, and shown as the maximum. A maximum of 0 shows an empty bar.
    virtual void SetPosition(std::uint32_t position) = 0;
    virtual std::uint32_t Position() const = 0;

    /// Shows the count text ("%s %lu of %lu": label, value shown, maximum) once Update() has been called.
    virtual void SetShowCount(bool show) = 0;
    virtual bool ShowCount() const = 0;

    /// The label of the count text, "Entry" until it is set. The control keeps its own copy.
    virtual void SetLabel(const QString& label) = 0;
    virtual QString Label() const = 0;

    /// Marks the control as updated (from now on the count text may show) and repaints it at once.
    virtual void Update() = 0;
};

// ---------------------------------------------------------------------------------------------------------
// "QVTabs": a strip of up to 128 labelled tabs, horizontal or vertical, each with its own colours. One tab is
// current and drawn open towards its page. When the tabs do not fit, arrow buttons at the ends scroll the
// strip by one tab. The user chooses a tab with the mouse, or with the arrow keys, Home and End while the
// strip has focus.

/// Flags of TQvTabs::Create.
inline constexpr std::uint32_t kTabsFlipped = 0x0001;   ///< tabs hang below (right of) their page
inline constexpr std::uint32_t kTabsVertical = 0x0002;  ///< the strip runs downwards, its text rotated

class TQvTabs : public TQvControl {
public:
    static constexpr int kMaxTabs = 128;
    static constexpr int kMaxTextLength = 31;

    /// Replaces the tabs by `count` new ones (1-128) with a white background, black text and no text, and
    /// takes the flags. False, and no tabs at all, for another count. The tab width is measured again at the
    /// next paint, and the strip scrolls back to its first tab; the current tab stays.
    virtual bool Create(int count, std::uint32_t flags) = 0;
    virtual int Count() const = 0;
    virtual std::uint32_t Flags() const = 0;

    /// The index setters and getters refuse (false, an empty text, colour 0) an index outside 0..Count()-1.
    /// A text is cut to its first 31 characters.
    virtual bool SetText(int index, const QString& text) = 0;
    virtual QString Text(int index) const = 0;
    virtual bool SetBackColor(int index, QColor color) = 0;
    virtual QColor BackColor(int index) const = 0;
    virtual bool SetTextColor(int index, QColor color) = 0;
    virtual QColor TextColor(int index) const = 0;

    /// The colour of the strip's cut corners and ends. Until it is set, the background of the window behind
    /// the strip, so that the corners look cut out of it.
    virtual void SetBookColor(QColor color) = 0;
    virtual QColor BookColor() const = 0;

    /// Makes a tab current without telling the owner. Any index below 128 is taken, even one beyond the
    /// last tab, which leaves no tab drawn as current; false for another.
    virtual bool Select(int index) = 0;
    virtual int Current() const = 0;

    /// Called when the user made a tab current, with its index.
    using SelectHandler = std::function<void(int index)>;
    virtual void SetSelectHandler(SelectHandler handler) = 0;

    /// The width of one tab (its height in a vertical strip) and the first tab shown; the width is 0 until
    /// the first paint measures the texts, and later texts keep that width.
    virtual int TabWidth() const = 0;
    virtual int FirstShown() const = 0;
};

// ---------------------------------------------------------------------------------------------------------
// The library's table. Every factory makes a visible-when-shown child of `parent` (which may be null) and
// answers null only when the library was not started.

struct ControlsTable {
    std::uint32_t contract = kControlsContract;  ///< the library's own version; never below the program's

    TQvSpin* (*CreateSpin)(QWidget* parent, std::uint32_t style) = nullptr;
    TQvThermo* (*CreateThermo)(QWidget* parent) = nullptr;
    TQvTabs* (*CreateTabs)(QWidget* parent) = nullptr;

    /// Any registered class by its name; null for a name that is not registered. `style` goes to a spin.
    TQvControl* (*CreateByName)(const char* className, QWidget* parent, std::uint32_t style) = nullptr;

    /// The control that a widget of this library is, or null for any other widget.
    TQvControl* (*ControlOf)(QWidget* widget) = nullptr;
};

}  // namespace qv

extern "C" {

/// Registers the three classes and answers the library's table; null when the library is older than the
/// program's contract or a class cannot be registered. Calling it again answers the same table.
using QvControlsStartFunction = const qv::ControlsTable*(std::uint32_t programContract);
const qv::ControlsTable* QvControlsStart(std::uint32_t programContract);

/// Unregisters the classes. Controls made before stay usable until they are deleted; the program deletes
/// them before it unloads the library.
using QvControlsStopFunction = void();
void QvControlsStop();
}
