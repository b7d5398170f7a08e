/*
 * Runs the mail binding against a recording driver and checks the driver's calls, the login
 * dialogs, the stored login and the boxes the user sees. The fixture links that driver into the
 * test's directory under a library name the binding looks for, chooses it in the workstation
 * profile and steers its answers through environment variables, which the driver reads as it is
 * called. Most tests store a login, bind, send and then take the log; taking empties it, so an
 * expectation covers just the calls since the one before. The last two tests save entries through
 * AddEntry instead, and follow both the mail and the entry.
 */
#include "users/mail/MailDriverBinding.h"

#include "entries/sets/StoredSets.h"
#include "platform/Paths.h"
#include "storage/Scoped.h"
#include "storage/settings/Profile.h"
#include "storage/settings/UserProfileFile.h"
#include "storage/userdef/UserProfile.h"
#include "support/Entries.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "users/mail/MailPassword.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A user who types the logins of the test, and then cancels.
class TScriptedLogins : public TMailPrompts {
public:
    bool AskMailLogin(MailLogin& login) override
    {
        // Noted before the answer is decided, so a dialog that ends in a cancel is recorded too. A
        // dialog opened with the name ann and no password gives "ann/".
        shown.push_back(login.name + "/" + login.password);
        if (typed.empty())
            return false;
        login = typed.front();
        typed.pop_front();
        return true;
    }

    // One login is used up per dialog, from the front. Once the queue is empty the next dialog is
    // cancelled, so a test that leaves it empty either expects no question or is about cancelling.
    std::deque<MailLogin> typed;
    std::vector<std::string> shown;  ///< name and password as each dialog opened
};

// Starts from a VIM driver that is complete, reports itself present and accepts the login, so that
// a test needs to change just the condition it is about. QV_MAIL_REFUSE is not set here, and a
// test that sets it has to unset it again.
class MailBinding : public TNetworkDatabaseTest {
protected:
    void SetUp() override
    {
        TNetworkDatabaseTest::SetUp();
        setenv("QV_MAIL_LOG", Path("calls.log").c_str(), 1);
        setenv("QV_MAIL_PRESENCE", "0", 1);
        // The driver rewrites this variable in the shared process environment as it uses up its
        // answers, so what an earlier test left has to be overwritten.
        setenv("QV_MAIL_OPEN", "0", 1);
        Install("libqvvim.so", "librecording_mail.so");
        Choose(1, 0);
    }

    // This also runs after tests that have already freed or unloaded the driver, so FreeMailDriver
    // has to accept a binding that is not bound.
    void TearDown() override { binding_.FreeMailDriver(); }

    /// A library that was loaded once stays loaded under its path, so each arrangement has a directory of its
    /// own.
    void Install(const char* name, const char* driver, const std::string& directory = {})
    {
        // The name is appended without a separator, so a directory passed in has to end in a
        // slash, as "row1/" does.
        const std::string path = (directory.empty() ? directory_ : directory) + name;
        // create_symlink fails when the path exists, while removing a missing path is no error, so
        // Install works for a first link and for a replacement.
        std::filesystem::remove(path);
        std::filesystem::create_symlink(ProgramDirectory() + driver, path);
    }

    // Both keys are written each time, so nothing is left over from an earlier choice. The
    // assertion leaves just this helper when it fails: the test is marked as failed, but its
    // caller goes on.
    static void Choose(int smi, int mapi)
    {
        TProfile workstation = TProfile::OpenWorkstationProfile();
        workstation.SetSection("MAIL");
        ASSERT_TRUE(workstation.WriteLong("SMI", smi) && workstation.WriteLong("MAPI", mapi));
    }

