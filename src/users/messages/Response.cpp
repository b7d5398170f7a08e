#include "users/messages/Response.h"

#include "entries/Entry.h"

#include <algorithm>

namespace qv {
namespace {

/// Between the prefix and the line it introduces.
constexpr std::string_view kPrefixGap = "  ";

/// Between the reply's first line and the quoted text: the caret goes on the second of the empty lines.
constexpr std::string_view kLinesBeforeRule = "\n\n\n\n";
constexpr std::string_view kRule = "--------------------";
constexpr std::string_view kLinesAfterRule = "\n\n";
constexpr std::size_t kCaretIntoGap = 2;

/// The end of the reply without the original.
constexpr std::string_view kReplyEnd = "\n\n";

std::string_view FirstLineOf(std::string_view text)
{
    return text.substr(0, std::min(text.find('\n'), kMaxResponseLine));
}

/// What the reply says ahead of the received first line: nothing when that already has it.
std::string PrefixFor(std::string_view line)
{
    if (line.starts_with(kResponsePrefix))
        return {};
    return std::string(kResponsePrefix) + std::string(kPrefixGap);
}

struct ReplyText {
    std::string text;
    std::size_t caret = 0;
};

ReplyText Quoting(std::string_view received, std::string_view line)
{
    const std::string prefix = PrefixFor(line);
    const std::size_t quotedSize = prefix.size() + line.size() + kLinesBeforeRule.size() + kRule.size() +
                                   kLinesAfterRule.size() + received.size();
    if (quotedSize <= kMaxTextLength) {
        ReplyText reply;
        reply.text.reserve(quotedSize);
        reply.text.append(prefix).append(line).append(kLinesBeforeRule).append(kRule).append(kLinesAfterRule);
        reply.text.append(received);
        reply.caret = prefix.size() + line.size() + kCaretIntoGap;
        return reply;
    }

    // Too long to quote: the text stays whole, and takes the prefix only if there is room for it.
    if (prefix.size() + received.size() <= kMaxTextLength)
        return {prefix + std::string(received), prefix.size() + line.size()};
    return {std::string(received), line.size()};
}

ReplyText WithoutQuoting(std::string_view line)
{
    std::string text = PrefixFor(line) + std::string(line) + std::string(kReplyEnd);
    const std::size_t caret = text.size();
    return {std::move(text), caret};
}

}  // namespace

std::size_t BuildResponse(TEntry& entry, bool withOriginal)
{
    const MemberNumber owner = entry.Header().Owner();
    const bool openToEveryone = entry.Header().rights.Has(Right::EveryoneViews);
    CategorySet categories = entry.buffers.whoCat.items.categories;
    categories.ClearPersonal();  // they are the owner's own items, and mean nothing in our lists
    // The Public user's entries become everybody's as soon as their people change, so his reply quotes no
    // text that not everyone may read.
    const bool lendsText = entry.CanView() && (openToEveryone || gMemberNumber != kPublicMember);
    const std::string received = lendsText ? std::move(entry.buffers.text) : std::string();

    // No occurrence range to set: a message's record stores none, and without a series it spans every date.
    entry.InitNew(EntryType::Message);
    const std::string_view line = FirstLineOf(received);
    ReplyText reply = withOriginal ? Quoting(received, line) : WithoutQuoting(line);
    entry.buffers.text = std::move(reply.text);
    entry.Header().textSize = static_cast<std::uint16_t>(entry.buffers.text.size() + 1);

    EntryWhoCatBlock& whoCat = entry.buffers.whoCat;
    whoCat.items.categories = categories;
    whoCat.modifiers.members.Clear();
    whoCat.recipients.members.Add(MemberBit(owner));
    whoCat.viewers.members.Add(MemberBit(owner));

    Flags<Right>& rights = entry.Header().rights;
    rights.Set(Right::ViewShared);
    rights.Clear(Right::ModifyShared);
    if (!openToEveryone) {
        // The reply carries the text of an entry that was not everybody's to read.
        rights.Clear({Right::EveryoneViews, Right::EveryoneModifies});
        whoCat.viewers.members.Add(MemberBit(gMemberNumber));
    }
    return reply.caret;
}

}  // namespace qv
