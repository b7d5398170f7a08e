/*
 * Streams a file through one fixed buffer and cuts its bytes into lines of quoted fields. A read
 * first passes over separators and empty lines, then scans from the first byte not yet taken; when
 * the bytes run out in mid-line, the buffer is refilled and the scan starts again from that byte.
 * The rest of a line too long for the buffer goes through a second buffer, so that the field texts
 * already found stay where they point. The raw bytes of the last line can be fetched by their file
 * position until the next read.
 */
#include "transfer/ascii/AsciiReader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace qv {
namespace {

constexpr std::uint8_t kQuote = '"';
constexpr std::uint8_t kCarriageReturn = '\r';
constexpr std::uint8_t kLineFeed = '\n';

bool IsSeparator(std::uint8_t c)
{
    return c == ' ' || c == '\t' || c == ',';
}

}  // namespace

TAsciiReader::TAsciiReader(FileHandle file, std::int64_t start)
    : file_(file), buffer_(kBufferSize), bufferAt_(start)
{
}

// Leaves pos_ at 0, so buffer offsets and field texts taken before the call no longer hold. It
// returns true without reading when the end is known or the buffer is full.
bool TAsciiReader::Fill()
{
    // What is not yet taken moves to the front, and the rest of the buffer is read behind it.
    const std::size_t kept = end_ - pos_;
    std::memmove(buffer_.data(), buffer_.data() + pos_, kept);
    // Has to happen before pos_ is cleared, or the file position of buffer_[0] is lost: with
    // bufferAt_ 100 and pos_ 40, the byte now in front lies at 140.
    bufferAt_ += static_cast<std::int64_t>(pos_);
    pos_ = 0;
    end_ = kept;
    if (eof_ || end_ == buffer_.size())
        return true;
    const auto count =
        gFileTable.Read(file_, bufferAt_ + static_cast<std::int64_t>(end_), ByteSpan(buffer_).subspan(end_));
    if (!count)
        return false;
    end_ += *count;
    // A file that ends exactly with the buffer leaves this false; the next read then brings 0
    // bytes and sets it.
    eof_ = end_ < buffer_.size();  // only the end of the file makes a read come short
    return true;
}

bool TAsciiReader::SkipSeparators()
{
    for (;;) {
        if (pos_ == end_) {
            if (eof_)
                return true;
            if (!Fill())
                return false;
            continue;
        }
        const std::uint8_t c = buffer_[pos_];
        if (c == kCarriageReturn && pos_ + 1 == end_ && !eof_) {
            // Whether a LF follows decides whether this is one line break or two.
            if (!Fill())
                return false;
            continue;
        }
        if (IsSeparator(c)) {
            ++pos_;
        } else if (c == kLineFeed) {
            ++pos_;
            ++number_;
        } else if (c == kCarriageReturn) {
            ++pos_;
            if (pos_ < end_ && buffer_[pos_] == kLineFeed)
                ++pos_;
            ++number_;
        } else {
            return true;
        }
    }
}

// Works on the local index i and leaves pos_ and number_ alone until the line is complete, so that
// after NeedMore the same line can be scanned afresh from its first byte.
TAsciiReader::Scan TAsciiReader::ScanLine()
{
    line_ = {};
    garbage_ = false;
    bool inQuote = false;
    std::size_t fieldStart = 0;
    std::uint32_t breaks = 0;
    bool terminated = false;
    std::size_t i = pos_;

    const auto keepField = [&](std::size_t fieldEnd) {
        if (line_.fieldCount < line_.fields.size())
            line_.fields[line_.fieldCount] =
                AsText(ByteView(buffer_).subspan(fieldStart, fieldEnd - fieldStart));
        ++line_.fieldCount;
    };
    const auto needMore = [&] {
        // Fill can help while there are taken bytes to drop or free space behind end_. Otherwise
        // it would change nothing, and ReadAsciiRecord would loop for ever.
        if (pos_ != 0 || end_ < buffer_.size())
            return Scan::NeedMore;
        // The line fills the buffer: keep what fits, and pass over the rest.
        if (inQuote)
            keepField(i);
        line_.cut = true;
        line_.breaks = breaks;
        // Scanning resumes at i, not behind it: a CR in the buffer's last byte is read again
        // together with what follows it.
        return SkipRestOfCutLine(i, inQuote, garbage_) ? Scan::Complete : Scan::Failed;
    };

    while (!terminated) {
        if (i == end_) {
            if (!eof_)
                return needMore();
            // A field that is still open at the end of the file was never closed.
            garbage_ = garbage_ || inQuote;
            break;
        }
        const std::uint8_t c = buffer_[i];
        if (c == kCarriageReturn && i + 1 == end_ && !eof_)
            return needMore();
        if (inQuote) {
            if (c == kQuote) {
                keepField(i);
                inQuote = false;
            } else if (c == kLineFeed) {
                ++breaks;
            } else if (c == kCarriageReturn) {
                ++breaks;
                if (i + 1 < end_ && buffer_[i + 1] == kLineFeed)
                    ++i;
            }
            ++i;
            continue;
        }
        switch (c) {
        case kQuote:
            inQuote = true;
            fieldStart = i + 1;
            break;
        case kLineFeed:
            terminated = true;
            break;
        case kCarriageReturn:
            terminated = true;
            if (i + 1 < end_ && buffer_[i + 1] == kLineFeed)
                ++i;
            break;
        default:
            garbage_ = garbage_ || !IsSeparator(c);
            break;
        }
        ++i;
    }

    line_.start = bufferAt_ + static_cast<std::int64_t>(pos_);
    line_.end = bufferAt_ + static_cast<std::int64_t>(i);
    line_.number = number_;
    line_.breaks = breaks;
    number_ += breaks + (terminated ? 1 : 0);
    pos_ = i;
    return Scan::Complete;
}

