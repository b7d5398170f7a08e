#pragma once

#include <optional>
#include <string>
#include <string_view>

// The mail password rests in the user's profile file, which lies on the file server beside the
// user-definition file. There it is kept encrypted with a key that only this account on this machine can
// read, so that a copy of the file gives nobody the password.

namespace qv {

/// How a protected password begins. The rest is base64 of the 24-byte nonce followed by the secretbox.
inline constexpr std::string_view kProtectedPasswordPrefix = "QVSB1:";

/// The key file, made on first use: 32 random bytes that only this account may read. A key file that others
/// may read, or that belongs to another account, is not used, and the user is told so once in a run.
std::string MailKeyPath();

/// The stored form of a password. Nothing when there is no key and none can be made.
std::optional<std::string> ProtectPassword(std::string_view password);

struct UnsealedPassword {
    enum class Form {
        Protected,   ///< decrypted with this account's key
        Plain,       ///< written by hand, or before passwords were protected: to be stored again protected
        Unreadable,  ///< another key's, or damaged: to be asked for again
    };
    Form form = Form::Unreadable;
    std::string password;  ///< empty unless readable
};

UnsealedPassword ReadStoredPassword(std::string_view stored);

/// Overwrites a password or key that is done with, and empties the string.
void WipeSecret(std::string& secret);

}  // namespace qv
