// Outside mail through the real drivers: an entry saved for a colleague who has an outside address reaches
// a mail server on loopback, with the login typed into the real dialog, and mail that cannot go leaves the
// colleague the entry in his Messages; Send External Email hands the selection to the desktop's mail program,
// here a stand-in that notes what it was given.

#include "entries/selection/EntrySelection.h"
#include "entries/sets/StoredSets.h"
#include "maildrv/SmtpServer.h"
#include "platform/Paths.h"
#include "resources/CommandId.h"
#include "shell/frame/MainFrame.h"
#include "shell/selection/SelectionCommands.h"
#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "storage/settings/UserProfileFile.h"
#include "support/Entries.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "support/WhoCat.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"
#include "users/mail/MailDriverBinding.h"
#include "users/mail/MailPassword.h"
#include "users/ui/MailLoginDialog.h"

#include <QLineEdit>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::TSmtpServer;

// The one login the loopback server is set up with; the tests also store it as the user's own
// login name.
constexpr char kLogin[] = "ann@example.com";
constexpr char kPassword[] = "open sesame";

/// Standard error of the whole process, this test's and the drivers' alike, gathered in a file meanwhile.
class TCapturedErrors {
public:
    // Redirects descriptor 2 itself, not just the stdio stream, so writes that go past stdio are
    // caught too, as are those of child processes that inherit it. earlier_ is set only after dup2
    // has worked, which is what Capturing reports.
    explicit TCapturedErrors(std::string path) : path_(std::move(path))
    {
        // Text still buffered belongs to the time before the capture; unflushed, it would land in
        // the file.
        std::fflush(stderr);
        const int file = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (file >= 0 && dup2(file, STDERR_FILENO) >= 0)
            earlier_ = earlierHeld_;
        // After dup2, descriptor 2 refers to the open file by itself, so the first descriptor can
        // go.
        if (file >= 0)
            close(file);
    }
    ~TCapturedErrors() { Stop(); }

    bool Capturing() const { return earlier_ >= 0; }

    /// What was written; standard error is the terminal's again.
    std::string Stop()
    {
        // Flushed before descriptor 2 is turned back, or the last buffered words would miss the
        // file and the returned text.
        std::fflush(stderr);
        if (earlier_ >= 0)
            dup2(earlier_, STDERR_FILENO);
        if (earlierHeld_ >= 0)
            close(earlierHeld_);
        // With both at -1, a second call neither restores nor closes anything and just reads the
        // file again. The destructor relies on this after an explicit Stop.
        earlier_ = earlierHeld_ = -1;
        return ReadText(path_);
    }

private:
    std::string path_;
    // Duplicated in the member initializer, hence before the constructor's body puts the file on
    // descriptor 2. Close-on-exec keeps this copy out of child processes.
    int earlierHeld_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    int earlier_ = -1;
};

// Encodes three bytes at a time as four digits of six bits, padding the last group with '='. The
// single byte "A" (0x41) gives the group 0x410000, whose first two digits are both 16, so the
// result is "QQ==".
std::string Base64(std::string_view bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        std::uint32_t group = 0;
        const std::size_t taken = std::min<std::size_t>(3, bytes.size() - at);
        // Bytes beyond the end count as zero, so the group is always 24 bits wide. The cast keeps
        // a byte of 0x80 or more from being sign-extended over the bytes before it.
        for (std::size_t i = 0; i < 3; ++i)
            group = group << 8 | (i < taken ? static_cast<unsigned char>(bytes[at + i]) : 0U);
        // A group of n bytes has n + 1 digits that carry data; the places after them are padding.
        for (std::size_t i = 0; i < 4; ++i)
            out += i <= taken ? kDigits[group >> (18 - 6 * i) & 63] : '=';
    }
    return out;
}

/// A password as it could leak: plainly, or in either form that a login sends it in.
std::vector<std::string> FormsOf(const std::string& password, const std::string& login)
{
    // The last form is that of SASL PLAIN: an empty authorization identity, the login and the
    // password, parted by NUL bytes. The NULs are added as characters, since a string literal
    // would end at them.
    return {password, Base64(password), Base64(std::string(1, '\0') + login + '\0' + password)};
}