    /// The driver's calls since the last time.
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> calls;
        // With no call since the last time there is no file; the stream then fails to open, the
        // loop does not run and the result is empty.
        std::ifstream log(Path("calls.log"));
        for (std::string line; std::getline(log, line);)
            calls.push_back(line);
        // The driver opens the log for appending and closes it after each line, so the next call
        // simply creates the file again.
        std::filesystem::remove(Path("calls.log"));
        return calls;
    }

    static TProfile UserFile()
    {
        TProfile file = TUserProfileFile();
        file.SetSection("External Email");
        return file;
    }

    // The tests take the empty string to mean that the key is absent, as after the section was
    // deleted.
    static std::string Stored(const char* key)
    {
        std::string value;
        UserFile().ReadString(key, value);
        return value;
    }

    static void Store(const char* key, const std::string& value)
    {
        ASSERT_TRUE(UserFile().WriteString(key, value));
    }

    void Bind()
    {
        binding_.BindMailDriver(directory_);
        ASSERT_TRUE(binding_.IsBound());
        // Binding asks the driver for its presence, which is logged. Dropping that line here lets
        // the expectations of the tests begin with "open".
        TakeCalls();
    }

    // A send without the mail system's window, which needs a login. The text has a line break so
    // that the log shows it reaching the driver unchanged.
    bool SendTask()
    {
        return binding_.SendExternalMail(EntryType::Task, {"bob@example.org"}, "Report\r\nby Friday");
    }

    // The 0 is the interactive flag, and the subject comes from the entry type rather than from
    // the text. The driver writes a carriage return and a line feed as the two-character forms \r
    // and \n to keep one call on one line, hence the doubled backslashes.
    static constexpr char kSentTask[] = "send 0 [Task Assigned] to bob@example.org : Report\\r\\nby Friday";

    // Has to stay above binding_, which is given a reference to it: members are built in this
    // order and destroyed in reverse, so the prompts outlast the binding.
    TScriptedLogins logins_;
    MailDriverBinding binding_{session_, logins_};
};

TEST_F(MailBinding, KeepsTheDriverThatWinIniChoosesWhenItIsCompleteAndPresent)
{
    // SMI goes before MAPI: with 1 and 1 the second row stays unbound although a complete
    // libqvmapi.so is there. An incomplete library is dropped before it is called, whereas a
    // presence of -1 is learned from the call itself and so leaves one in the log.
    const struct {
        int smi, mapi;
        const char* vim;  ///< what libqvvim.so is, if anything
        const char* mapiDriver;
        const char* presence;
        bool bound;
        std::vector<std::string> calls;
    } cases[] = {
        {1, 1, "librecording_mail.so", nullptr, "0", true, {"presence"}},
        {1, 1, nullptr, "librecording_mail.so", "0", false, {}},  // VIM is chosen, and is missing
        {0, 1, nullptr, "librecording_mail.so", "0", true, {"presence"}},
        {0, 0, "librecording_mail.so", "librecording_mail.so", "0", false, {}},
        {1, 0, "librecording_mail.so", nullptr, "-1", false, {"presence"}},
        {1, 0, "libincomplete_mail.so", nullptr, "0", false, {}},
    };
    int row = 0;
    for (const auto& [smi, mapi, vim, mapiDriver, presence, bound, calls] : cases) {
        const std::string directory = Path("row" + std::to_string(++row) + "/");
        std::filesystem::create_directory(directory);
        if (vim != nullptr)
            Install("libqvvim.so", vim, directory);
        if (mapiDriver != nullptr)
            Install("libqvmapi.so", mapiDriver, directory);
        Choose(smi, mapi);
        setenv("QV_MAIL_PRESENCE", presence, 1);

        binding_.BindMailDriver(directory);
        EXPECT_EQ(binding_.IsBound(), bound) << smi << mapi << vim;
        // The session's pointer has to follow the binding's state: it is set while a driver is
        // bound and null otherwise.
        EXPECT_EQ(session_.services.mail, bound ? &binding_ : nullptr);
        EXPECT_EQ(TakeCalls(), calls) << smi << mapi << vim;
        binding_.FreeMailDriver();
        EXPECT_EQ(session_.services.mail, nullptr);
    }
    // A driver that is missing, incomplete or not present is passed over silently; the box is kept
    // for a file that is found but does not load, as in the next test.
    EXPECT_THAT(user_.boxes, IsEmpty());
}

