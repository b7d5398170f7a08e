#pragma once

#include "entries/EntryBuffers.h"

#include <optional>

namespace qv {

class TEntry;

/// What a choice of people may change in an entry, kept to be put back when the choice is cancelled or
/// cannot go on: the Who/Cat blocks of the entry and of its saved copy, and the header words in which a
/// Multiple Modify template keeps its choices and its rights. A Multiple Modify choice clears (or fills) the
/// template's sets before the picker runs; without this a Cancel would leave them so.
class TWhoCatSnapshot {
public:
    explicit TWhoCatSnapshot(TEntry& entry);

    void Restore() const;

private:
    struct Image {
        EntryWhoCatBlock whoCat;
        std::uint16_t rightsChanged = 0;
        std::uint16_t choice = 0;
        Flags<Right> rights;
    };
    static Image Take(const EntryBuffers& buffers);
    static void Put(const Image& image, EntryBuffers& buffers);

    TEntry& entry_;
    Image working_;
    std::optional<Image> saved_;
};

}  // namespace qv
