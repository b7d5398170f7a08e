#pragma once

#include "entries/Services.h"
#include "users/messages/IncomingPrompts.h"

// Answering an entry that another member sent or assigned: the message to keep or let go, the meeting to
// attend or decline, and the reply. These would be members of the entry and its kinds, which cannot know the
// users' questions; they take the entry instead.

namespace qv {

/// Whether the entry is a meeting to which the current member is invited: by the member's own shared
/// assignee, or by a shared assignee group that holds it.
bool IsInvited(const TEntry& entry);

/// Asks what to do with a received entry, in the form that its kind shows: a message always in the Message
/// form, anything else in `form`. Asks nothing when other entries are selected too: the answer is then to
/// keep nothing and not to reply. A task asked for is made at once from the entry, and a failure to make it
/// is no failure of the answer: the status line says that there is none. Nothing when the user cancelled.
std::optional<IncomingAnswer> OnIncoming(TEntry& entry, IncomingForm form, TIncomingPrompts& prompts);

/// Answers an entry that was read under its modify lock, and releases the lock whatever happens. An entry of
/// the current member's own, or one that the member has read, needs no answer.
///
/// Otherwise the member either keeps it or lets it go. One who lets a message go leaves those who keep it,
/// and a message that nobody keeps any more is deleted. One who declines a meeting leaves its assignees for
/// its declined set, and a meeting left with no assignee at all is the owner's again; one who attends it is
/// among its assignees. The entry counts as read and is saved, also where the member has no right to change
/// it: the answer is the member's own part of it. When a reply is asked for, the entry is then made into the
/// reply (BuildResponse) for the user to edit. A user who may not add entries to the database gets neither
/// the task nor the reply.
///
/// False only when saving or deleting failed, with ErrorCode set; a cancelled question changes nothing.
/// `options` learns whether a deleted message left the member's lists.
[[nodiscard]] bool Respond(TEntry& entry, TIncomingPrompts& prompts, AnswerOptions& options);

/// Finishing a received message where no message list is on view: the Message form is asked and its task and
/// reply are made, but the message stays as it is, unread.
[[nodiscard]] bool FinishMessage(TEntry& entry, TIncomingPrompts& prompts);

}  // namespace qv
