// The two drivers as the program meets them: loaded by name, sending through a real server on loopback and
// opening a stand-in for the desktop's mail program that notes what it was given.

#include "maildrv/SmtpServer.h"
#include "maildrv/qvxmail.h"
#include "platform/Library.h"
#include "platform/Paths.h"
#include "support/Sandbox.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::MakeCertificate;
using test::ReadText;
using test::TReceived;
using test::TSmtpServer;
using testing::ElementsAre;
using testing::IsEmpty;

// Serves as user name and as sender; its domain is expected again in the Message-ID.
constexpr char kLogin[] = "ann@example.com";
constexpr char kPassword[] = "s\xE9same";  // the server takes it as UTF-8
// The same word with its accented letter as the pair C3 A9. The drivers are given the single byte
// E9, so a login succeeds only if they convert the password.
constexpr char kServerPassword[] = "s\xC3\xA9same";

// Holds copies of the strings, so a box can still be examined after the driver's own buffers are
// gone.
struct TBox {
    std::string caption;
    std::string text;
    int icon;
};
// Global, like events and stopAfter, because the drivers call back through plain functions that
// have no parameter for the test object. The fixture resets all three before each test.
std::vector<TBox> boxes;

/// What the program would have done, in order: "wait" for each call of its keep-alive while a driver waits,
/// "end" when the wait is over, "box" for a message.
std::vector<std::string> events;

// Writes to both lists: boxes has the contents, while events shows where the box fell among the
// waits.
void RecordBox(const char* caption, const char* text, int icon)
{
    boxes.push_back({caption, text, icon});
    events.push_back("box");
}

/// The user presses Esc once the program has been kept alive this often; below 0, never.
int stopAfter = -1;

// A nonzero result asks the driver to stop waiting. The count runs over everything in events, not
// just the present wait, so a test that sets stopAfter has to clear events before each call it
// measures. With stopAfter at 3, the third "wait" is the first to return 1. The closing call, with
// waiting at 0, never asks for a stop.
int KeepAlive(int waiting)
{
    events.push_back(waiting != 0 ? "wait" : "end");
    return waiting != 0 && stopAfter >= 0 && std::count(events.begin(), events.end(), "wait") >= stopAfter;
}

/// One driver, as the program binds it.
struct TDriver {
    // Binds the exports by name. The && chain ends at the first name that is missing and leaves
    // the later pointers null. A constructor cannot use gtest's ASSERT macros, which return from
    // the function, so failures are merely recorded here.
    explicit TDriver(const std::string& file) : library(ProgramDirectory() + file)
    {
        EXPECT_TRUE(library) << library.LoadError();
        EXPECT_TRUE(
            library.Find("QVCHECKFORPRESENCE", checkForPresence) &&
            library.Find("QVOPENSESSION", openSession) && library.Find("QVCLOSESESSION", closeSession) &&
            library.Find("QVSENDMESSAGE", sendMessage) && library.Find("QVSETMESSAGEBOX", setMessageBox) &&
            library.Find("QVSETPROGRESS", setProgress));
        // After a failed load this pointer is null and must not be called.
        if (setMessageBox != nullptr)
            setMessageBox(RecordBox);
    }

    /// A subject in a buffer of the caller's size.
    int16_t Send(std::vector<const char*> recipients, std::string_view subject, const char* text,
                 int16_t interactive, std::string* subjectAfter = nullptr)
    {
        // Drivers may shorten the subject in place, so they get a writable buffer of the size the
        // interface lays down. Copying at most one byte less than that into a zeroed buffer keeps
        // the subject terminated, whatever its length.
        char buffer[QVXMAIL_SUBJECT_SIZE] = {};
        subject.copy(buffer, sizeof buffer - 1);
        // The list is ended by a null pointer, so a call without recipients still passes a valid
        // list that holds just that null.
        recipients.push_back(nullptr);
        const int16_t result = sendMessage(recipients.data(), buffer, text, interactive);
        if (subjectAfter != nullptr)
            *subjectAfter = buffer;
        return result;
    }

    // The function pointers below lead into this library and are good only while it stays loaded.
    TLibrary library;
    decltype(&QVCHECKFORPRESENCE) checkForPresence = nullptr;
    decltype(&QVOPENSESSION) openSession = nullptr;
    decltype(&QVCLOSESESSION) closeSession = nullptr;
    decltype(&QVSENDMESSAGE) sendMessage = nullptr;
    decltype(&QVSETMESSAGEBOX) setMessageBox = nullptr;
    decltype(&QVSETPROGRESS) setProgress = nullptr;
};

