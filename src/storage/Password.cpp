/*
 * Typed passwords are rotated right before they are stored, and a comparison rotates a copy of the
 * stored bytes back, because letter case can be folded only on plain text.
 */
#include "storage/Password.h"

#include "storage/Rotation.h"
#include "storage/Text.h"

namespace qv {

namespace {

Bytes BytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

}  // namespace

StoredPassword::StoredPassword(std::string_view typed)
{
    Bytes bytes = BytesOf(UpToNul(typed));
    RotateBytesRight(bytes);
    rotated_.AssignCut(AsText(bytes));
}

bool StoredPassword::Matches(std::string_view typed) const
{
    Bytes plain = BytesOf(rotated_.View());
    RotateBytesLeft(plain);
    return FarStrNCmpIDiff(AsText(plain), typed, kPasswordLength) == 0;
}

}  // namespace qv
