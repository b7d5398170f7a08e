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
#include "storage/settings/Profile.h"
#include "storage/settings/UserProfileFile.h"
#include "support/Entries.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"
#include "users/mail/MailDriverBinding.h"
#include "users/mail/MailPassword.h"
#include "users/ui/MailLoginDialog.h"

#include <QLineEdit>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::TSmtpServer;

constexpr char kLogin[] = "ann@example.com";
constexpr char kPassword[] = "open sesame";

class ExternalMail : public TNetworkDatabaseTest {
protected:
    void SetUp() override
    {
        TNetworkDatabaseTest::SetUp();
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
        ASSERT_TRUE(workstation.WriteLong("SMI", std::string_view(driver) == "SMI") &&
                    workstation.WriteLong("MAPI", std::string_view(driver) == "MAPI"));
    }

    static void MailBobAt(const char* address)
    {
        TProfile shared = TProfile::OpenProgramProfile();
        shared.SetSection("XMAIL");
        ASSERT_TRUE(shared.WriteString("BOB", address));
    }

    static void StoreLogin(const char* password)
    {
        TProfile own = TUserProfileFile();
        own.SetSection("External Email");
        ASSERT_TRUE(own.WriteString("Name", kLogin) && own.WriteString("PW", password));
    }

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
    TMailLoginPrompts prompts_{nullptr};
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
    ASSERT_EQ(received.size(), 1U);
    EXPECT_THAT(received[0].to, testing::ElementsAre("bob@example.org"));
    EXPECT_EQ(received[0].subject, "Quarterly report");
    EXPECT_NE(received[0].body.find("Due on Friday"), std::string::npos) << received[0].body;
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

    const RecordId task = AddEntry(EntryType::Task, "Caf\xe9 accounts\r\nBy Friday", SentTo({kBob}));
    ASSERT_NE(task, 0U);
    const auto received = server_.Received();
    ASSERT_EQ(received.size(), 1U);
    EXPECT_THAT(received[0].to, testing::ElementsAre("bob@example.org"));
    EXPECT_EQ(received[0].subject, "Task Assigned");
    EXPECT_NE(received[0].body.find("Caf\u00e9 accounts"), std::string::npos) << received[0].body;
    EXPECT_TRUE(ReadEntry(task).buffers.whoCat.recipients.members.IsEmpty());
    EXPECT_THAT(user_.boxes, testing::IsEmpty());
}

TEST_F(ExternalMail, ThatCannotGoIsToldOfAndLeavesTheColleagueTheEntryInHisMessages)
{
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
    StoreLogin(kPassword);
    for (const auto& [driver, serverDown, driverCaption] : cases) {
        Choose(driver);
        MailBobAt(serverDown ? "bob@example.org" : "refused@example.org");
        if (serverDown)
            server_.Stop();
        binding_.BindMailDriver(ProgramDirectory());
        ASSERT_EQ(session_.services.mail, &binding_) << driverCaption;
        user_.boxes.clear();

        const TWhenShown cancel("mailLogin",
                                [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        const RecordId message = AddEntry(EntryType::Message, "Quarterly report", SentTo({kBob, kCy}));
        ASSERT_NE(message, 0U) << driverCaption;
        EXPECT_EQ(cancel.Ran(), std::string_view(driverCaption) == "MAPI FAILURE") << driverCaption;

        ASSERT_EQ(user_.boxes.size(), 2U) << driverCaption;
        EXPECT_EQ(user_.boxes[0].caption, driverCaption);
        EXPECT_EQ(user_.boxes[1].text,
                  "The mail did not go. The entry is in the recipients' Messages instead.");
        const TEntry stored = ReadEntry(message);
        EXPECT_EQ(stored.buffers.text, "Quarterly report");
        EXPECT_EQ(stored.buffers.whoCat.recipients.members, MemberSet::Of({kBob, kCy})) << driverCaption;
        EXPECT_THAT(MessagesOf(kBob), testing::Contains(message)) << driverCaption;
        binding_.FreeMailDriver();
    }
    EXPECT_THAT(server_.Received(), testing::IsEmpty());
}

TEST_F(ExternalMail, SendExternalEmailOpensTheMailProgramOnTheSelection)
{
    const std::string notes = Path("mail-program.txt");
    fs::create_directories(Path("bin"));
    std::ofstream(Path("bin/xdg-email"))
        << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << notes << "\n";
    chmod(Path("bin/xdg-email").c_str(), 0755);
    const std::string earlierPath = std::getenv("PATH");
    setenv("PATH", (Path("bin") + ":" + earlierPath).c_str(), 1);
    const auto given = [&] {
        std::vector<std::string> arguments;
        std::istringstream text(ReadText(notes));
        for (std::string line; std::getline(text, line);)
            arguments.push_back(line);
        return arguments;
    };

    binding_.BindMailDriver(ProgramDirectory());
    TMainFrame frame;
    InstallSelectionCommands(frame);
    const RecordId note = AddEntry(EntryType::Note, "  Agenda for Monday\r\nBudget");
    const RecordId ann = AddEntry(EntryType::Address, "",
                                  [](EntryBuffers& entry) { entry.address.email = "ann@example.org"; });

    gSelection.Toggle({.record = note, .type = EntryType::Note}, Anchor::Keep);
    frame.RunCommand(CommandId::SendExternalEmail);
    const auto forNote = given();
    ASSERT_GE(forNote.size(), 4U);
    EXPECT_EQ(forNote[1], "--subject");
    EXPECT_EQ(forNote[2], "Agenda for Monday");
    EXPECT_NE(std::find(forNote.begin(), forNote.end(), "Budget"), forNote.end());

    gSelection.Clear(true, false);
    gSelection.Toggle({.record = ann, .type = EntryType::Address}, Anchor::Keep);
    frame.RunCommand(CommandId::SendExternalEmail);
    const auto forAddress = given();
    ASSERT_FALSE(forAddress.empty());
    EXPECT_EQ(forAddress.back(), "ann@example.org");
    EXPECT_EQ(std::find(forAddress.begin(), forAddress.end(), "Mailing Address"), forAddress.end());

    gSelection.Clear(true, false);
    setenv("PATH", earlierPath.c_str(), 1);
    EXPECT_THAT(server_.Received(), testing::IsEmpty());
    EXPECT_THAT(user_.boxes, testing::IsEmpty());
}

}  // namespace
}  // namespace qv
