/*
 * Edits wrapped text held as display lines, where a hard line ends in a line feed and a soft line
 * runs on into the next. An edit changes lines_ and caret_ and records through Ask how much to
 * wrap again. Refresh then wraps, settles the selection, scrolls to the caret and adds to damage_
 * what must be repainted, which the owner collects with TakeDamage. InsertOne, RemoveAt and
 * DeleteSelection do not refresh, so their callers must. A re-wrap renumbers lines, so positions
 * are carried across it as character offsets.
 */
#include "editing/text/EditDocument.h"

#include "storage/Messages.h"

#include <algorithm>
#include <utility>

namespace qv {

namespace {

void Tell(StringId id)
{
    ShowMessageRes(id, Severity::Notice, kProgramCaption);
}

// Narrower than IsWhite, without the line feed: MoveWordRight and the choice of re-wrap in
// InsertOne look for blanks and tabs alone.
bool IsBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

/// White space as Delete Word sees it.
bool IsWhite(char c)
{
    // MoveWordLeft stops at any of these, so a line feed separates words for it just as a blank
    // does.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The least wrap width when wrapping at the window, in average characters. With 7 pixels a
// character, a window 90 pixels wide still wraps at 140, and the view scrolls sideways.
constexpr int kMinimumWrapCharacters = 20;

}  // namespace

void Damage::AddLines(int from, int to)
{
    fromLine = std::min(fromLine, std::max(from, 0));
    toLine = std::max(toLine, to);
}

void Damage::Add(const Damage& other)
{
    all = all || other.all;
    // The line range of a damage that covers everything adds nothing to `all`, so it is not
    // merged.
    if (!other.IsEmpty() && !other.all)
        AddLines(other.fromLine, other.toLine);
}

TEditDocument::TEditDocument()
{
    // Gives widths_ a tab width from the default before the first FontChanged. The division turns
    // hundredths of a pixel into pixels.
    widths_.SetTabWidth(tabHundredths_ / 100);
}

// --- Font and window ----------------------------------------------------------------------------------

void TEditDocument::FontChanged(int averageWidthHundredths, int averageWidthPixels)
{
    // Both averages are kept at 1 or more because the tab and wrap calculations divide by them.
    averageHundredths_ = std::max(averageWidthHundredths, 1);
    averagePixels_ = std::max(averageWidthPixels, 1);
    // The cached indents were measured in the old font. The tab and wrap settings are then applied
    // again from their character counts, so that they scale with the new one.
    indents_.Reset();
    SetTabInterval(tabInterval_);
    SetWrapCharacters(wrapAtWindow_ ? kWrapAtWindow : wrapCharacters_);
}

void TEditDocument::SetTabInterval(int characters)
{
    // The interval is kept in characters and the width in hundredths of a pixel, so rounding does
    // not add up: 8 characters of 6.50 pixels give 5200 hundredths, thus 52 pixels, where whole
    // pixels would give 48.
    tabInterval_ = std::max(characters, 0);
    tabHundredths_ = averageHundredths_ * tabInterval_;
    const int pixels = tabHundredths_ / 100;
    // An interval of 0, or one narrower than a pixel, gets a tab of 25 pixels, because a tab stop
    // needs a width.
    widths_.SetTabWidth(pixels == 0 ? 25 : pixels);
}

void TEditDocument::SetWrapCharacters(int characters)
{
    if (characters == kWrapAtWindow) {
        wrapAtWindow_ = true;
        // Only a placeholder count while wrapping at the window: FontChanged and WrapCharacters
        // look at wrapAtWindow_ first.
        wrapCharacters_ = 80;
        breaker_.SetWrapWidth(std::max(textWidth_, kMinimumWrapCharacters * averagePixels_));
    } else {
        wrapAtWindow_ = false;
        wrapCharacters_ = std::max(characters, 1);
        // No wrapping happens here. ReflowNow sees that the breaker's width differs from
        // lastWholeWrap_ and wraps the whole text at the next Refresh.
        breaker_.SetWrapWidth(averagePixels_ * wrapCharacters_);
    }
}

void TEditDocument::SetTabWidth(int pixels, int hundredths)
{
    widths_.SetTabWidth(std::max(pixels, 1));
    // Without a width in hundredths, the pixel width after clamping stands in for it: 52 pixels
    // become 5200.
    tabHundredths_ = hundredths > 0 ? hundredths : widths_.TabWidth() * 100;
}

void TEditDocument::SetWrapWidth(int pixels, bool atWindow)
{
    if (atWindow) {
        SetWrapCharacters(kWrapAtWindow);
        return;
    }
    wrapAtWindow_ = false;
    breaker_.SetWrapWidth(std::max(pixels, 1));
    // Keeps the matching character count as well, since FontChanged sets the width again from
    // characters. 500 pixels at 7 a character count as 71.
    wrapCharacters_ = std::max(breaker_.WrapWidth() / averagePixels_, 1);
}

int TEditDocument::TabIntervalCharacters() const
{
    // The inverse of SetTabInterval, rounded down: 5200 hundredths at 650 a character give 8. It
    // reports at least 1, even when the interval was set to 0.
    return std::max(tabHundredths_ / averageHundredths_, 1);
}

int TEditDocument::WrapCharacters() const
{
    // The count is worked out from the breaker's present width, not from wrapCharacters_.
    return wrapAtWindow_ ? kWrapAtWindow : std::max(breaker_.WrapWidth() / averagePixels_, 1);
}

void TEditDocument::SetViewport(int textWidth, int linesPerPage)
{
    textWidth_ = std::max(textWidth, 1);
    linesPerPage_ = std::max(linesPerPage, 1);
    // Only a wrap at the window follows its width; a fixed wrap width stays as it is when the
    // window is resized.
    if (wrapAtWindow_)
        breaker_.SetWrapWidth(std::max(textWidth_, kMinimumWrapCharacters * averagePixels_));
    // A wider window or wrap can leave less to scroll, so the horizontal origin is brought back
    // into range.
    origin_ = std::clamp(origin_, 0, HorizontalExtent());
}

// --- Text ---------------------------------------------------------------------------------------------

LoadOutcome TEditDocument::Load(std::string_view text, std::uint32_t maxCharacters)
{
    maxCharacters_ = maxCharacters;
    if (!text.empty() && text.back() == '\0')
        text.remove_suffix(1);
    // The text ends at its first NUL. Without one, find gives npos and substr keeps the whole
    // text.
    text = text.substr(0, text.find('\0'));

    LoadOutcome outcome = LoadOutcome::Whole;
    std::vector<std::string> pieces;
    std::size_t total = 0;
    for (std::size_t from = 0; from < text.size();) {
        // Pieces follow NextPieceEnd, not the window's width. The real wrapping is left to the
        // first Refresh.
        const std::size_t end = NextPieceEnd(text, from);
        if (end == from)
            break;
        // A piece that would pass the limit is left out whole: with a limit of 100, pieces of 60
        // and 50 characters load only the first 60. What was read so far is still shown.
        if (total + (end - from) > maxCharacters) {
            Tell(StringId::MaxCharactersExceeded);
            outcome = LoadOutcome::TooManyCharacters;
            break;
        }
        if (pieces.size() >= static_cast<std::size_t>(kMaxDisplayLines)) {
            Tell(StringId::MaxLinesExceeded);
            outcome = LoadOutcome::TooManyLines;
            break;
        }
        pieces.emplace_back(text.substr(from, end - from));
        total += end - from;
        from = end;
    }
    lines_.Clear();
    // An empty text supplies no pieces and keeps the state that Clear leaves. The rest of the
    // class counts on at least one line, as it clamps to Count() - 1.
    if (!pieces.empty()) {
        std::vector<std::uint8_t> styles(pieces.size(), 0);
        lines_.ReplaceLines(0, 1, std::move(pieces), std::move(styles));
    }
    // Filling the lines is not an edit. Without this reset, Store would write back a text that
    // nobody changed.
    lines_.SetModified(false);
    // Store reads this flag and refuses a text that was cut, even after the user has edited it.
    truncated_ = outcome != LoadOutcome::Whole;
    caret_ = previousCaret_ = {};
    selection_ = {};
    extendPending_ = false;
    topLine_ = 0;
    origin_ = 0;
    rememberedX_ = 0;
    // No wrap width is -1, so the next ReflowNow wraps the whole text even if the width is the
    // same as for the text before.
    lastWholeWrap_ = -1;
    reflow_ = ReflowScope::All;
    damage_.AddAll();
    return outcome;
}

SaveResult TEditDocument::Store(EditorTextInfo& info)
{
    // A text that was cut on loading is never stored: its tail would be lost.
    if (!lines_.IsModified() || truncated_)
        return SaveResult::NotModified;
    std::string text;
    text.reserve(lines_.Total());
    // Soft line ends hold no character of their own, so joining the lines gives back the text
    // without the wrapping.
    for (int line = 0; line < lines_.Count(); ++line)
        text += lines_.Text(line);
    // Drops one final line feed at most; blank lines before it are kept.
    if (!text.empty() && text.back() == kLineFeed)
        text.pop_back();
    info.text = NormalizeLineEnds(text);
    // The length counts one more than the characters and is held at 65535: a text of 70000
    // characters stores 65535 here, while info.text keeps it all.
    info.storedLength = static_cast<std::uint16_t>(std::min<std::size_t>(info.text.size() + 1, 0xFFFF));
    info.tabInterval = static_cast<std::uint16_t>(TabIntervalCharacters());
    info.wrapWidth = static_cast<std::uint16_t>(WrapCharacters());
    // A second Store without an edit in between returns NotModified.
    lines_.SetModified(false);
    return SaveResult::Stored;
}

// --- Caret, selection, view ---------------------------------------------------------------------------

void TEditDocument::SetCaret(TextPosition caret)
{
    caret_ = caret;
    // The caret must lie within the text before UpdateRememberedX measures where it stands.
    ClampCaret();
    MovedByCommand();
    UpdateRememberedX();
}

void TEditDocument::SelectOffsets(std::uint32_t start, std::uint32_t end, bool moveCaret)
{
    // The maximum is taken before subtracting, since an empty text would otherwise wrap the
    // unsigned value round. With 10 characters the offsets are held to 0 through 9.
    const auto last = static_cast<std::uint32_t>(std::max<std::size_t>(lines_.Total(), 1) - 1);
    start = std::min(start, last);
    end = std::min(end, last);
    if (end < start)
        std::swap(start, end);
    damage_.AddAll();
    // An empty range clears the selection instead of leaving an active one without characters.
    if (start == end) {
        selection_ = {};
    } else {
        selection_ = {true, lines_.OffsetToCaret(start), lines_.OffsetToCaret(end)};
    }
    extendPending_ = false;
    if (moveCaret) {
        caret_ = lines_.OffsetToCaret(end);
        dropSelectionOnMove_ = true;
        MovedByCommand();
        UpdateRememberedX();
    }
    Refresh();
}

void TEditDocument::SelectPositions(TextPosition anchor, TextPosition end)
{
    // The anchor may lie after the end, as in a selection made backwards. Readers that need text
    // order use From() and To().
    selection_ = {anchor != end, anchor, end};
    extendPending_ = false;
    damage_.AddAll();
}

void TEditDocument::ClearSelection()
{
    // Repaints only when a selection was showing, so calls without one cost nothing.
    if (selection_.active)
        damage_.AddAll();
    selection_ = {};
    extendPending_ = false;
}

std::string TEditDocument::SelectedText() const
{
    if (!selection_.active)
        return {};
    const std::string plain = lines_.Range(selection_.From(), selection_.To());
    std::string text;
    // Room for one carriage return in 16 characters, so 160 characters reserve 170. A text with
    // more line ends just makes the string grow.
    text.reserve(plain.size() + plain.size() / 16);
    for (const char c : plain) {
        // Line ends are single line feeds inside the document and leave it as a carriage return
        // and line feed pair.
        if (c == kLineFeed)
            text.push_back('\r');
        text.push_back(c);
    }
    return text;
}

void TEditDocument::BeginSelection()
{
    // Call this before the caret moves, since a new selection is anchored where the caret stands.
    // With a selection already active, the anchor stays and only the end will follow.
    if (!selection_.active) {
        // A caret behind the last character of a line means the start of the next one, so the
        // anchor is put there.
        if (caret_.column >= lines_.Length(caret_.line) && caret_.line + 1 < lines_.Count())
            caret_ = {caret_.line + 1, 0};
        selection_ = {true, caret_, caret_};
    }
    // The end is not moved here: the next Refresh sets it to wherever the caret has come to rest
    // after the re-wrap.
    extendPending_ = true;
}

void TEditDocument::SetTopLine(int line)
{
    const int top = std::clamp(line, 0, lines_.Count() - 1);
    if (top != topLine_)
        damage_.AddAll();
    topLine_ = top;
}

void TEditDocument::SetOrigin(int pixels)
{
    const int origin = std::clamp(pixels, 0, HorizontalExtent());
    if (origin != origin_)
        damage_.AddAll();
    origin_ = origin;
}

TextPosition TEditDocument::PositionAt(int x, int line) const
{
    // A point above the text gives its start, and one below it is looked up in the last line.
    if (line < 0)
        return {0, 0};
    if (line >= lines_.Count())
        line = lines_.Count() - 1;
    const int indent = indents_.Indent(lines_.Style(line));
    // Points in the indent belong to the first column, so the breaker is asked only from the
    // indent on.
    const int column = x < indent ? 0 : breaker_.XToColumn(lines_, line, x, true);
    return {line, std::min(column, lines_.Length(line))};
}

bool TEditDocument::CaretVisible() const
{
    return caret_.line >= topLine_ && caret_.line < topLine_ + linesPerPage_;
}

// --- Editing ------------------------------------------------------------------------------------------

bool TEditDocument::RefuseChange() const
{
    // Returns true when the change must not go ahead. Each refused call shows the message, so ask
    // once per command.
    if (!IsReadOnly())
        return false;
    Tell(StringId::ChangesNotAllowedReadOnly);
    return true;
}

void TEditDocument::Ask(ReflowScope reflow)
{
    // Requests before one Refresh merge into the widest, which relies on ReflowScope listing its
    // values from narrow to wide.
    reflow_ = std::max(reflow_, reflow);
    // Call Ask after moving the caret: ReflowNow wraps a paragraph at least through this line,
    // even if the caret has gone up since.
    changedThrough_ = caret_.line;
}

void TEditDocument::CaretLineChanged()
{
    // The changed line may now be shorter than the caret's column, so the caret is clamped before
    // its line is recorded by Ask.
    ClampCaret();
    Ask(ReflowScope::Paragraph);
    MovedByCommand();
    damage_.AddAll();
}

bool TEditDocument::RoomForCharacters(std::size_t count, int line) const
{
    // Two limits hold: the length of the one line and the total of the text. Both are reported
    // with the same message.
    if (lines_.Length(line) >= kMaxLineLength || lines_.Total() + count > maxCharacters_) {
        Tell(StringId::MaxCharactersExceeded);
        return false;
    }
    return true;
}

TextPosition TEditDocument::Normalized(TextPosition position) const
{
    // The end of a soft line is the start of the next.
    while (position.column >= lines_.Length(position.line) && position.line + 1 < lines_.Count() &&
           !lines_.EndsWithLineFeed(position.line))
        position = {position.line + 1, 0};
    return position;
}

bool TEditDocument::InsertOne(char character)
{
    ClampCaret();
    TextPosition at = caret_;
    const int length = lines_.Length(at.line);
    const bool onLineFeed = lines_.At(at.line, at.column) == kLineFeed;
    // At the very end of the text overwriting has no character to replace, so typing there
    // inserts.
    const bool nothingToOverwrite = at.column >= length && at.line == lines_.Count() - 1;
    bool overwrite = !insert_ && !onLineFeed && !nothingToOverwrite;
    if (overwrite) {
        // Overwriting at the end of a soft line means the first character of the next line.
        // Inserting without overwriting leaves the position on this line.
        at = Normalized(at);
        // A line end is never overwritten.
        overwrite = at.column < lines_.Length(at.line) && lines_.At(at.line, at.column) != kLineFeed;
    }
    if (overwrite) {
        // One character goes and one comes, so the total stays the same and the limits need no
        // check in this branch.
        lines_.EraseChars(at.line, at.column, 1);
    } else if (!RoomForCharacters(1, at.line)) {
        return false;
    }
    lines_.InsertChars(at.line, at.column, std::string_view(&character, 1));
    caret_ = {at.line, at.column + 1};
    // A blank or tab makes a new place to break, so the line before may take up a word and the
    // paragraph is wrapped. An ordinary character gets the cheaper Typed check, while a line feed
    // or indent marker affects the lines shown below.
    if (IsBlankOrTab(character))
        Ask(ReflowScope::Paragraph);
    else if (character != kLineFeed && character != kIndentMarker)
        Ask(ReflowScope::Typed);
    else
        Ask(ReflowScope::Visible);
    RepaintLines(at.line, at.line);
    UpdateRememberedX();
    return true;
}

bool TEditDocument::TypeCharacter(char character)
{
    const auto code = static_cast<unsigned char>(character);
    // Lets through tab (9) and line feed (10) of the control codes and refuses the rest below 32.
    // The unsigned code keeps characters above 127 from counting as negative and being refused.
    if (code <= 8 || (code >= 11 && code <= 31))
        return false;
    if (!Writable())
        return false;
    // Checked before the selection is deleted, so a refused line feed leaves the text untouched.
    if (character == kLineFeed && lines_.Count() >= kMaxDisplayLines) {
        Tell(StringId::MaxLinesExceeded);
        return false;
    }
    const bool insert = insert_;
    if (selection_.active) {
        DeleteSelection(false);
        // The typed character replaces the selection, not also the character behind it, so
        // overwrite mode is put off for this one insertion.
        insert_ = true;
    }
    const bool typed = InsertOne(character);
    insert_ = insert;
    Refresh();
    return typed;
}

bool TEditDocument::Enter()
{
    // Enter splits the line even in overwrite mode. TypeCharacter restores the forced value when
    // it ends, and the user's own mode comes back here.
    const bool insert = std::exchange(insert_, true);
    const bool typed = TypeCharacter(kLineFeed);
    insert_ = insert;
    return typed;
}

void TEditDocument::JoinWithNext(int line)
{
    if (line + 1 >= lines_.Count())
        return;
    // The joined line may be wider than the wrap width until the re-wrap that the callers ask for.
    std::string joined = lines_.Text(line) + lines_.Text(line + 1);
    lines_.SetText(line, std::move(joined));
    lines_.CloseLines(line + 1, 1);
    damage_.AddLines(line, Damage::kToBottom);
}

void TEditDocument::RemoveAt(TextPosition at)
{
    // At the end of a soft line, the character to remove is the first one of the next line.
    at = Normalized(at);
    if (at.column >= lines_.Length(at.line))
        return;
    const bool lineFeed = lines_.At(at.line, at.column) == kLineFeed;
    lines_.EraseChars(at.line, at.column, 1);
    // Without its line feed a line must run on into the next, so the two are merged. Removing any
    // other character leaves the lines apart for the re-wrap.
    if (lineFeed)
        JoinWithNext(at.line);
    RepaintLines(at.line, at.line);
}

bool TEditDocument::Backspace()
{
    if (!Writable())
        return false;
    if (selection_.active) {
        // The selection is all that goes: no further character is removed, and a line feed at its
        // end stays.
        DeleteSelection(false);
        Refresh();
        return true;
    }
    ClampCaret();
    if (caret_.column == 0) {
        if (caret_.line == 0)
            return true;
        // Together with the step back below, this lands on the last character of the line before:
        // with 12 characters there, column 11. That is its line feed, or the last character of a
        // soft line.
        caret_ = {caret_.line - 1, lines_.Length(caret_.line - 1)};
    }
    caret_.column -= 1;
    RemoveAt(caret_);
    Ask(ReflowScope::Paragraph);
    UpdateRememberedX();
    Refresh();
    return true;
}

bool TEditDocument::DeleteForward()
{
    if (!Writable())
        return false;
    if (selection_.active) {
        // Unlike typing and Backspace, Delete also takes a line feed at the end of the selection,
        // so that whole selected lines disappear.
        DeleteSelection(true);
    } else {
        ClampCaret();
        const TextPosition at = Normalized(caret_);
        // The text's final line feed stays.
        if (!(at.line == lines_.Count() - 1 && at.column >= lines_.VisibleLength(at.line)))
            RemoveAt(at);
        Ask(ReflowScope::Paragraph);
    }
    Refresh();
    return true;
}

bool TEditDocument::DeleteLine()
{
    if (!Writable())
        return false;
    ClampCaret();
    const int line = caret_.line;
    // Inside a line, only the text from the caret to the visible end goes and the line feed stays.
    // From column 0 the whole display line goes.
    if (caret_.column > 0) {
        const int visible = lines_.VisibleLength(line);
        if (caret_.column < visible) {
            lines_.EraseChars(line, caret_.column, visible - caret_.column);
            RepaintLines(line, line);
        }
    } else {
        lines_.CloseLines(line, 1);
        if (caret_.line >= lines_.Count())
            caret_ = {lines_.Count() - 1, 0};
        for (TextPosition* end : {&selection_.anchor, &selection_.end})
            if (end->line >= line && end->line > 0)
                end->line -= 1;
        if (lines_.Count() == 1 && lines_.Length(0) == 0) {
            caret_ = {};
            topLine_ = 0;
        }
        // Starts one line higher than the removed one, since the line above now has a different
        // neighbour.
        RepaintLines(line - 1, Damage::kToBottom);
    }
    UpdateRememberedX();
    Ask(ReflowScope::Visible);
    Refresh();
    return true;
}

TextPosition TEditDocument::NextPosition(TextPosition at) const
{
    at = Normalized(at);
    // Positions stop on characters. In a line of 5 that is not the last, column 3 goes to 4, and
    // column 4 to the next line's start. Only in the last line can the result stand behind its
    // last character.
    if (at.column < lines_.Length(at.line) - 1 ||
        (at.column < lines_.Length(at.line) && at.line + 1 >= lines_.Count()))
        return {at.line, at.column + 1};
    if (at.line + 1 < lines_.Count())
        return {at.line + 1, 0};
    // An unchanged position tells the loops in the callers that the text has ended.
    return at;
}

TextPosition TEditDocument::PreviousPosition(TextPosition at) const
{
    // The column is cut to the line's length first, so a position behind the end steps onto the
    // last character.
    if (at.column > 0)
        return {at.line, std::min(at.column, lines_.Length(at.line)) - 1};
    if (at.line > 0)
        return {at.line - 1, std::max(lines_.Length(at.line - 1) - 1, 0)};
    // At the start of the text the position comes back unchanged, which ends the backward loops.
    return at;
}

bool TEditDocument::DeleteWord()
{
    if (!Writable())
        return false;
    // After scrolling, the command works on the first line in view rather than on a word the user
    // cannot see.
    if (!CaretVisible())
        caret_ = {topLine_, 0};
    ClampCaret();
    caret_ = Normalized(caret_);
    const auto at = [this](TextPosition p) { return lines_.At(p.line, p.column); };
    if (lines_.Length(caret_.line) == 0 || at(caret_) == kLineFeed)
        return true;
    if (IsWhite(at(caret_))) {
        // From white space the next word is taken. If the move ends on white space again, the word
        // before is tried, and if that fails too, nothing is deleted.
        MoveWordRight();
        if (IsWhite(at(caret_)))
            MoveWordLeft();
        if (IsWhite(at(caret_)))
            return true;
    }
    // The range starts at the first character of the word.
    TextPosition before = PreviousPosition(caret_);
    // An indent marker in front of the word is looked past, so that a word right behind one still
    // counts as starting there.
    if (before != caret_ && at(before) == kIndentMarker)
        before = PreviousPosition(before);
    if (!(caret_.line == 0 && caret_.column == 0) && before != caret_ && !IsWhite(at(before)))
        MoveWordLeft();
    const TextPosition start = caret_;
    if (!IsWhite(at(NextPosition(start))) && NextPosition(start) != start)
        MoveWordRight();
    for (;;) {
        const TextPosition next = NextPosition(caret_);
        if (next == caret_ || !(IsBlankOrTab(at(next)) || at(next) == kIndentMarker))
            break;
        caret_ = next;
    }
    // Deletes through the selection, so line ends are treated as in any other deletion. In "foo
    // bar" with the caret on the second letter, the start is 0, the end 4, and "foo " goes.
    selection_ = {true, start, caret_};
    DeleteSelection(false);
    damage_.AddAll();
    Refresh();
    return true;
}

bool TEditDocument::InsertIndent()
{
    if (!Writable())
        return false;
    ClearSelection();
    ClampCaret();
    // An empty line takes no marker, and no second one goes directly beside another. Both cases
    // count as done and return true.
    if (lines_.Length(caret_.line) == 0 || lines_.At(caret_.line, caret_.column) == kIndentMarker ||
        (caret_.column > 0 && lines_.At(caret_.line, caret_.column - 1) == kIndentMarker))
        return true;
    // Overwrite mode would replace a character of the text with the marker.
    const bool insert = std::exchange(insert_, true);
    InsertOne(kIndentMarker);
    insert_ = insert;
    Refresh();
    return true;
}

bool TEditDocument::DeleteSelection(bool withLineFeed)
{
    if (!selection_.active)
        return true;
    // Normalizing takes a start at the end of a soft line to the next line, where the first
    // removed character is.
    TextPosition from = Normalized(selection_.From());
    TextPosition to = selection_.To();
    // Cleared after both ends are read and before ClampCaret runs, which lets the caret stand
    // behind a line feed only while a selection is active.
    selection_ = {};
    extendPending_ = false;
    // The last removed character: a line feed there stays unless asked for, and the text's own last one
    // always stays.
    const TextPosition last = PreviousPosition(to);
    if (lines_.At(last.line, last.column) == kLineFeed && last != to) {
        const bool textEnd = last.line == lines_.Count() - 1;
        // For "abc" and its line feed selected whole, the end moves back to column 3, so "abc"
        // goes and an empty line stays. With withLineFeed the next line moves up in its place.
        if (!withLineFeed || textEnd)
            to = last;
    }
    // Happens when the kept line feed was all that was selected, or when normalizing moved the
    // start past the end. Nothing is removed, but the highlight must go.
    if (to < from || to == from) {
        caret_ = from;
        damage_.AddAll();
        return true;
    }
    if (from.line == to.line) {
        lines_.EraseChars(from.line, from.column, to.column - from.column);
    } else {
        // What stands before the start and what follows the end become one line, and the lines
        // after the first, through the end's line, are closed.
        std::string joined = lines_.Text(from.line).substr(0, static_cast<std::size_t>(from.column));
        const std::string& tail = lines_.Text(to.line);
        if (to.column < static_cast<int>(tail.size()))
            joined.append(tail, static_cast<std::size_t>(to.column));
        lines_.SetText(from.line, std::move(joined));
        lines_.CloseLines(from.line + 1, to.line - from.line);
    }
    // A line left without even a line feed would be a display line with no character, so it is
    // closed unless it is the only one.
    if (lines_.Length(from.line) == 0 && lines_.Count() > 1)
        lines_.CloseLines(from.line, 1);
    caret_ = from;
    ClampCaret();
    Ask(ReflowScope::Paragraph);
    damage_.AddAll();
    return true;
}

bool TEditDocument::InsertBlock(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    if (text.empty())
        return true;
    if (!Writable())
        return false;
    // Takes the line feed at the end of the selection too, since the block brings its own line
    // ends.
    if (selection_.active)
        DeleteSelection(true);
    ClampCaret();
    const std::string block = NormalizeLineEnds(text);
    // Taken before the split: opening lines changes the line numbers, but not the offset of the
    // caret.
    const std::uint32_t offset = lines_.CharOffset(caret_);

    // Split the caret's line there, so that the block goes between its two parts.
    int line = caret_.line;
    const int column = caret_.column;
    int after = line;  // the pieces go after this line
    if (column == 0) {
        // At column 0 there is nothing to split and the pieces go in front of the line. With the
        // caret behind the last character, they go after it and no split is needed either.
        after = line - 1;
    } else if (column < lines_.Length(line)) {
        std::string tail = lines_.Text(line).substr(static_cast<std::size_t>(column));
        lines_.EraseChars(line, column, lines_.Length(line) - column);
        lines_.OpenLines(line + 1, 1);
        lines_.SetText(line + 1, std::move(tail));
    }

    bool whole = true;
    std::size_t inserted = 0;
    const int firstNew = after + 1;
    for (std::size_t from = 0; from < block.size();) {
        if (lines_.Count() > kMaxDisplayLines - 1) {
            Tell(StringId::MaxLinesExceeded);
            whole = false;
            break;
        }
        std::size_t end = NextPieceEnd(block, from);
        // The test keeps the unsigned subtraction from wrapping round when the text is already
        // over its limit.
        const std::size_t room = maxCharacters_ > lines_.Total() ? maxCharacters_ - lines_.Total() : 0;
        bool last = false;
        if (end - from > room) {
            Tell(StringId::MaxCharactersExceeded);
            // Unlike Load, this cuts the piece to fit: with a limit of 1000 and 990 characters
            // held, a piece of 25 puts in its first 10, and the result is false.
            end = from + room;
            whole = false;
            last = true;
        }
        if (end > from) {
            ++after;
            lines_.OpenLines(after, 1);
            lines_.SetText(after, block.substr(from, end - from));
            inserted += end - from;
        }
        from = end;
        if (last)
            break;
    }

    // The pieces and the split line join again in one re-wrap, from the paragraph before them.
    int first = std::max(firstNew - 1, 0);
    while (first > 0 && !lines_.EndsWithLineFeed(first - 1))
        --first;
    const bool modified = lines_.IsModified();
    const auto outcome = breaker_.Rewrap(lines_, first, std::min(after + 1, lines_.Count() - 1));
    lines_.SetModified(modified || inserted > 0);
    if (outcome.overflow)
        Tell(StringId::MaxLinesExceeded);
    // Puts the caret right behind what went in, counting only the characters that fitted. This
    // relies on the re-wrap moving line breaks without adding or removing characters.
    caret_ = lines_.OffsetToCaret(offset + inserted);
    caret_ = Normalized(caret_);
    lines_.SetModified(true);
    damage_.AddAll();
    UpdateRememberedX();
    MovedByCommand();
    Refresh();
    return whole;
}

bool TEditDocument::InsertStamp(std::string_view text)
{
    if (!Writable())
        return false;
    ClampCaret();
    const auto separates = [](char c) { return IsBlankOrTab(c) || c == kLineFeed; };
    // Blanks set the stamp off from the words around it: in insert mode, "10:30" put in the middle
    // of "abcd" gives "ab 10:30 cd". Where a blank, tab or line feed is there already, none is
    // added.
    std::string block(text);
    if (!selection_.active && caret_.column > 0 && caret_.column < lines_.Length(caret_.line) &&
        !separates(lines_.At(caret_.line, caret_.column - 1)))
        block.insert(block.begin(), ' ');
    // If the block did not fit whole, the blank behind it is left out too, since it would only
    // bring up the message again.
    if (!InsertBlock(block))
        return false;
    const TextPosition at = Normalized(caret_);
    if (!separates(lines_.At(at.line, at.column)))
        TypeCharacter(' ');
    return true;
}

void TEditDocument::ToggleInsertMode()
{
    insert_ = !insert_;
}

// --- Moves --------------------------------------------------------------------------------------------

void TEditDocument::BeginCommand(EditorCommand command)
{
    using enum EditorCommand;
    // Home and End count presses in a row, so any other command starts the count again. The
    // selecting variants share the count with the plain ones.
    if (command != Home && command != SelectHome)
        homePresses_ = 0;
    if (command != End && command != SelectEnd)
        endPresses_ = 0;
}

void TEditDocument::StartFromWindow()
{
    // A move after scrolling with the scroll bar starts at the top line shown, so the view does
    // not jump back to where the caret was.
    if (!CaretVisible())
        caret_ = {std::min(topLine_, lines_.Count() - 1), 0};
}

void TEditDocument::UpdateRememberedX()
{
    // Vertical moves aim for this x and do not update it, so the caret returns to its old place
    // after passing through a short line.
    rememberedX_ = CaretX();
}

bool TEditDocument::MoveVertical(int count, bool page)
{
    const int last = lines_.Count() - 1;
    if (page) {
        const int lines = std::max(linesPerPage_, 1);
        if (count > 0) {
            // Once the last line is in view there is nowhere to page to.
            if (topLine_ + linesPerPage_ > last)
                return false;
            const int row = caret_.line - topLine_;
            topLine_ = std::min(topLine_ + lines, last);
            caret_.line = std::min(topLine_ + row, last);
        } else {
            if (topLine_ == 0 && caret_.line < linesPerPage_)
                return false;
            const int row = caret_.line - topLine_;
            topLine_ = std::max(topLine_ - lines, 0);
            caret_.line = std::clamp(topLine_ + row, 0, last);
        }
        damage_.AddAll();
    } else if (count < 0) {
        if (caret_.line == 0)
            return false;
        // Line Down on the last line has taken the caret to the end while selecting. The first
        // Line Up only brings it back within that line.
        if (selection_.active && caret_.line == last && CaretX() != rememberedX_) {
            // Back under the remembered x first.
        } else {
            caret_.line -= 1;
        }
    } else {
        if (caret_.line == last) {
            // There is no line below, but a selection still grows to take in the rest of the last
            // line.
            if (selection_.active)
                caret_.column = lines_.Length(last);
            return selection_.active;
        }
        caret_.line += 1;
    }
    const int column = breaker_.XToColumn(lines_, caret_.line, rememberedX_, true);
    caret_.column = std::min(column, lines_.VisibleLength(caret_.line));
    // The place behind a soft line's last character is really the next line's start, so the caret
    // stays on that last character and thus on the intended line.
    if (caret_.column >= lines_.Length(caret_.line) && !lines_.EndsWithLineFeed(caret_.line) &&
        caret_.line + 1 < lines_.Count() && lines_.Length(caret_.line) > 0)
        caret_.column = lines_.Length(caret_.line) - 1;
    return true;
}

void TEditDocument::MoveLeft()
{
    if (caret_.column > 0) {
        caret_.column = std::min(caret_.column, lines_.Length(caret_.line)) - 1;
    } else if (caret_.line > 0) {
        // Goes to the last character of the line before, which is its line feed or, in a soft
        // line, an ordinary character. Column 0 covers an empty line.
        caret_ = {caret_.line - 1, std::max(lines_.Length(caret_.line - 1) - 1, 0)};
    }
}

void TEditDocument::MoveRight()
{
    const int length = lines_.Length(caret_.line);
    const bool lastLine = caret_.line + 1 >= lines_.Count();
    // True on the last character of the line. For "abc" with its line feed, column 3 is the line
    // feed, and the next step leads to the line below.
    if (lines_.EndsWithLineFeed(caret_.line) ? caret_.column + 1 >= length : caret_.column + 1 > length - 1) {
        if (lastLine) {
            caret_.column = lines_.VisibleLength(caret_.line);
            return;
        }
        if (lines_.EndsWithLineFeed(caret_.line) || caret_.column + 1 >= length)
            caret_ = {caret_.line + 1, 0};
        else
            caret_.column += 1;
        return;
    }
    caret_.column += 1;
}

void TEditDocument::MoveWordRight()
{
    TextPosition at = Normalized(caret_);
    const auto c = [this](TextPosition p) { return lines_.At(p.line, p.column); };
    // Past the rest of this word, then past the run of blanks and tabs.
    for (;;) {
        const TextPosition next = NextPosition(at);
        if (next == at) {
            // No blank or tab was left before the end of the text. The caret goes to its last
            // visible character, or to column 0 if the last line is empty.
            caret_ = {lines_.Count() - 1, std::max(lines_.VisibleLength(lines_.Count() - 1) - 1, 0)};
            return;
        }
        if (IsBlankOrTab(c(at)))
            break;
        at = next;
    }
    // Together the two loops take the caret in "foo bar  baz" from column 4 to column 9, over both
    // blanks.
    while (IsBlankOrTab(c(at))) {
        const TextPosition next = NextPosition(at);
        if (next == at)
            break;
        at = next;
    }
    caret_ = at;
}

void TEditDocument::MoveWordLeft()
{
    TextPosition at = caret_;
    const auto c = [this](TextPosition p) { return lines_.At(p.line, p.column); };
    TextPosition before = PreviousPosition(at);
    // First back over the white space, then over the word to its first character: in "foo bar
    // baz" column 9 goes to 4, and so does column 6. At the start of the text both loops end
    // because the position no longer changes.
    while (before != at && IsWhite(c(before))) {
        at = before;
        before = PreviousPosition(at);
    }
    while (before != at && !IsWhite(c(before))) {
        at = before;
        before = PreviousPosition(at);
    }
    caret_ = at;
}

void TEditDocument::MoveToLineEnd(int line)
{
    // Stands behind the line feed so that a selection can include it. The cleared flag makes
    // ClampCaret leave it there while selecting; without a selection it is put back in front of
    // the line feed.
    caret_ = {line, lines_.Length(line)};
    lineEndAllowed_ = false;
}

void TEditDocument::MoveHome()
{
    // The count runs 1, 2, 3 and then 1 again: start of the line, top of the window, start of the
    // text.
    homePresses_ = homePresses_ % 3 + 1;
    switch (homePresses_) {
    case 1:
        caret_.column = 0;
        break;
    case 2:
        caret_ = {std::min(topLine_, lines_.Count() - 1), 0};
        break;
    default:
        caret_ = {};
        break;
    }
}

void TEditDocument::MoveEnd()
{
    // Runs like MoveHome, with the end of the line, the last line in the window and the end of the
    // text.
    endPresses_ = endPresses_ % 3 + 1;
    switch (endPresses_) {
    case 1:
        MoveToLineEnd(caret_.line);
        break;
    case 2:
        MoveToLineEnd(std::min(topLine_ + linesPerPage_ - 1, lines_.Count() - 1));
        break;
    default:
        MoveToLineEnd(lines_.Count() - 1);
        break;
    }
}

bool TEditDocument::Move(EditorCommand command)
{
    using enum EditorCommand;
    bool extend = false;
    EditorCommand base = command;
    // Reduces each selecting command to its plain move plus a flag. Other commands return false
    // before any state changes, so the caller can handle them elsewhere.
    switch (command) {
    case SelectCharRight:
        base = CharRight;
        extend = true;
        break;
    case SelectCharLeft:
        base = CharLeft;
        extend = true;
        break;
    case SelectPageUp:
        base = PageUp;
        extend = true;
        break;
    case SelectPageDown:
        base = PageDown;
        extend = true;
        break;
    case SelectLineUp:
        base = LineUp;
        extend = true;
        break;
    case SelectLineDown:
        base = LineDown;
        extend = true;
        break;
    case SelectWordRight:
        base = WordRight;
        extend = true;
        break;
    case SelectWordLeft:
        base = WordLeft;
        extend = true;
        break;
    case SelectEnd:
        base = End;
        extend = true;
        break;
    case SelectHome:
        base = Home;
        extend = true;
        break;
    case SelectWindowBottom:
        base = WindowBottom;
        extend = true;
        break;
    case SelectWindowTop:
        base = WindowTop;
        extend = true;
        break;
    case SelectTextEnd:
        base = TextEnd;
        extend = true;
        break;
    case SelectTextStart:
        base = TextStart;
        extend = true;
        break;
    case PageUp:
    case PageDown:
    case LineUp:
    case LineDown:
    case CharLeft:
    case CharRight:
    case WindowTop:
    case WindowBottom:
    case BackTab:
    case WordLeft:
    case Home:
    case End:
    case TextStart:
    case TextEnd:
    case WordRight:
        break;
    default:
        return false;
    }

    BeginCommand(command);
    StartFromWindow();
    ClampCaret();
    if (extend) {
        // Must come after the caret is clamped and before it moves, because it anchors a new
        // selection at the starting point.
        BeginSelection();
    } else if (selection_.active) {
        ClearSelection();
    }
    const bool vertical = base == LineUp || base == LineDown || base == PageUp || base == PageDown;
    const TextPosition before = caret_;
    switch (base) {
    case PageUp:
        MoveVertical(-1, true);
        break;
    case PageDown:
        MoveVertical(1, true);
        break;
    case LineUp:
        MoveVertical(-1, false);
        break;
    case LineDown:
        MoveVertical(1, false);
        break;
    case CharLeft:
        MoveLeft();
        break;
    case CharRight:
        MoveRight();
        break;
    case WindowTop:
        caret_ = {std::min(topLine_, lines_.Count() - 1), 0};
        break;
    case WindowBottom:
        MoveToLineEnd(std::min(topLine_ + linesPerPage_ - 1, lines_.Count() - 1));
        break;
    case BackTab: {
        // Aims one pixel short of the tab stop before: if the next stop is 120 and tabs are 40
        // wide, x becomes 79. The caret stays in its line, at column 0 if x would be negative.
        const int x = widths_.NextTabStop(CaretX()) - 1 - widths_.TabWidth();
        caret_.column = std::min(breaker_.XToColumn(lines_, caret_.line, std::max(x, 0), true),
                                 lines_.VisibleLength(caret_.line));
        break;
    }
    case WordLeft:
        MoveWordLeft();
        break;
    case WordRight:
        MoveWordRight();
        break;
    case Home:
        MoveHome();
        break;
    case End:
        MoveEnd();
        break;
    case TextStart:
        caret_ = {};
        break;
    case TextEnd:
        MoveToLineEnd(lines_.Count() - 1);
        break;
    default:
        break;
    }
    MovedByCommand();
    // Only the lines the caret passed over change their highlight, so the rest need no repaint.
    if (caret_ != before && selection_.active)
        damage_.AddLines(std::min(before.line, caret_.line), std::max(before.line, caret_.line));
    // A move changes no text. ReflowNow still wraps everything if the wrap width has changed since
    // the last whole wrap.
    reflow_ = ReflowScope::None;
    Refresh();
    // Restored only after Refresh, whose clamping relies on the value MoveToLineEnd set.
    lineEndAllowed_ = true;
    if (!vertical)
        UpdateRememberedX();
    return true;
}

void TEditDocument::GoToLine(int line, int column)
{
    // Lines count from 1 here and are clamped to the text. A negative column means to keep the x
    // of the last horizontal move.
    line = std::clamp(line - 1, 0, lines_.Count() - 1);
    const int x = column < 0 ? rememberedX_ : breaker_.ColumnToX(lines_, line, column);
    caret_ = {line, std::min(breaker_.XToColumn(lines_, line, x, true), lines_.VisibleLength(line))};
    if (!CaretVisible())
        SetTopLine(std::max(line - linesPerPage_ / 2, 0));
    MovedByCommand();
    Refresh();
}

// --- Update -------------------------------------------------------------------------------------------

void TEditDocument::ClampCaret()
{
    caret_.line = std::clamp(caret_.line, 0, lines_.Count() - 1);
    caret_.column = std::clamp(caret_.column, 0, lines_.Length(caret_.line));
    // Behind a line feed would be the next line, so the caret steps back in front of it: "abc"
    // with its line feed allows columns 0 to 3. Column 4 is kept only for a selection taken to the
    // line's end.
    if (caret_.column == lines_.Length(caret_.line) && lines_.EndsWithLineFeed(caret_.line) &&
        !(!lineEndAllowed_ && selection_.active))
        caret_.column -= 1;
}

void TEditDocument::FixCaretAfterWrap(int first, int consumed, int lineDelta, std::uint32_t offsetInScope,
                                      bool pastLineFeed)
{
    if (caret_.line < first)
        return;
    if (caret_.line >= first + consumed) {
        caret_.line += lineDelta;
        return;
    }
    // Inside the re-wrapped lines the line number says nothing any more, so the caret is found by
    // counting characters from the first of them.
    caret_ = lines_.OffsetToCaret(offsetInScope, first, 0);
    // A caret taken to a line's end while selecting stands past its line feed, and stays on that line.
    if (pastLineFeed && caret_.column == 0 && caret_.line > first && lines_.EndsWithLineFeed(caret_.line - 1))
        caret_ = {caret_.line - 1, lines_.Length(caret_.line - 1)};
    const int length = lines_.Length(caret_.line);
    if (caret_.column >= length && length > 0) {
        if (lineEndAllowed_ && caret_.line + 1 < lines_.Count())
            caret_ = {caret_.line + 1, 0};
        else if (lines_.EndsWithLineFeed(caret_.line) && !selection_.active)
            caret_.column = length - 1;
    }
}

void TEditDocument::ReflowNow()
{
    ReflowScope scope = reflow_;
    reflow_ = ReflowScope::None;
    // Any change of the wrap width outdates the whole layout, whatever smaller scope was asked
    // for.
    if (breaker_.WrapWidth() != lastWholeWrap_)
        scope = ReflowScope::All;
    if (scope == ReflowScope::None)
        return;

    ClampCaret();
    int first = 0;
    int through = lines_.Count() - 1;
    bool settle = true;
    switch (scope) {
    case ReflowScope::Typed: {
        const int line = caret_.line;
        const int indent = indents_.Indent(lines_.Style(line));
        // Typing in a line that still fits needs no re-wrap as long as the next soft line keeps
        // its indent and no marker follows the caret. Otherwise the case goes on as a paragraph.
        const bool fits = breaker_.ColumnToX(lines_, line, lines_.Length(line)) < breaker_.WrapWidth();
        const bool endsParagraph = lines_.EndsWithLineFeed(line) || line + 1 >= lines_.Count() ||
                                   indents_.Indent(lines_.Style(line + 1)) == indent;
        // A character typed before an indent marker moves the indent of the lines after it.
        const bool movesIndent =
            lines_.Text(line).find(kIndentMarker, static_cast<std::size_t>(caret_.column)) !=
            std::string::npos;
        if (lines_.Length(line) == 0 || (fits && endsParagraph && !movesIndent))
            return;
        [[fallthrough]];
    }
    case ReflowScope::Paragraph:
        first = caret_.line;
        // The line before in the same paragraph is included, because a shortened word may now fit
        // at its end.
        if (first > 0 && !lines_.EndsWithLineFeed(first - 1))
            --first;
        through = std::max(caret_.line, std::min(changedThrough_, lines_.Count() - 1));
        break;
    case ReflowScope::Visible:
        first = std::min(topLine_, caret_.line);
        if (first > 0 && !lines_.EndsWithLineFeed(first - 1))
            --first;
        // Reaches just past the window, so that a line feed typed in a long text does not wrap all
        // of it.
        through = std::min(std::max(topLine_ + linesPerPage_ + 1, caret_.line), lines_.Count() - 1);
        break;
    case ReflowScope::All:
    case ReflowScope::None:
        settle = false;
        // Remembering the width keeps the next call from wrapping the whole text again.
        lastWholeWrap_ = breaker_.WrapWidth();
        break;
    }

    // The caret keeps its character offset within the lines re-wrapped, a selection its offsets in the text.
    std::uint32_t caretOffset = 0;
    if (caret_.line >= first)
        for (int line = first; line < caret_.line; ++line)
            caretOffset += static_cast<std::uint32_t>(lines_.Length(line));
    caretOffset += static_cast<std::uint32_t>(caret_.column);
    // Noted now, because the same offset would afterwards be read as the start of the next line.
    const bool pastLineFeed = caret_.column > 0 && caret_.column == lines_.Length(caret_.line) &&
                              lines_.EndsWithLineFeed(caret_.line);
    std::uint32_t anchor = 0;
    std::uint32_t end = 0;
    if (selection_.active) {
        // Both ends become text offsets before the re-wrap, while their line numbers still hold.
        anchor = lines_.CharOffset(selection_.anchor);
        end = lines_.CharOffset(selection_.end);
    }
    const int linesBefore = lines_.Count();
    const auto outcome = breaker_.Rewrap(lines_, first, through, settle);
    // The number of old lines replaced, taken from the outcome and not from `through`: 4 lines
    // made with a gain of 1 replaced 3.
    const int consumed = outcome.linesMade - outcome.lineDelta;
    FixCaretAfterWrap(first, consumed, outcome.lineDelta, caretOffset, pastLineFeed);
    if (selection_.active) {
        selection_.anchor = lines_.OffsetToCaret(anchor);
        selection_.end = lines_.OffsetToCaret(end);
    }
    // With a different number of lines, everything below has shifted. Otherwise only the
    // re-wrapped lines look different.
    if (outcome.lineDelta != 0)
        damage_.AddLines(first, Damage::kToBottom);
    else
        damage_.AddLines(first, first + outcome.linesMade - 1);
    // A text that was already over the limit does not bring up the message at each further
    // re-wrap.
    if (outcome.overflow && linesBefore <= kMaxDisplayLines)
        Tell(StringId::MaxLinesExceeded);
}

void TEditDocument::ScrollToCaret()
{
    const int top = topLine_;
    const int origin = origin_;
    // If all lines fit in the window, or the wrap width fits its width, there is nothing to scroll
    // and the view returns to the start.
    if (lines_.Count() <= linesPerPage_)
        topLine_ = 0;
    if (breaker_.WrapWidth() <= textWidth_)
        origin_ = 0;
    const bool moved = caret_ != previousCaret_;
    // An unmoved caret leaves the view where the user scrolled it, unless a command asked for the
    // caret to be followed.
    if (caretTracked_ || moved) {
        if (caret_.line < topLine_)
            topLine_ = caret_.line;
        else if (caret_.line >= topLine_ + linesPerPage_)
            topLine_ = std::max(caret_.line - linesPerPage_ + 1, 0);
    }
    if (caretTracked_ || (moved && caret_.line == previousCaret_.line)) {
        const int x = CaretX();
        if (x < origin_ || x >= origin_ + textWidth_) {
            const bool right = caret_.line == previousCaret_.line ? caret_.column >= previousCaret_.column
                                                                  : x >= origin_ + textWidth_;
            // Leaves room ahead in the direction of the move: in a window 500 wide, a caret going
            // right to x 900 gets origin 500, and one going left to x 300 gets origin 200, if the
            // extent allows.
            origin_ = right ? x - textWidth_ * 4 / 5 : x - textWidth_ / 5;
            origin_ = std::clamp(origin_, 0, HorizontalExtent());
        }
    }
    if (topLine_ != top || origin_ != origin)
        damage_.AddAll();
}

void TEditDocument::Refresh()
{
    // The order matters: the re-wrap may renumber lines, so the caret is clamped after it, the
    // selection then takes the caret as its end, and only then is the view scrolled.
    ReflowNow();
    ClampCaret();
    if (extendPending_) {
        extendPending_ = false;
        if (selection_.active) {
            // Adds the lines between the old and the new end, whose highlight changes, so it has
            // to run before the end is overwritten.
            damage_.AddLines(std::min(selection_.end.line, caret_.line),
                             std::max(selection_.end.line, caret_.line));
            selection_.end = caret_;
            // Going back to the anchor leaves no character selected, so the selection ends.
            if (selection_.end == selection_.anchor)
                selection_.active = false;
        }
    } else if (dropSelectionOnMove_ && caretTracked_ && selection_.active && caret_ != previousCaret_) {
        ClearSelection();
        dropSelectionOnMove_ = false;
    }
    ScrollToCaret();
    // The next Refresh compares with this to tell whether the caret moved, so it is set after
    // ScrollToCaret has used the old value.
    previousCaret_ = caret_;
    caretTracked_ = false;
    reflow_ = ReflowScope::None;
}

void TEditDocument::RewrapAll()
{
    const std::uint32_t offset = lines_.CharOffset(caret_);
    const bool modified = lines_.IsModified();
    breaker_.Rewrap(lines_, 0, lines_.Count() - 1, false);
    // New line breaks are layout, not an edit, so the modified state from before is put back.
    lines_.SetModified(modified);
    // Set before Refresh, which would otherwise take the width as new and wrap the whole text a
    // second time.
    lastWholeWrap_ = breaker_.WrapWidth();
    caret_ = Normalized(lines_.OffsetToCaret(offset));
    ClampCaret();
    damage_.AddAll();
    MovedByCommand();
    Refresh();
}

Damage TEditDocument::TakeDamage()
{
    // Hands out what has gathered and leaves an empty damage behind, so each change is reported
    // once.
    return std::exchange(damage_, {});
}

}  // namespace qv
