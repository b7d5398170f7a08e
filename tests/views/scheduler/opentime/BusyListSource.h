/*
 * Feeds the busy maps from a fixed list, so a test can say exactly who is busy and when. SeekDay
 * picks a day and rewinds, Next then walks the list and skips other days, and Concerns answers for
 * the entry Next returned last, so it must not be called before Next has returned one.
 */
#pragma once

#include "editing/schedule/BusyMaps.h"

#include <vector>

namespace qv::test {

/// Entries of the days, each taking the time of the people it names.
class TListSource : public TBusyEntrySource {
public:
    struct Item {
        PackedDateTime date;
        BusyEntry entry;
        std::vector<PersonRow> people;
    };
    explicit TListSource(std::vector<Item> items) : items_(std::move(items)) {}

    bool Begin(PackedDateTime) override { return true; }
    bool SeekDay(PackedDateTime date) override
    {
        day_ = date;
        next_ = 0;
        return true;
    }
    std::optional<BusyEntry> Next() override
    {
        while (next_ < items_.size()) {
            current_ = &items_[next_++];
            if (CompareDates(current_->date, day_) == 0)
                return current_->entry;
        }
        return std::nullopt;
    }
    bool Concerns(const PersonRow& person) override
    {
        // The same number may occur in two kinds of list, so both parts have to match.
        for (const PersonRow& named : current_->people)
            if (named.kind == person.kind && named.item == person.item)
                return true;
        return false;
    }
    void DropUntimed() override {}
    void End() override {}

private:
    std::vector<Item> items_;
    PackedDateTime day_;
    std::size_t next_ = 0;
    const Item* current_ = nullptr;
};

}  // namespace qv::test
