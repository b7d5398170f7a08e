// The drivers' calls into the mail layer, and their answers to what it returns, over a stand-in for the layer
// that notes each call and answers as the test arranges.

#include "maildrv/qvxmail.h"
#include "platform/Library.h"
#include "support/Sandbox.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace qv {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;

// One message box that a driver asked for, kept instead of being shown.
struct TBox {
    std::string caption;
    std::string text;
    int icon;
};
// Global because the callback gets no argument through which it could reach a fixture. All loaded
// drivers add to the same list, so a test that loops over cases clears it for each one.
std::vector<TBox> boxes;

void RecordBox(const char* caption, const char* text, int icon)
{
    boxes.push_back({caption, text, icon});
}

/// A driver linked beside a stand-in of the layer, and bound as the program binds it.
struct TDriver {
    TDriver(const std::string& directory, const char* driver, const char* layer)
    {
        fs::create_directories(directory);
        const std::string link = directory + fs::path(driver).filename().string();
        fs::create_symlink(driver, link);
        fs::create_symlink(layer, directory + "libqvmail.so");
        library = std::make_unique<TLibrary>(link);
        EXPECT_TRUE(*library) << library->LoadError();
        // The chain stops at the first name that is not found and leaves the later pointers null,
        // hence the check before the callback is set. A constructor cannot use the ASSERT macros,
        // which return from the function.
        EXPECT_TRUE(
            library->Find("QVOPENSESSION", openSession) && library->Find("QVCLOSESESSION", closeSession) &&
            library->Find("QVSENDMESSAGE", sendMessage) && library->Find("QVSETMESSAGEBOX", setMessageBox));
        if (setMessageBox != nullptr)
            setMessageBox(RecordBox);
    }

    // Ends the recipients with the null that closes the list, so an empty vector becomes a list of
    // just that null. The zeroed buffer keeps the subject terminated, and a longer one is cut to
    // fit. The driver may shorten the subject in place, which `subjectAfter` makes visible.
    int16_t Send(std::vector<const char*> recipients, std::string_view subject, int16_t interactive,
                 std::string* subjectAfter = nullptr)
    {
        char buffer[QVXMAIL_SUBJECT_SIZE] = {};
        subject.copy(buffer, sizeof buffer - 1);
        recipients.push_back(nullptr);
        const int16_t result = sendMessage(recipients.data(), buffer, "Text", interactive);
        if (subjectAfter != nullptr)
            *subjectAfter = buffer;
        return result;
    }

    // The four pointers below lead into this library, so it has to be held for as long as they are
    // called.
    std::unique_ptr<TLibrary> library;
    decltype(&QVOPENSESSION) openSession = nullptr;
    decltype(&QVCLOSESESSION) closeSession = nullptr;
    decltype(&QVSENDMESSAGE) sendMessage = nullptr;
    decltype(&QVSETMESSAGEBOX) setMessageBox = nullptr;
};

class DriverCalls : public TSandbox {
protected:
    DriverCalls()
    {
        boxes.clear();
        setenv("QV_LAYER_LOG", log_.c_str(), 1);
        unsetenv("QV_LAYER_ANSWERS");
    }
    ~DriverCalls() override
    {
        unsetenv("QV_LAYER_LOG");
        unsetenv("QV_LAYER_ANSWERS");
    }

    /// Each test's drivers in a directory of their own, so that no earlier load of a layer stands in.
    TDriver Vim(const char* layer = QV_STANDIN_MAIL)
    {
        return {Path("vim" + std::to_string(++loads_) + "/"), QV_VIM_DRIVER, layer};
    }
    TDriver Mapi(const char* layer = QV_STANDIN_MAIL)
    {
        return {Path("mapi" + std::to_string(++loads_) + "/"), QV_MAPI_DRIVER, layer};
    }

    // Takes name=value pairs separated by spaces: a function's name sets the status it returns,
    // and words such as limit, extended or provider set other answers. Each call replaces the
    // whole string, so an empty one makes every function succeed again, also for a driver that is
    // already loaded.
    static void Answer(const std::string& answers) { setenv("QV_LAYER_ANSWERS", answers.c_str(), 1); }

    /// The calls noted since the last look, one line each; with `namesOnly`, without their details.
    std::vector<std::string> TakeCalls(bool namesOnly = true)
    {
        std::vector<std::string> calls;
        std::ifstream file(log_);
        for (std::string line; std::getline(file, line);)
            calls.push_back(namesOnly ? line.substr(0, line.find(' ')) : line);
        file.close();
        // Removing the log is what makes the next look start empty. With no log, because nothing
        // was called, the read yields no lines and the removal does nothing.
        fs::remove(log_);
        return calls;
    }

