#pragma once

// A mail server on loopback in a child process (SmtpServer.py, which QV_SMTP_SERVER_SCRIPT names), for every
// test that sends real mail, with what it received as its own mail library reads it.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qv::test {

/// What the server received, decoded by its own mail library.
struct TReceived {
    std::string from;
    std::vector<std::string> to;
    std::string subject;  ///< UTF-8
    std::string body;     ///< UTF-8, with the line ends as they came
    std::string raw;
};

inline std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline bool RunProgram(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // Its chatter would only hide the test's own.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// The server, which offers STARTTLS unless told otherwise.
class TSmtpServer {
public:
    enum class Tls { StartTls, FromTheStart, None };

    /// It takes the one login, with the password in UTF-8.
    TSmtpServer(const std::string& directory, const std::string& login, const std::string& password,
                const std::string& certificate, const std::string& key, Tls tls = Tls::StartTls)
        : folder_(directory + "received/")
    {
        std::filesystem::create_directories(folder_);
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        std::vector<std::string> arguments{"/usr/bin/python3", QV_SMTP_SERVER_SCRIPT, folder_, login,
                                           password};
        if (tls != Tls::None)
            arguments.insert(arguments.end(), {certificate, key});
        if (tls == Tls::FromTheStart)
            arguments.push_back("implicit");
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&process_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            process_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        std::string line;
        pollfd ready{out[0], POLLIN, 0};
        char c = 0;
        while (process_ != 0 && poll(&ready, 1, 20'000) == 1 && read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(out[0]);
        port_ = std::atoi(line.c_str());
    }
    ~TSmtpServer() { Stop(); }

    int Port() const { return port_; }

    /// Ends it; one that does not end within seconds, with a conversation hanging, is killed.
    void Stop()
    {
        if (process_ == 0)
            return;
        kill(process_, SIGTERM);
        for (int tries = 0; tries < 100 && waitpid(process_, nullptr, WNOHANG) == 0; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (kill(process_, SIGKILL) == 0)
            waitpid(process_, nullptr, 0);
        process_ = 0;
    }

    std::vector<TReceived> Received() const
    {
        std::vector<TReceived> messages;
        for (int number = 1; std::filesystem::exists(folder_ + std::to_string(number) + ".txt"); ++number) {
            std::istringstream text(ReadText(folder_ + std::to_string(number) + ".txt"));
            TReceived message;
            for (std::string line; std::getline(text, line) && !line.empty();) {
                if (line.starts_with("FROM "))
                    message.from = line.substr(5);
                else if (line.starts_with("TO "))
                    message.to.push_back(line.substr(3));
                else if (line.starts_with("SUBJECT "))
                    message.subject = line.substr(8);
            }
            message.body.assign(std::istreambuf_iterator<char>(text), std::istreambuf_iterator<char>());
            message.raw = ReadText(folder_ + std::to_string(number) + ".eml");
            messages.push_back(std::move(message));
        }
        return messages;
    }

private:
    std::string folder_;
    pid_t process_ = 0;
    int port_ = 0;
};

/// A certificate of one's own for 127.0.0.1 and localhost, with its key.
inline bool MakeCertificate(const std::string& certificate, const std::string& key)
{
    return RunProgram({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                       "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out", certificate, "-days",
                       "2", "-subj", "/CN=localhost", "-addext",
                       "subjectAltName=IP:127.0.0.1,DNS:localhost"});
}

}  // namespace qv::test
