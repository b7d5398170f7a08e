#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

// A message as it goes to the server. Its addresses and subject come from outside, so nothing of them may
// reach a header unchecked.

namespace qv::mail {

/// Code page 1252, as the program stores it.
struct TMailMessage {
    std::string from;
    std::vector<std::string> to;
    std::string subject;
    std::string text;
};

enum class AddressCheck { Plain, NotAscii, Refused };

/// Whether an address can go into a header and an envelope as it stands: only a plain local@domain, in ASCII,
/// passes. The local part is dot-separated atoms (letters, digits and !#$%&'*+-/=?^_`{|}~), the domain
/// dot-separated labels of letters, digits and hyphens. Nothing else passes: no display name, comment, quoted
/// part, list, blank or control character. An address that would pass but for letters beyond ASCII is
/// NotAscii: it needs a server that takes them, which is not asked for.
AddressCheck CheckAddress(std::string_view address);

inline bool IsSafeAddress(std::string_view address)
{
    return CheckAddress(address) == AddressCheck::Plain;
}

/// A subject without a line break or other control character but the tab.
bool IsSafeSubject(std::string_view subject);

/// The subject as a header value: as it stands when it is short printable ASCII, otherwise encoded words of
/// UTF-8 in base64, folded so that no line grows past 76 characters.
std::string EncodeSubject(std::string_view ansi);

/// UTF-8 text with CRLF line ends, quoted-printable, lines at most 76 characters.
std::string QuotedPrintable(std::string_view utf8);

/// Any of CR, LF and CRLF becomes CRLF.
std::string CrlfLines(std::string_view text);

/// "Tue, 29 Dec 2026 08:57:48 +0000", independent of the locale.
std::string MailDate(std::time_t moment);

/// The whole message, with its headers, ready for the server. The addresses and the subject must have passed
/// the checks above; the message id is made unique by `unique`.
std::string ComposeMessage(const TMailMessage& message, std::time_t moment, std::string_view unique);

}  // namespace qv::mail
