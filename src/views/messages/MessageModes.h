#pragma once

#include "resources/CommandId.h"
#include "resources/Strings.h"
#include "search/filter/MemberSets.h"
#include "search/filter/ViewFilter.h"
#include "views/list/ListSettings.h"

#include <QString>

#include <array>
#include <cstdint>
#include <iterator>
#include <span>

namespace qv {

/// The bits of a Messages view's flags beyond view_flag::kShowTimeOnList. Exactly one list is shown; a new
/// view shows the incoming messages (view_flag::kIncomingMessages, which the frame also reads).
namespace message_flag {
inline constexpr std::uint32_t kIncoming = 0x0400;
inline constexpr std::uint32_t kOutgoing = 0x0800;
inline constexpr std::uint32_t kHistory = 0x1000;
inline constexpr std::uint32_t kModes = kIncoming | kOutgoing | kHistory;
}  // namespace message_flag

/// One of the member's three message lists, as the view shows it.
struct MessageMode {
    CommandId command;   ///< the View menu's item
    std::uint32_t flag;  ///< its bit in the view's flags
    FilterKind filter;   ///< the filter that keeps the list's messages
    MessageList list;    ///< the stored list its result set is made of
    std::uint16_t sort;  ///< its number under "Sort" in the settings
    bool byRecipient;    ///< the people column and search name the recipients, not the sender
};

/// The three lists. "Sort" numbers them 0 Incoming, 1 Outgoing, 2 Incoming History, as settings written
/// before have them: not in the order of the filter kinds.
inline constexpr MessageMode kMessageModes[] = {
    {CommandId::IncomingMessages, message_flag::kIncoming, FilterKind::Incoming, MessageList::Incoming, 0,
     false},
    {CommandId::OutgoingMessages, message_flag::kOutgoing, FilterKind::Outgoing, MessageList::Outgoing, 1,
     true},
    {CommandId::SavedMessages, message_flag::kHistory, FilterKind::History, MessageList::History, 2, false},
};
std::span<const MessageMode> MessageModes();

/// The same lists as the list view chooses among them: each lists the messages by the time they were sent,
/// newest first.
inline constexpr auto kMessageOrders = [] {
    std::array<ListOrder, std::size(kMessageModes)> orders{};
    for (std::size_t i = 0; i < orders.size(); ++i) {
        const MessageMode& mode = kMessageModes[i];
        orders[i] = {mode.command, mode.flag, mode.sort, IndexKind::Sent, true};
    }
    return orders;
}();

inline constexpr ListSwitch kMessagesSwitches[] = {kTimeOnListSwitch};

inline constexpr ListChoices kMessagesChoices{kMessageOrders, kMessagesSwitches};

/// The list whose bit the flags carry; nothing when none is set.
const MessageMode* ModeOfFlags(std::uint32_t flags);
const MessageMode* ModeOfCommand(CommandId command);

/// The flags with the mode's bit set and the others cleared.
std::uint32_t WithMode(std::uint32_t flags, const MessageMode& mode);

/// "Incoming Messages", "Outgoing Messages", "Incoming Messages History"; "Messages" without a list.
QString MessagesTitle(std::uint32_t flags);

/// The text of the Search menu's assignee item while the view is active: it searches for the senders, or
/// in the outgoing list for the recipients.
StringId PeopleSearchItem(std::uint32_t flags);

}  // namespace qv