// The order matters: tests take 0 for the VIM driver and 1 for the MAPI driver.
constexpr const char* kDrivers[] = {"libqvvim.so", "libqvmapi.so"};

// Gives each test a server on loopback, a script in place of the desktop's mail program and empty
// callback records. A test writes its own WIN.INI, usually through SetUp or SetUpServer, before it
// calls a driver that reads it.
class MailDrivers : public TSandbox {
protected:
    MailDrivers()
    {
        // These outlive a test, so whatever the one before left must go.
        boxes.clear();
        events.clear();
        stopAfter = -1;
        fs::create_directories(Path("bin"));
        const std::string standIn = Path("bin/xdg-email");
        // The script notes its arguments one to a line, and does so before it sleeps, so the notes
        // are there even if the driver stops waiting. Sleep and exit code come from the
        // environment and are 0 when not set.
        std::ofstream(standIn)
            << "#!/bin/sh\n"
               "for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done > \"$QV_MAIL_PROGRAM_NOTES\"\n"
               "sleep ${QV_MAIL_PROGRAM_SLEEP:-0}\n"
               "exit ${QV_MAIL_PROGRAM_EXIT:-0}\n";
        chmod(standIn.c_str(), 0755);
        earlierPath_ = getenv("PATH") != nullptr ? getenv("PATH") : "";
        // Put in front of the earlier path, so this xdg-email is found first while the script can
        // still find sleep.
        setenv("PATH", (Path("bin") + ":" + earlierPath_).c_str(), 1);
        setenv("QV_MAIL_PROGRAM_NOTES", notes_.c_str(), 1);
        // The destructor leaves these two alone, so a value set by one test would reach the next
        // if it were not removed here.
        unsetenv("QV_MAIL_PROGRAM_EXIT");
        unsetenv("QV_MAIL_PROGRAM_SLEEP");
    }
    ~MailDrivers() override
    {
        setenv("PATH", earlierPath_.c_str(), 1);
        unsetenv("QV_MAIL_PROGRAM_NOTES");
    }

    /// WIN.INI [MAIL], with both switches on.
    void SetUp(const std::map<std::string, std::string>& keys)
    {
        // A test has to call this itself: gtest runs only the SetUp that takes no arguments.
        const std::string directory = ConfigDirectory();
        fs::create_directories(directory);
        // Opening the stream empties the file, so a second call replaces all earlier settings and
        // does not add to them.
        std::ofstream ini(directory + "WIN.INI");
        ini << "[MAIL]\r\nSMI=1\r\nMAPI=1\r\n";
        for (const auto& [key, value] : keys)
            ini << key << "=" << value << "\r\n";
    }

    void SetUpServer(bool trusted = true)
    {
        // The port goes into the settings as a number, so the server must be listening already;
        // that is why tests first check that Port() is not 0.
        SetUp({{"Server", "smtp://127.0.0.1:" + std::to_string(server_.Port())},
               {"CAFile", trusted ? certificate_ : Path("nothing.pem")},
               {"User", kLogin}});
    }

    /// What the stand-in for the mail program was given, one argument a line.
    std::vector<std::string> MailProgramArguments() const
    {
        // An argument with a line break in it would come back as two, so tests compare only
        // arguments without one.
        std::vector<std::string> arguments;
        std::istringstream text(ReadText(notes_));
        for (std::string line; std::getline(text, line);)
            arguments.push_back(line);
        return arguments;
    }

    const std::string certificate_ = Path("certificate.pem");
    const std::string notes_ = Path("mail-program.txt");
    // Ours, which the server shows and WIN.INI [MAIL] CAFile trusts.
    const bool certificateMade_ = MakeCertificate(certificate_, Path("key.pem"));
    // Must stay below the paths and certificateMade_: members are built in the order of
    // declaration, and the server needs the certificate and key files to exist.
    TSmtpServer server_{directory_, kLogin, kServerPassword, certificate_, Path("key.pem")};
    std::string earlierPath_;
};

