#pragma once

#include "editing/text/EditorCommand.h"
#include "editing/text/EditorParams.h"
#include "editing/text/LineBreaker.h"
#include "editing/text/TextLines.h"

#include <cstdint>
#include <string>
#include <string_view>

// Everything the text editor does to its text that needs no window: the display lines and their wrap, the
// caret and the selection, typing, deleting, block insertion, the caret's moves and the exchange with the
// owner. The window tells it its size in pixels and rows, feeds it keys as commands, and repaints the rows
// that each change reports.
//
// Limits and refusals are shown through the program's messages (ShowMessageRes) as they happen.

namespace qv {

/// A stream selection from `start` up to `end`, the character at `end` excluded. `end` follows the caret.
struct TextSelection {
    bool active = false;
    TextPosition anchor;  ///< where it was begun
    TextPosition end;

    TextPosition From() const { return end < anchor ? end : anchor; }
    TextPosition To() const { return end < anchor ? anchor : end; }
};

/// How much of the text a change asks to re-wrap, from least to most.
enum class ReflowScope : std::uint8_t { None, Typed, Paragraph, Visible, All };

/// What the window repaints after changes: nothing, a run of display lines, or all of it.
struct Damage {
    static constexpr int kToBottom = 1 << 30;

    bool all = false;
    int fromLine = kToBottom;  ///< none while above toLine
    int toLine = -1;

    bool IsEmpty() const { return !all && fromLine > toLine; }
    void AddLines(int from, int to);
    void AddAll() { all = true; }
    void Add(const Damage& other);
};

/// Why a text was not loaded whole. The editor then refuses every change and never stores the text, so
/// that what did not fit cannot be lost by an edit.
enum class LoadOutcome : std::uint8_t { Whole, TooManyCharacters, TooManyLines };

class TEditDocument {
public:
    TEditDocument();

    // --- Font and window ------------------------------------------------------------------------------

    /// The widths of the font; the caller fills them, then calls FontChanged.
    TCharWidths& Widths() { return widths_; }
    const TCharWidths& Widths() const { return widths_; }
    /// The average character width in hundredths of a pixel, from which tab and wrap widths follow.
    void FontChanged(int averageWidthHundredths, int averageWidthPixels);
    int AverageWidthHundredths() const { return averageHundredths_; }
    /// The same in whole pixels, from the font's metrics: one wrap character is this wide.
    int AverageWidthPixels() const { return averagePixels_; }

    /// Tab interval and wrap width in average character widths, as stored with an entry.
    void SetTabInterval(int characters);
    void SetWrapCharacters(int characters);  ///< kWrapAtWindow: wrap at the text width
    /// As the Tabs and Margins dialog sets them: the tab width in whole pixels, which the lines are laid out
    /// with, and exactly in hundredths of a pixel, from which the stored tab interval follows.
    void SetTabWidth(int pixels, int hundredths);
    void SetWrapWidth(int pixels, bool atWindow);
    int TabWidth() const { return widths_.TabWidth(); }
    int TabWidthHundredths() const { return tabHundredths_; }
    int WrapWidth() const { return breaker_.WrapWidth(); }
    bool WrapsAtWindow() const { return wrapAtWindow_; }
    int TabIntervalCharacters() const;
    int WrapCharacters() const;

    /// The visible text area. A change of wrap width that follows re-wraps everything at the next Refresh.
    void SetViewport(int textWidth, int linesPerPage);
    int TextWidth() const { return textWidth_; }
    int LinesPerPage() const { return linesPerPage_; }
    /// The horizontal scroll range in pixels: what the wrap width exceeds the text width by.
    int HorizontalExtent() const { return wrapWidth() > textWidth_ ? wrapWidth() - textWidth_ : 0; }

    // --- Text -----------------------------------------------------------------------------------------

    /// Replaces the text, unwrapped until the next Refresh (which re-wraps it all). Not modified; caret at
    /// the start. The text is taken up to a NUL, after a final NUL is dropped.
    LoadOutcome Load(std::string_view text, std::uint32_t maxCharacters);
    /// The text to store: display lines run together, the final line feed dropped, line ends normalised.
    /// Fills text, storedLength, tabInterval and wrapWidth, and clears the modified flag. NotModified when
    /// nothing changed, or when the text did not load whole.
    SaveResult Store(EditorTextInfo& info);

    const TTextLines& Lines() const { return lines_; }
    /// For the Find and Replace dialogs, which work on the display lines and then call Refresh.
    TTextLines& MutableLines() { return lines_; }
    /// After such a change to the caret's line: its paragraph is re-wrapped and the window repainted at the
    /// next Refresh, with the caret kept at its character offset.
    void CaretLineChanged();
    const TIndentTable& Indents() const { return indents_; }
    const TLineBreaker& Breaker() const { return breaker_; }

