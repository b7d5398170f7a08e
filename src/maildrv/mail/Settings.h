#pragma once

#include <optional>
#include <string>

namespace qv::mail {

/// What WIN.INI [MAIL] says about the server. qvmail.h lists the keys.
struct TMailSettings {
    std::string server;
    std::string from;
    std::string caFile;
    std::string user;
};

TMailSettings ReadMailSettings();

/// How a server is reached: with TLS from the start, by STARTTLS, or (only on this machine) in the clear.
enum class Transport { Tls, StartTls, StartTlsIfOffered };

/// The transport for a [MAIL] Server value; none when it is not an smtp:// or smtps:// address of a host.
std::optional<Transport> TransportFor(const std::string& server);

/// "localhost", 127.0.0.0/8 and ::1.
bool IsLoopbackHost(const std::string& host);

}  // namespace qv::mail
