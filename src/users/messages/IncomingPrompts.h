#pragma once

#include "storage/EntryType.h"

#include <cstddef>
#include <optional>
#include <string>

// The questions that answering a received entry asks, and what the user answers to them.

namespace qv {

class TEntry;

/// The three forms of the question.
enum class IncomingForm {
    Message,   ///< "Incoming Message": keep it, make a task of it, reply
    Meeting,   ///< "Meeting Notification Response": attend or not, reply
    Response,  ///< "Message Response": where the entry can be found, reply
};

enum class ReplyMode {
    None,
    WithOriginal,     ///< the reply quotes the whole text
    WithoutOriginal,  ///< the reply carries only the first line
};

struct IncomingAnswer {
    bool keep = false;  ///< keep the message in the history, or attend the meeting
    bool createTask = false;
    ReplyMode reply = ReplyMode::None;

    bool operator==(const IncomingAnswer&) const = default;
};

/// "This entry may be found in the Task List.": the view that lists entries of the type.
std::string WhereToFind(EntryType type);

/// Asks the user and edits the reply. The program implements it with its dialogs.
class TIncomingPrompts {
public:
    virtual ~TIncomingPrompts() = default;

    /// Nothing when the user cancelled. `type` is that of the entry, for the view in which it can be found.
    virtual std::optional<IncomingAnswer> AskIncoming(IncomingForm form, EntryType type) = 0;

    /// Opens the reply, a new message, in the Message dialog with the caret at `caret`; OK saves it.
    virtual void EditReply(TEntry& reply, std::size_t caret) = 0;
};

}  // namespace qv
