#pragma once

#include "entries/people/WhoCatBitmap.h"

#include <optional>
#include <string>
#include <string_view>

// Each of these works on freshly loaded lists, changes all or nothing, and holds no lock afterwards. An item
// that another workstation has deleted or renamed meanwhile is Error::RecordNotFound.

namespace qv {

class TDatabaseSession;

struct ItemEdit {
    std::string name;
    std::optional<std::string> description{};  ///< nothing: it stays as it is
    bool showDuplicate = true;                 ///< whether the user is told when the name is taken
};

enum class ModifyOutcome { Modified, DuplicateName, Failed };

/// Renames the item that the caller knows as `knownName`. Error::AccessFailure for a shared item without the
/// shared right.
ModifyOutcome WhoCatModify(TDatabaseSession& session, WhoCatItem item, std::string_view knownName,
                           const ItemEdit& edit);

/// For an item that WhoCatCheckDelete has passed. It also leaves the default search of session.member, which
/// the caller saves. Error::AccessFailure as above.
[[nodiscard]] bool WhoCatDelete(TDatabaseSession& session, WhoCatItem item, std::string_view knownName);

/// Gives a name its groups, or a group its names: the section of `partners` that WhoCatGetMembership fills.
/// Error::AccessFailure as above: whoever joins a shared group can view what was shared with it.
[[nodiscard]] bool WhoCatSetMembership(TDatabaseSession& session, WhoCatItem item,
                                       const WhoCatBitmap& partners);

}  // namespace qv
