#include "platform/Paths.h"
#include "storage/settings/Profile.h"
#include "support/OpenDatabase.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"
#include "users/mail/MailDriverBinding.h"
#include "users/ui/MailLoginDialog.h"
#include "widgets/Busy.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qv {
namespace {

TEST(MailWait, KeepsTheProgramBusyHoldsOffInputAndStopsOnEsc)
{
    TMailLoginPrompts prompts(nullptr);
    QPushButton button(QStringLiteral("Send"));
    button.show();
    QSignalSpy clicks(&button, &QPushButton::clicked);

    EXPECT_FALSE(prompts.KeepAliveWhileMailWaits(true));
    EXPECT_TRUE(IsDatabaseBusy());
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    // A click could start another mail in the middle of this one.
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(prompts.KeepAliveWhileMailWaits(true));

    QTest::keyClick(&button, Qt::Key_Escape);
    EXPECT_TRUE(prompts.KeepAliveWhileMailWaits(true));
    EXPECT_FALSE(prompts.KeepAliveWhileMailWaits(false));
    EXPECT_FALSE(IsDatabaseBusy());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The next wait starts afresh, and the window takes input again after it.
    EXPECT_FALSE(prompts.KeepAliveWhileMailWaits(true));
    prompts.KeepAliveWhileMailWaits(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

using MailWaitInTheProgram = TOpenDatabaseTest;

/// The real mail driver over a server that takes the connection and then says nothing: Esc, pressed while the
/// program waits, stops the login at once, and the driver's box says so.
TEST_F(MailWaitInTheProgram, EscStopsALoginThatHangs)
{
    const int silent = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_TRUE(bind(silent, reinterpret_cast<sockaddr*>(&address), size) == 0 && listen(silent, 4) == 0 &&
                getsockname(silent, reinterpret_cast<sockaddr*>(&address), &size) == 0);
    TProfile workstation = TProfile::OpenWorkstationProfile();
    workstation.SetSection("MAIL");
    ASSERT_TRUE(
        workstation.WriteLong("SMI", 1) &&
        workstation.WriteString("Server", "smtp://127.0.0.1:" + std::to_string(ntohs(address.sin_port))) &&
        workstation.WriteString("User", "ann@example.com"));

    TMailLoginPrompts prompts(nullptr);
    MailDriverBinding binding(session_, prompts);
    binding.BindMailDriver(ProgramDirectory());
    ASSERT_EQ(session_.services.mail, &binding);
    QWidget frame;
    frame.show();
    const TWhenShown when("mailLogin", [&frame](QWidget* dialog) {
        QTest::keyClicks(Find<QLineEdit>(*dialog, "password"), QStringLiteral("secret"));
        OkButton(*dialog)->click();
        // Once the login has been taken, and the driver waits for the server.
        QTimer::singleShot(300, &frame, [&frame] { QTest::keyClick(&frame, Qt::Key_Escape); });
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(binding.SendExternalMail(EntryType::Task, {"bob@example.org"}, "Report"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    close(silent);

    ASSERT_EQ(user_.boxes.size(), 1u);
    EXPECT_EQ(user_.boxes[0].caption, "VIM Open Session Error");
    EXPECT_EQ(user_.boxes[0].text, "Sending was stopped.");
    EXPECT_FALSE(IsDatabaseBusy());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // A login that could not be made turns outside mail off for the run.
    EXPECT_FALSE(binding.IsBound());
}

}  // namespace
}  // namespace qv