TEST_F(MailBinding, SaysSoWhenTheDriverIsThereButCannotBeLoaded)
{
    std::filesystem::remove(Path("libqvvim.so"));
    // On Linux this is a different file name from the one just removed, so the box below also
    // shows that the search ignores case. The hundred bytes are no shared library, and loading
    // them fails.
    WriteFile(Path("LIBQVVIM.SO"), Bytes(100));
    binding_.BindMailDriver(directory_);
    EXPECT_FALSE(binding_.IsBound());
    ASSERT_EQ(user_.boxes.size(), 1U);
    EXPECT_EQ(user_.boxes[0].text, "Failed to load external mail driver, external mail options disabled.");
    EXPECT_EQ(user_.boxes[0].caption, "Quorvane");
}

TEST_F(MailBinding, NamesTheMailByTheEntrysKindOrItsFirstLine)
{
    // Twenty characters more than the 80 that a subject may have.
    const std::string longLine(100, 'x');
    // Schedules, tasks and addresses have fixed subjects, except that an interactive address mail
    // has none. Otherwise leading blanks are skipped and the subject ends at the first line break
    // or null character, or after 80 characters. A tab inside the line stays, while an escape
    // character goes and leaves the "[2J" after it as ordinary text. The explicit length 8 in one
    // row is needed because a string built from the bare literal would end at its null.
    const struct {
        EntryType type;
        std::string text;
        bool interactive;
        std::string subject;
    } cases[] = {
        {EntryType::Schedule, "Lunch", false, "Meeting Notification"},
        {EntryType::Task, "Report", true, "Task Assigned"},
        {EntryType::Address, "Ann", false, "Mailing Address"},
        {EntryType::Address, "Ann", true, ""},
        {EntryType::Note, "   Agenda for Monday\r\nItem one", false, "Agenda for Monday"},
        {EntryType::Message, "\t Call me\nsoon", true, "Call me"},
        {EntryType::RUrezu, "Timed\n", false, "Timed"},
        {EntryType::Note, longLine + "\nmore", false, std::string(80, 'x')},
        {EntryType::Note, std::string("Cut\0here", 8), false, "Cut"},
        {EntryType::Note, "", false, ""},
        {EntryType::Note, "   ", false, ""},
        // The editor's hanging-indent marker and other control characters are not text.
        {EntryType::Note, "\x7F  Agenda:\x7F Monday\x01\r\nItem", false, "Agenda: Monday"},
        {EntryType::Message, "Call\tme\x1B[2J", true, "Call\tme[2J"},
    };
    for (const auto& [type, text, interactive, subject] : cases)
        EXPECT_EQ(MailSubject(type, text, interactive), subject) << text;
}

TEST_F(MailBinding, SendsAtOnceWithTheStoredLoginAndProtectsAPlainPassword)
{
    Store("Name", "ann");
    Store("PW", "secret");
    Bind();
    // The first send uses the plain password as it stands, and also replaces it in the file by its
    // protected form.
    SendTask();
    EXPECT_THAT(TakeCalls(), ElementsAre("open ann secret", kSentTask, "close"));
    EXPECT_THAT(logins_.shown, IsEmpty());

    // The password no longer rests in the clear, and still serves.
    EXPECT_TRUE(Stored("PW").starts_with(kProtectedPasswordPrefix)) << Stored("PW");
    // Searches the whole file and not just the PW key, so a plain copy left anywhere else in it
    // would fail the test too.
    EXPECT_EQ(std::string(AsText(ReadFile(UserFile().FileName()))).find("secret"), std::string::npos);
    SendTask();
    EXPECT_THAT(TakeCalls(), ElementsAre("open ann secret", kSentTask, "close"));
    EXPECT_THAT(logins_.shown, IsEmpty());
}