TEST_F(MailDrivers, AreThereOnlyWhenTheirSwitchIsOn)
{
    // A driver answers 0 when it is present and -1 when it is not. MAPI=2 shows that a switch may
    // be on with a value other than 1.
    const struct {
        std::string keys;
        int16_t vim;
        int16_t mapi;
    } cases[] = {
        {"", -1, -1},
        {"[MAIL]\r\nSMI=0\r\nMAPI=0\r\n", -1, -1},
        {"[MAIL]\r\nSMI=1\r\n", 0, -1},
        {"[MAIL]\r\nMAPI=2\r\n", -1, 0},
        {"[MAIL]\r\nSMI=1\r\nMAPI=1\r\n", 0, 0},
    };
    TDriver vim(kDrivers[0]);
    TDriver mapi(kDrivers[1]);
    fs::create_directories(ConfigDirectory());
    for (const auto& [keys, vimAnswer, mapiAnswer] : cases) {
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // driver looks. Both drivers were loaded before the loop and must read the switch anew at
        // each call.
        std::ofstream(ConfigDirectory() + "WIN.INI") << keys;
        EXPECT_EQ(vim.checkForPresence(), vimAnswer) << keys;
        EXPECT_EQ(mapi.checkForPresence(), mapiAnswer) << keys;
    }
}

TEST_F(MailDrivers, DeliverOneMessageToAllRecipientsOverTls)
{
    ASSERT_TRUE(certificateMade_);
    ASSERT_NE(server_.Port(), 0);
    SetUpServer();
    // Accented letters, a line that would end the message were it not stuffed, and one too long for SMTP.
    const std::string line(1200, 'x');
    // Mixes \r\n with a bare \n and ends without a line break. The body is expected back with \r\n
    // throughout and one more at the end, the dot on its line and the 1200 letters unbroken.
    const std::string text = "Caf\xE9\r\n.\r\n" + line + "\ncr\xE8me";
    for (const char* file : kDrivers) {
        TDriver driver(file);
        ASSERT_EQ(driver.openSession(kLogin, kPassword), 0) << file;
        EXPECT_EQ(driver.Send({"bob@example.org", "cy@example.net"}, "R\xE9union \xE0 9 h", text.c_str(), 0),
                  0)
            << file;
        driver.closeSession();
    }
    EXPECT_THAT(boxes, IsEmpty());
    const std::vector<TReceived> received = server_.Received();
    // One message from each driver: two recipients share a message and do not get one each.
    ASSERT_EQ(received.size(), 2u);
    for (const TReceived& message : received) {
        EXPECT_EQ(message.from, kLogin);
        EXPECT_THAT(message.to, ElementsAre("bob@example.org", "cy@example.net"));
        EXPECT_EQ(message.subject, "R\xC3\xA9union \xC3\xA0 9 h");
        EXPECT_EQ(message.body, "Caf\xC3\xA9\r\n.\r\n" + line + "\r\ncr\xC3\xA8me\r\n");
        EXPECT_THAT(message.raw, testing::HasSubstr("Content-Type: text/plain; charset=UTF-8\r\n"));
        // The part after the @ is the domain of the login.
        EXPECT_THAT(message.raw, testing::ContainsRegex("\r\nMessage-ID: <[^>]+@example.com>\r\n"));
    }
}

TEST_F(MailDrivers, AlsoSpeakTlsFromTheStartOrPlainOnThisMachine)
{
    ASSERT_TRUE(certificateMade_);
    // The fixture's server plays no part here; each case below runs one of its own.
    server_.Stop();
    const struct {
        TSmtpServer::Tls tls;
        const char* scheme;
    } cases[] = {
        {TSmtpServer::Tls::FromTheStart, "smtps"},
        {TSmtpServer::Tls::None, "smtp"},
    };
    for (const auto& [tls, scheme] : cases) {
        // Its directory ends in the scheme's name, so the two cases keep their files apart.
        TSmtpServer server(directory_ + scheme + "/", kLogin, kServerPassword, certificate_, Path("key.pem"),
                           tls);
        ASSERT_NE(server.Port(), 0);
        SetUp({{"Server", std::string(scheme) + "://127.0.0.1:" + std::to_string(server.Port())},
               {"CAFile", certificate_},
               {"User", kLogin}});
        for (const char* file : kDrivers) {
            TDriver driver(file);
            ASSERT_EQ(driver.openSession(kLogin, kPassword), 0) << file << " " << scheme;
            EXPECT_EQ(driver.Send({"bob@example.org"}, "Mailing Address", "Text", 0), 0)
                << file << " " << scheme;
            driver.closeSession();
        }
        // Both drivers send to the same server, one message each.
        EXPECT_EQ(server.Received().size(), 2u) << scheme;
    }
    EXPECT_THAT(boxes, IsEmpty());
}

