#pragma once

#include "editing/entry/EntryOpening.h"

#include <optional>
#include <string>

class QWidget;

namespace qv {

class TEntry;

/// Opens an entry in its dialog, modally over `parent`, and releases everything that the edit held when the
/// dialog ends.
///
/// An existing entry is read under its modify lock. When the active view's own editor holds the same entry,
/// its unsaved text and its lock pass to the dialog; when it holds another one, that is stored first. An
/// entry that the user may only view, or that someone else is editing (the user is asked), opens read-only
/// without a lock. A recurring Schedule entry, Task or Message asks whether one occurrence or the whole
/// series is meant; one occurrence is split off as a new entry, and the series moves on only once that is
/// saved. Recurring Notes and Addresses and multi-day entries are edited whole.
///
/// A new entry gets the current member's defaults and, from a planner, the day that it shows. Multiple
/// Modify takes the type that every selected entry shares, else the active view's, else the generic form.
EditResult EditEntry(const EditRequest& request, QWidget* parent);

/// Runs the dialog for an entry that changing its type has already made and that the caller holds: OK saves
/// it. False when it was cancelled or the save failed.
bool EditConvertedEntry(TEntry& entry, QWidget* parent);

/// Asks for the file that is to take the text of an entry that could not be saved. Nothing when cancelled.
std::optional<std::string> AskRescueFile(const std::string& startDirectory, QWidget* parent);

}  // namespace qv
