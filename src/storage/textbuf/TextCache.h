#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

/// The texts that a pane painted, row after row, so that a repaint draws them again without reading or
/// formatting an entry.
///
/// The block holds strings, each its bytes and a 0, and a marker byte (1) after each row. It is split at the
/// cursor into the text before the cursor, a free gap, and the text behind the gap (the tail), so that a pane
/// that scrolls backwards can put rows in front of those it already holds. A fresh block reads as a run of
/// empty strings.
///
/// It is open only while the pane paints (Open to Close). An operation that needs it open and finds it
/// closed, or reads past its end, fails with Error::Internal and changes nothing. The recording flag says
/// that the texts must be formatted afresh: it is set whenever the block is sized, and the pane clears it
/// once a paint has recorded every row.
class TTextCache {
public:
    static constexpr char kMarker = 1;

    /// One byte per character cell of a pane of that size, for the font's average width and height.
    static std::size_t CellCount(int width, int height, int averageWidth, int charHeight);

    /// Gives the block one byte per character cell and sets the recording flag. The text is kept, as far as
    /// it fits. False when no memory could be had: then the cache is empty.
    bool Size(int width, int height, int averageWidth, int charHeight);

    /// Opens the block for a paint, sizing it first when there is none: cursor at the start, no tail. False
    /// when no block could be had.
    bool Open(int width, int height, int averageWidth, int charHeight);
    /// The block and its text stay, for the next paint.
    void Close();
    bool IsOpen() const { return open_; }

    /// Frees the block; the recording flag stays.
    void Reset();
    /// Frees the block and clears the recording flag, as a new cache.
    void Free();

    bool IsRecording() const { return recording_; }
    void SetRecording(bool recording) { recording_ = recording; }
    bool HasBlock() const { return !block_.empty(); }

    /// Writes the text and a 0 at the cursor, growing the block as needed.
    bool Append(std::string_view text);
    bool AppendMarker();

    /// The string at the cursor, at most maxLength - 1 characters of it; the cursor moves behind it, and
    /// behind a marker that follows. Nothing at the end of the block.
    std::optional<std::string> ReadNext(std::size_t maxLength);

    /// Removes the text from the cursor through the next marker; what follows moves down.
    bool DeleteToMarker();

    /// Puts the cursor just behind the n-th marker from the start; n <= 0 does nothing.
    bool SkipMarkers(int n);

    /// Moves the text before the cursor to the front of the tail, and the cursor to the start: a row recorded
    /// at the front goes in front of the rows recorded before it.
    bool HeadToTail();

    /// Moves the tail to the start of the block and the cursor behind it. What stood before the cursor goes.
    bool TailToFront();

    /// Enlarges the block by n bytes, keeping the text before the cursor and the tail.
    bool Grow(std::size_t n);

    /// Drops the free gap from the block.
    bool Shrink();

    std::size_t BlockSize() const { return block_.size(); }
    std::size_t FreeBytes() const { return open_ ? tail_ - cursor_ : 0; }
    std::size_t Cursor() const { return cursor_; }
    std::size_t TailStart() const { return tail_; }
    /// The whole block, for tests and for diagnosis.
    std::string_view Bytes() const { return {block_.data(), block_.size()}; }

private:
    bool Resize(std::size_t size);
    bool NeedOpen() const;

    std::vector<char> block_;
    std::size_t cursor_ = 0;
    std::size_t tail_ = 0;
    bool open_ = false;
    bool recording_ = false;
};

}  // namespace qv
