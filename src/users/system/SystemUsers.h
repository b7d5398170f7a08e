#pragma once

#include "storage/userdef/UserSetupRecord.h"

// Adding, changing and deleting the users of the open database's system. Only the Supervisor of that
// system may do any of it, however he reaches these calls: for anyone else they fail with
// Error::AccessFailure and change nothing. The forms are filled in through the session's access prompts;
// messages and questions go to gMessenger.
//
// Every refusal or failure of the user name table leaves it as it was: its modify lock is released without a
// write. The Supervisor and Public can be neither renamed nor deleted, nor can their names be given to
// another.

namespace qv {

class TDatabaseSession;

/// Whether the current user is the Supervisor of the open network database's own system.
bool MaySetUpSystemUsers(const TDatabaseSession& session);

/// Adds the request's login name to the system, with the request's password, and gives the new user the
/// Supervisor's settings, his own profile file without the Supervisor's outside mail login, and his outside
/// mail name. With UserResult::MakeMember the open database becomes his first recent one. Nobody may log in
/// as him yet, whatever rights his slot had, and he starts with an empty alarm mailbox: one that a former
/// user of his name left is set aside, and when it cannot be the user is not added.
///
/// A refusal is false with UserResult::ReservedName, TableFull or DuplicateName (and then the existing user's
/// id in the request), and nothing changed. When the new profile file cannot be made the user stays created,
/// and the result is false with Error::CreateFailed. Reports nothing but failures of the files.
[[nodiscard]] bool CreateSystemUser(TDatabaseSession& session, UserSetupRecord& request);

/// Asks for the user's form until CreateSystemUser takes it or the user cancels (UserResult::Cancelled), and
/// then makes him a member of the open database when the form says so. A name that is reserved or taken is
/// asked for again; with UserRequest::NoQuestions a taken name means that existing user, who is then made a
/// member, and the result keeps UserResult::DuplicateName. A full table is told and ends it (quietly with
/// NoQuestions). A failure of the membership is no failure here: the user exists.
[[nodiscard]] bool AddSystemUser(TDatabaseSession& session, UserSetupRecord& request);

/// For the user of the slot: the Supervisor and Public are only offered to have their passwords cleared;
/// anyone else gets the form for a new name, outside mail name and index permission. A new name takes the
/// user's alarm mailbox, profile file and outside mail name along; the files that a former user of the new
/// name left are set aside first. False when nothing was changed, for whatever reason.
[[nodiscard]] bool ModifySystemUser(TDatabaseSession& session, int slot);

/// Asks first. The user's record, profile file and alarm mailbox stay; his slot is freed, and nobody keeps
/// the right to log in as whoever takes it next. When another workstation is changing someone's proxy rights
/// the user is told and nothing changes. False when nothing was changed.
[[nodiscard]] bool DeleteSystemUser(TDatabaseSession& session, int slot);

}  // namespace qv