    const std::string log_ = Path("calls.txt");
    // Shared by both kinds of driver and raised before use, so it still names the directory of the
    // driver made last.
    int loads_ = 0;
};

TEST_F(DriverCalls, VimOpenSessionLeavesTheLayerAsItFoundItUnlessALoginWasRefused)
{
    // The result is 0 for an open session, 1 for a login that may be tried again and -1 for any
    // other failure. With 65547 = 65536 + 11, the low 16 bits give 11, a refused login. When
    // qvmStart itself fails, the second qvmStart is the attempt to fetch the message's words; it
    // fails too, so the driver falls back on its own text with the number.
    const struct {
        std::string answers;
        int16_t result;
        std::vector<std::string> calls;
        std::string box;
    } cases[] = {
        {"", 0, {"qvmStart", "qvmQueryCapability", "qvmDefaultSession", "qvmOpenSession"}, ""},
        // Only the low 16 bits of a status tell.
        {"qvmOpenSession=65536",
         0,
         {"qvmStart", "qvmQueryCapability", "qvmDefaultSession", "qvmOpenSession"},
         ""},
        // A refused login, and a failed start, leave the layer started for the next try.
        {"qvmOpenSession=11",
         1,
         {"qvmStart", "qvmQueryCapability", "qvmDefaultSession", "qvmOpenSession"},
         ""},
        {"qvmOpenSession=23",
         1,
         {"qvmStart", "qvmQueryCapability", "qvmDefaultSession", "qvmOpenSession"},
         ""},
        {"qvmOpenSession=65547",
         1,
         {"qvmStart", "qvmQueryCapability", "qvmDefaultSession", "qvmOpenSession"},
         ""},
        {"qvmStart=1", -1, {"qvmStart", "qvmStart"}, "Error detected by VIM driver - 1"},
        // Every other failure stops it, and the message is then asked for in a start of its own.
        {"qvmOpenSession=4",
         -1,
         {"qvmStart", "qvmQueryCapability", "qvmDefaultSession", "qvmOpenSession", "qvmStop", "qvmStart",
          "qvmQueryCapability", "qvmStop", "qvmStatusText"},
         "Words for 4"},
        {"qvmDefaultSession=18",
         -1,
         {"qvmStart", "qvmQueryCapability", "qvmDefaultSession", "qvmStop", "qvmStart", "qvmQueryCapability",
          "qvmStop", "qvmStatusText"},
         "Words for 18"},
    };
    for (const auto& [answers, result, calls, box] : cases) {
        boxes.clear();
        Answer(answers);
        // A new driver for each case, as a refused login leaves the last one with its layer still
        // started.
        TDriver vim = Vim();
        EXPECT_EQ(vim.openSession("ignored", "secret"), result) << answers;
        EXPECT_EQ(TakeCalls(), calls) << answers;
        if (box.empty()) {
            EXPECT_THAT(boxes, IsEmpty()) << answers;
        } else {
            ASSERT_EQ(boxes.size(), 1u) << answers;
            EXPECT_EQ(boxes[0].caption, "VIM Open Session Error");
            EXPECT_EQ(boxes[0].text, box) << answers;
            EXPECT_EQ(boxes[0].icon, QVXMAIL_ICON_EXCLAMATION);
        }
    }
    // The mail system's own user and the password go to the layer, never the program's name.
    Answer("");
    TDriver vim = Vim();
    ASSERT_EQ(vim.openSession("ignored", "secret"), 0);
    EXPECT_THAT(TakeCalls(false).back(), "qvmOpenSession smtp://127.0.0.1:1 ann@example.com secret 100 16");
}

TEST_F(DriverCalls, VimBalancesItsStartsOverARefusedLoginAndAlwaysClosesAndStops)
{
    TDriver vim = Vim();
    // Closing without a session still closes and stops.
    vim.closeSession();
    // Also takes these two calls out of the log, so that the stop among them is not counted below.
    EXPECT_THAT(TakeCalls(false), ElementsAre("qvmCloseSession 0", "qvmStop"));

    Answer("qvmOpenSession=11");
    EXPECT_EQ(vim.openSession("", "wrong"), 1);
    Answer("");
    EXPECT_EQ(vim.openSession("", "right"), 0);
    vim.closeSession();
    const std::vector<std::string> calls = TakeCalls();
    // The refused login leaves one start open and the second try adds another, so a single stop at
    // the end would leave the layer running.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "qvmStart"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "qvmStop"), 2);
    EXPECT_EQ(calls.back(), "qvmStop");
}

