/*
 * Finds a message list in one constant table by flag bit or by command, and derives the caption
 * and the search item's text from the same flags. The lookups return pointers into the table, or
 * null when no row matches, so callers must test them.
 */
#include "views/messages/MessageModes.h"

#include "views/ViewWindow.h"
#include "widgets/QtText.h"

#include <algorithm>

namespace qv {
namespace {

// The bit is defined under two names; changing only one of them stops the build.
static_assert(message_flag::kIncoming == view_flag::kIncomingMessages);

constexpr const auto& kModes = kMessageModes;

}  // namespace

std::span<const MessageMode> MessageModes()
{
    return kModes;
}

const MessageMode* ModeOfFlags(std::uint32_t flags)
{
    // If several bits are set, the first row wins: 0x0C00 gives Incoming.
    const auto* mode =
        std::ranges::find_if(kModes, [&](const MessageMode& m) { return (flags & m.flag) != 0; });
    return mode != std::end(kModes) ? mode : nullptr;
}

const MessageMode* ModeOfCommand(CommandId command)
{
    const auto* mode = std::ranges::find(kModes, command, &MessageMode::command);
    return mode != std::end(kModes) ? mode : nullptr;
}

std::uint32_t WithMode(std::uint32_t flags, const MessageMode& mode)
{
    // 0x0400 with the outgoing mode becomes 0x0800; bits outside 0x1C00 stay.
    return (flags & ~message_flag::kModes) | mode.flag;
}

QString MessagesTitle(std::uint32_t flags)
{
    QString title;
    if (flags & message_flag::kOutgoing)
        title = LoadText(StringId::OutgoingTitle) + u' ';
    else if (flags & (message_flag::kIncoming | message_flag::kHistory))
        title = LoadText(StringId::IncomingTitle) + u' ';
    title += ViewTitle(ViewType::Messages);
    // History has also passed the test above, so it gets both the prefix and this suffix.
    if (flags & message_flag::kHistory)
        title += u' ' + LoadText(StringId::HistoryTitle);
    return title;
}

StringId PeopleSearchItem(std::uint32_t flags)
{
    const MessageMode* mode = ModeOfFlags(flags);
    return mode != nullptr && mode->byRecipient ? StringId::SearchByRecipientItem
                                                : StringId::SearchBySenderItem;
}

}  // namespace qv
