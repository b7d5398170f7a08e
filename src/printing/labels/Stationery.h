#pragma once

#include "printing/PrintJob.h"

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

}  // namespace qv
