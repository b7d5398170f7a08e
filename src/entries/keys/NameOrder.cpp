/*
 * Chooses the 16-bit number that follows the name part of an address key, so that addresses whose
 * keys begin alike stand in the order of their names. TNamePlacer halves the number range to get
 * near the place, walks the index from there to the two neighbours, and takes a number between
 * them or renumbers a run beside them. The search and the walk share the index cursor and
 * current_, so the steps of Place must run in their order. Names are compared by reading the
 * neighbours' stored entries, since the name parts of their keys are equal.
 */
#include "entries/keys/NameOrder.h"

#include "entries/DatabaseSession.h"
#include "entries/EntryRecord.h"
#include "entries/keys/EntryKeys.h"
#include "entries/keys/Renumbering.h"
#include "storage/Messages.h"
#include "storage/keyindex/KeyEncoders.h"

#include <algorithm>

namespace qv {
namespace {

constexpr unsigned kMiddleNumber = 0x7FFF;
constexpr unsigned kMaxNumber = 0xFFFE;
constexpr unsigned kPastMaxNumber = 0xFFFF;

constexpr int kRepairLocation = 2368;
constexpr int kRenumberLocation = 2655;

unsigned NumberOf(const IndexKey& key)
{
    return GetKeyNumber<std::uint16_t>(key, kKeyNameLength);
}

using SortNames = std::pair<std::string, std::string>;

SortNames SortNamesOf(const EntryBuffers& entry, IndexKind index)
{
    const FilingNames names = FilingNamesOf(entry.address, index);
    return {InLowerCase(names.first, entry.header), InLowerCase(names.second, entry.header)};
}

/// An address whose key begins like ours, and how its names compare with ours.
struct Neighbour {
    IndexItem item;
    std::strong_ordering order;

    unsigned Number() const { return NumberOf(item.key); }
};

/// Finds the place of one address in one index.
class TNamePlacer {
public:
    TNamePlacer(TDatabaseSession& session, const EntryBuffers& address, IndexKind index, TUndoLog& undo)
        : session_(session), keys_(session.keyIndex), undo_(undo), index_(index),
          names_(SortNamesOf(address, index)),
          key_(MakeNameKey(FilingNamesOf(address.address, index).first, 0))
    {
    }

    std::optional<std::uint64_t> Place()
    {
        if (!keys_.Select(index_) || !SearchByHalving() || !WalkToNeighbours())
            return std::nullopt;
        const unsigned low = before_ ? before_->Number() : 0;
        if (afterNumber_ <= low + 1)
            return RenumberNameOrder();
        // A first address gets 32767, and one with a later name behind it 49150. An address with
        // the same names as the one before takes the very next number, here 32768, and leaves the
        // rest of the gap whole.
        return before_ && before_->order == 0 ? low + 1 : low + (afterNumber_ - low) / 2;
    }

private:
    bool BeginsAlike(const IndexKey& key) const
    {
        // key_ is also the search key, but only its number is overwritten, so its name part stays
        // valid for this comparison.
        return std::equal(key.begin(), key.begin() + kKeyNameLength, key_.begin());
    }

    /// Makes the item the current neighbour; there is none when its key begins otherwise.
    bool LoadNameNeighbour(const std::optional<IndexItem>& item)
    {
        current_.reset();
        if (!item || !BeginsAlike(item->key))
            return true;

        const TErrorScope scope;
        const auto entry =
            ReadStoredEntry(session_.engine, item->entry, EntryExtent::FixedPart, LockType::Read);
        if (!entry) {
            if (ErrorCode == Error::LockFailed)
                return false;
            // A damaged neighbour still has its number, and must not keep this address from being saved.
            ErrorCode = Error::None;
            // Its names are unknown, so it is ranked before ours: the halving goes on above it,
            // and a walk downwards stops at it.
            current_ = {*item, std::strong_ordering::less};
            return true;
        }
        current_ = {*item, SortNamesOf(*entry, index_) <=> names_};
        return entry->header.address.*OrderNumberField(index_) == current_->Number() || RepairHeader();
    }

    /// The key is what orders the entry, so a header that disagrees with it gives way.
    bool RepairHeader()
    {
        return RewriteNeighbourHeader(
            session_.engine, current_->item.entry, kRepairLocation, [&](EntryHeader& header) {
                header.address.*OrderNumberField(index_) = static_cast<std::uint16_t>(current_->Number());
            });
    }

    bool Step(Towards direction)
    {
        std::optional<IndexItem> item;
        return StepKey(keys_, direction, item) && LoadNameNeighbour(item);
    }