TEST_F(MailBinding, AsksForWhatIsMissingOrUnreadableAndStoresWhatWasTyped)
{
    // A password that cannot be read counts as a missing one: the dialog opens with the stored
    // name and an empty password. A null name or an empty password means that the key is not
    // written.
    const struct {
        const char* name;      ///< stored, if anything
        std::string password;  ///< stored, if not empty
        const char* shown;
    } cases[] = {
        {nullptr, "", "/"},
        {"ann", "", "ann/"},
        {"ann", std::string(kProtectedPasswordPrefix) + "not base64!", "ann/"},
        {"ann", std::string(kProtectedPasswordPrefix) + "AAAA", "ann/"},
    };
    for (const auto& [name, password, shown] : cases) {
        TProfile file = UserFile();
        // The row before stored what was typed, which would otherwise serve this row without a
        // question.
        file.DeleteSection();
        if (name != nullptr)
            Store("Name", name);
        if (!password.empty())
            Store("PW", password);
        logins_.shown.clear();
        // The name differs from the stored ann, to show that the name is replaced along with the
        // password.
        logins_.typed = {{"ann.smith", "typed"}};
        // The driver of the previous row is still bound here, so binding again without freeing
        // first has to work.
        Bind();
        SendTask();
        EXPECT_THAT(logins_.shown, ElementsAre(shown));
        EXPECT_THAT(TakeCalls(), ElementsAre("open ann.smith typed", kSentTask, "close"));
        EXPECT_EQ(Stored("Name"), "ann.smith");
        EXPECT_EQ(ReadStoredPassword(Stored("PW")).password, "typed");
        // What was typed goes to the file in protected form from the start, without a plain stage
        // that a later send would have to convert.
        EXPECT_EQ(ReadStoredPassword(Stored("PW")).form, UnsealedPassword::Form::Protected);
    }
}

TEST_F(MailBinding, CutsAnOverlongStoredLoginToItsLimitAndAsksForAnUnreadableOne)
{
    constexpr std::size_t kLongest = MailLogin::kLongest;
    // Forty-five characters over the limit, so the driver has to receive the first kLongest of
    // them.
    const std::string longName(kLongest + 45, 'n');
    const std::string longPassword(kLongest + 45, 'p');
    // A password is cut to the same length whether it was stored plain or protected; the protected
    // one is read first and then cut. In the last two rows the stored form itself is too long to
    // be read, so the password is asked for.
    const struct {
        std::string name;
        std::string password;  ///< as stored
        std::string opened;    ///< what the driver was given
        bool asked;            ///< the dialog came up, with the name that was read, and "typed" was typed
    } cases[] = {
        {longName, "secret", "open " + longName.substr(0, kLongest) + " secret", false},
        {"ann", longPassword, "open ann " + longPassword.substr(0, kLongest), false},
        {"ann", ProtectPassword(longPassword).value(), "open ann " + longPassword.substr(0, kLongest), false},
        // Longer than any protected password can be: what was cut off it cannot be read, and is asked for.
        {"ann", ProtectPassword(std::string(4000, 'p')).value(), "open ann typed", true},
        {longName, std::string(kProtectedPasswordPrefix) + std::string(5000, 'A'),
         "open " + longName.substr(0, kLongest) + " typed", true},
    };
    for (const auto& [name, password, opened, asked] : cases) {
        UserFile().DeleteSection();
        Store("Name", name);
        Store("PW", password);
        logins_.shown.clear();
        // If a dialog came up unexpectedly, the empty queue would cancel it and the driver's calls
        // would be missing below.
        logins_.typed = {};
        if (asked)
            logins_.typed.push_back([&] {
                MailLogin typed;
                // The user leaves the name as the dialog shows it, already cut to the limit, and
                // types just the password.
                typed.name = name.substr(0, kLongest);
                typed.password = "typed";
                return typed;
            }());
        Bind();
        SendTask();
        EXPECT_THAT(TakeCalls(), ElementsAre(opened, kSentTask, "close")) << opened.substr(0, 40);
        if (asked)
            EXPECT_THAT(logins_.shown, ElementsAre(name.substr(0, kLongest) + "/"));
        else
            EXPECT_THAT(logins_.shown, IsEmpty());
        binding_.FreeMailDriver();
    }
}

TEST_F(MailBinding, AsksAgainForAPasswordThatAnotherKeyProtected)
{
    Store("Name", "ann");
    Store("PW", ProtectPassword("secret").value());
    // The stored password was made with this key. With the file gone, the next call to
    // ProtectPassword makes another key at the same path, which cannot open it.
    std::filesystem::remove(MailKeyPath());
    ASSERT_TRUE(ProtectPassword("other"));  // a new key

    logins_.typed = {{"ann", "secret"}};
    Bind();
    SendTask();
    EXPECT_THAT(logins_.shown, ElementsAre("ann/"));
    EXPECT_THAT(TakeCalls(), ElementsAre("open ann secret", kSentTask, "close"));
}