// Leaves the driver unbound after SetUp, with SMI chosen and an outside address for Bob. A test
// therefore changes the profiles first and then calls BindMailDriver itself.
class ExternalMail : public TNetworkDatabaseTest {
protected:
    void SetUp() override
    {
        TNetworkDatabaseTest::SetUp();
        // The server's address in the profile is built from this port, so without one no test
        // could mean anything.
        ASSERT_NE(server_.Port(), 0);
        Choose("SMI");
        TProfile workstation = TProfile::OpenWorkstationProfile();
        workstation.SetSection("MAIL");
        ASSERT_TRUE(workstation.WriteString("Server", "smtp://127.0.0.1:" + std::to_string(server_.Port())));
        ASSERT_TRUE(workstation.WriteString("User", kLogin));
        ASSERT_TRUE(workstation.WriteString("From", kLogin));
        MailBobAt("bob@example.org");
    }

    /// Switches the one driver on, and the other off.
    static void Choose(const char* driver)
    {
        TProfile workstation = TProfile::OpenWorkstationProfile();
        workstation.SetSection("MAIL");
        // Both keys are written each time, so a choice also undoes the one before: "MAPI" writes 0
        // for SMI and 1 for MAPI.
        ASSERT_TRUE(workstation.WriteLong("SMI", std::string_view(driver) == "SMI") &&
                    workstation.WriteLong("MAPI", std::string_view(driver) == "MAPI"));
    }

    static void MailBobAt(const char* address)
    {
        TProfile shared = TProfile::OpenProgramProfile();
        shared.SetSection("XMAIL");
        ASSERT_TRUE(shared.WriteString("BOB", address));
    }

    // Stores the login in the user's own profile, with the password as plain text; the dialog's
    // corrected password, by contrast, is read back through ReadStoredPassword.
    static void StoreLogin(const char* password)
    {
        TProfile own = TUserProfileFile();
        own.SetSection("External Email");
        ASSERT_TRUE(own.WriteString("Name", kLogin) && own.WriteString("PW", password));
    }

    void TearDown() override
    {
        if (!earlierPath_.empty())
            setenv("PATH", earlierPath_.c_str(), 1);
        TNetworkDatabaseTest::TearDown();
    }

    /// Puts a stand-in for the desktop's mail program first on the path, which notes what it was given.
    void StandInForTheMailProgram()
    {
        fs::create_directories(Path("bin"));
        // The script's ">" truncates the notes on each start, so they hold the last call alone.
        // The temporary stream is closed at the end of this statement, before anything can run the
        // script.
        std::ofstream(Path("bin/xdg-email"))
            << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << notes_ << "\n";
        // A file made by a stream has no execute permission, and the path search would pass over
        // it.
        chmod(Path("bin/xdg-email").c_str(), 0755);
        earlierPath_ = std::getenv("PATH");
        setenv("PATH", (Path("bin") + ":" + earlierPath_).c_str(), 1);
    }

    /// What the mail program was given last, one argument a line; nothing when it was not started.
    std::vector<std::string> MailProgramArguments() const
    {
        // An argument with line breaks in it becomes several elements, so indexes count lines
        // rather than arguments.
        std::vector<std::string> arguments;
        std::istringstream text(ReadText(notes_));
        for (std::string line; std::getline(text, line);)
            arguments.push_back(line);
        return arguments;
    }

    // Goes by way of the set table, which gives the member's incoming set, to the records in that
    // set.
    std::vector<RecordId> MessagesOf(MemberNumber member)
    {
        const RecordId set =
            ReadSetTable(session_.engine, kIncomingSets, LockType::Read)->SetOf(member).value();
        std::vector<RecordId> records;
        for (const int record : ReadEntrySet(session_.engine, set, LockType::Read)->Elements())
            records.push_back(static_cast<RecordId>(record));
        return records;
    }

    TSmtpServer server_{directory_, kLogin, kPassword, "", "", TSmtpServer::Tls::None};
    const std::string notes_ = Path("mail-program.txt");
    std::string earlierPath_;
    TMailLoginPrompts prompts_{nullptr};
    // Declared last because it refers to prompts_; members are destroyed in reverse order, so the
    // binding goes first.
    MailDriverBinding binding_{session_, prompts_};
};