    /// Leaves the cursor near our place.
    bool SearchByHalving()
    {
        unsigned low = 0;
        unsigned high = kMaxNumber;
        std::optional<unsigned> previous;
        for (unsigned number = kMiddleNumber;;) {
            PutKeyNumber(key_, kKeyNameLength, static_cast<std::uint16_t>(number));
            std::optional<IndexItem> item;
            if (!SeekKey(keys_, key_, item) || !LoadNameNeighbour(item))
                return false;
            // No neighbour, the same one twice or one above the range ends the halving. Other
            // addresses may still stand between here and our place, which is why a walk follows.
            if (!current_ || current_->Number() == previous || current_->Number() > high)
                return true;
            previous = current_->Number();
            if (current_->order < 0) {
                low = *previous;
                number = low + (high - low) / 2;
            } else {
                // Equal names count as too high, which draws the search towards the front of a
                // group of equals. The walk then passes the whole group.
                high = *previous;
                number = high - (high - low) / 2;
            }
        }
    }

    bool WalkToNeighbours()
    {
        // From a neighbour at or before our place, the walk goes up past those with earlier or
        // equal names. This is what puts an address behind its equals.
        if (current_ && current_->order <= 0) {
            while (current_ && current_->order <= 0) {
                before_ = current_;
                if (!Step(Towards::Higher))
                    return false;
            }
            after_ = current_;
            afterNumber_ = after_ ? after_->Number() : kPastMaxNumber;
            return true;
        }

        // current_ is empty here when the seek ran past the last address that begins like ours.
        // The step down then brings the cursor back to that address, if there is one.
        do {
            after_ = current_;
            if (!Step(Towards::Lower))
                return false;
        } while (current_ && current_->order > 0);
        before_ = current_;
        afterNumber_ = after_ ? after_->Number() : kMaxNumber;
        return true;
    }

    /// Frees a number between two neighbours that have none between them.
    std::optional<std::uint64_t> RenumberNameOrder()
    {
        const Numbering numbering{
            index_, 1,
            [this](const IndexKey& key) {
                // Keys with another name part have a number sequence of their own, so they end the
                // run just as the end of the index does.
                return BeginsAlike(key) ? std::optional<std::uint64_t>(NumberOf(key)) : std::nullopt;
            },
            [this](EntryHeader& header, std::uint64_t number) {
                header.address.*OrderNumberField(index_) = static_cast<std::uint16_t>(number);
            },
            kRenumberLocation};
        const auto stepFor = [](std::uint64_t room, const Run& run) {
            return std::max<std::uint64_t>(1, room / (run.members.size() + 2));
        };

        if (after_) {
            const auto run = FindRun(keys_, numbering, after_->item.key, Towards::Higher);
            if (!run)
                return std::nullopt;
            if (run->last < kMaxNumber) {
                // With 500 and 501 in the run and 600 beyond, the room is 99 and the step 99 / 4 =
                // 24: 501 moves to 576, 500 to 552, and ours takes the 500 that this sets free.
                const std::uint64_t room = run->beyond.value_or(kMaxNumber) - afterNumber_ - 1;
                if (!SpreadRun(session_, numbering, *run, run->beyond.value_or(kPastMaxNumber),
                               stepFor(room, *run), undo_))
                    return std::nullopt;
                return afterNumber_;
            }
        }

        // There is no room above, so those before ours move down. There are fewer entries than numbers.
        if (!before_)
            return Fail(Error::FileCorrupted);
        const auto run = FindRun(keys_, numbering, before_->item.key, Towards::Lower);
        if (!run)
            return std::nullopt;
        const std::uint64_t bottom = run->beyond.value_or(0);
        const auto moved =
            SpreadRun(session_, numbering, *run, bottom, stepFor(before_->Number() - bottom, *run), undo_);
        // If the address before ours has 65534 and the next lower one 65000, the step is 534 / 3 =
        // 178. It moves to 65178, and ours gets 65356.
        return moved ? std::optional(*moved + (afterNumber_ - *moved) / 2) : std::nullopt;
    }

    TDatabaseSession& session_;
    TKeyIndex& keys_;
    TUndoLog& undo_;
    IndexKind index_;
    SortNames names_;
    IndexKey key_;

    std::optional<Neighbour> current_;  ///< at the cursor
    std::optional<Neighbour> before_;
    std::optional<Neighbour> after_;
    unsigned afterNumber_ = kMaxNumber;  ///< where the free numbers end
};

}  // namespace

bool MakeNameOrderNumber(TDatabaseSession& session, EntryBuffers& address, IndexKind index, TUndoLog& undo)
{
    // The address itself is changed only on success. Neighbours moved before a failure are left to
    // the undo log.
    const auto number = TNamePlacer(session, address, index, undo).Place();
    if (number)
        address.header.address.*OrderNumberField(index) = static_cast<std::uint16_t>(*number);
    return number.has_value();
}

}  // namespace qv