TEST_F(MailBinding, MakesAKeyOnlyItsOwnerCanRead)
{
    // The key is not made in advance; the first ProtectPassword creates the file.
    ASSERT_FALSE(FileExists(MailKeyPath()));
    const auto first = ProtectPassword("secret");
    ASSERT_TRUE(first);
    EXPECT_EQ(MailKeyPath(), directory_ + ".config/quorvane/mail.key");
    struct stat key = {};
    ASSERT_EQ(stat(MailKeyPath().c_str(), &key), 0);
    // The mask drops the file type bits, so that just the permissions are compared: read and write
    // for the owner and nothing for others.
    EXPECT_EQ(key.st_mode & 0777, 0600U);
    EXPECT_EQ(key.st_size, 32);

    // Each time another nonce, and the same key.
    const auto second = ProtectPassword("secret");
    // The two results differ although password and key are the same, so stored values cannot be
    // compared to tell whether two passwords are equal; they have to be read first.
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadStoredPassword(*first).password, "secret");
    EXPECT_EQ(ReadStoredPassword(*second).password, "secret");
    // An absent password reads as an empty plain one and not as unreadable.
    EXPECT_EQ(ReadStoredPassword("").form, UnsealedPassword::Form::Plain);
}

TEST_F(MailBinding, TrustsNoKeyFileThatOthersMayReadOrThatIsNotTheUsers)
{
    const auto stored = ProtectPassword("secret");
    ASSERT_TRUE(stored);
    const std::string key = MailKeyPath();
    const std::string copy = Path("key.copy");
    // The copy holds the same key, so after each row it can be put back and the password protected
    // above can be read again.
    std::filesystem::copy_file(key, copy);

    // Each spoil returns whether the arrangement could be made, so that a failed chmod or link
    // stops the test instead of passing for a result.
    const struct {
        const char* what;
        std::function<bool()> spoil;
    } cases[] = {
        {"others may read it", [&] { return chmod(key.c_str(), 0644) == 0; }},
        {"the group may write it", [&] { return chmod(key.c_str(), 0620) == 0; }},
        {"a link", [&] { return std::filesystem::remove(key) && symlink(copy.c_str(), key.c_str()) == 0; }},
        {"another user's", [&] { return chown(key.c_str(), 4242, 4242) == 0 || geteuid() != 0; }},
    };
    for (const auto& [what, spoil] : cases) {
        ASSERT_TRUE(spoil()) << what;
        EXPECT_EQ(ReadStoredPassword(*stored).form, UnsealedPassword::Form::Unreadable) << what;
        // A key file that is refused yields no protected password, unlike an absent one, for which
        // a new key is made.
        EXPECT_EQ(ProtectPassword("new"), std::nullopt) << what;
        // The old file has to go first because copy_file does not overwrite. In the row with the
        // link this removes the link itself and not the copy it points to.
        std::filesystem::remove(key);
        std::filesystem::copy_file(copy, key);
        ASSERT_EQ(chmod(key.c_str(), 0600), 0);
        // The refusal is not remembered: once the file is in order, the same stored text can be
        // read again in the same run.
        EXPECT_EQ(ReadStoredPassword(*stored).password, "secret") << what;
    }

    // The user hears of it once, with the file's name.
    ASSERT_EQ(user_.boxes.size(), 1U);
    EXPECT_NE(user_.boxes[0].text.find(key), std::string::npos) << user_.boxes[0].text;
    EXPECT_EQ(user_.boxes[0].text.find("secret"), std::string::npos);
}

