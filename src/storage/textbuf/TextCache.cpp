#include "storage/textbuf/TextCache.h"

#include "storage/Error.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace qv {
namespace {

// Growth steps: three times what is appended, at least this much for an empty string, and this much for a
// marker. Small steps keep the cache close to what a page needs.
constexpr std::size_t kEmptyStringGrowth = 15;
constexpr std::size_t kMarkerGrowth = 30;

}  // namespace

std::size_t TTextCache::CellCount(int width, int height, int averageWidth, int charHeight)
{
    const int columns = std::max(width, 0) / std::max(averageWidth, 1);
    const int rows = std::max(height, 0) / std::max(charHeight, 1);
    return static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
}

bool TTextCache::Resize(std::size_t size)
{
    // A pane too small for one character still gets a byte, so that it counts as having a block.
    size = std::max<std::size_t>(size, 1);
    const std::size_t tailLength = open_ ? block_.size() - tail_ : 0;
    try {
        if (open_ && size > block_.size()) {
            block_.resize(size, '\0');
            // The tail moves to the new end; what it leaves behind is free.
            const std::size_t newTail = size - tailLength;
            std::memmove(block_.data() + newTail, block_.data() + tail_, tailLength);
            std::fill(block_.begin() + static_cast<std::ptrdiff_t>(tail_),
                      block_.begin() + static_cast<std::ptrdiff_t>(newTail), '\0');
            tail_ = newTail;
            return true;
        }
        block_.resize(size, '\0');
    } catch (const std::bad_alloc&) {
        // What was cached is gone: the next paint records afresh.
        block_ = {};
        cursor_ = tail_ = 0;
        open_ = false;
        return Fail(Error::OutOfMemory);
    }
    if (open_) {
        // A smaller block keeps the text before the cursor as far as it fits, and loses the tail.
        cursor_ = std::min(cursor_, block_.size());
        tail_ = block_.size();
    }
    return true;
}

bool TTextCache::Size(int width, int height, int averageWidth, int charHeight)
{
    recording_ = true;
    return Resize(CellCount(width, height, averageWidth, charHeight));
}

bool TTextCache::Open(int width, int height, int averageWidth, int charHeight)
{
    if (block_.empty() && !Size(width, height, averageWidth, charHeight))
        return false;
    open_ = true;
    cursor_ = 0;
    tail_ = block_.size();
    return true;
}

void TTextCache::Close()
{
    open_ = false;
    cursor_ = tail_ = 0;
}

void TTextCache::Reset()
{
    block_ = {};
    cursor_ = tail_ = 0;
    open_ = false;
}

void TTextCache::Free()
{
    Reset();
    recording_ = false;
}

bool TTextCache::NeedOpen() const
{
    if (open_ && !block_.empty())
        return true;
    return Fail(Error::Internal);
}

bool TTextCache::Grow(std::size_t n)
{
    if (block_.empty())
        return Fail(Error::Internal);
    if (n > block_.max_size() - block_.size())
        return Fail(Error::OutOfMemory);
    return Resize(block_.size() + n);
}

bool TTextCache::Append(std::string_view text)
{
    if (!NeedOpen())
        return false;
    const std::size_t n = text.size();
    if (FreeBytes() <= n) {
        const std::size_t step = n == 0 ? kEmptyStringGrowth : n > block_.max_size() / 3 ? n + 1 : 3 * n;
        if (!Grow(step))
            return false;
    }
    std::memcpy(block_.data() + cursor_, text.data(), n);
    block_[cursor_ + n] = '\0';
    cursor_ += n + 1;
    return true;
}

bool TTextCache::AppendMarker()
{
    if (!NeedOpen())
        return false;
    if (FreeBytes() <= 1 && !Grow(kMarkerGrowth))
        return false;
    block_[cursor_++] = kMarker;
    return true;
}

std::optional<std::string> TTextCache::ReadNext(std::size_t maxLength)
{
    if (!NeedOpen())
        return std::nullopt;
    if (cursor_ >= block_.size())
        return Fail(Error::Internal);
    const char* start = block_.data() + cursor_;
    const std::size_t left = block_.size() - cursor_;
    const std::size_t length = strnlen(start, left);
    std::string text(start, std::min(length, maxLength == 0 ? 0 : maxLength - 1));
    cursor_ += length;
    if (cursor_ < block_.size())
        ++cursor_;  // over the string's 0
    if (cursor_ < block_.size() && block_[cursor_] == kMarker)
        ++cursor_;
    return text;
}

bool TTextCache::DeleteToMarker()
{
    if (!NeedOpen())
        return false;
    const auto from = block_.begin() + static_cast<std::ptrdiff_t>(cursor_);
    const auto marker = std::find(from, block_.end(), kMarker);
    if (marker == block_.end())
        return Fail(Error::Internal);
    // What follows moves down; the bytes freed at the end read as empty strings.
    const auto removed = marker + 1 - from;
    std::move(marker + 1, block_.end(), from);
    std::fill(block_.end() - removed, block_.end(), '\0');
    return true;
}

bool TTextCache::SkipMarkers(int n)
{
    if (n <= 0)
        return true;
    if (!NeedOpen())
        return false;
    int seen = 0;
    for (cursor_ = 0; cursor_ < block_.size();) {
        if (block_[cursor_++] == kMarker && ++seen == n) {
            // Whatever stands behind the cursor may be written over.
            tail_ = block_.size();
            return true;
        }
    }
    tail_ = block_.size();
    return Fail(Error::Internal);
}

bool TTextCache::HeadToTail()
{
    if (!NeedOpen())
        return false;
    const std::size_t d = cursor_;
    std::memmove(block_.data() + tail_ - d, block_.data(), d);
    tail_ -= d;
    cursor_ = 0;
    return true;
}

bool TTextCache::TailToFront()
{
    if (!NeedOpen())
        return false;
    const std::size_t t = block_.size() - tail_;
    std::memmove(block_.data(), block_.data() + tail_, t);
    std::fill(block_.begin() + static_cast<std::ptrdiff_t>(t), block_.end(), '\0');
    cursor_ = t;
    tail_ = block_.size();
    return true;
}

bool TTextCache::Shrink()
{
    if (block_.empty())
        return Fail(Error::Internal);
    if (!open_) {
        block_.shrink_to_fit();
        return true;
    }
    // The gap goes; the tail closes up behind the cursor.
    const std::size_t t = block_.size() - tail_;
    std::memmove(block_.data() + cursor_, block_.data() + tail_, t);
    block_.resize(std::max<std::size_t>(cursor_ + t, 1));
    block_.shrink_to_fit();
    tail_ = std::min(cursor_, block_.size());
    return true;
}

}  // namespace qv