TEST_F(MailDrivers, AskAgainForAWrongPasswordAndThenSend)
{
    ASSERT_TRUE(certificateMade_);
    ASSERT_NE(server_.Port(), 0);
    SetUpServer();
    for (const char* file : kDrivers) {
        TDriver driver(file);
        // The result 1 asks the program for the login again. A wrong password and an empty one
        // both give it without a message box, and the same driver can still open a session
        // afterwards.
        EXPECT_EQ(driver.openSession(kLogin, "wrong"), 1) << file;
        EXPECT_EQ(driver.openSession(kLogin, ""), 1) << file;
        ASSERT_EQ(driver.openSession(kLogin, kPassword), 0) << file;
        EXPECT_EQ(driver.Send({"bob@example.org"}, "Task Assigned", "Do it", 0), 0) << file;
        driver.closeSession();
    }
    // The VIM driver logs in as the mail system's own user, [MAIL] User, whatever name the program gives.
    TDriver vim(kDrivers[0]);
    EXPECT_EQ(vim.openSession("someone.else@example.com", kPassword), 0);
    vim.closeSession();
    EXPECT_THAT(boxes, IsEmpty());
    // One message from each driver in the loop; the last VIM session sends nothing.
    EXPECT_EQ(server_.Received().size(), 2u);
}

TEST_F(MailDrivers, ReportWhatTheServerRefusesOrCannotDo)
{
    ASSERT_TRUE(certificateMade_);
    ASSERT_NE(server_.Port(), 0);
    SetUpServer();
    TDriver vim(kDrivers[0]);
    TDriver mapi(kDrivers[1]);
    ASSERT_EQ(vim.openSession(kLogin, kPassword), 0);
    ASSERT_EQ(mapi.openSession(kLogin, kPassword), 0);

    // One refused recipient stops the whole message: the others get nothing.
    EXPECT_EQ(vim.Send({"bob@example.org", "refused@example.org"}, "Subject", "Text", 0), -1);
    // One good recipient goes with the refused one, so the empty mailbox at the end shows that Bob
    // was not served either.
    EXPECT_EQ(mapi.Send({"bob@example.org", "refused@example.org"}, "Subject", "Text", 0), -1);
    // No recipient at all: the VIM driver adds one with no address, which names nobody.
    EXPECT_EQ(vim.sendMessage(nullptr, std::string(1, '\0').data(), "Text", 0), -1);
    // Send adds the closing null, so the driver sees a list that ends at once.
    EXPECT_EQ(mapi.Send({}, "Subject", "Text", 0), -1);
    // The server goes away in the middle of a session.
    server_.Stop();
    // Both sessions were opened while the server was up, so the loss first shows in the send.
    EXPECT_EQ(vim.Send({"bob@example.org"}, "Subject", "Text", 0), -1);
    EXPECT_EQ(mapi.Send({"bob@example.org"}, "Subject", "Text", 0), -1);
    vim.closeSession();
    mapi.closeSession();

    // The VIM driver has the layer's words, and the server's own where it gave some.
    ASSERT_EQ(boxes.size(), 6u);
    // Boxes come in the order of the calls, VIM before MAPI for each of the three failures: 0, 2
    // and 4 are from VIM, 1, 3 and 5 from MAPI.
    EXPECT_EQ(boxes[0].caption, "VIM Send Error");
    EXPECT_EQ(boxes[0].text, "The mail server refused a recipient.\r\n550 5.1.1 No such mailbox");
    EXPECT_EQ(boxes[1].caption, "MAPI Send Error");
    // MAPI reports a fixed text with its error number and leaves out the server's reply.
    EXPECT_EQ(boxes[1].text, "Unknown recipient\r\n Error Number - 14");
    EXPECT_EQ(boxes[2].text, "The message has no recipient.");
    EXPECT_EQ(boxes[3].text, "Invalid recipients\r\n Error Number - 25");
    EXPECT_EQ(boxes[4].text, "The mail server cannot be reached.");
    EXPECT_EQ(boxes[5].text, "Network failure\r\n Error Number - 23");
    for (const TBox& box : boxes)
        EXPECT_EQ(box.icon, QVXMAIL_ICON_EXCLAMATION);
    EXPECT_THAT(server_.Received(), IsEmpty());
}

