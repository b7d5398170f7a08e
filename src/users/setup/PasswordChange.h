#pragma once

#include "storage/Password.h"

#include <string_view>

namespace qv {

/// The rules of a Password page, for the login password and the database's alike. A password is changed only
/// by one who has typed the old one, and a new one counts only when it was typed twice alike, case aside.
/// Nothing here keeps or shows the typed texts.
class TPasswordChange {
public:
    explicit TPasswordChange(const StoredPassword& stored) : stored_(stored) {}

    bool HasPassword() const { return !stored_.IsEmpty(); }

    /// The old password, as the user leaves its field for the new one. A wrong one is answered with a beep.
    bool ConfirmOld(std::string_view typed);
    bool IsOldConfirmed() const { return !HasPassword() || oldConfirmed_; }

    /// Whether "Clear Password" may be ticked.
    bool MayClear() const { return HasPassword() && oldConfirmed_; }

    enum class Outcome { Unchanged, Changed, Cleared, Refused };

    /// What the page's fields make of `password`, which holds the stored one. An empty new password leaves
    /// it as it is; unequal texts, or a missing confirmation of the old one, are refused with a beep.
    Outcome Apply(bool clear, std::string_view typedNew, std::string_view verify,
                  StoredPassword& password) const;

private:
    StoredPassword stored_;
    bool oldConfirmed_ = false;
};

}  // namespace qv