TEST_F(ExternalMail, ReachesTheColleaguesOutsideAddressOnceTheUserHasCorrectedTheLogin)
{
    TProfile own = TUserProfileFile();
    own.SetSection("External Email");
    ASSERT_TRUE(own.WriteString("Name", kLogin) && own.WriteString("PW", "outdated"));
    binding_.BindMailDriver(ProgramDirectory());
    ASSERT_EQ(session_.services.mail, &binding_);

    // The server refuses the stored password, and the dialog asks for the one that it takes.
    const TWhenShown when("mailLogin", [](QWidget* dialog) {
        EXPECT_EQ(Find<QLineEdit>(*dialog, "name")->text(), kLogin);
        QTest::keyClicks(Find<QLineEdit>(*dialog, "password"), QString::fromLatin1(kPassword));
        OkButton(*dialog)->click();
    });
    const RecordId message =
        AddEntry(EntryType::Message, "Quarterly report\r\nDue on Friday", SentTo({kBob, kCy}));
    ASSERT_NE(message, 0U);
    EXPECT_TRUE(when.Ran());

    const auto received = server_.Received();
    // One mail for two recipients: Cy was given no outside address.
    ASSERT_EQ(received.size(), 1U);
    EXPECT_THAT(received[0].to, testing::ElementsAre("bob@example.org"));
    EXPECT_EQ(received[0].subject, "Quarterly report");
    EXPECT_NE(received[0].body.find("Due on Friday"), std::string::npos) << received[0].body;
    // Bob is taken off the recipients once his mail has gone; Cy remains, to be reached inside the
    // database.
    EXPECT_EQ(ReadEntry(message).buffers.whoCat.recipients.members, MemberSet::Of({kCy}));

    // The corrected password is kept, protected.
    std::string stored;
    ASSERT_TRUE(own.ReadString("PW", stored));
    EXPECT_EQ(ReadStoredPassword(stored).password, kPassword);
    EXPECT_THAT(user_.boxes, testing::IsEmpty());
}

TEST_F(ExternalMail, ReachesTheColleagueThroughTheMapiDriverToo)
{
    Choose("MAPI");
    StoreLogin(kPassword);
    binding_.BindMailDriver(ProgramDirectory());
    ASSERT_EQ(session_.services.mail, &binding_);

    // The entry's text holds é as the single byte 0xE9. The space after it matters: a hex escape
    // swallows every hex digit that follows, and "accounts" begins with one.
    const RecordId task = AddEntry(EntryType::Task, "Caf\xe9 accounts\r\nBy Friday", SentTo({kBob}));
    ASSERT_NE(task, 0U);
    const auto received = server_.Received();
    ASSERT_EQ(received.size(), 1U);
    EXPECT_THAT(received[0].to, testing::ElementsAre("bob@example.org"));
    // A task goes under a fixed subject, so its first line is looked for in the body, where a
    // message's first line became the subject.
    EXPECT_EQ(received[0].subject, "Task Assigned");
    // The body is expected in UTF-8, where the entry's one byte has become two.
    EXPECT_NE(received[0].body.find("Caf\u00e9 accounts"), std::string::npos) << received[0].body;
    EXPECT_TRUE(ReadEntry(task).buffers.whoCat.recipients.members.IsEmpty());
    EXPECT_THAT(user_.boxes, testing::IsEmpty());
}