TEST_F(MailDrivers, SayWhyAServerCannotBeUsedAtLogin)
{
    ASSERT_TRUE(certificateMade_);
    ASSERT_NE(server_.Port(), 0);
    // Made while the server runs, since one case uses the address after the server has stopped.
    const std::string there = "smtp://127.0.0.1:" + std::to_string(server_.Port());
    // The order counts: the second case stops the server for good, and the last two can do without
    // it because their settings name no usable mail server. A new case that needs the server has
    // to come before the second.
    const struct {
        std::map<std::string, std::string> keys;
        bool serverUp;
        std::string vimText;
        std::string mapiText;
    } cases[] = {
        {{{"Server", there}, {"CAFile", Path("nothing.pem")}},
         true,
         "The mail server's certificate cannot be verified.",
         "Network failure\r\n Error Number - 23"},
        {{{"Server", there}, {"CAFile", certificate_}},
         false,
         "The mail server cannot be reached.",
         "Network failure\r\n Error Number - 23"},
        {{}, true, "No mail server is set up.", "General failure.\r\n Error Number - 2"},
        {{{"Server", "http://127.0.0.1:1"}},
         true,
         "No mail server is set up.",
         "General failure.\r\n Error Number - 2"},
    };
    TDriver vim(kDrivers[0]);
    TDriver mapi(kDrivers[1]);
    for (const auto& [keys, serverUp, vimText, mapiText] : cases) {
        // The table is const, so the user is added to a copy. With a user in every case, none can
        // fail for want of one.
        auto withUser = keys;
        withUser["User"] = kLogin;
        SetUp(withUser);
        if (!serverUp)
            server_.Stop();
        // Emptied so that boxes 0 and 1 belong to this case.
        boxes.clear();
        EXPECT_EQ(vim.openSession(kLogin, kPassword), -1) << vimText;
        // Every failure asks for the login again; but not only the login dialog tells the user.
        EXPECT_EQ(mapi.openSession(kLogin, kPassword), 1) << mapiText;
        ASSERT_EQ(boxes.size(), 2u) << vimText;
        EXPECT_EQ(boxes[0].caption, "VIM Open Session Error");
        // Compares the beginning only, as a VIM text may go on with further details.
        EXPECT_THAT(boxes[0].text, testing::StartsWith(vimText));
        EXPECT_EQ(boxes[1].caption, "MAPI FAILURE");
        EXPECT_EQ(boxes[1].text, mapiText);
    }
}

TEST_F(MailDrivers, RefuseAnAddressThatCouldBreakIntoTheHeaders)
{
    ASSERT_TRUE(certificateMade_);
    ASSERT_NE(server_.Port(), 0);
    SetUpServer();
    // What a header could read otherwise than the envelope: a list, a display name, a comment, a group, a
    // quoted part.
    const char* const attempts[] = {"bob@example.org\r\nBcc: eve@example.com",
                                    "bob@example.org\nBcc: eve@example.com",
                                    "Bob <bob@example.org>",
                                    "bob@example.org, eve@example.com",
                                    "bob@example.org;eve@example.com",
                                    "eve@example.com (bob@example.org)",
                                    "friends:bob@example.org;",
                                    "\"bob@example.org\"@example.com"};
    TDriver vim(kDrivers[0]);
    TDriver mapi(kDrivers[1]);
    ASSERT_EQ(vim.openSession(kLogin, kPassword), 0);
    ASSERT_EQ(mapi.openSession(kLogin, kPassword), 0);
    for (const char* address : attempts) {
        // Here the bad address follows a good one, so checking the first recipient alone would not
        // be enough.
        EXPECT_EQ(vim.Send({"bob@example.org", address}, "Subject", "Text", 0), -1) << address;
        EXPECT_EQ(mapi.Send({"bob@example.org", address}, "Subject", "Text", 0), -1) << address;
        // The same address goes to the mail program's route, which must refuse it before anything
        // is started.
        EXPECT_EQ(vim.Send({address}, "Subject", "Text", 1), -1) << address;
        EXPECT_EQ(mapi.Send({address}, "Subject", "Text", 1), -1) << address;
    }
    // A subject comes from the program's first line, but a driver cannot rely on that.
    for (const int16_t interactive : {0, 1}) {
        // One subject breaks the line with \r\n and the next with a bare \n; either could begin a
        // new header.
        EXPECT_EQ(vim.Send({"bob@example.org"}, "Subject\r\nBcc: eve@example.com", "Text", interactive), -1);
        EXPECT_EQ(mapi.Send({"bob@example.org"}, "Subject\nBcc: eve@example.com", "Text", interactive), -1);
    }
    vim.closeSession();
    mapi.closeSession();
    EXPECT_THAT(server_.Received(), IsEmpty());
    // The script writes this file as soon as it runs, so its absence shows that no interactive
    // send got that far.
    EXPECT_FALSE(fs::exists(notes_));
    // Two drivers and two ways of sending give four boxes for each address: 4 * 8 = 32, then four
    // more for the subjects, 36 in all.
    const std::size_t byAddress = 4 * std::size(attempts);
    ASSERT_EQ(boxes.size(), byAddress + 4);
    // VIM and MAPI take turns, so a step of 2 stays on the VIM boxes and box + 1 is the MAPI
    // answer to the same attempt.
    for (std::size_t box = 0; box < byAddress; box += 2) {
        EXPECT_EQ(boxes[box].text, "An address is not valid.") << box;
        EXPECT_EQ(boxes[box + 1].text, "Invalid recipients\r\n Error Number - 25") << box;
    }
    EXPECT_EQ(boxes[byAddress].text, "The subject or text is not valid.");
    EXPECT_EQ(boxes[byAddress + 1].text, "Invalid message\r\n Error Number - 17");
}

