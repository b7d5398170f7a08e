/*
 * Works the system user dialog against a network database that the supervisor has opened. The user
 * forms it brings up block until they close, so a test queues its actions beforehand: the
 * fixture's prompt service counts each opening, and its event filter plays the next queued hand
 * once the form is shown. Message boxes, prepared answers and beeps go through user_. The outcome
 * is then read from the dialog's list of names, and in places from the files.
 */
#include "users/ui/SystemUserDialog.h"

#include "entries/SessionServices.h"
#include "platform/Paths.h"
#include "resources/CommandId.h"
#include "storage/Scoped.h"
#include "storage/storfmgr/RecordLocks.h"
#include "storage/userdef/UserNameTable.h"
#include "storage/userdef/UserSlots.h"
#include "support/ChildProcess.h"
#include "support/OpenDatabase.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"
#include "users/UserNames.h"
#include "users/notices/NetLibraryBinding.h"
#include "users/ui/NetworkUsersDialog.h"
#include "users/ui/UserSetupDialog.h"
#include "widgets/QtText.h"
#include "widgets/help/HelpTopics.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <deque>
#include <functional>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The forms as the program shows them, each worked by the next of the test's hands as it opens.
class TFormsByHand : public QObject, public TAccessPrompts {
public:
    using Hand = std::function<void(QWidget& form)>;

    // The session keeps a plain pointer to this object, so it has to outlive the dialogs that the
    // session opens. The filter sits on the application to see windows that don't exist yet; Qt
    // removes it when this object is destroyed.
    explicit TFormsByHand(TDatabaseSession& session)
    {
        session.services.accessPrompts = this;
        qApp->installEventFilter(this);
    }

    // Counts the opening, then runs the real form. The parent is the modal window of the moment,
    // and with none open the form has no parent.
    bool RunUserDialog(UserSetupRecord& record) override
    {
        ++opened;
        return qv::RunUserDialog(record, QApplication::activeModalWidget());
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Every widget's show event passes through here, child widgets and message boxes included,
        // so only a top-level window with the form's object name gets a hand.
        if (event->type() == QEvent::Show && widget != nullptr && widget->isWindow() &&
            widget->objectName() == QLatin1String("userSetup")) {
            // The show event comes before the form is ready for input. The zero timer puts the
            // hand off until the form's own event loop runs, and with this as its context the call
            // is dropped if the filter object goes first.
            QTimer::singleShot(0, this, [this, widget] {
                EXPECT_TRUE(QTest::qWaitForWindowActive(widget));
                // A form that no hand was queued for is cancelled, as it would otherwise block the
                // test; it still counts in opened.
                if (hands.empty())
                    return QTest::keyClick(widget, Qt::Key_Escape);
                // The hand leaves the queue before it runs, so that a form opened during its work
                // would get the next one and not the same again.
                const Hand hand = std::move(hands.front());
                hands.pop_front();
                hand(*widget);
            });
        }
        // False lets the event go on to its widget.
        return false;
    }

    std::deque<Hand> hands;
    int opened = 0;
};

/// Types the login name and presses Enter.
TFormsByHand::Hand TypeName(const char* name)
{
    // Only the pointer is captured, so the text must live until the form opens. String literals
    // do.
    return [name](QWidget& form) {
        Retype(Find(form, "loginName"), name);
        QTest::keyClick(&form, Qt::Key_Return);
    };
}

void PressEnter(QWidget& form)
{
    QTest::keyClick(&form, Qt::Key_Return);
}

class SystemUserDialog : public TNetworkDatabaseTest {
protected:
    void SetUp() override
    {
        TNetworkDatabaseTest::SetUp();
        // A fatal failure in SetUp() keeps the test body from running, so no test works on a
        // database that the supervisor failed to open.
        ASSERT_TRUE(station_.OpenAs(kSupervisorName));
    }

    static QStringList Rows(const QListWidget& list)
    {
        QStringList rows;
        for (int row = 0; row < list.count(); ++row)
            rows << list.item(row)->text();
        return rows;
    }

    // Makes the single row with exactly this text current. The assertion ends only this helper,
    // not the test that called it.
    static void Select(QListWidget& list, const QString& name)
    {
        const auto found = list.findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list.setCurrentItem(found.front());
    }

