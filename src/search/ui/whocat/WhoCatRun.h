#pragma once

#include "entries/EntryBuffers.h"
#include "entries/people/Criteria.h"
#include "platform/Bytes.h"

#include <cstdint>
#include <optional>

class QWidget;

// The ways into the assignee and category dialogs.

namespace qv {

class TEntry;

enum class WhoCatClass : std::uint8_t { Categories = 1, Assignees = 2 };

/// How a Who/Cat dialog ended. The numbers are those that its callers have always compared.
enum class WhoCatAnswer : int { Accepted = 10, Cancelled = 27, DefaultSearch = -68 };

// Search by Category and Search by Assignee. Nothing when cancelled; a criterion that is not explicit follows
// the member's default search from now on.
std::optional<Criterion<CategorySet>> RunWhoCatSearch(QWidget* parent, const Criterion<CategorySet>& present);
std::optional<Criterion<AssigneeSet>> RunWhoCatSearch(QWidget* parent, const Criterion<AssigneeSet>& present);

// Category Setup and Assignee Setup, on the open database.
WhoCatAnswer RunWhoCatSetup(QWidget* parent, WhoCatClass whoCatClass);
void RunCategorySetup(QWidget* parent);
void RunAssigneeSetup(QWidget* parent);

/// What an assignment dialog is for.
enum class AssignMode : std::uint8_t {
    Categories = 1,
    Assignees = 2,
    MailTo = 8,
    ViewingRights = 9,
    ModifyRights = 10,
    ReplaceAll = 20,  ///< Multiple Modify: the names to put in place of the entries' own
    SelectMore = 21,  ///< Multiple Modify: the names to add
    Deselect = 22,    ///< Multiple Modify: the names to take away
};

/// The four sections that an assignment dialog edits, in the caller's storage. For the rights they are the
/// viewers' groups and members, then the modifiers'; Mail To edits the entry's own recipients.
struct WhoCatSections {
    ByteSpan personalGroups;
    ByteSpan personalNames;
    ByteSpan sharedGroups;
    ByteSpan sharedNames;
};

template <class Set>
WhoCatSections SectionsOf(Set& set)
{
    return {set.personalGroups.bytes, set.personalNames.bytes, set.sharedGroups.bytes, set.sharedNames.bytes};
}

inline WhoCatSections RightsSections(Audience& viewers, Audience& modifiers)
{
    return {viewers.groups.bytes, viewers.members.bytes, modifiers.groups.bytes, modifiers.members.bytes};
}

/// Category Assignment, Assign To, Mail To and the rights' member picker. The sections change only at OK.
/// A class and mode that do not go together answer Cancelled without a dialog.
WhoCatAnswer RunWhoCatAssignDialog(QWidget* parent, WhoCatClass whoCatClass, AssignMode mode,
                                   WhoCatSections sections, TEntry& entry, bool readOnly);

}  // namespace qv
