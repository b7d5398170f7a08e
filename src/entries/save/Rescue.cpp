/*
 * Offers to write the text of an entry that could not be saved to a file of the user's choice. The
 * text is put together from the entry's buffers, for an address with its fields ahead of the
 * entry's own text.
 */
#include "entries/save/Rescue.h"

#include "entries/DatabaseSession.h"
#include "platform/Paths.h"
#include "storage/Messages.h"

namespace qv {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The order here is the order of the lines in the file.
constexpr std::string Address::*kRescuedFields[] = {
    &Address::last,  &Address::first, &Address::salutation, &Address::organization,
    &Address::title, &Address::line1, &Address::line2,      &Address::city,
    &Address::state, &Address::zip,   &Address::country,    &Address::email,
};

std::string RescuedText(const EntryBuffers& entry)
{
    std::string text;
    if (entry.header.Type() == EntryType::Address) {
        // An empty field still gives an empty line, so each field keeps its place; empty phone
        // numbers are left out.
        for (const auto field : kRescuedFields)
            text.append(entry.address.*field).append(kLineEnd);
        for (const Phone& phone : entry.address.phones)
            if (!phone.number.empty())
                text.append(phone.number).append(kLineEnd);
    }
    return text + entry.text;
}

bool WriteTextFile(const std::string& path, std::string_view text)
{
    const auto file = gFileTable.Open(path, OpenMode::CreateOrEmpty);
    if (!file) {
        gMessenger->Beep("The file cannot be created.");
        return false;
    }
    const bool written = gFileTable.Write(*file, 0, AsBytes(text));
    // Close stands first, so that the file is closed even when the write has failed.
    return gFileTable.Close(*file) && written;
}

}  // namespace

void FailedSaveRescue(const TEntry& entry)
{
    // Keeps the error of the failed save while the box and the file calls run.
    const TKeepError cause;
    const MessageBox offer{.text =
                               "Failed to save entry.\nWould you like to save the entry's text to a file?",
                           .icon = Icon::Question,
                           .buttons = Buttons::YesNo};
    if (gMessenger->ShowBox(offer) != Answer::Yes)
        return;

    const TDatabaseSession& session = entry.Session();
    // Built once for all attempts. After a failed write the user is asked for a path again, until
    // one works or he gives none.
    const std::string text = RescuedText(entry.buffers);
    while (const auto path = session.services.prompts->AskRescueFile(DirectoryOf(session.engine.path)))
        if (WriteTextFile(*path, text))
            return;
}

}  // namespace qv
