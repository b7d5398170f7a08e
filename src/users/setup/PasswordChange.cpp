/*
 * Checks typed passwords against a stored one and decides what becomes of it; ConfirmOld must
 * succeed before Apply changes or clears an existing password.
 */
#include "users/setup/PasswordChange.h"

#include "storage/Messages.h"

namespace qv {

bool TPasswordChange::ConfirmOld(std::string_view typed)
{
    if (!HasPassword())
        return true;
    oldConfirmed_ = stored_.Matches(typed);
    if (!oldConfirmed_)
        gMessenger->Beep("The old password is not right");
    return oldConfirmed_;
}

TPasswordChange::Outcome TPasswordChange::Apply(bool clear, std::string_view typedNew,
                                                std::string_view verify, StoredPassword& password) const
{
    // A tick that is not allowed is ignored, and the new password's field decides.
    if (clear && MayClear()) {
        password = StoredPassword();
        return Outcome::Cleared;
    }
    if (typedNew.empty())
        return Outcome::Unchanged;

    const StoredPassword changed(typedNew);
    // The second text is compared through StoredPassword, by the same rule as the old password.
    if (!IsOldConfirmed() || !changed.Matches(verify)) {
        gMessenger->Beep("The password stays as it was");
        return Outcome::Refused;
    }
    password = changed;
    return Outcome::Changed;
}

}  // namespace qv