    bool IsModified() const { return lines_.IsModified(); }
    void SetModified(bool modified) { lines_.SetModified(modified); }
    bool IsReadOnly() const { return readOnly_ || truncated_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    /// The text did not fit when it was loaded.
    bool IsTruncated() const { return truncated_; }
    bool IsInsertMode() const { return insert_; }
    std::uint32_t MaxCharacters() const { return maxCharacters_; }

    // --- Caret, selection, view -----------------------------------------------------------------------

    TextPosition Caret() const { return caret_; }
    /// Places the caret (clamped at the next Refresh) and remembers its x.
    void SetCaret(TextPosition caret);
    const TextSelection& Selection() const { return selection_; }
    bool HasSelection() const { return selection_.active; }
    /// Selects between two character offsets (swapped when reversed, each clamped to total - 1); equal
    /// offsets select nothing. With `moveCaret` the caret goes to the end offset, which counts as a caret
    /// move and so drops the selection again: owners use it with equal offsets to place the caret.
    void SelectOffsets(std::uint32_t start, std::uint32_t end, bool moveCaret);
    void SelectPositions(TextPosition anchor, TextPosition end);
    void ClearSelection();
    /// The selected text with CR LF where a hard line end is selected; soft breaks run on.
    std::string SelectedText() const;
    /// Begins a selection at the caret unless there is one (at the start of the next line when the caret
    /// stands at a line's end); the next Refresh moves its end to the caret.
    void BeginSelection();

    int TopLine() const { return topLine_; }
    void SetTopLine(int line);
    int Origin() const { return origin_; }
    void SetOrigin(int pixels);
    /// The caret x in text coordinates (before the origin is taken off).
    int CaretX() const { return breaker_.ColumnToX(lines_, caret_.line, caret_.column); }
    /// The position under a point of the text area (x in text coordinates, a display line).
    TextPosition PositionAt(int x, int line) const;
    /// The caret's line is within the window.
    bool CaretVisible() const;

    // --- Editing --------------------------------------------------------------------------------------

    /// Every change is refused with "Changes not allowed in read-only mode." while read-only; these then
    /// answer false.
    bool TypeCharacter(char character);
    bool Enter();
    bool Backspace();
    bool DeleteForward();
    bool DeleteLine();
    bool DeleteWord();
    bool InsertIndent();
    /// Replaces the selection, or inserts at the caret; the block's line ends are normalised. False when a
    /// limit cut it short (its message shown) or it is read-only.
    bool InsertBlock(std::string_view text);
    /// A date or time at the caret, set off from the words on either side by a blank.
    bool InsertStamp(std::string_view text);
    /// Deletes the selection (its final line feed too when `withLineFeed`).
    bool DeleteSelection(bool withLineFeed);
    void ToggleInsertMode();

    /// Refuses a change in read-only mode: shows the message and answers true.
    bool RefuseChange() const;

    // --- Moves ----------------------------------------------------------------------------------------

    /// Runs a caret move (with or without Shift). False for a command that is no move.
    bool Move(EditorCommand command);
    /// 1-based line; column -1 takes the remembered x. A line outside the window comes to its middle.
    void GoToLine(int line, int column);

    /// Call before a command, typed character or click: restarts the Home and End cycles unless the command
    /// is one of them.
    void BeginCommand(EditorCommand command);

    // --- Update ---------------------------------------------------------------------------------------

    /// Re-wraps what the last changes asked for, clamps the caret, moves a pending selection end and
    /// scrolls to the caret. Every change and move ends with it; the window calls it after a change of its
    /// own (size, font, scrolling).
    void Refresh();
    /// What to repaint since the last call.
    Damage TakeDamage();
    /// Re-wraps the whole text keeping the caret's character offset (after Tabs and Margins).
    void RewrapAll();

    /// More than kMaxDisplayLines lines after a re-wrap (nothing was lost): new lines are refused.
    bool IsOverLineLimit() const { return lines_.Count() > kMaxDisplayLines; }

private:
    int wrapWidth() const { return breaker_.WrapWidth(); }
    bool Writable() const { return !RefuseChange(); }
    void Ask(ReflowScope reflow);
    void RepaintLines(int from, int to) { damage_.AddLines(from, to); }
    void MovedByCommand() { caretTracked_ = true; }
    void ClampCaret();
    bool InsertOne(char character);
    bool RoomForCharacters(std::size_t count, int line) const;
    void ScrollToCaret();
    void FixCaretAfterWrap(int first, int consumed, int lineDelta, std::uint32_t offsetInScope,
                           bool pastLineFeed);
    bool CaretInScope(int first, int lastOld) const { return caret_.line >= first && caret_.line <= lastOld; }
    void JoinWithNext(int line);
    void RemoveAt(TextPosition position);
    TextPosition NextPosition(TextPosition position) const;
    TextPosition PreviousPosition(TextPosition position) const;
    TextPosition Normalized(TextPosition position) const;
    void ReflowNow();
    void UpdateRememberedX();

    bool MoveVertical(int lines, bool page);
    void MoveLeft();
    void MoveRight();
    void MoveWordRight();
    void MoveWordLeft();
    void MoveHome();
    void MoveEnd();
    void MoveToLineEnd(int line);
    void StartFromWindow();

    TTextLines lines_;
    TCharWidths widths_;
    TIndentTable indents_;
    TLineBreaker breaker_{widths_, indents_, 640};

    int averageHundredths_ = 700;
    int averagePixels_ = 7;
    int wrapCharacters_ = 80;
    bool wrapAtWindow_ = true;
    int lastWholeWrap_ = -1;
    int textWidth_ = 640;
    int linesPerPage_ = 1;

    TextPosition caret_;
    TextPosition previousCaret_;
    TextSelection selection_;
    bool extendPending_ = false;
    bool dropSelectionOnMove_ = false;
    bool caretTracked_ = false;
    bool lineEndAllowed_ = true;
    int rememberedX_ = 0;
    bool keepRememberedX_ = false;
    int homePresses_ = 0;
    int endPresses_ = 0;

    int topLine_ = 0;
    int origin_ = 0;
    bool insert_ = true;
    bool readOnly_ = false;
    bool truncated_ = false;
    std::uint32_t maxCharacters_ = kEntryTextMaxCharacters;

    ReflowScope reflow_ = ReflowScope::None;
    int changedThrough_ = 0;
    Damage damage_;
    int tabHundredths_ = 5600;
    int tabInterval_ = 8;
};

}  // namespace qv
