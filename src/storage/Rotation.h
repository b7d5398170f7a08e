#pragma once

#include "platform/Bytes.h"

// Entry text, word lists and passwords are stored with each byte rotated right by one bit. That keeps them
// from a casual glance at a file and is no protection beyond that.

namespace qv {

void RotateBytesRight(ByteSpan bytes);
void RotateBytesLeft(ByteSpan bytes);

}  // namespace qv
