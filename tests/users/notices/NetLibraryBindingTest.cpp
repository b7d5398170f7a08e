/*
 * Runs the binding to the network library against a spool file, a forked second workstation and
 * small substitute libraries. A save or SendQVNetMessage puts notices out; at the other
 * workstation the descriptor becomes readable, ProcessPotentialMsg takes them in, and the receiver
 * passes them to the recording frame and the alarm desk. The two processes keep in step through
 * signals, since BOB has to be forked and bound before ANN binds.
 */
#include "users/notices/NetLibraryBinding.h"

#include "platform/Accounts.h"
#include "storage/settings/Profile.h"
#include "support/Alarms.h"
#include "support/ChildProcess.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "users/StatusBlock.h"
#include "users/notices/RecordingFrame.h"

#include <filesystem>

#include <poll.h>
#include <pwd.h>

namespace qv {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// A timeout gives 0 and an error -1, and both count as not readable. The binding must have a
// descriptor, since value() throws without one.
bool AwaitReadable(const NetLibraryBinding& binding, std::chrono::milliseconds time)
{
    pollfd source{.fd = binding.Descriptor().value(), .events = POLLIN};
    return poll(&source, 1, static_cast<int>(time.count())) == 1;
}

class Binding : public TNetworkDatabaseTest {
protected:
    /// An event loop that gives up after the two seconds within which a notice must arrive.
    bool RunUntil(const std::function<bool()>& done)
    {
        // Waits in slices of 50 ms, so that done and the deadline are looked at again even when
        // nothing arrives. The last call of done counts what the final slice brought.
        const auto end = std::chrono::steady_clock::now() + 2s;
        while (!done() && std::chrono::steady_clock::now() < end)
            if (AwaitReadable(binding_, 50ms))
                binding_.ProcessPotentialMsg([&](ByteView notice) { receiver_.OnNetworkMessage(notice); });
        return done();
    }

    /// BOB's workstation. Start it before this one binds: a forked process shares the library's state.
    TChildProcess StartBob(const std::function<bool()>& work)
    {
        // The child works on its own copy of the fixture, so what its frame hears stays apart from
        // the parent's. It signals even when the login failed, or the parent would wait in vain,
        // and gives the failure in its result.
        return TChildProcess([this, work](const TProcessLink& parent) {
            const bool isOpen = station_.OpenAs("BOB");
            binding_.BindNetworkLibrary();
            parent.Signal();
            return isOpen && binding_.IsBound() && parent.AwaitSignal() && work();
        });
    }

    void BindAndRelease(const TChildProcess& bob)
    {
        ASSERT_TRUE(bob.AwaitSignal());
        binding_.BindNetworkLibrary();
        ASSERT_TRUE(binding_.IsBound());
        bob.Signal();
    }

    static EntryEdit ForAnnAndBob()
    {
        return [](EntryBuffers& entry) {
            entry.whoCat.items.assignees.sharedNames = MemberSet::Of({kAnn, kBob});
        };
    }

