#pragma once

#include "resources/CommandId.h"
#include "resources/Strings.h"
#include "search/filter/MemberSets.h"
#include "search/filter/ViewFilter.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qv {

class TProfile;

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
std::span<const MessageMode> MessageModes();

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

/// What a Messages view keeps in its section of the user's settings, besides what every view keeps.
struct MessagesSettings {
    std::uint32_t flags = message_flag::kIncoming;  ///< the list and the time-on-list column
    int linesPerEntry = 3;                          ///< of its pane

    bool operator==(const MessagesSettings&) const = default;
};

/// Reads the keys of the section. A missing key, a "Sort" other than 0, 1 or 2 and a lines count outside
/// 1-10 leave the value as it was. ErrorCode is clear afterwards. False when there is no such section.
bool ReadMessagesSettings(const TProfile& profile, std::string_view section, MessagesSettings& settings);

/// Writes them into the profile's current section; "Sort" only while one of the lists is chosen. False,
/// with the first failure in ErrorCode, when a write failed.
bool WriteMessagesSettings(TProfile& profile, const MessagesSettings& settings);

}  // namespace qv