TEST_F(DriverCalls, VimSendsAtOnceItemByItemAndReleasesTheMessageOnEveryPath)
{
    // The 9 given to each step after the creation must also reach qvmCloseMessage, whether the
    // message was sent or a step failed. Only a failed creation has nothing to close. The words
    // for an error are fetched after the close, with the extended text on a line of its own. In
    // the last case, with another provider, the layer is not asked for words at all.
    const struct {
        std::string answers;
        std::vector<const char*> recipients;
        std::string subject;
        int16_t result;
        std::vector<std::string> calls;
        std::string box;
    } cases[] = {
        {"",
         {"bob@example.org", "cy@example.net"},
         "Subject",
         0,
         {"qvmQueryCapability 46", "qvmCreateMessage 7 VIM_MAIL", "qvmSetHeader 9 91 7 Subject",
          "qvmAddRecipient 9 97 101 [bob@example.org]", "qvmAddRecipient 9 97 101 [cy@example.net]",
          "qvmAddItem 9 62 VIM_UNWRAPPED_TEXT 4", "qvmSendMessage 9", "qvmCloseMessage 9"},
         ""},
        // No addresses make one recipient with none; an empty subject sets no subject.
        {"",
         {},
         "",
         0,
         {"qvmQueryCapability 46", "qvmCreateMessage 7 VIM_MAIL", "qvmAddRecipient 9 97 101 []",
          "qvmAddItem 9 62 VIM_UNWRAPPED_TEXT 4", "qvmSendMessage 9", "qvmCloseMessage 9"},
         ""},
        // A recipient that the layer refuses fails the message before it goes.
        {"qvmAddRecipient=8",
         {"bob@example.org"},
         "",
         -1,
         {"qvmQueryCapability 46", "qvmCreateMessage 7 VIM_MAIL",
          "qvmAddRecipient 9 97 101 [bob@example.org]", "qvmCloseMessage 9", "qvmStatusText 8"},
         "Words for 8"},
        {"qvmSendMessage=9 extended=Mailbox-full",
         {"bob@example.org"},
         "",
         -1,
         {"qvmQueryCapability 46", "qvmCreateMessage 7 VIM_MAIL",
          "qvmAddRecipient 9 97 101 [bob@example.org]", "qvmAddItem 9 62 VIM_UNWRAPPED_TEXT 4",
          "qvmSendMessage 9", "qvmCloseMessage 9", "qvmStatusText 9"},
         "Words for 9\r\nMailbox-full"},
        {"qvmCreateMessage=7 provider=OTHER",
         {"bob@example.org"},
         "",
         -1,
         {"qvmQueryCapability 46", "qvmCreateMessage 7 VIM_MAIL"},
         "Error detected by VIM driver - 7"},
    };
    for (const auto& [answers, recipients, subject, result, calls, box] : cases) {
        boxes.clear();
        Answer(answers);
        TDriver vim = Vim();
        ASSERT_EQ(vim.openSession("", "secret"), 0);
        // Drops the calls of opening the session, along with those of closing the previous case's,
        // so that the list compared below holds the send alone.
        TakeCalls();
        EXPECT_EQ(vim.Send(recipients, subject, 0), result) << answers;
        EXPECT_EQ(TakeCalls(false), calls) << answers;
        if (box.empty()) {
            EXPECT_THAT(boxes, IsEmpty()) << answers;
        } else {
            ASSERT_EQ(boxes.size(), 1u) << answers;
            EXPECT_EQ(boxes[0].caption, "VIM Send Error");
            EXPECT_EQ(boxes[0].text, box) << answers;
        }
        vim.closeSession();
    }
}

TEST_F(DriverCalls, SubjectsAreCutToTheLimitMinusOne)
{
    const std::string forty(40, 's');
    const std::string fortyOne(41, 's');
    // A subject of exactly the limit stays whole, and one character more costs two: 41 becomes 39.
    // A limit that cannot be had, because the query or the start fails, does not fail the send.
    const struct {
        std::string answers;
        std::string subject;
        std::string after;
    } cases[] = {
        {"limit=40", forty, forty},
        {"limit=40", fortyOne, std::string(39, 's')},
        // A limit below 1, or none to be had, is taken as 40.
        {"limit=0", fortyOne, std::string(39, 's')},
        {"qvmQueryCapability=15", fortyOne, std::string(39, 's')},
        {"qvmStart=1", fortyOne, std::string(39, 's')},
        {"limit=255", std::string(80, 's'), std::string(80, 's')},
    };
    for (const auto& [answers, subject, after] : cases) {
        Answer(answers);
        TDriver vim = Vim();
        std::string cut;
        // Sent interactively, which needs no session to be opened first.
        EXPECT_EQ(vim.Send({"bob@example.org"}, subject, 1, &cut), 0) << answers;
        EXPECT_EQ(cut, after) << answers;
    }
    // The MAPI driver always takes 40.
    Answer("");
    TDriver mapi = Mapi();
    std::string cut;
    EXPECT_EQ(mapi.Send({"bob@example.org"}, forty, 1, &cut), 0);
    EXPECT_EQ(cut, forty);
    EXPECT_EQ(mapi.Send({"bob@example.org"}, fortyOne, 1, &cut), 0);
    EXPECT_EQ(cut, std::string(39, 's'));
    EXPECT_THAT(boxes, IsEmpty());
}