TEST_F(MailDrivers, RefuseAnAddressWithAccentedLettersByName)
{
    ASSERT_TRUE(certificateMade_);
    ASSERT_NE(server_.Port(), 0);
    SetUpServer();
    TDriver vim(kDrivers[0]);
    TDriver mapi(kDrivers[1]);
    ASSERT_EQ(vim.openSession(kLogin, kPassword), 0);
    ASSERT_EQ(mapi.openSession(kLogin, kPassword), 0);
    // Two rounds with two drivers make four boxes, those of VIM at 0 and 2. VIM has a text of its
    // own for this case, while MAPI gives the one it uses for any invalid recipient.
    for (const int16_t interactive : {0, 1}) {
        EXPECT_EQ(vim.Send({"bob@example.org", "j\xFCrgen@example.de"}, "S", "T", interactive), -1);
        EXPECT_EQ(mapi.Send({"bob@example.org", "j\xFCrgen@example.de"}, "S", "T", interactive), -1);
    }
    vim.closeSession();
    mapi.closeSession();
    EXPECT_THAT(server_.Received(), IsEmpty());
    EXPECT_FALSE(fs::exists(notes_));
    ASSERT_EQ(boxes.size(), 4u);
    for (const std::size_t vimBox : {0u, 2u})
        EXPECT_EQ(boxes[vimBox].text, "An address with accented letters cannot be sent to.");
    EXPECT_EQ(boxes[1].text, "Invalid recipients\r\n Error Number - 25");
}

TEST_F(MailDrivers, HandAnInteractiveSendToTheMailProgram)
{
    SetUp({});  // needs no server
    for (const char* file : kDrivers) {
        TDriver driver(file);
        // No session is opened first: an interactive send goes to the mail program and needs no
        // login.
        EXPECT_EQ(driver.Send({"bob@example.org", "cy@example.net"}, "R\xE9union", "Caf\xE9", 1), 0) << file;
        // Options come before addresses, and both subject and body have been turned into UTF-8.
        EXPECT_THAT(MailProgramArguments(), ElementsAre("--utf8", "--subject", "R\xC3\xA9union", "--body",
                                                        "Caf\xC3\xA9", "bob@example.org", "cy@example.net"))
            << file;
        // No addresses at all, and an empty subject.
        EXPECT_EQ(driver.sendMessage(nullptr, std::string(1, '\0').data(), nullptr, 1), 0) << file;
        // An empty subject and a null text drop their options altogether and do not pass an empty
        // value.
        EXPECT_THAT(MailProgramArguments(), ElementsAre("--utf8")) << file;
        // What the mail program would take as an option, or as a message of its own.
        fs::remove(notes_);
        EXPECT_EQ(driver.Send({"-x@example.org"}, "S", "T", 1), -1) << file;
        EXPECT_EQ(driver.Send({"mailto:bob@example.org?attach=/etc/passwd"}, "S", "T", 1), -1) << file;
        // The notes of the earlier send were removed above, so a file here could come only from
        // one of the two refused sends.
        EXPECT_FALSE(fs::exists(notes_));
    }
    // Two refusals from each driver; the sends that succeed show no box.
    EXPECT_EQ(boxes.size(), 4u);
}

