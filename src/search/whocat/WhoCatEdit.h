#pragma once

#include "entries/people/WhoCatBitmap.h"

#include <optional>
#include <string>
#include <vector>

// What Add/Mod may do, and what its OK does. The dialog only shows the form and moves the user's choices
// into it; every right is checked here again, whatever the dialog has greyed.

namespace qv {

class TDatabaseSession;

/// How far the user may choose between a personal and a shared item.
enum class Ownership {
    Hidden,  ///< a single-user database has personal items only
    Free,
    Fixed,  ///< an existing item, or a member without the right to shared items
};

struct WhoCatEditForm {
    bool isNew = true;
    bool categories = false;  ///< else assignees
    bool group = false;
    bool personal = true;
    bool isResource = false;  ///< for shared assignees
    Ownership ownership = Ownership::Free;

    /// The item being changed, and after an accepted OK the one that was made or changed.
    std::optional<WhoCatItem> item;

    std::string name;
    std::string description;
    std::string knownName;  ///< of the existing item, as the user saw it before

    /// The partners that the item is to have: the groups of a name, or the names in a group, in the section
    /// of the partner list. Made afresh whenever the kind has changed since (MembershipFor).
    WhoCatBitmap membership;
    std::optional<WhoCatKind> membershipKind;

    bool onlyShared = false;  ///< the calling dialog shows no personal items

    /// Whether an OK has stored the item, even if its partners could not be stored with it and the user
    /// cancelled afterwards: the lists that show it are out of date.
    bool stored = false;

    WhoCatKind Kind() const;
};

/// Fills the form for a new item of the class, or for an existing one (its name, description, resource flag
/// and partners, read afresh), and decides the ownership choice. Nothing when the item may not be added or
/// changed here: the user has been told why.
std::optional<WhoCatEditForm> PrepareWhoCatEdit(TDatabaseSession& session, bool categories,
                                                std::optional<WhoCatItem> existing, bool onlyShared);

/// The number of bytes of a membership row of the kind: one bit for each partner.
std::size_t MembershipRowLength(WhoCatKind kind);

/// The form's partners, made afresh when its kind has changed: none for a new item, the stored ones for an
/// existing item.
WhoCatBitmap& MembershipFor(TDatabaseSession& session, WhoCatEditForm& form);

/// The partners that the Membership dialog offers for the form: the other half of its class and owner, and
/// of shared assignees only those that are resources as the item is.
std::vector<int> MembershipCandidates(const TDatabaseSession& session, const WhoCatEditForm& form);

/// Only the Supervisor and the database's manager decide who belongs to shared assignee groups, since the
/// groups give rights. Tells the user when he may not.
bool MaySetMembership(TDatabaseSession& session, const WhoCatEditForm& form, bool tell);

enum class EditVerdict {
    Saved,        ///< form.item names the item
    Closed,       ///< the user was told why nothing could be saved, and the dialog closes
    TryAgain,     ///< the user was told or heard a beep, and the dialog stays
    NameRefused,  ///< the dialog stays with the focus on the name
};

/// OK of Add/Mod: checks the name, adds or changes the item and gives it its partners.
EditVerdict ApplyWhoCatEdit(TDatabaseSession& session, WhoCatEditForm& form);

/// "None" stands for "no category" wherever categories are shown.
bool IsReservedCategoryName(std::string_view name);

}  // namespace qv
