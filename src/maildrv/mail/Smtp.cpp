#include "maildrv/mail/Smtp.h"

#include "maildrv/mail/Core.h"
#include "maildrv/mail/Settings.h"
#include "platform/CodePage.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <random>

#include <curl/curl.h>
#include <sys/socket.h>

namespace qv::mail {
namespace {

constexpr long kConnectSeconds = 30;
constexpr long kStallSeconds = 60;  // a transfer that moves less than one byte a second this long is given up

struct Cleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct CleanupMulti {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

/// What the conversation left behind: the last command and the server's last reply, for the verdict.
struct TConversation {
    std::string lastCommand;
    std::string lastReply;
    bool parting = false;  ///< after QUIT, which curl sends on its own when a step fails
};

int Listen(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    auto& conversation = *static_cast<TConversation*>(user);
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    if (conversation.parting)
        return 0;
    if (type == CURLINFO_HEADER_OUT && line.starts_with("QUIT")) {
        conversation.parting = true;
    } else if (type == CURLINFO_HEADER_OUT) {
        // Only the verb is kept, never a login or password. A line that starts with none is the rest of a
        // login, and stays under AUTH.
        static constexpr const char* kVerbs[] = {"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA"};
        for (const char* verb : kVerbs)
            if (line.starts_with(verb))
                conversation.lastCommand = verb;
        conversation.lastReply.clear();
    } else if (type == CURLINFO_HEADER_IN) {
        conversation.lastReply = line;
    }
    return 0;
}

struct TUpload {
    const std::string& bytes;
    std::size_t sent = 0;
};

size_t Supply(char* buffer, size_t size, size_t count, void* user)
{
    auto& upload = *static_cast<TUpload*>(user);
    const std::size_t room = size * count;
    const std::size_t part = std::min(room, upload.bytes.size() - upload.sent);
    std::memcpy(buffer, upload.bytes.data() + upload.sent, part);
    upload.sent += part;
    return part;
}

/// The password in UTF-8, built in a buffer that is large enough from the start, so that no copy of it is
/// left behind by a growing string. The caller wipes it.
std::string SecretInUtf8(const std::string& ansi)
{
    std::string utf8;
    utf8.reserve(ansi.size() * 3);  // a code page 1252 letter takes at most three bytes
    for (const char c : ansi) {
        std::string letter = AnsiToUtf8(std::string_view(&c, 1));
        utf8 += letter;
        Wipe(letter);
    }
    return utf8;
}

bool Accepted(const std::string& reply)
{
    return !reply.empty() && reply[0] == '2';
}

/// Runs the transfer to its end, calling the host's keep-alive between short waits on the connection; a stop
/// that it asks for breaks the transfer off with CURLE_ABORTED_BY_CALLBACK.
CURLcode Perform(CURL* handle)
{
    const std::unique_ptr<CURLM, CleanupMulti> multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), handle) != CURLM_OK)
        return CURLE_OUT_OF_MEMORY;
    TWait wait;
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    for (int running = 1; running != 0;) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_OUT_OF_MEMORY;
            break;
        }
        if (running == 0) {
            int left = 0;
            const CURLMsg* done = curl_multi_info_read(multi.get(), &left);
            result = done != nullptr && done->msg == CURLMSG_DONE ? done->data.result : CURLE_RECV_ERROR;
            break;
        }
        if (wait.ShouldStop()) {
            // Parting politely would wait for the very server that hangs: the connection is cut instead.
            curl_socket_t socket = CURL_SOCKET_BAD;
            if (curl_easy_getinfo(handle, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK &&
                socket != CURL_SOCKET_BAD)
                shutdown(socket, SHUT_RDWR);
            curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, 1L);
            break;
        }
        if (curl_multi_poll(multi.get(), nullptr, 0, static_cast<int>(TWait::kInterval.count()), nullptr) !=
            CURLM_OK) {
            result = CURLE_OUT_OF_MEMORY;
            break;
        }
    }
    curl_multi_remove_handle(multi.get(), handle);
    return result;
}

