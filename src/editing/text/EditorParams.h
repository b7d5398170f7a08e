#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What an owner hands the text editor, and what it takes back. Stored text is code page 1252 with a single
// line feed as line end; character 127 in it is the indent marker.

namespace qv {

/// The wrap width that means: wrap at the width of the window.
inline constexpr std::uint16_t kWrapAtWindow = 0x7FFF;

/// What views and entry dialogs allow for an entry's text.
inline constexpr std::uint32_t kEntryTextMaxCharacters = 64088;

/// Where an owner places a window editor, in its parent's coordinates, right and bottom inclusive. A left of
/// -1 keeps the editor where it is (an editor that a layout places).
struct EditorRect {
    int left = -1;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const EditorRect&, const EditorRect&) = default;
};

/// The record with which an owner loads, places and styles an editor.
struct EditorParams {
    /// The text; nothing keeps the current one. When its last byte is a NUL, that byte is not text.
    std::optional<std::string> text;
    std::uint16_t tabInterval = 8;            ///< tab stops, in average character widths
    std::uint16_t wrapWidth = kWrapAtWindow;  ///< right margin in average character widths
    std::uint32_t maxCharacters = kEntryTextMaxCharacters;
    bool growButton = false;        ///< the editor shows its own Grow/Shrink button in its lower right corner
    bool focusOnClick = true;       ///< a left click gives the editor the focus
    bool readOnly = false;          ///< every change is refused
    std::int32_t caretOffset = -1;  ///< character offset of the caret; -1 leaves the caret
    int topLine = 0;                ///< first display line shown
    EditorRect rectangle;
    std::string fontFace = "Arial";
    int fontSize = 10;  ///< points
};

/// Whether storing asks first.
enum class SavePrompt : std::uint8_t {
    None,         ///< store without asking
    YesNo,        ///< "Do You Wish to Save the Modifications?" with Yes and No
    YesNoCancel,  ///< the same with Cancel
};

enum class SaveResult : std::uint8_t {
    NotModified,  ///< nothing to store; the record is left alone
    Stored,       ///< the record holds the text
    Declined,     ///< the user answered No
    Cancelled,    ///< the user answered Cancel
};

/// The record through which an editor hands its text back. Owners write storedLength into the entry's text
/// length, tabInterval into its tab byte and wrapWidth into its right margin (kWrapAtWindow, or the left
/// column + wrapWidth - 1).
struct EditorTextInfo {
    SavePrompt prompt = SavePrompt::None;     ///< in
    std::string text;                         ///< out: without the final line feed
    std::uint16_t storedLength = 0;           ///< out: the text's length + 1, its NUL counted
    std::uint16_t tabInterval = 8;            ///< out: at least 1
    std::uint16_t wrapWidth = kWrapAtWindow;  ///< out
};

}  // namespace qv