// Takes over the state that the scan had reached at buffer offset `scanned`. A read may end right
// behind a CR, so what the CR means is kept in flags instead of being settled by a look at the
// next byte. On failure number_ and the buffer stay as they were.
bool TAsciiReader::SkipRestOfCutLine(std::size_t scanned, bool inQuote, bool garbage)
{
    line_.start = bufferAt_;
    line_.number = number_;
    scratch_.resize(kBufferSize);

    std::int64_t at = bufferAt_ + static_cast<std::int64_t>(scanned);
    bool crInQuote = false;   // a CR LF inside a field is one line break
    bool crAtTheEnd = false;  // the line ends at a CR, and a LF behind it belongs to it
    std::uint32_t breaks = line_.breaks;
    std::optional<std::int64_t> end;
    bool terminated = false;

    while (!end) {
        const auto count = gFileTable.Read(file_, at, scratch_);
        if (!count)
            return false;
        if (*count == 0) {
            garbage = garbage || inQuote;
            terminated = crAtTheEnd;
            end = at;
            break;
        }
        for (std::size_t k = 0; k < *count && !end; ++k) {
            const std::uint8_t c = scratch_[k];
            const std::int64_t here = at + static_cast<std::int64_t>(k);
            if (crAtTheEnd) {
                // With the CR at 500, a LF at 501 puts the end at 502; any other byte at 501
                // already belongs to the next line.
                end = c == kLineFeed ? here + 1 : here;
                terminated = true;
            } else if (std::exchange(crInQuote, false) && c == kLineFeed) {
                // The flag lasts for one byte, so CR LF LF inside a field counts as two breaks.
                continue;
            } else if (inQuote) {
                if (c == kQuote) {
                    inQuote = false;
                } else if (c == kLineFeed || c == kCarriageReturn) {
                    ++breaks;
                    crInQuote = c == kCarriageReturn;
                }
            } else if (c == kQuote) {
                inQuote = true;
                ++line_.fieldCount;
            } else if (c == kLineFeed) {
                end = here + 1;
                terminated = true;
            } else if (c == kCarriageReturn) {
                crAtTheEnd = true;
            } else if (!IsSeparator(c)) {
                garbage = true;
            }
        }
        at += static_cast<std::int64_t>(*count);
    }

    garbage_ = garbage;
    line_.end = *end;
    line_.breaks = breaks;
    number_ += breaks + (terminated ? 1 : 0);
    // The fields stay in the buffer until the next read, which starts behind the line.
    bufferAt_ = *end;
    // With an empty buffer and eof_ cleared, the next SkipSeparators has to read from the new
    // position.
    pos_ = end_ = 0;
    eof_ = false;
    return true;
}

AsciiRead TAsciiReader::ReadAsciiRecord()
{
    if (!SkipSeparators())
        return AsciiRead::Failed;
    if (AtEnd()) {
        line_ = {};
        return AsciiRead::End;
    }
    for (;;) {
        switch (ScanLine()) {
        case Scan::Complete:
            return garbage_ ? AsciiRead::Garbage : AsciiRead::Line;
        case Scan::Failed:
            return AsciiRead::Failed;
        case Scan::NeedMore:
            if (!Fill())
                return AsciiRead::Failed;
            break;
        }
    }
}

bool TAsciiReader::CopyRawLine(const std::function<bool(ByteView)>& write)
{
    const std::int64_t windowEnd = bufferAt_ + static_cast<std::int64_t>(end_);
    // After a cut line the buffer is empty and stands behind the line, so the bytes are read from
    // the file again. They go through scratch_, which leaves the field texts intact.
    if (line_.start >= bufferAt_ && line_.end <= windowEnd) {
        const auto from = static_cast<std::size_t>(line_.start - bufferAt_);
        return write(ByteView(buffer_).subspan(from, static_cast<std::size_t>(line_.end - line_.start)));
    }
    scratch_.resize(kBufferSize);
    for (std::int64_t at = line_.start; at < line_.end;) {
        const auto want = static_cast<std::size_t>(std::min<std::int64_t>(line_.end - at, kBufferSize));
        const auto count = gFileTable.Read(file_, at, ByteSpan(scratch_).first(want));
        if (!count || *count == 0 || !write(ByteView(scratch_).first(*count)))
            return false;
        at += static_cast<std::int64_t>(*count);
    }
    return true;
}

std::optional<std::uint32_t> CountAsciiLines(FileHandle file, std::int64_t start)
{
    Bytes buffer(TAsciiReader::kBufferSize);
    std::uint32_t breaks = 0;
    // Lives outside the loop because a CR LF may be split between two reads, and its LF must still
    // not count again.
    bool afterCarriageReturn = false;
    for (std::int64_t at = start;;) {
        const auto count = gFileTable.Read(file, at, buffer);
        if (!count)
            return std::nullopt;
        if (*count == 0)
            return breaks;
        for (const std::uint8_t c : ByteView(buffer).first(*count)) {
            if (c == kLineFeed)
                breaks += afterCarriageReturn ? 0 : 1;
            else if (c == kCarriageReturn)
                ++breaks;
            afterCarriageReturn = c == kCarriageReturn;
        }
        at += static_cast<std::int64_t>(*count);
    }
}

}  // namespace qv
