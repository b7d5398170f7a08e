/*
 * Checks how TPasswordChange decides whether a typed password is changed, cleared, refused or left
 * alone, and how StoredPassword is encoded. The object is built from the password in force; if
 * there is one, ConfirmOld must accept the old text before Apply will change or clear it. Apply
 * reports an outcome and writes to the password passed in only when that outcome is a change or a
 * clearing.
 */
#include "users/setup/PasswordChange.h"

#include "storage/Layout.h"
#include "support/Sandbox.h"

namespace qv {
namespace {

class PasswordChange : public TSandbox {};

using Outcome = TPasswordChange::Outcome;

TEST_F(PasswordChange, WithoutAPasswordTheNewOneMustBeTypedTwiceAlikeCaseAside)
{
    const TPasswordChange change{StoredPassword()};
    const struct {
        const char* typed;
        const char* verify;
        Outcome outcome;
    } cases[] = {
        {"Secret", "SECRET", Outcome::Changed}, {"Secret", "Secrets", Outcome::Refused},
        {"Secret", "", Outcome::Refused},       {"", "", Outcome::Unchanged},
        {"", "Secret", Outcome::Unchanged},
    };
    for (const auto& [typed, verify, outcome] : cases) {
        // A new, empty password for each case, so IsEmpty tells whether Apply wrote to it. An
        // empty typed field means no change whatever the second field holds, while an empty second
        // field counts as a mismatch.
        StoredPassword password;
        EXPECT_EQ(change.Apply(false, typed, verify, password), outcome) << typed << " / " << verify;
        EXPECT_EQ(password.IsEmpty(), outcome != Outcome::Changed) << typed << " / " << verify;
        if (outcome == Outcome::Changed) {
            EXPECT_TRUE(password.Matches("secret"));
        }
    }
}

TEST_F(PasswordChange, AStoredPasswordChangesOnlyAfterTheOldOneWasTyped)
{
    const StoredPassword stored("Old");
    TPasswordChange change(stored);
    StoredPassword password = stored;

    EXPECT_FALSE(change.MayClear());
    EXPECT_EQ(change.Apply(false, "New", "new", password), Outcome::Refused);
    // Asking to clear without the old password is ignored and not refused, so it adds nothing to
    // the beeps counted below.
    EXPECT_EQ(change.Apply(true, "", "", password), Outcome::Unchanged);
    EXPECT_EQ(password, stored);

    EXPECT_FALSE(change.ConfirmOld("older"));
    EXPECT_EQ(user_.beeps.size(), 2U);  // the refused change, and the wrong old password
    EXPECT_FALSE(change.MayClear());

    EXPECT_TRUE(change.ConfirmOld("OLD"));
    EXPECT_TRUE(change.MayClear());
    EXPECT_EQ(change.Apply(false, "New", "NEW", password), Outcome::Changed);
    EXPECT_TRUE(password.Matches("new"));
    // The confirmation outlasts a change: the password is now "New", yet clearing it does not ask
    // again.
    EXPECT_EQ(change.Apply(true, "", "", password), Outcome::Cleared);
    EXPECT_TRUE(password.IsEmpty());
}

TEST_F(PasswordChange, APasswordIsStoredRotatedAndNeverInTheClear)
{
    const StoredPassword password("Abc");
    const Bytes stored = Encode(password);
    // Three characters still take 9 bytes; the byte after the text is 0.
    ASSERT_EQ(stored.size(), 9U);
    // Each byte rotated right by one bit: 'A' 0x41 becomes 0xA0, 'b' 0x62 becomes 0x31, 'c' 0x63 becomes
    // 0xB1.
    EXPECT_EQ(stored[0], 0xA0);
    EXPECT_EQ(stored[1], 0x31);
    EXPECT_EQ(stored[2], 0xB1);
    EXPECT_EQ(stored[3], 0);
}

}  // namespace
}  // namespace qv