TEST_F(DriverCalls, VimInteractiveSendCountsALeftMessageAsDoneAndAMissingSendAsAFailure)
{
    // Status 131 counts as done and shows no box, while 1 is a failure. The last layer lacks
    // SMISendMail, so no such call is expected and the box has the words for 17. Without
    // recipients the layer gets a count of 0 and a null pointer, not an empty array.
    const struct {
        std::string answers;
        const char* layer;
        std::vector<const char*> recipients;
        int16_t result;
        std::string call;
        std::string box;
    } cases[] = {
        {"",
         QV_STANDIN_MAIL,
         {"bob@example.org", "cy@example.net"},
         0,
         "SMISendMail 0 2 array 1:bob@example.org 1:cy@example.net [S] [Text] 1",
         ""},
        {"", QV_STANDIN_MAIL, {}, 0, "SMISendMail 0 0 null [S] [Text] 1", ""},
        {"SMISendMail=131", QV_STANDIN_MAIL, {}, 0, "SMISendMail 0 0 null [S] [Text] 1", ""},
        {"SMISendMail=1", QV_STANDIN_MAIL, {}, -1, "SMISendMail 0 0 null [S] [Text] 1", "Words for 1"},
        {"", QV_STANDIN_MAIL_NO_SMI, {"bob@example.org"}, -1, "", "Words for 17"},
    };
    for (const auto& [answers, layer, recipients, result, call, box] : cases) {
        boxes.clear();
        Answer(answers);
        TDriver vim = Vim(layer);
        EXPECT_EQ(vim.Send(recipients, "S", 1), result) << answers;
        const std::vector<std::string> calls = TakeCalls(false);
        // Counted, not compared as a whole list, because the log may also hold the calls that ask
        // for the limit or the words of an error.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), call), call.empty() ? 0 : 1) << answers;
        if (box.empty()) {
            EXPECT_THAT(boxes, IsEmpty()) << answers;
        } else {
            ASSERT_EQ(boxes.size(), 1u) << answers;
            EXPECT_EQ(boxes[0].caption, "VIM Send Error");
            EXPECT_EQ(boxes[0].text, box) << answers;
        }
    }
}

