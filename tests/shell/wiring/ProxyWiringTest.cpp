/*
 * Follows a proxy session on a network database, from ANN's login as BOB through the Proxy Login
 * dialog to its end by the same command. The fixture first writes BOB's permission for ANN and
 * then opens the frame. The session shows in the globals gProxySession, gStatusBlock and
 * gMemberNumber, which the tests read after each switch. Questions to the user are answered from a
 * list that must be filled before the command runs.
 */
#include "WiredFrame.h"
#include "session/CreateDatabase.h"
#include "session/OpenDatabase.h"
#include "storage/userdef/UserNameTable.h"
#include "storage/userdef/UserParts.h"
#include "storage/userdef/UserProfile.h"
#include "support/OpenDatabase.h"
#include "support/windows/Fields.h"
#include "users/StatusBlock.h"

#include <QListWidget>
#include <QMdiArea>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// ANN at the program's frame, with BOB's leave to work as him.
class ProxyWiring : public TNetworkDatabaseTest {
protected:
    void SetUp() override
    {
        TNetworkDatabaseTest::SetUp();
        TUserNameTable names;
        ASSERT_TRUE(names.Read(session_.systemFile));
        const SystemUser bob{&session_.systemFile, names.Find("BOB").value()};
        TProxyRightsRecord rights;
        // The record is read under a lock for changing it, and the write below releases that lock.
        // It is BOB's record that receives ANN's number, since it lists who may work as him.
        ASSERT_TRUE(rights.Read(ReadLock::Modify, bob));
        rights.Add(names.Find("ANN").value());
        ASSERT_TRUE(rights.Write(AfterWrite::Release, bob));
        wired_ = std::make_unique<test::TWiredFrame>();
        ASSERT_TRUE(wired_->IsActive());
    }

    // The flag is global, so a test that stops in the middle of a proxy session would otherwise
    // hand it on to the next one.
    void TearDown() override
    {
        wired_.reset();
        gProxySession = false;
    }

    /// Through the Proxy Login dialog.
    void LogInAsBob() const
    {
        wired_->Run(CommandId::Proxy, "proxyLogin", [](QWidget* dialog) {
            auto* users = Find<QListWidget>(*dialog, "users");
            const QList<QListWidgetItem*> bob = users->findItems(QStringLiteral("BOB"), Qt::MatchExactly);
            // A failed assertion leaves only this callback; the check of gProxySession after the
            // dialog still runs.
            ASSERT_EQ(bob.size(), 1);
            users->setCurrentItem(bob.front());
            QTest::keyClick(users, Qt::Key_Return);
            EXPECT_FALSE(dialog->isVisible());
        });
        EXPECT_TRUE(gProxySession);
    }

    bool IsProxyOffered() const
    {
        // A command can be visible but grey, or enabled but hidden, so both are asked.
        return (*wired_)->Action(CommandId::Proxy)->isVisible() &&
               (*wired_)->IsCommandEnabled(CommandId::Proxy);
    }

    std::unique_ptr<test::TWiredFrame> wired_;
};

TEST_F(ProxyWiring, TheProxyCommandLogsInAsAnotherUserAndBackAgain)
{
    wired_->Open(CommandId::TaskList);
    LogInAsBob();
    EXPECT_EQ(gStatusBlock.loginName, "BOB");
    EXPECT_EQ(gMemberNumber, kBob);
    EXPECT_THAT((*wired_)->Desktop()->subWindowList(), IsEmpty()) << "ANN's views closed before the switch";
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());

    user_.answers = {Answer::No};
    EXPECT_TRUE((*wired_)->RunCommand(CommandId::Proxy));
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Terminate proxy session?"));
    // Answering No must leave everything as it was, so the session is still BOB's and the second
    // run asks the same question again.
    EXPECT_TRUE(gProxySession);

    user_.answers = {Answer::Yes};
    EXPECT_TRUE((*wired_)->RunCommand(CommandId::Proxy));
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Terminate proxy session?"));
    EXPECT_FALSE(gProxySession);
    EXPECT_EQ(gStatusBlock.loginName, "ANN");
    EXPECT_EQ(gMemberNumber, kAnn);
    EXPECT_TRUE((*wired_)->isVisible());
}

TEST_F(ProxyWiring, ProxyEndsTheSessionWhateverDatabaseIsOpenOrNone)
{
    // The open Task List is saved as ANN's start-up view, which gives the login below one view to
    // open.
    wired_->Open(CommandId::TaskList);
    (*wired_)->SaveStartupViews();
    LogInAsBob();
    ASSERT_EQ((*wired_)->Desktop()->subWindowList().size(), 1) << "the start-up views opened for BOB";

    // A database of one user has none of the network's commands, but the proxy session must still end.
    ASSERT_TRUE((*wired_)->CloseViews());
    ASSERT_TRUE(CreateDatabase(gDatabase, {directory_, "SOLO", false}) && OpenDatabase(gDatabase));
    EXPECT_FALSE((*wired_)->Action(CommandId::NewMessage)->isVisible());
    EXPECT_TRUE(IsProxyOffered());

    // Now no database is open at all, and the command must still ask, end the session and restore
    // ANN.
    ASSERT_TRUE(CloseDatabase(gDatabase));
    user_.answers = {Answer::Yes};
    EXPECT_TRUE((*wired_)->RunCommand(CommandId::Proxy));
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Terminate proxy session?"));
    EXPECT_FALSE(gProxySession);
    EXPECT_EQ(gStatusBlock.loginName, "ANN");
    EXPECT_TRUE((*wired_)->isVisible());
    EXPECT_THAT((*wired_)->Desktop()->subWindowList(), IsEmpty()) << "no database, no views";
    EXPECT_FALSE(IsProxyOffered()) << "it goes with the network's commands again";
}

}  // namespace
}  // namespace qv
