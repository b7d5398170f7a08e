#include "views/messages/MessageModes.h"

#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "views/ViewWindow.h"
#include "views/pane/ViewPane.h"
#include "widgets/QtText.h"

#include <algorithm>

namespace qv {
namespace {

static_assert(message_flag::kIncoming == view_flag::kIncomingMessages);

constexpr std::string_view kSort = "Sort";
constexpr std::string_view kShowTimeOnList = "ShowTimeOnList";
constexpr std::string_view kLinesPerEntry = "LinesPerEntry";

constexpr MessageMode kModes[] = {
    {CommandId::IncomingMessages, message_flag::kIncoming, FilterKind::Incoming, MessageList::Incoming, 0,
     false},
    {CommandId::OutgoingMessages, message_flag::kOutgoing, FilterKind::Outgoing, MessageList::Outgoing, 1,
     true},
    {CommandId::SavedMessages, message_flag::kHistory, FilterKind::History, MessageList::History, 2, false},
};

}  // namespace

std::span<const MessageMode> MessageModes()
{
    return kModes;
}

const MessageMode* ModeOfFlags(std::uint32_t flags)
{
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

bool ReadMessagesSettings(const TProfile& profile, std::string_view section, MessagesSettings& settings)
{
    TProfile reader(profile.FileName());
    if (!reader.OpenSection(section)) {
        ErrorCode = Error::None;
        return false;
    }
    std::uint16_t number = 0;
    if (reader.ReadInt(kSort, number)) {
        const auto* mode = std::ranges::find(kModes, number, &MessageMode::sort);
        if (mode != std::end(kModes))
            settings.flags = WithMode(settings.flags, *mode);
    }
    bool on = false;
    if (reader.ReadBool(kShowTimeOnList, on))
        settings.flags =
            on ? settings.flags | view_flag::kShowTimeOnList : settings.flags & ~view_flag::kShowTimeOnList;
    if (reader.ReadInt(kLinesPerEntry, number) && number >= TViewPane::kMinLines &&
        number <= TViewPane::kMaxLines)
        settings.linesPerEntry = number;
    ErrorCode = Error::None;
    return true;
}

bool WriteMessagesSettings(TProfile& profile, const MessagesSettings& settings)
{
    if (const MessageMode* mode = ModeOfFlags(settings.flags);
        mode != nullptr && !profile.WriteInt(kSort, mode->sort))
        return false;
    return profile.WriteBool(kShowTimeOnList, (settings.flags & view_flag::kShowTimeOnList) != 0) &&
           profile.WriteInt(kLinesPerEntry, settings.linesPerEntry);
}

}  // namespace qv