TEST_F(ExternalMail, ThatCannotGoIsToldOfAndLeavesTheColleagueTheEntryInHisMessages)
{
    // The cases with the server down come last, since nothing starts it again within the loop.
    const struct {
        const char* driver;
        bool serverDown;  ///< else the server refuses Bob
        const char* driverCaption;
    } cases[] = {
        {"SMI", false, "VIM Send Error"},
        {"MAPI", false, "MAPI Send Error"},
        {"SMI", true, "VIM Open Session Error"},
        {"MAPI", true, "MAPI FAILURE"},  // then asks for the login again, and the user cancels
    };
    // The right password, so that in the first two cases it is Bob who is refused and not the
    // login.
    StoreLogin(kPassword);
    for (const auto& [driver, serverDown, driverCaption] : cases) {
        Choose(driver);
        MailBobAt(serverDown ? "bob@example.org" : "refused@example.org");
        if (serverDown)
            server_.Stop();
        binding_.BindMailDriver(ProgramDirectory());
        ASSERT_EQ(session_.services.mail, &binding_) << driverCaption;
        user_.boxes.clear();

        // Armed in every case, though just the last expects the dialog: one that showed up
        // elsewhere would be closed as well, and the check of Ran below would fail.
        const TWhenShown cancel("mailLogin",
                                [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        const RecordId message = AddEntry(EntryType::Message, "Quarterly report", SentTo({kBob, kCy}));
        ASSERT_NE(message, 0U) << driverCaption;
        EXPECT_EQ(cancel.Ran(), std::string_view(driverCaption) == "MAPI FAILURE") << driverCaption;

        // The driver's own box comes first, then the program's word on where the entry went
        // instead.
        ASSERT_EQ(user_.boxes.size(), 2U) << driverCaption;
        EXPECT_EQ(user_.boxes[0].caption, driverCaption);
        EXPECT_EQ(user_.boxes[1].text,
                  "The mail did not go. The entry is in the recipients' Messages instead.");
        const TEntry stored = ReadEntry(message);
        EXPECT_EQ(stored.buffers.text, "Quarterly report");
        // Unlike after a delivery, Bob is still among the recipients.
        EXPECT_EQ(stored.buffers.whoCat.recipients.members, MemberSet::Of({kBob, kCy})) << driverCaption;
        EXPECT_THAT(MessagesOf(kBob), testing::Contains(message)) << driverCaption;
        // Lets the next round bind the driver that it chooses.
        binding_.FreeMailDriver();
    }
    EXPECT_THAT(server_.Received(), testing::IsEmpty());
}

TEST_F(ExternalMail, ShowsNoPasswordInABoxOrOnStandardError)
{
    // The stored password is refused and the typed one taken; then the server refuses Bob, so that the driver
    // shows its box with the server's words.
    const std::string wrong = "wrong horse";
    for (const char* driver : {"SMI", "MAPI"}) {
        Choose(driver);
        // Put back in each round, because the dialog of the round before replaced it with the
        // right password.
        StoreLogin(wrong.c_str());
        MailBobAt("bob@example.org");
        binding_.BindMailDriver(ProgramDirectory());
        ASSERT_EQ(session_.services.mail, &binding_) << driver;
        user_.boxes.clear();
        user_.beeps.clear();

        TCapturedErrors errors(Path("errors.txt"));
        ASSERT_TRUE(errors.Capturing());
        {
            const TWhenShown when("mailLogin", [](QWidget* dialog) {
                QTest::keyClicks(Find<QLineEdit>(*dialog, "password"), QString::fromLatin1(kPassword));
                OkButton(*dialog)->click();
            });
            // The handler's scope ends before the second entry, which has to go with the corrected
            // password and no dialog.
            EXPECT_NE(AddEntry(EntryType::Message, "Quarterly report", SentTo({kBob})), 0U) << driver;
            EXPECT_TRUE(when.Ran()) << driver;
        }
        MailBobAt("refused@example.org");
        EXPECT_NE(AddEntry(EntryType::Message, "Annual report", SentTo({kBob})), 0U) << driver;
        // Freed before the capture ends, so that anything the driver writes on its way out is
        // searched too.
        binding_.FreeMailDriver();
        const std::string written = errors.Stop();

        // Also makes sure that there is something to search: both boxes, with caption and text,
        // come from the refused mail.
        ASSERT_EQ(user_.boxes.size(), 2U) << driver;
        std::vector<std::string> seen{written, user_.status};
        for (const MessageBox& box : user_.boxes)
            seen.insert(seen.end(), {box.caption, box.text});
        seen.insert(seen.end(), user_.beeps.begin(), user_.beeps.end());
        // Two passwords in three forms make six searches of each text gathered.
        for (const std::string& password : {wrong, std::string(kPassword)})
            for (const std::string& form : FormsOf(password, kLogin))
                for (const std::string& text : seen)
                    EXPECT_EQ(text.find(form), std::string::npos) << driver << ": " << form << " in " << text;
    }
    // One accepted mail from each driver; the refused ones do not count.
    EXPECT_EQ(server_.Received().size(), 2U);
}

TEST_F(ExternalMail, SendExternalEmailOpensTheMailProgramOnTheSelection)
{
    StandInForTheMailProgram();
    binding_.BindMailDriver(ProgramDirectory());
    TMainFrame frame;
    InstallSelectionCommands(frame);
    // The leading spaces are there to be trimmed: the subject below starts at "Agenda".
    const RecordId note = AddEntry(EntryType::Note, "  Agenda for Monday\r\nBudget");
    const RecordId ann = AddEntry(EntryType::Address, "",
                                  [](EntryBuffers& entry) { entry.address.email = "ann@example.org"; });

    gSelection.Toggle({.record = note, .type = EntryType::Note}, Anchor::Keep);
    frame.RunCommand(CommandId::SendExternalEmail);
    const auto forNote = MailProgramArguments();
    // Guards the indexes used next.
    ASSERT_GE(forNote.size(), 4U);
    EXPECT_EQ(forNote[1], "--subject");
    EXPECT_EQ(forNote[2], "Agenda for Monday");
    // The note's second line arrives as a line of its own in the notes.
    EXPECT_NE(std::find(forNote.begin(), forNote.end(), "Budget"), forNote.end());

    // Otherwise the note would go along with the address.
    gSelection.Clear(true, false);
    gSelection.Toggle({.record = ann, .type = EntryType::Address}, Anchor::Keep);
    frame.RunCommand(CommandId::SendExternalEmail);
    const auto forAddress = MailProgramArguments();
    ASSERT_FALSE(forAddress.empty());
    EXPECT_EQ(forAddress.back(), "ann@example.org");
    EXPECT_EQ(std::find(forAddress.begin(), forAddress.end(), "Mailing Address"), forAddress.end());

    // The selection is global and would outlast this test.
    gSelection.Clear(true, false);
    EXPECT_THAT(server_.Received(), testing::IsEmpty());
    EXPECT_THAT(user_.boxes, testing::IsEmpty());
}

TEST_F(ExternalMail, SendExternalEmailGivesAnotherUsersPrivateEntryToNoMailProgram)
{
    const WhoCatItem ann = *session_.lists.Find(kAssigneeKinds, "ANN");
    // Returns an edit that assigns the entry to Ann and bars others from changing it; the argument
    // decides whether they may see it. The inner lambda copies both values, as the outer one's
    // parameter is gone by the time it runs.
    const auto annsOwn = [ann](bool othersView) {
        return [ann, othersView](EntryBuffers& entry) {
            entry.whoCat.items.assignees = Selection({ann}).assignees;
            entry.header.rights.Clear(Right::EveryoneModifies);
            if (othersView)
                entry.header.rights.Set(Right::EveryoneViews);
            else
                entry.header.rights.Clear(Right::EveryoneViews);
        };
    };
    const RecordId secret = AddEntry(EntryType::Task, "SECRET letter\r\nto the bank", annsOwn(false));
    const RecordId open = AddEntry(EntryType::Task, "Open report", annsOwn(true));
    ASSERT_TRUE(secret && open);
    // The entries are made first, and then Bob takes over the session that the binding and the
    // command use.
    ASSERT_TRUE(station_.OpenAs("BOB"));
    ASSERT_FALSE(ReadEntry(secret).CanView());

    StandInForTheMailProgram();
    binding_.BindMailDriver(ProgramDirectory());
    ASSERT_EQ(session_.services.mail, &binding_);
    TMainFrame frame;
    InstallSelectionCommands(frame);
    const struct {
        RecordId record;
        bool sent;
    } cases[] = {{secret, false}, {open, true}};
    for (const auto& [record, sent] : cases) {
        // Without this, arguments noted in an earlier round could pass for this one's.
        fs::remove(notes_);
        user_.beeps.clear();
        gSelection.Clear(true, false);
        gSelection.Toggle({.record = record, .type = EntryType::Task}, Anchor::Keep);
        frame.RunCommand(CommandId::SendExternalEmail);
        const auto given = MailProgramArguments();
        if (sent) {
            EXPECT_TRUE(std::ranges::any_of(given, [](const std::string& line) {
                return line.find("Open report") != std::string::npos;
            }));
            EXPECT_THAT(user_.beeps, testing::IsEmpty());
        } else {
            EXPECT_THAT(given, testing::IsEmpty());
            // The refusal is told by a beep with the error's text, and no box.
            EXPECT_THAT(user_.beeps, testing::ElementsAre(DescribeError(Error::AccessFailure)));
        }
    }
    gSelection.Clear(true, false);
    EXPECT_THAT(server_.Received(), testing::IsEmpty());
    EXPECT_THAT(user_.boxes, testing::IsEmpty());
}

}  // namespace
}  // namespace qv
