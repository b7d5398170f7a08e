#pragma once

#include <string>
#include <vector>

namespace qv::mail {

enum class ComposerResult { Opened, BadAddress, AddressNotAscii, BadSubject, Failed };

/// Opens the desktop's mail program (xdg-email, found on PATH) on a new message, and waits until it has taken
/// the message over, calling the host's keep-alive meanwhile. A stop that the host asks for ends the wait:
/// the message is the mail program's by then, and counts as opened. It is started with an argument list,
/// never through a shell. Code page 1252 in.
///
/// An address must be safe (Message.h), and may not begin with '-' or "mailto:", which the mail program would
/// take as an option or as a whole message of its own.
ComposerResult OpenComposer(const std::vector<std::string>& addresses, const std::string& subject,
                            const std::string& text);

}  // namespace qv::mail