TEST_F(MailBinding, LetsAProxyUseButNeverChangeTheLoginOfTheUserHeWorksFor)
{
    Store("Name", "ann");
    Store("PW", "wrong");
    const std::string before(AsText(ReadFile(UserFile().FileName())));
    Bind();
    {
        // Makes the session a proxy's until the end of this block, where the former value returns.
        const TScopedValue proxy(gProxySession, true);
        // The first login is refused and the second accepted. The 0 then stays as the answer for
        // the later logins of this test.
        setenv("QV_MAIL_OPEN", "1 0", 1);
        logins_.typed = {{"ann", "right"}};
        EXPECT_TRUE(SendTask());
        EXPECT_THAT(TakeCalls(), ElementsAre("open ann wrong", "open ann right", kSentTask, "close"));

        // For the rest of the run the typed login serves him without a question.
        EXPECT_TRUE(SendTask());
        EXPECT_THAT(TakeCalls(), ElementsAre("open ann right", kSentTask, "close"));
        // Still the one dialog from the first send, in which the stored password was refused.
        EXPECT_EQ(logins_.shown.size(), 1U);

        // Without a stored login, what he types is not stored either.
        TProfile file = UserFile();
        file.DeleteSection();
        binding_.FreeMailDriver();
        // A binding that has not yet been given a login, so that with nothing stored the send has
        // to ask.
        MailDriverBinding fresh(session_, logins_);
        fresh.BindMailDriver(directory_);
        // Drops the presence call, as Bind does for the fixture's own binding.
        TakeCalls();
        logins_.typed = {{"ann", "typed"}};
        EXPECT_TRUE(fresh.SendExternalMail(EntryType::Task, {"bob@example.org"}, "Report"));
        EXPECT_THAT(TakeCalls(), ElementsAre("open ann typed", testing::StartsWith("send 0"), "close"));
        EXPECT_EQ(Stored("Name"), "");
        EXPECT_EQ(Stored("PW"), "");
        // The section was deleted above. It is put back with the same keys in the same order
        // because the file is compared as a whole below.
        Store("Name", "ann");
        Store("PW", "wrong");
    }
    EXPECT_EQ(AsText(ReadFile(UserFile().FileName())), before);

    // Back as himself, the user's own stored login is used again.
    Bind();
    EXPECT_TRUE(SendTask());
    // The driver does not judge the password and by now answers 0, so "wrong" is accepted. What
    // counts is that the login typed during the proxy session is no longer used.
    EXPECT_THAT(TakeCalls(), ElementsAre("open ann wrong", kSentTask, "close"));
}

TEST_F(MailBinding, StoresTheLoginThatTheDriverTookAfterRefusals)
{
    Store("Name", "ann");
    Store("PW", "wrong");
    // The answers are used up from the left: "wrong" gets 1 and leaves "1 0", "still wrong" gets 1
    // and leaves "0", and "right" is accepted.
    setenv("QV_MAIL_OPEN", "1 1 0", 1);
    logins_.typed = {{"ann", "still wrong"}, {"ann", "right"}};
    Bind();
    SendTask();
    // A refused password is not offered again: both dialogs open with the name alone.
    EXPECT_THAT(logins_.shown, ElementsAre("ann/", "ann/"));
    EXPECT_THAT(TakeCalls(),
                ElementsAre("open ann wrong", "open ann still wrong", "open ann right", kSentTask, "close"));

    // Next time the corrected login goes without a question.
    SendTask();
    EXPECT_THAT(TakeCalls(), ElementsAre("open ann right", kSentTask, "close"));
    EXPECT_EQ(logins_.shown.size(), 2U);
}