    TAlarmDesk desk_;
    TRecordingFrame frame_;
    TNoticeReceiver receiver_{session_, frame_, desk_.check};
    NetLibraryBinding binding_{session_};
};

TEST_F(Binding, AnnouncesAnotherWorkstationsSavesWithinTwoSeconds)
{
    TChildProcess bob = StartBob([] {
        const EntryEdit urgent = [](EntryBuffers& entry) { entry.header.flagByte.Set(EntryFlag::Urgent); };
        return AddEntry(EntryType::Task, "Lunch", ForAnnAndBob() + On(March(12)) + WithAlarm(kNoon)) == 1 &&
               AddEntry(EntryType::Message, "Call me", SentTo({kAnn}) + urgent) == 2;
    });
    BindAndRelease(bob);
    // BOB has finished before the two seconds begin, so his notices wait until RunUntil takes
    // them.
    ASSERT_TRUE(bob.Succeeds());

    EXPECT_TRUE(RunUntil([&] { return frame_.search.result == TEntryBitmap::Of({1, 2}); }));
    EXPECT_THAT(frame_.newMessages, testing::Contains(2));
    ASSERT_EQ(desk_.shown.size(), 1U);
    EXPECT_EQ(desk_.shown[0].Text(), "Call me");
    EXPECT_EQ(gStatusBlock.nextAlarm, March(12, kNoon));
}

TEST_F(Binding, CarriesAllThatTwoWorkstationsSaveAtOnce)
{
    constexpr std::size_t kEach = 25;
    const auto saveAndListen = [&] {
        TEntryBitmap own;
        for (std::size_t count = 0; count < kEach; ++count)
            own.Add(AddEntry(EntryType::Task, "Both", ForAnnAndBob() + On(March(12)) + WithAlarm(kNoon)));
        const auto heardAll = [&] { return frame_.search.CountResult() == kEach; };
        // Each round allows two seconds more, but only after something new was heard: 25 notices
        // may take longer than that in all, while a silence of two seconds fails.
        for (std::size_t heard = 0; !heardAll(); heard = frame_.search.CountResult())
            if (!RunUntil([&] { return frame_.search.CountResult() > heard; }))
                return false;
        // The view holds the other workstation's entries alone, as a binding does not deliver its
        // own notices.
        return own.Count() == kEach && !own.Intersects(frame_.search.result);
    };
    TChildProcess bob = StartBob(saveAndListen);
    BindAndRelease(bob);
    EXPECT_TRUE(saveAndListen());
    EXPECT_TRUE(bob.Succeeds());
    // Each entry is for both members, so each mailbox holds 25 + 25 = 50 alarms.
    EXPECT_EQ(AlarmsOf("ANN").size(), 2 * kEach);
    EXPECT_EQ(AlarmsOf("BOB").size(), 2 * kEach);
}

TEST_F(Binding, WakesForALocalWriteAndPollsForTheRest)
{
    binding_.BindNetworkLibrary();
    const auto process = [&] { binding_.ProcessPotentialMsg([](ByteView) { ADD_FAILURE() << "its own"; }); };
    ASSERT_TRUE(AwaitReadable(binding_, 2s)) << "though nothing was written here";
    process();
    binding_.SendQVNetMessage({});
    // Processing has to use up the readiness: a descriptor that stayed readable would bring the
    // count to 10.
    int wakes = 0;
    for (; wakes < 10 && AwaitReadable(binding_, 0ms); ++wakes)
        process();
    EXPECT_GT(wakes, 0);
    EXPECT_LT(wakes, 10) << "an event loop would spin";
}

TEST_F(Binding, UsesTheSpoolOfTheOpenSystemUnlessTheSettingsNameAnother)
{
    binding_.BindNetworkLibrary();
    EXPECT_TRUE(FileExists(Path("User/QVNET.SPL")));
    ASSERT_TRUE(MakeDirectories(Path("Branch/")) && MakeDirectories(Path("Chosen/")));
    // The path changes without a new bind, so the spool's place has to follow the open system at
    // the send and not stay as it was at the binding.
    session_.systemFile.SetPath(Path("Branch/QV21USR.DEF"));
    binding_.SendQVNetMessage({});
    EXPECT_THAT(ReadFile(Path("User/QVNET.SPL")), IsEmpty());
    EXPECT_FALSE(ReadFile(Path("Branch/QVNET.SPL")).empty());

    TProfile settings = TProfile::OpenWorkstationProfile();
    settings.SetSection("QVNET");
    ASSERT_TRUE(settings.WriteString("Path", Path("Chosen")));
    binding_.BindNetworkLibrary();
    EXPECT_TRUE(FileExists(Path("Chosen/QVNET.SPL")));
}

TEST_F(Binding, NamesTheNetworkAndItsPeople)
{
    binding_.BindNetworkLibrary();
    EXPECT_THAT(binding_.NetworkName().value_or(""), testing::StartsWith("Shared directory"));
    EXPECT_EQ(binding_.NameOfNameService(), "Accounts");
    const std::vector<NetworkUser> users = binding_.ReadBindery().users;
    if (users.empty() && ListAccounts().people.empty())
        GTEST_SKIP() << "this machine has nobody who can log in";
    ASSERT_THAT(users, testing::Not(IsEmpty())) << "the machine's accounts";
    // A name that the system does not find must be one cut to 12 characters; the others must
    // belong to accounts numbered from 1000 up.
    for (const NetworkUser& user : users)
        if (const passwd* account = getpwnam(user.name.c_str()))
            EXPECT_GE(account->pw_uid, 1000U) << user.name;
        else
            EXPECT_EQ(user.name.size(), 12U) << user.name;
}

TEST_F(Binding, WorksAloneWithoutALibraryThatLoads)
{
    binding_.BindNetworkLibrary(directory_);
    EXPECT_THAT(user_.boxes, IsEmpty());

    // The absent library above is passed over in silence; a file that is there but does not load
    // is reported in a box.
    WriteFile(Path("libqvnet.so"), Bytes(100));
    binding_.BindNetworkLibrary(directory_);
    ASSERT_EQ(user_.boxes.size(), 1U);
    EXPECT_EQ(user_.boxes[0].caption, "libqvnet.so - invalid ELF header");

    EXPECT_EQ(session_.services.network, nullptr);
    EXPECT_FALSE(binding_.Descriptor() || binding_.NetworkName() || binding_.NameOfNameService());
    EXPECT_NE(AddEntry(EntryType::Task, "Alone", On(March(12)) + WithAlarm(kNoon)), 0U);
    EXPECT_THAT(desk_.TickAt(March(12, kNoon)), ElementsAre("Alone"));
}

TEST_F(Binding, StartsAnotherLibraryOnlyWhenItIsCompleteAndWilling)
{
    const struct {
        const char* library;
        const char* refused;
        // What the library has noted at the end: nothing from the incomplete one, no shut after a
        // refused init, and a single shut after a refused open although ShutDownNet is called
        // again below.
        std::string_view calls;
    } cases[] = {
        {"libincomplete_net.so", "", ""},
        {"libminimal_net.so", "init", "init "},
        {"libminimal_net.so", "open", "init open shut "},
        {"libminimal_net.so", "", "init open listen send shut "},
    };
    for (const auto& [library, refused, calls] : cases) {
        std::filesystem::remove(Path("libqvnet.so"));
        std::filesystem::create_symlink(ProgramDirectory() + library, Path("libqvnet.so"));
        // The library appends to this variable, so it must exist before the first call.
        setenv("QV_CALLS", "", 1);
        setenv("QV_REFUSE", refused, 1);
        binding_.BindNetworkLibrary(directory_);
        binding_.SendQVNetMessage({});
        binding_.ProcessPotentialMsg({});
        EXPECT_FALSE(binding_.Descriptor() || binding_.NameOfNameService());
        EXPECT_THAT(binding_.ReadBindery().users, IsEmpty());
        if (binding_.IsBound()) {
            // The library fills the whole buffer with 'n' and writes no terminator, so the binding
            // has to end the name itself.
            EXPECT_EQ(binding_.NetworkName(), std::string(39, 'n'));
        }
        binding_.ShutDownNet();
        EXPECT_EQ(std::getenv("QV_CALLS"), calls);
        EXPECT_EQ(session_.services.network, nullptr);
    }
    EXPECT_THAT(user_.boxes, IsEmpty());
}

}  // namespace
}  // namespace qv
