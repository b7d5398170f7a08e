/*
 * Reads the [MAIL] settings and derives from the server's URL how much encryption a connection
 * must have. libcurl does the parsing, and only a loopback host may end up without TLS.
 */
#include "maildrv/mail/Settings.h"

#include "storage/settings/Profile.h"

#include <memory>

#include <arpa/inet.h>
#include <curl/curl.h>

namespace qv::mail {
namespace {

struct FreeUrl {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::optional<std::string> UrlPart(CURLU* url, CURLUPart part)
{
    char* value = nullptr;
    if (curl_url_get(url, part, &value, 0) != CURLUE_OK)
        return std::nullopt;
    // The string belongs to libcurl, so it is copied before curl_free releases it.
    std::string copy = value;
    curl_free(value);
    return copy;
}

}  // namespace

TMailSettings ReadMailSettings()
{
    TProfile profile = TProfile::OpenWorkstationProfile();
    profile.SetSection("MAIL");
    TMailSettings settings;
    profile.ReadString("Server", settings.server);
    profile.ReadString("From", settings.from);
    profile.ReadString("CAFile", settings.caFile);
    profile.ReadString("User", settings.user);
    return settings;
}

bool IsLoopbackHost(const std::string& host)
{
    if (host == "localhost" || host == "[::1]" || host == "::1")
        return true;
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

std::optional<Transport> TransportFor(const std::string& server)
{
    const std::unique_ptr<CURLU, FreeUrl> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, server.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    const auto scheme = UrlPart(url.get(), CURLUPART_SCHEME);
    const auto host = UrlPart(url.get(), CURLUPART_HOST);
    if (!scheme || !host || host->empty())
        return std::nullopt;
    if (*scheme == "smtps")
        return Transport::Tls;
    if (*scheme != "smtp")
        return std::nullopt;
    return IsLoopbackHost(*host) ? Transport::StartTlsIfOffered : Transport::StartTls;
}

}  // namespace qv::mail
