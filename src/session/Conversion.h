#pragma once

namespace qv {

class TDatabaseSession;

/// Turns the open files of a version 2.0 database into those of the present version: the main store gets its
/// present name, and the keys of IndexKind::DateAndKind their present form. No entry is ever without a key,
/// and the version word is written last, so a conversion that failed or was killed can be run again.
[[nodiscard]] bool ConvertVersion20Database(TDatabaseSession& session);

}  // namespace qv
