/*
 * Passes numbered notices between TSpool objects that share one file, each receiving what the
 * others sent since it was opened. The tests then disturb this with torn writes, killed processes,
 * a damaged file, a held lock and simultaneous writers. A notice that could not be written stays
 * with its sender until a later Flush().
 */
#include "qvnet/Spool.h"

#include "platform/Faults.h"
#include "platform/File.h"
#include "storage/Layout.h"
#include "support/ChildProcess.h"
#include "support/Sandbox.h"

#include <filesystem>
#include <set>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Every byte depends on the number, so that a mixture of two notices is none.
RawNotice Notice(int number)
{
    // The low and high byte of the number alternate: 906 is 0x038A and fills the notice with 8A 03
    // 8A 03.
    RawNotice notice;
    for (std::size_t i = 0; i < notice.size(); ++i)
        notice[i] = static_cast<std::uint8_t>(number >> (i % 2 * 8));
    return notice;
}

std::vector<int> Receive(TSpool& spool)
{
    std::vector<int> numbers;
    for (const RawNotice& notice : spool.Receive()) {
        // The number is read from the first two bytes, and the whole notice is then compared with
        // a newly built one to expose a mixture.
        numbers.push_back(*Decode<std::uint16_t>(notice));
        EXPECT_EQ(notice, Notice(numbers.back()));
    }
    return numbers;
}

class Spool : public TSandbox {
protected:
    // Must be declared before the two spools, as members are initialised in this order and both
    // use the path.
    const std::string path_ = Path("QVNET.SPL");
    TSpool ann_{path_};
    TSpool bob_{path_};
};

TEST_F(Spool, GivesEachNoticeOnceToTheOthersWhoWereThere)
{
    ann_.Send(Notice(1));
    // Opened after notice 1, so its first is notice 2.
    TSpool late(path_);
    bob_.Send(Notice(2));
    ann_.Send(Notice(3));
    EXPECT_THAT(Receive(ann_), ElementsAre(2));
    EXPECT_THAT(Receive(bob_), ElementsAre(1, 3));
    EXPECT_THAT(Receive(late), ElementsAre(2, 3));
    EXPECT_THAT(Receive(bob_), IsEmpty());
}

TEST_F(Spool, StopsGrowingAndKeepsTheLatestWholeWhenAWriteIsTorn)
{
    for (int number = 1; number <= 5000; ++number)
        ann_.Send(Notice(number));
    InjectWriteFault(1, WriteFault::TearOnce);
    ann_.Send(Notice(5001));
    // 20 bytes at the front and 4096 places of 70 bytes each, however many notices are sent.
    EXPECT_EQ(std::filesystem::file_size(path_), 20U + 4096U * 70U);

    const std::vector<int> numbers = Receive(bob_);
    // The latest 4096 would be 906 to 5001, but the last one was torn, which leaves 4095.
    ASSERT_EQ(numbers.size(), 4095U);
    EXPECT_EQ(numbers.front(), 906);
    EXPECT_EQ(numbers.back(), 5000);
    ann_.Flush();
    EXPECT_THAT(Receive(bob_), ElementsAre(5001));
}

TEST_F(Spool, OutlivesAWriterThatIsKilled)
{
    // The child dies at its first write and then at its second. Neither time may notice 99 appear
    // or ann_ be blocked.
    for (const int nth : {1, 2}) {
        TChildProcess victim([&] {
            InjectWriteFault(nth, WriteFault::EndProcess);
            TSpool(path_).Send(Notice(99));
            return true;
        });
        ASSERT_EQ(victim.Wait(), TChildProcess::Outcome::Killed);
        ann_.Send(Notice(nth));
        EXPECT_THAT(Receive(bob_), ElementsAre(nth));
    }
}

TEST_F(Spool, StartsAfreshWhenTheFileIsLostOrSpoilt)
{
    const std::function<void()> mishaps[] = {
        [&] { std::filesystem::remove(path_); },
        [&] { std::filesystem::resize_file(path_, 10); },
        [&] { PatchFile(path_, 0, Bytes(200, 0xFF)); },
    };
    for (const auto& mishap : mishaps) {
        ann_.Send(Notice(1));
        // Shows in the later rounds that the spool works normally again after the previous mishap.
        ASSERT_THAT(Receive(bob_), ElementsAre(1));
        mishap();
        ann_.Send(Notice(2));
        EXPECT_THAT(Receive(bob_), ElementsAre(2));
    }
}

TEST_F(Spool, KeepsNoticesBackWhileAnotherSitsOnTheLock)
{
    TFile stuck;
    ASSERT_EQ(stuck.Open(path_, OpenMode::ReadWrite), FileError::None);
    ASSERT_EQ(stuck.Lock({0x7FFF'FFFF}), LockResult::Granted);
    ann_.Send(Notice(1));
    ann_.Send(Notice(2));
    stuck.Close();
    // The lock is gone, but the notices still wait in ann_ and reach the file only with Flush().
    EXPECT_THAT(Receive(bob_), IsEmpty());
    ann_.Flush();
    EXPECT_THAT(Receive(bob_), ElementsAre(1, 2));
}

TEST_F(Spool, LosesNothingOfWritersThatSendAtOnce)
{
    constexpr int kEach = 1000;
    std::deque<TChildProcess> writers;
    for (const int first : {0, kEach, 2 * kEach})
        writers.emplace_back([&](const TProcessLink& parent) {
            TSpool spool(path_);
            const bool started = parent.AwaitSignal();
            for (int number = first; number < first + kEach; ++number)
                spool.Send(Notice(number));
            // Notices held back because another writer had the lock would be lost when the process
            // ends, so each writer keeps flushing first.
            for (int poll = 0; poll < 100; ++poll)
                spool.Flush();
            return started;
        });
    std::ranges::for_each(writers, &TChildProcess::Signal);
    ASSERT_TRUE(std::ranges::all_of(writers, &TChildProcess::Succeeds));

    const std::vector<int> numbers = Receive(bob_);
    // All 3000 numbers differ and fit into the 4096 places, so a smaller set would mean a lost
    // notice.
    EXPECT_EQ(std::set(numbers.begin(), numbers.end()).size(), 3U * kEach);
}

}  // namespace
}  // namespace qv
