#pragma once

#include "entries/kinds/EntryFields.h"
#include "platform/Bytes.h"
#include "storage/FileTable.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

// Reading a delimited text file, line by line. A double quote opens a field and the next one closes it;
// everything between them, line breaks included, belongs to the field. Outside the quotes only commas,
// blanks, tabs and line breaks may stand; commas and blanks mean nothing, and a line break ends the line.
// Empty lines are passed over. A line break is a LF, a CR LF or a lone CR, wherever it stands.
namespace qv {

/// One line as the reader found it. The field texts lie in the reader's buffer and last until the next read.
struct AsciiLine {
    std::int64_t start = 0;    ///< file position of its first character
    std::int64_t end = 0;      ///< just past its line break, where the next line may start
    std::uint32_t number = 0;  ///< 1 for the file's first line; every line break before it counts
    std::uint32_t breaks = 0;  ///< the line breaks inside its quoted fields
    std::array<std::string_view, kEntryFields> fields{};
    std::size_t fieldCount = 0;  ///< every quoted field, also those past the last that is kept
    bool cut = false;            ///< longer than the buffer: the part that did not fit is not in the fields

    /// The text of the n-th field; empty when the line has no such field.
    std::string_view Field(std::size_t n) const
    {
        return n < fieldCount && n < fields.size() ? fields[n] : "";
    }
};

enum class AsciiRead {
    Line,
    Garbage,  ///< a character outside the quotes that the syntax does not allow, or a field left open at the
              ///< end
    End,
    Failed,  ///< the file could not be read; ErrorCode says why
};

/// Streams a file: one read fills the buffer with as many lines as fit, and a line is never read twice unless
/// it was cut by the buffer's end.
class TAsciiReader {
public:
    /// A line may hold this many bytes with its line break; the rest of a longer one is passed over.
    static constexpr std::size_t kBufferSize = 65534;

    explicit TAsciiReader(FileHandle file, std::int64_t start = 0);

    AsciiRead ReadAsciiRecord();
    const AsciiLine& Line() const { return line_; }

    /// Hands the bytes of the last line, from its first character through its line break, to `write` in one
    /// or more pieces. False when a read or a write failed.
    [[nodiscard]] bool CopyRawLine(const std::function<bool(ByteView)>& write);

private:
    enum class Scan { Complete, NeedMore, Failed };

    bool Fill();
    bool AtEnd() const { return pos_ == end_ && eof_; }
    bool SkipSeparators();
    Scan ScanLine();
    bool SkipRestOfCutLine(std::size_t scanned, bool inQuote, bool garbage);

    FileHandle file_;
    Bytes buffer_;
    Bytes scratch_;             ///< for passing over the rest of a cut line, which leaves the buffer as it is
    std::int64_t bufferAt_;     ///< file position of buffer_[0]
    std::size_t pos_ = 0;       ///< first byte not yet taken
    std::size_t end_ = 0;       ///< end of the bytes read
    bool eof_ = false;          ///< nothing lies behind end_
    std::uint32_t number_ = 1;  ///< the line number at pos_
    AsciiLine line_;
    bool garbage_ = false;
};

/// The line breaks from `start` to the end of the file: the number of lines, less one when the last line has
/// no line break. Nothing when the file cannot be read.
std::optional<std::uint32_t> CountAsciiLines(FileHandle file, std::int64_t start = 0);

}  // namespace qv