    static void Click(QWidget& dialog, const char* button)
    {
        QTest::mouseClick(Find<QPushButton>(dialog, button), Qt::LeftButton);
    }

    TFormsByHand forms_{session_};
};

TEST_F(SystemUserDialog, AddsAUserWithoutTheBlanksOfHisNameAndAsksAgainForAReservedOrTakenOne)
{
    TSystemUserDialog dialog(session_, nullptr);
    ASSERT_TRUE(dialog.IsReady());
    ShowActive(dialog);
    auto* names = Find<QListWidget>(dialog, "loginNames");
    EXPECT_EQ(Rows(*names), QStringList({"ANN", "BOB", "CY", "Public", "Supervis"}));
    // A letter goes to the first name that begins with it.
    names->setFocus();
    QTest::keyClick(names, Qt::Key_C);
    EXPECT_EQ(names->currentItem()->text(), QStringLiteral("CY"));

    // One click on Add uses up all four hands. "public" and "bob" are refused and the form is
    // opened anew after each, "d a n" is accepted as "dan", and the last hand confirms the member
    // form that follows.
    forms_.hands = {TypeName("public"), TypeName("bob"), TypeName("d a n"), PressEnter};
    Click(dialog, "add");
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Illegal user name", "Duplicate name"));
    EXPECT_EQ(forms_.opened, 4) << "three for the user, one for the member";
    // The list is sorted without regard to case: "dan" stands between "CY" and "Public".
    EXPECT_EQ(Rows(*names), QStringList({"ANN", "BOB", "CY", "dan", "Public", "Supervis"}));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(SystemUserDialog, TheSupervisorIsOnlyOfferedAClearedPasswordAndADoubleClickModifies)
{
    TSystemUserDialog dialog(session_, nullptr);
    ShowActive(dialog);
    auto* names = Find<QListWidget>(dialog, "loginNames");

    Select(*names, QStringLiteral("Supervis"));
    Click(dialog, "modify");
    // For the supervisor a message box takes the place of the form, hence one box and no opening.
    ASSERT_EQ(user_.boxes.size(), 1U);
    EXPECT_EQ(user_.boxes[0].caption, "Modify System User");
    EXPECT_EQ(forms_.opened, 0);

    forms_.hands = {TypeName("CYRIL")};
    Select(*names, QStringLiteral("CY"));
    const QRect cell = names->visualItemRect(names->currentItem());
    // The plain click comes first, as it does under a real double click. One opening in all shows
    // that it opens nothing by itself.
    QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(names->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(forms_.opened, 1);
    EXPECT_EQ(Rows(*names), QStringList({"ANN", "BOB", "CYRIL", "Public", "Supervis"}));
}

TEST_F(SystemUserDialog, DeletingAUserKeepsHisMailbox)
{
    // The mailbox is a file named after the login name, written before the deletion so that there
    // is something to lose.
    const std::string mailbox = directory_ + "User/BOB.MSG";
    WriteFile(mailbox, AsBytes("alarms"));
    TSystemUserDialog dialog(session_, nullptr);
    ShowActive(dialog);
    auto* names = Find<QListWidget>(dialog, "loginNames");

    Select(*names, QStringLiteral("BOB"));
    // The answer is laid ready before the click, because the question is put while the click is
    // still being handled.
    user_.answers = {Answer::Yes};
    Click(dialog, "delete");
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Delete BOB?"));
    EXPECT_EQ(Rows(*names), QStringList({"ANN", "CY", "Public", "Supervis"}));
    EXPECT_TRUE(FileExists(mailbox));
}

TEST_F(SystemUserDialog, IsRefusedWhileAnotherWorkstationSetsUpTheUsers)
{
    // The child process plays the other workstation. It takes the write lock on the users table,
    // signals, and waits for the parent; the lock is a local object, so it is held until that wait
    // is over and the function returns.
    TChildProcess other([&](const TProcessLink& parent) {
        if (!station_.OpenAs(kSupervisorName))
            return false;
        const TRecordLock lock(session_.engine, Mapper::Misc, misc::kUsersTableLock, LockType::Write);
        parent.Signal();
        return lock && parent.AwaitSignal();
    });
    // Without this wait the dialog could be built before the other process holds the lock.
    ASSERT_TRUE(other.AwaitSignal());
    {
        const TSystemUserDialog dialog(session_, nullptr);
        EXPECT_FALSE(dialog.IsReady());
    }
    ASSERT_EQ(user_.boxes.size(), 1U);
    EXPECT_EQ(user_.boxes[0].caption, "Lock Failed");
    EXPECT_EQ(
        user_.boxes[0].text,
        "Another user's activity is preventing you from performing this action.  Please try again later.");
    // The child is let go and its outcome checked before the second dialog is built, which needs
    // the lock to be free.
    other.Signal();
    EXPECT_TRUE(other.Succeeds());

    const TSystemUserDialog dialog(session_, nullptr);
    EXPECT_TRUE(dialog.IsReady()) << "once the other has closed it";
}

TEST_F(SystemUserDialog, OffersTheNetworksDirectoryOnlyWhenTheNetworkHasOne)
{
    {
        TSystemUserDialog dialog(session_, nullptr);
        ShowActive(dialog);
        EXPECT_FALSE(Find<QPushButton>(dialog, "useBindery")->isVisible());
    }
    NetLibraryBinding binding(session_);
    binding.BindNetworkLibrary();
    ASSERT_TRUE(binding.IsBound());
    TSystemUserDialog dialog(session_, nullptr);
    ShowActive(dialog);
    auto* use = Find<QPushButton>(dialog, "useBindery");
    EXPECT_TRUE(use->isVisible());
    EXPECT_EQ(use->text(), QStringLiteral("&Use Accounts"));

    // It offers this machine's accounts, and a cancel takes none of them.
    const NetworkDirectory accounts = binding.ReadBindery();
    // Has to be in place before the click, which returns only after the network's dialog has
    // closed. The accounts differ from machine to machine, so the expected count comes from the
    // directory just read.
    const TWhenShown offered("networkUsers", [&](QWidget* network) {
        EXPECT_EQ(static_cast<std::size_t>(Find<QListWidget>(*network, "networkUserList")->count()),
                  accounts.users.size() + accounts.groups.size());
        QTest::keyClick(network, Qt::Key_Escape);
    });
    QTest::mouseClick(use, Qt::LeftButton);
    EXPECT_TRUE(offered.Ran());
    // The five names of the start: the cancel added nobody.
    EXPECT_EQ(Find<QListWidget>(dialog, "loginNames")->count(), 5);
    session_.services.network = nullptr;
}

TEST_F(SystemUserDialog, TakesInAChosenAccountThroughTheUseButton)
{
    NetLibraryBinding binding(session_);
    binding.BindNetworkLibrary();
    ASSERT_TRUE(binding.IsBound());
    const NetworkDirectory accounts = binding.ReadBindery();
    // Compares by the login names' own rule, not byte by byte, with the five users that the
    // database starts with.
    const auto taken = [](std::string_view name) {
        return std::ranges::any_of(
            std::initializer_list<std::string_view>{kSupervisorName, kPublicName, "ANN", "BOB", "CY"},
            [&](std::string_view user) { return CompareLoginNames(name, user) == 0; });
    };
    // Finds the first account that can become a new user: its name, cut to the login name's
    // length, must be valid, and it must not belong to a user already there. With the accounts
    // "ANN" and "dora", place would stop at 1.
    std::size_t place = 0;
    while (place < accounts.users.size() &&
           (!IsValidName(accounts.users[place].name.substr(0, kLoginNameLength)) ||
            taken(accounts.users[place].name)))
        ++place;
    // If no account fits, place equals the size, and the test has to end before it is used as an
    // index.
    ASSERT_LT(place, accounts.users.size()) << "an account whose name can be a login name";
    const NetworkUser& account = accounts.users[place];
    const QString login = QString::fromLatin1(account.name.substr(0, kLoginNameLength));

    TSystemUserDialog dialog(session_, nullptr);
    ShowActive(dialog);
    const TWhenShown offered("networkUsers", [&](QWidget* network) {
        auto* list = Find<TNetworkUserList>(*network, "networkUserList");
        // The groups come before the users in the list, so the account's index has to be turned
        // into its row.
        QListWidgetItem* item = list->item(list->RowOfUser(place));
        // A row scrolled out of sight lies outside the viewport, where the click would miss it.
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        QTest::keyClick(network, Qt::Key_Return);
    });
    // "Dora Diaz" gives "Dora". Without a blank, find() returns npos and the whole description is
    // taken; an empty one stays empty, and the display name is then not compared.
    const std::string firstWord = account.description.substr(0, account.description.find(' '));
    // The first hand meets the system user form, the second the member form. Both refer to locals
    // of the test, which outlive them because the click below runs both to their end.
    forms_.hands = {[&](QWidget& form) {
                        EXPECT_EQ(form.windowTitle(), QStringLiteral("Add System User"));
                        EXPECT_EQ(Find<QLineEdit>(form, "loginName")->text(), login);
                        EXPECT_EQ(Find<QLabel>(form, "fullName")->text(), FromAnsi(account.description));
                        PressEnter(form);
                    },
                    [&](QWidget& form) {
                        EXPECT_EQ(form.windowTitle(), QStringLiteral("Add Database Member"));
                        EXPECT_EQ(Find<QLabel>(form, "fullName")->text(), FromAnsi(account.description));
                        if (!firstWord.empty()) {
                            EXPECT_EQ(Find<QLineEdit>(form, "displayName")->text(),
                                      FromAnsi(firstWord.substr(0, UserSetupRecord::kDisplayNameLength)));
                        }
                        PressEnter(form);
                    }};
    QTest::mouseClick(Find<QPushButton>(dialog, "useBindery"), Qt::LeftButton);
    EXPECT_TRUE(offered.Ran());
    EXPECT_EQ(forms_.opened, 2);
    EXPECT_TRUE(Rows(*Find<QListWidget>(dialog, "loginNames")).contains(login));
    // Read anew from the system file, so the name is shown to be stored and not merely listed.
    TUserNameTable names;
    ASSERT_TRUE(names.Read(session_.systemFile));
    EXPECT_TRUE(names.Find(account.name.substr(0, kLoginNameLength)));
    // Takes the network service out of the session while the local binding still lives.
    session_.services.network = nullptr;
}

/// Counts the views' searches that the frame has redone.
class TCountingFrame : public TFrame {
public:
    // Only counts; the search itself is not run.
    void RecomputeViewSearches() override { ++recomputed; }
    int recomputed = 0;
};

TEST_F(SystemUserDialog, HasTheViewsSearchAgainAfterwardsAndOpensOnlyForTheSupervisor)
{
    TCountingFrame frame;
    // Puts the counting frame into the session for this test. It is declared after the frame, so
    // it is destroyed first.
    const TScopedValue<TFrame*> useFrame(session_.services.frame, &frame);
    // The setup is left by Escape with nothing changed, and the views are still made to search
    // once.
    const TWhenShown done("systemUserSetup", [](QWidget* setup) { QTest::keyClick(setup, Qt::Key_Escape); });
    RunSystemUserSetup(nullptr);
    EXPECT_TRUE(done.Ran());
    EXPECT_EQ(frame.recomputed, 1);

    // An ordinary user gets a beep and no dialog, and the search count stays at 1.
    ASSERT_TRUE(station_.OpenAs("ANN"));
    RunSystemUserSetup(nullptr);
    EXPECT_EQ(user_.beeps.size(), 1U);
    EXPECT_EQ(forms_.opened, 0);
    EXPECT_EQ(frame.recomputed, 1);
}

TEST(SystemUserHelp, EachDialogOpensItsOwnSectionOfTheUsersPage)
{
    const struct {
        HelpContext context;
        std::uint32_t number;
        const char* page;
        const char* anchor;
    } cases[] = {
        {kSystemUserSetupHelp, 265, "users.md", "system-user-setup"},
        {kUserSetupHelp, 355, "users.md", "adding-and-changing-users"},
        {kNetworkUsersHelp, 240, "users.md", "taking-in-the-networks-users"},
        // The menu command's own topic.
        {HelpContext{static_cast<std::uint32_t>(CommandId::NetworkUserSetup)}, 7300, "frame.md",
         "the-options-menu"},
    };
    // Each context is checked twice: its number against the literal, and the page and anchor that
    // the manual's index finds for it.
    for (const auto& [context, number, page, anchor] : cases) {
        EXPECT_EQ(context, HelpContext{number}) << anchor;
        EXPECT_EQ(THelpIndex::Manual().Find(context),
                  (HelpTopic{QString::fromLatin1(page), QString::fromLatin1(anchor)}))
            << anchor;
    }
}

}  // namespace
}  // namespace qv
