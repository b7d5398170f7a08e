#pragma once

#include "printing/PrintJob.h"

#include <algorithm>
#include <cstdint>

// What labels, cards and envelopes have in common as stationery.

namespace qv {

/// Makes the job one-sided, and gives it back for a printer's base. Labels, cards and envelopes have a back
/// that nobody prints on: every other address would be recorded for a second pass onto the backing sheet or
/// the envelope's flap.
inline PrintJob& OneSided(PrintJob& job)
{
    job.doubleSided = false;
    return job;
}

/// How far a row or a column of labels reaches from the paper's edge, in tenths of a millimetre: the margin,
/// the labels and the gaps between them, all in thousandths of an inch. A stored form may hold any 16-bit
/// sizes and counts, so they are multiplied out in 64 bits; a count below 1 counts as 1.
inline std::int64_t LabelRunLength(std::int64_t margin, std::int64_t count, std::int64_t size,
                                   std::int64_t gap)
{
    count = std::max<std::int64_t>(count, 1);
    return (margin + count * size + (count - 1) * gap) * 254 / 1000;
}

}  // namespace qv
