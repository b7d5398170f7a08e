/*
 * Copies the parts of an entry that a choice of people can alter when constructed, and writes them
 * back on Restore, which can be called repeatedly because the images stay unchanged.
 */
#include "editing/rights/WhoCatSnapshot.h"

#include "entries/Entry.h"

namespace qv {

TWhoCatSnapshot::TWhoCatSnapshot(TEntry& entry) : entry_(entry), working_(Take(entry.buffers))
{
    if (entry.oldBuffers)
        saved_ = Take(*entry.oldBuffers);
}

TWhoCatSnapshot::Image TWhoCatSnapshot::Take(const EntryBuffers& buffers)
{
    const EntryHeader& header = buffers.header;
    return {buffers.whoCat, header.leftMargin, header.rightMargin, header.rights};
}

void TWhoCatSnapshot::Put(const Image& image, EntryBuffers& buffers)
{
    buffers.whoCat = image.whoCat;
    buffers.header.leftMargin = image.rightsChanged;
    buffers.header.rightMargin = image.choice;
    buffers.header.rights = image.rights;
}

void TWhoCatSnapshot::Restore() const
{
    Put(working_, entry_.buffers);
    // The saved copy is written only if it existed at construction and still does.
    if (saved_ && entry_.oldBuffers)
        Put(*saved_, *entry_.oldBuffers);
}

}  // namespace qv