TEST_F(DriverCalls, MapiSaysWhatItCannotLoadOrBind)
{
    const struct {
        const char* layer;
        std::string text;
    } cases[] = {
        {QV_STANDIN_MAIL_NO_LOGON, "Failed to find logon function"},
        {QV_STANDIN_MAIL_NO_LOGOFF, "Failed to find logoff function"},
        {QV_STANDIN_MAIL_NO_SENDMAIL, "Failed to find SendMail function"},
    };
    for (const auto& [layer, text] : cases) {
        boxes.clear();
        TDriver mapi = Mapi(layer);
        EXPECT_EQ(mapi.openSession("ann", "secret"), -1) << text;
        // The dialog's own load binds again, and says the same.
        EXPECT_EQ(mapi.Send({"bob@example.org"}, "S", 1), -1) << text;
        // One box from the session and one from the send: the failed binding is not remembered,
        // but tried and reported again.
        ASSERT_EQ(boxes.size(), 2u) << text;
        for (const TBox& box : boxes) {
            EXPECT_EQ(box.caption, "MAPI FAILURE");
            EXPECT_EQ(box.text, text);
            EXPECT_EQ(box.icon, QVXMAIL_ICON_NONE);
        }
        // Even the functions that were found are not called when one is missing.
        EXPECT_THAT(TakeCalls(), IsEmpty()) << text;
    }
    // No layer at all.
    boxes.clear();
    TDriver mapi = Mapi();
    // The driver is already loaded here and only the layer's link goes, so the failure shows that
    // the layer is loaded when the session is opened, not together with the driver.
    fs::remove(Path("mapi" + std::to_string(loads_) + "/libqvmail.so"));
    EXPECT_EQ(mapi.openSession("ann", "secret"), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Failed to load mapi.dll");
}

TEST_F(DriverCalls, MapiLogsOnAsksAgainOnAnyFailureAndSaysWhyUnlessTheLoginWasRefused)
{
    // Any failed logon gives 1, never -1 as with a layer that cannot be loaded. Status 3 is the
    // refused login and stays silent; the others show their words and number. Each attempt makes a
    // single MAPILogon, so trying again is left to the caller.
    const struct {
        std::string answers;
        int16_t result;
        std::string box;
    } cases[] = {
        {"", 0, ""},
        {"MAPILogon=3", 1, ""},
        {"MAPILogon=23", 1, "Network failure\r\n Error Number - 23"},
        {"MAPILogon=2", 1, "General failure.\r\n Error Number - 2"},
    };
    for (const auto& [answers, result, box] : cases) {
        boxes.clear();
        Answer(answers);
        TDriver mapi = Mapi();
        EXPECT_EQ(mapi.openSession("ann@example.com", "secret"), result) << answers;
        EXPECT_THAT(TakeCalls(false), ElementsAre("MAPILogon ann@example.com secret 2")) << answers;
        if (box.empty()) {
            EXPECT_THAT(boxes, IsEmpty()) << answers;
        } else {
            ASSERT_EQ(boxes.size(), 1u) << answers;
            EXPECT_EQ(boxes[0].caption, "MAPI FAILURE");
            EXPECT_EQ(boxes[0].text, box) << answers;
        }
        // Only a logon that succeeded has a session to end. The logoff passes 5, whereas the sends
        // in the next test pass 0 even while a session is open.
        if (result == 0) {
            mapi.closeSession();
            EXPECT_THAT(TakeCalls(false), ElementsAre("MAPILogoff 5"));
        }
    }
}

TEST_F(DriverCalls, MapiSendsWithSessionZeroAndTakesACancelAsDone)
{
    // The second number in the call is 0 for a silent send and 11 for an interactive one. Status 1
    // gives 0 in both modes, without a box. A status without words of its own, such as 7, is shown
    // as an unknown error, still with its number.
    const struct {
        std::string answers;
        int16_t interactive;
        std::vector<const char*> recipients;
        int16_t result;
        std::string call;
        std::string box;
    } cases[] = {
        {"",
         0,
         {"bob@example.org", "cy@example.net"},
         0,
         "MAPISendMail 0 0 2 array 1:bob@example.org 1:cy@example.net [S]",
         ""},
        {"", 1, {}, 0, "MAPISendMail 0 11 0 null [S]", ""},
        {"MAPISendMail=1", 1, {}, 0, "MAPISendMail 0 11 0 null [S]", ""},
        {"MAPISendMail=1", 0, {"bob@example.org"}, 0, "MAPISendMail 0 0 1 array 1:bob@example.org [S]", ""},
        {"MAPISendMail=24",
         0,
         {"bob@example.org"},
         -1,
         "MAPISendMail 0 0 1 array 1:bob@example.org [S]",
         "Invalid edit fields\r\n Error Number - 24"},
        {"MAPISendMail=7",
         0,
         {"bob@example.org"},
         -1,
         "MAPISendMail 0 0 1 array 1:bob@example.org [S]",
         "Unknown Error\r\n Error Number - 7"},
        {"MAPISendMail=26",
         1,
         {},
         -1,
         "MAPISendMail 0 11 0 null [S]",
         "Request not supported\r\n Error Number - 26"},
    };
    for (const auto& [answers, interactive, recipients, result, call, box] : cases) {
        boxes.clear();
        Answer(answers);
        TDriver mapi = Mapi();
        // Only the silent sends log on first; the interactive ones must work without a session,
        // and the single expected call shows that they add no logon themselves.
        if (interactive == 0) {
            ASSERT_EQ(mapi.openSession("ann@example.com", "secret"), 0);
        }
        TakeCalls();
        EXPECT_EQ(mapi.Send(recipients, "S", interactive), result) << answers;
        EXPECT_THAT(TakeCalls(false), ElementsAre(call)) << answers;
        if (box.empty()) {
            EXPECT_THAT(boxes, IsEmpty()) << answers;
        } else {
            ASSERT_EQ(boxes.size(), 1u) << answers;
            EXPECT_EQ(boxes[0].caption, "MAPI Send Error");
            EXPECT_EQ(boxes[0].text, box) << answers;
            EXPECT_EQ(boxes[0].icon, QVXMAIL_ICON_EXCLAMATION);
        }
        if (interactive == 0)
            mapi.closeSession();
    }
}

}  // namespace
}  // namespace qv