TEST_F(MailBinding, UnloadsTheDriverForTheRunWhenTheLoginFailsOrIsCancelled)
{
    // Just the answer 1 leads to a new question; with -1 or 2 the send ends at once. No session
    // was opened in these rows, so there is no "close" either.
    const struct {
        const char* answers;
        std::size_t asked;
        std::vector<std::string> calls;
    } cases[] = {
        {"1", 1, {"open ann secret"}},  // refused, and the user cancels
        {"-1", 0, {"open ann secret"}},
        {"2", 0, {"open ann secret"}},
    };
    for (const auto& [answers, asked, calls] : cases) {
        Store("Name", "ann");
        Store("PW", "secret");
        setenv("QV_MAIL_OPEN", answers, 1);
        logins_.shown.clear();
        Bind();
        SendTask();
        EXPECT_EQ(logins_.shown.size(), asked) << answers;
        EXPECT_EQ(TakeCalls(), calls) << answers;
        EXPECT_FALSE(binding_.IsBound());
        EXPECT_EQ(session_.services.mail, nullptr);
        // The driver is unloaded by now, so a further send reaches neither the driver nor the
        // user, until Bind loads it again for the next row.
        SendTask();
        EXPECT_THAT(TakeCalls(), IsEmpty());
    }

    // A cancelled first login needs no driver call at all.
    TProfile file = UserFile();
    file.DeleteSection();
    Bind();
    SendTask();
    EXPECT_THAT(TakeCalls(), IsEmpty());
    // Unlike a cancel after a refusal, a cancel before the driver was asked to open a session
    // leaves it bound, so a later send can ask again.
    EXPECT_TRUE(binding_.IsBound());
}

// No session is opened or closed for an interactive send, and no login is asked for, even though
// none is stored.
TEST_F(MailBinding, LeavesAnInteractiveSendToTheMailSystemsWindow)
{
    Bind();
    binding_.SendInteractiveMail(EntryType::Address, {"ann@example.org", "cy@example.org"}, "");
    binding_.SendInteractiveMail(EntryType::Note, {}, "  Agenda\nItem");
    // The text is cleaned as well as the subject: the markers and the \x02 are dropped, while the
    // line feed and the tab stay. Leading blanks, as in the send before, are removed from the
    // subject but kept in the text.
    binding_.SendInteractiveMail(EntryType::Note, {}, "Agenda:\x7F Monday\n\x7F\tItem\x02");
    EXPECT_THAT(TakeCalls(), ElementsAre("send 1 [] to ann@example.org cy@example.org : ",
                                         "send 1 [Agenda] to :   Agenda\\nItem",
                                         "send 1 [Agenda: Monday] to : Agenda: Monday\\n\tItem"));
    EXPECT_THAT(logins_.shown, IsEmpty());
}

TEST_F(MailBinding, MailsASavedEntryToTheRecipientsWithAnOutsideAddress)
{
    TProfile shared = TProfile::OpenProgramProfile();
    shared.SetSection("XMAIL");
    // Gives Bob an outside address. Cy has none, so a message to both is mailed to Bob alone.
    ASSERT_TRUE(shared.WriteString("BOB", "bob@example.org"));
    Store("Name", "ann");
    Store("PW", "secret");
    Bind();

    // Saving the entry is what sends the mail; the test does not call the binding itself.
    const RecordId message = AddEntry(EntryType::Message, "Call me", SentTo({kBob, kCy}));
    ASSERT_NE(message, 0U);
    EXPECT_THAT(
        TakeCalls(),
        ElementsAre("open ann secret", testing::StartsWith("send 0 [Call me] to bob@example.org"), "close"));

    // A refused recipient is told of in the program's box, and the entry stays saved.
    setenv("QV_MAIL_REFUSE", "bob@example.org", 1);
    const RecordId refused = AddEntry(EntryType::Message, "Refused", SentTo({kBob}));
    ASSERT_NE(refused, 0U);
    // The session is closed even though the send in it failed.
    EXPECT_THAT(TakeCalls(),
                ElementsAre("open ann secret", testing::StartsWith("send 0 [Refused]"), "close"));
    ASSERT_EQ(user_.boxes.size(), 2U);  // the driver's, then where the entry went instead
    EXPECT_EQ(user_.boxes[0].caption, "Send Error");
    EXPECT_EQ(user_.boxes[0].text, "The server refused bob@example.org.");
    EXPECT_EQ(user_.boxes[0].icon, Icon::Warning);
    EXPECT_EQ(ReadEntry(refused).buffers.text, "Refused");
    // The next entry goes to Bob too, and must fail at the login and not at the recipient.
    unsetenv("QV_MAIL_REFUSE");

    // A server that refuses the login loses the entry nothing.
    setenv("QV_MAIL_OPEN", "-1", 1);
    const RecordId again = AddEntry(EntryType::Message, "Again", SentTo({kBob}));
    EXPECT_THAT(TakeCalls(), ElementsAre("open ann secret"));
    EXPECT_EQ(session_.services.mail, nullptr);
    EXPECT_EQ(ReadEntry(again).buffers.text, "Again");
}