SmtpResult Verdict(CURLcode code, const TConversation& conversation)
{
    switch (code) {
    case CURLE_OK:
        return SmtpResult::Done;
    case CURLE_ABORTED_BY_CALLBACK:
        return SmtpResult::Stopped;
    case CURLE_OUT_OF_MEMORY:
        return SmtpResult::NoMemory;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return SmtpResult::NotSetUp;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        return SmtpResult::ServerDown;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
        return SmtpResult::Certificate;
    case CURLE_USE_SSL_FAILED:
        return SmtpResult::NoEncryption;
    case CURLE_LOGIN_DENIED:
        return SmtpResult::LoginRefused;
    default:
        if (conversation.lastCommand.starts_with("RCPT") && !Accepted(conversation.lastReply))
            return SmtpResult::RecipientRefused;
        if (conversation.lastCommand.starts_with("AUTH") && !Accepted(conversation.lastReply))
            return SmtpResult::LoginRefused;
        return conversation.lastReply.empty() ? SmtpResult::ServerDown : SmtpResult::ServerRefused;
    }
}

/// A handle set up for the server, TLS and login; null when the server is not one that we may use.
std::unique_ptr<CURL, Cleanup> Connection(const TSmtpLogin& login, TConversation& conversation,
                                          SmtpResult& refusal)
{
    const auto transport = TransportFor(login.server);
    if (!transport) {
        refusal = SmtpResult::NotSetUp;
        return nullptr;
    }
    std::unique_ptr<CURL, Cleanup> curl(curl_easy_init());
    if (!curl) {
        refusal = SmtpResult::NoMemory;
        return nullptr;
    }
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, login.server.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_USE_SSL,
                     *transport == Transport::StartTlsIfOffered ? CURLUSESSL_TRY : CURLUSESSL_ALL);
    if (!login.caFile.empty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, login.caFile.c_str());
    if (!login.name.empty()) {
        // curl copies them. The server reads UTF-8.
        curl_easy_setopt(handle, CURLOPT_USERNAME, AnsiToUtf8(login.name).c_str());
        std::string password = SecretInUtf8(login.password);
        curl_easy_setopt(handle, CURLOPT_PASSWORD, password.c_str());
        Wipe(password);
    }
    curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, Listen);
    curl_easy_setopt(handle, CURLOPT_DEBUGDATA, &conversation);
    return curl;
}

TSmtpOutcome Outcome(CURLcode code, const TConversation& conversation)
{
    TSmtpOutcome outcome{Verdict(code, conversation), {}};
    if (outcome.result != SmtpResult::Done && !Accepted(conversation.lastReply))
        outcome.serverReply = conversation.lastReply;
    return outcome;
}

}  // namespace

void Wipe(std::string& secret)
{
    secret.resize(secret.capacity());
    explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

TSmtpOutcome CheckLogin(const TSmtpLogin& login)
{
    TConversation conversation;
    SmtpResult refusal{};
    const auto curl = Connection(login, conversation, refusal);
    if (!curl)
        return {refusal, {}};
    curl_easy_setopt(curl.get(), CURLOPT_CONNECT_ONLY, 1L);
    return Outcome(Perform(curl.get()), conversation);
}

TSmtpOutcome SendMail(const TSmtpLogin& login, const TMailMessage& message)
{
    TConversation conversation;
    SmtpResult refusal{};
    const auto curl = Connection(login, conversation, refusal);
    if (!curl)
        return {refusal, {}};

    std::unique_ptr<curl_slist, Cleanup> recipients;
    for (const std::string& address : message.to) {
        curl_slist* longer = curl_slist_append(recipients.get(), ("<" + AnsiToUtf8(address) + ">").c_str());
        if (longer == nullptr)
            return {SmtpResult::NoMemory, {}};
        recipients.release();
        recipients.reset(longer);
    }

    std::random_device entropy;
    const auto now = std::chrono::system_clock::now();
    char unique[48];
    std::snprintf(unique, sizeof unique, "%08x%08x.%lld", entropy(), entropy(),
                  static_cast<long long>(std::chrono::system_clock::to_time_t(now)));
    const std::string bytes = ComposeMessage(message, std::chrono::system_clock::to_time_t(now), unique);
    TUpload upload{bytes};

    CURL* handle = curl.get();
    const std::string sender = "<" + AnsiToUtf8(message.from) + ">";
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, sender.c_str());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, Supply);
    curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
    return Outcome(Perform(handle), conversation);
}

}  // namespace qv::mail
