#pragma once

#include "entries/Entry.h"

#include <array>
#include <string>

namespace qv {

/// What differs between the types of entry. The objects hold no state; TEntry::Kind gives the right one.
class TEntryKind {
public:
    virtual ~TEntryKind() = default;

    /// Resets what an entry that has just become this type cannot keep of its earlier one.
    virtual void SetType(TEntry&) const {}

    /// Marks the entry, which has its old copy, as done and stores it. False for a type that cannot be
    /// finished.
    [[nodiscard]] virtual bool Finish(TEntry&) const { return false; }

    /// The entry as plain text, for the clipboard and for mail.
    virtual std::string ClipboardText(const TEntry&) const { return {}; }
};

class TScheduleKind : public TEntryKind {
public:
    void SetType(TEntry& entry) const override;
    std::string ClipboardText(const TEntry& entry) const override;
};

/// Tasks with and without a stopwatch.
class TTaskKind : public TEntryKind {
public:
    void SetType(TEntry& entry) const override;
    bool Finish(TEntry& entry) const override;
    std::string ClipboardText(const TEntry& entry) const override;
};

class TAddressKind : public TEntryKind {
public:
    void SetType(TEntry& entry) const override;
    bool Finish(TEntry& entry) const override;
    std::string ClipboardText(const TEntry& entry) const override;
};

class TNoteKind : public TEntryKind {
public:
    bool Finish(TEntry& entry) const override;
    std::string ClipboardText(const TEntry& entry) const override;
};

class TMessageKind : public TEntryKind {
public:
    void SetType(TEntry& entry) const override;
    bool Finish(TEntry& entry) const override;
    std::string ClipboardText(const TEntry& entry) const override;
};

/// The names of the types, by type number.
inline constexpr std::array<std::string_view, 7> EntryTypeNames{"Schedule", "Task",    "R-Urezu", "Address",
                                                                "Note",     "Message", "Multiple"};

std::string_view TypeName(EntryType type);

}  // namespace qv
