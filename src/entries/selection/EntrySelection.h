#pragma once

#include "entries/Entry.h"
#include "storage/BitSet.h"

#include <array>
#include <functional>
#include <optional>

namespace qv {

/// What the selection needs to know of a view's row.
struct SelectedRow {
    RecordId record = 0;
    EntryType type = EntryType::Schedule;
    bool hasRecurrence = false;  ///< also of an entry that spans several days
    bool isMultiDay = false;
    IndexKey key{};
};

/// Whether a row becomes the one from which a range is selected. Only such a row updates the menu.
enum class Anchor { Keep, Move };

/// The entries that are selected, in whichever view.
class TEntrySelection {
public:
    /// Takes an entry that was read under its modify lock. False counts as a failure.
    using Action = std::function<bool(TEntry&)>;

    /// Called before each entry of a batch. False stops the batch.
    using Progress = std::function<bool(int done, int count)>;

    /// Brings the commands that depend on the selection up to date.
    std::function<void()> updateMenu;

    void Clear(bool forgetAnchor, bool update);
    void Toggle(const SelectedRow& row, Anchor anchor);
    void SelectOnly(const SelectedRow& row, Anchor anchor);

    /// Holds menu updates back while many rows change, and gives the earlier setting.
    bool SetDeferred(bool deferred);

    bool IsSelected(RecordId record) const { return selected_.Has(record); }
    std::optional<RecordId> First() const { return selected_.First(); }
    const TEntryBitmap& Bits() const { return selected_; }

    int Count() const { return count_; }

    /// Both types of task count as Task.
    int CountOf(EntryType type) const { return typeCounts_[CounterOf(type)]; }

    /// Without the entries that merely span several days.
    int RecurrenceCount() const { return recurrenceCount_; }

    bool HasOwner() const { return anchorKey_ != IndexKey{}; }
    bool SameOwner(const IndexKey& key) const { return anchorKey_ == key; }
    const IndexKey& AnchorKey() const { return anchorKey_; }
    bool AnchorHasRecurrence() const { return anchorHasRecurrence_; }

    /// Reads each selected entry into `entry`, runs the action on it, and gives the number of failures. An
    /// entry that another workstation holds is one of them. Progress is told only when there are several.
    int Apply(TEntry& entry, const Action& action, const Progress& progress = {}) const;

private:
    static std::size_t CounterOf(EntryType type);
    void UpdateMenu();

    TEntryBitmap selected_;
    int count_ = 0;
    int recurrenceCount_ = 0;
    std::array<int, 8> typeCounts_{};
    IndexKey anchorKey_{};
    bool anchorHasRecurrence_ = false;
    bool deferred_ = false;
    bool updatePending_ = false;
};

inline TEntrySelection gSelection;

}  // namespace qv
