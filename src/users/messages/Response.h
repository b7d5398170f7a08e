#pragma once

#include <cstddef>
#include <string_view>

namespace qv {

class TEntry;

/// What starts the first line of every reply, once.
inline constexpr std::string_view kResponsePrefix = "Response To:";

/// The reply's first line takes at most this much of the received entry's first line.
inline constexpr std::size_t kMaxResponseLine = 512;

/// Turns a received entry in place into a new Message from the current member to the entry's owner, and gives
/// where the caret starts in its text.
///
/// The reply's first line is "Response To:", two blanks and the entry's first line; a line that already
/// starts with the prefix keeps it as it is. With the original, four line feeds, a rule of dashes and two
/// line feeds follow, then the whole received text, and the caret stands on the second empty line. When that
/// quotation would not fit an entry's text, the text stays as it was, with the prefix only where that fits,
/// and the caret ends the first line. Without the original, the first line and two line feeds are all, and
/// the caret ends them.
///
/// The reply keeps the shared categories; it goes to the owner, who may view it. Quoting never widens who may
/// read the text: an entry that not everyone may view gets a reply that only its two members may view, and an
/// entry that the current member may not view lends the reply none of its text, nor does one that not
/// everyone may view lend any to a reply by the Public user.
std::size_t BuildResponse(TEntry& entry, bool withOriginal);

}  // namespace qv