TEST_F(MailDrivers, ReportAMailProgramThatFailsOrIsMissing)
{
    SetUp({});
    TDriver vim(kDrivers[0]);
    TDriver mapi(kDrivers[1]);
    // An exit code other than 0 counts as a failed send, although the script did run and note its
    // arguments.
    setenv("QV_MAIL_PROGRAM_EXIT", "3", 1);
    EXPECT_EQ(vim.Send({"bob@example.org"}, "S", "T", 1), -1);
    EXPECT_EQ(mapi.Send({"bob@example.org"}, "S", "T", 1), -1);
    // Now no xdg-email can be found at all. The fixture's destructor puts the path back.
    setenv("PATH", "/nonexistent", 1);
    EXPECT_EQ(vim.Send({"bob@example.org"}, "S", "T", 1), -1);
    EXPECT_EQ(mapi.Send({"bob@example.org"}, "S", "T", 1), -1);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].caption, "VIM Send Error");
    EXPECT_EQ(boxes[0].text, "The mail program could not be started.");
    EXPECT_EQ(boxes[1].caption, "MAPI Send Error");
    EXPECT_EQ(boxes[1].text, "General failure.\r\n Error Number - 2");
    // The user reads the same words for both causes, a program that fails and one that is missing.
    EXPECT_EQ(boxes[2].text, boxes[0].text);
    EXPECT_EQ(boxes[3].text, boxes[1].text);
}

TEST_F(MailDrivers, CutALongSubjectInTheCallersBuffer)
{
    const std::string forty(40, 's');
    const std::string fortyOne(41, 's');
    const std::string eighty(80, 's');
    // The MAPI driver always takes 40.
    SetUp({});
    {
        TDriver mapi(kDrivers[1]);
        std::string after;
        EXPECT_EQ(mapi.Send({"bob@example.org"}, forty, "T", 1, &after), 0);
        EXPECT_EQ(after, forty);
        EXPECT_EQ(mapi.Send({"bob@example.org"}, fortyOne, "T", 1, &after), 0);
        // Forty letters pass whole, but forty-one come back as thirty-nine, so going one over the
        // limit costs two letters.
        EXPECT_EQ(after, std::string(39, 's'));
        // Index 2 is the subject, after "--utf8" and "--subject". The mail program gets the same
        // shortened text that the caller finds in the buffer.
        EXPECT_EQ(MailProgramArguments().at(2), after);
    }
    // The VIM driver learns a limit from the layer that is longer than any subject of the program's.
    ASSERT_TRUE(certificateMade_);
    ASSERT_NE(server_.Port(), 0);
    TDriver vim(kDrivers[0]);
    std::string after;
    // The settings name no server yet, which an interactive send does not need.
    EXPECT_EQ(vim.Send({"bob@example.org"}, eighty, "T", 1, &after), 0);
    EXPECT_EQ(after, eighty);
    SetUpServer();
    ASSERT_EQ(vim.openSession(kLogin, kPassword), 0);
    // The same eighty letters again, this time through the server, which must receive them whole.
    EXPECT_EQ(vim.Send({"bob@example.org"}, eighty, "T", 0, &after), 0);
    vim.closeSession();
    ASSERT_EQ(server_.Received().size(), 1u);
    EXPECT_EQ(server_.Received()[0].subject, eighty);
}

/// A server that takes the connection and then says nothing, as a mail server does that hangs.
class TSilentServer {
public:
    // Listens but never accepts. The system completes connections to a listening socket by itself,
    // so a client gets through and then waits for a greeting that does not come.
    TSilentServer() : socket_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Goes into bind as the size of the address; getsockname then writes the size it filled
        // in.
        socklen_t size = sizeof address;
        // The port in the address is 0, so bind picks a free one and getsockname tells which. If
        // any of the three calls fails, port_ stays 0, which the test checks for.
        if (bind(socket_, reinterpret_cast<sockaddr*>(&address), size) == 0 && listen(socket_, 4) == 0 &&
            getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~TSilentServer() { close(socket_); }
    // A copy would close the same socket a second time.
    TSilentServer(const TSilentServer&) = delete;
    TSilentServer& operator=(const TSilentServer&) = delete;

    int Port() const { return port_; }

private:
    int socket_;
    int port_ = 0;
};

TEST_F(MailDrivers, KeepTheProgramAliveWhileTheyWaitAndStopWhenTheUserSaysSo)
{
    ASSERT_TRUE(certificateMade_);
    ASSERT_NE(server_.Port(), 0);
    SetUpServer();
    TDriver vim(kDrivers[0]);
    TDriver mapi(kDrivers[1]);
    for (TDriver* driver : {&vim, &mapi})
        driver->setProgress(KeepAlive);

    // A wait that is not stopped: the program is kept alive, and then told that the wait is over.
    ASSERT_EQ(vim.openSession(kLogin, kPassword), 0);
    ASSERT_EQ(mapi.openSession(kLogin, kPassword), 0);
    EXPECT_EQ(vim.Send({"bob@example.org"}, "S", "T", 0), 0);
    EXPECT_EQ(mapi.Send({"bob@example.org"}, "S", "T", 0), 0);
    EXPECT_EQ(server_.Received().size(), 2u);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "wait");
    EXPECT_EQ(events.back(), "end");
    // Two logins and two sends, each of which reports the end of its wait once.
    EXPECT_EQ(std::count(events.begin(), events.end(), "end"), 4);