TEST_F(MailBinding, GivesTheEntryToTheRecipientsWhoseMailDidNotGo)
{
    TProfile shared = TProfile::OpenProgramProfile();
    shared.SetSection("XMAIL");
    ASSERT_TRUE(shared.WriteString("BOB", "bob@example.org"));
    // Goes from the member to his set of incoming entries, and from there to the entries in it.
    const auto messagesOf = [&](MemberNumber member) {
        const RecordId set =
            ReadSetTable(session_.engine, kIncomingSets, LockType::Read)->SetOf(member).value();
        return ReadEntrySet(session_.engine, set, LockType::Read)->Elements();
    };

    // Three ways for mail to fail: at the recipient, at the server, and at a login that the user
    // cancels. In the last the driver has nothing to report, so the program's own box is the only
    // one.
    const struct {
        const char* refuse;  ///< the recipient whom the server refuses, if any
        const char* open;    ///< the server's answers to the login
        bool loginStored;    ///< else the user is asked, and cancels
        std::vector<std::string> driverBoxes;
    } cases[] = {
        {"bob@example.org", "0", true, {"Send Error"}},
        {"", "-1", true, {"Login Failure"}},  // the server is down
        {"", "0", false, {}},
    };
    for (const auto& [refuse, open, loginStored, driverBoxes] : cases) {
        TProfile file = UserFile();
        file.DeleteSection();
        if (loginStored) {
            Store("Name", "ann");
            Store("PW", "secret");
        }
        // The driver takes an empty value as no refusal, so the rows without one need no unset.
        setenv("QV_MAIL_REFUSE", refuse, 1);
        setenv("QV_MAIL_OPEN", open, 1);
        user_.boxes.clear();
        // The row with -1 ends with the driver unloaded, so it has to be bound again for the row
        // after it.
        Bind();

        const RecordId message = AddEntry(EntryType::Message, "Call me", SentTo({kBob, kCy}));
        ASSERT_NE(message, 0U);
        const EntryWhoCatBlock stored = ReadEntry(message).buffers.whoCat;
        EXPECT_EQ(stored.recipients.members, MemberSet::Of({kBob, kCy})) << open;
        // Bob stays a recipient and is marked as kept, and the entry is in his incoming set, so
        // the failed mail does not cost him the message.
        EXPECT_TRUE(stored.kept.Has(kBob)) << open;
        EXPECT_THAT(messagesOf(kBob), testing::Contains(message)) << open;

        std::vector<std::string> captions;
        for (const MessageBox& box : user_.boxes)
            captions.push_back(box.caption);
        std::vector<std::string> expected = driverBoxes;
        // The program's box comes after the driver's, since it is known only after the send failed
        // that the entry has to go to the recipients.
        expected.push_back("Quorvane");
        EXPECT_EQ(captions, expected) << open;
        EXPECT_EQ(user_.boxes.back().text,
                  "The mail did not go. The entry is in the recipients' Messages instead.");
        // A driver's box that asks for no icon has none.
        if (std::string_view(open) == "-1") {
            EXPECT_EQ(user_.boxes.front().icon, Icon::None);
        }
    }
    unsetenv("QV_MAIL_REFUSE");

    // Mail that went takes its recipient off the entry, as before.
    Store("Name", "ann");
    // The last row deleted the section and stored no login, so without this the send would ask and
    // be cancelled.
    Store("PW", "secret");
    setenv("QV_MAIL_OPEN", "0", 1);
    Bind();
    user_.boxes.clear();
    const RecordId mailed = AddEntry(EntryType::Message, "Mailed", SentTo({kBob, kCy}));
    // Bob has the message by mail and is taken off. Cy, who has no outside address, still gets the
    // entry itself.
    EXPECT_EQ(ReadEntry(mailed).buffers.whoCat.recipients.members, MemberSet::Of({kCy}));
    EXPECT_THAT(user_.boxes, IsEmpty());
}

}  // namespace
}  // namespace qv