    // A server that hangs in the middle of a send, and one that hangs from the start, would keep the program
    // waiting for a minute; the user stops them at once.
    const auto start = std::chrono::steady_clock::now();
    // KeepAlive counts every "wait" still in the list, so those of the earlier calls must go
    // before stopAfter is set.
    events.clear();
    stopAfter = 3;
    EXPECT_EQ(vim.Send({"stall@example.org"}, "S", "T", 0), -1);
    // The third "wait" returns 1. The driver then asks no more, reports the end and only after
    // that shows its box, so the program is out of the waiting state when the user reads the
    // message.
    EXPECT_THAT(events, ElementsAre("wait", "wait", "wait", "end", "box"));
    events.clear();
    EXPECT_EQ(mapi.Send({"stall@example.org"}, "S", "T", 0), -1);
    EXPECT_THAT(events, ElementsAre("wait", "wait", "wait", "end", "box"));
    vim.closeSession();
    mapi.closeSession();

    const TSilentServer silent;
    ASSERT_NE(silent.Port(), 0);
    // No CAFile is needed: a server that never greets does not get as far as showing a
    // certificate.
    SetUp({{"Server", "smtp://127.0.0.1:" + std::to_string(silent.Port())}, {"User", kLogin}});
    events.clear();
    EXPECT_EQ(vim.openSession(kLogin, kPassword), -1);
    EXPECT_THAT(events, ElementsAre("wait", "wait", "wait", "end", "box"));
    events.clear();
    // As with other failed logins, MAPI answers 1 where VIM answers -1.
    EXPECT_EQ(mapi.openSession(kLogin, kPassword), 1);
    EXPECT_THAT(events, ElementsAre("wait", "wait", "wait", "end", "box"));
    // One limit for all four stopped calls, counted from before the first, so a single wait that
    // ignored the user would break it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].caption, "VIM Send Error");
    EXPECT_EQ(boxes[0].text, "Sending was stopped.");
    EXPECT_EQ(boxes[1].caption, "MAPI Send Error");
    // MAPI has no text of its own for a stop and reports it as a general failure.
    EXPECT_EQ(boxes[1].text, "General failure.\r\n Error Number - 2");
    EXPECT_EQ(boxes[2].caption, "VIM Open Session Error");
    EXPECT_EQ(boxes[2].text, "Sending was stopped.");
    EXPECT_EQ(boxes[3].caption, "MAPI FAILURE");
    EXPECT_EQ(boxes[3].text, "General failure.\r\n Error Number - 2");
}

TEST_F(MailDrivers, KeepTheProgramAliveUntilTheMailProgramHasTheMessage)
{
    SetUp({});
    setenv("QV_MAIL_PROGRAM_SLEEP", "0.3", 1);
    for (const char* file : kDrivers) {
        TDriver driver(file);
        driver.setProgress(KeepAlive);
        // Cleared for each driver, so that the waits of one cannot make up for the other.
        events.clear();
        EXPECT_EQ(driver.Send({"bob@example.org"}, "S", "T", 1), 0) << file;
        // Three calls within 0.3 seconds mean that the program is kept alive about every tenth of
        // a second.
        EXPECT_GE(std::count(events.begin(), events.end(), "wait"), 3) << file;
        EXPECT_EQ(events.back(), "end") << file;
    }
    // Once the user stops the wait, the message is the mail program's; the program waits no longer.
    setenv("QV_MAIL_PROGRAM_SLEEP", "3", 1);
    stopAfter = 2;
    TDriver vim(kDrivers[0]);
    vim.setProgress(KeepAlive);
    events.clear();
    const auto start = std::chrono::steady_clock::now();
    // Stopping this wait is no failure: the result is 0 and no box follows, unlike a stopped send
    // through the server.
    EXPECT_EQ(vim.Send({"bob@example.org"}, "S", "T", 1), 0);
    // The script sleeps for 3 seconds, so a return in under 2 shows that the driver did not wait
    // for it to end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_THAT(events, ElementsAre("wait", "wait", "end"));
    EXPECT_THAT(boxes, IsEmpty());
}

}  // namespace
}  // namespace qv
