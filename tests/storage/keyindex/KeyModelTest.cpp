/*
 * Runs a long random series of inserts, deletes, walks and position queries on an index and
 * compares each answer with a sorted vector of rows. Run picks the operations by percentages until
 * its condition holds, then compares the whole stored index with the rows. The rows also predict
 * the serials of equal keys, and the current search decides which of them are visible. The
 * generator has a fixed seed, so a failure comes back at the same operation.
 */
#include "IndexFixture.h"

#include <algorithm>
#include <numeric>
#include <random>

namespace qv {

namespace {

/// Does everything to the index and to a sorted list alike.
class KeyModel : public TKeyIndexTest {
protected:
    // The members are in the order of the index: by value, then by serial. The defaulted
    // comparison depends on that.
    struct Row {
        std::uint32_t value = 0;
        std::uint32_t serial = 0;
        RecordId entry = 0;

        auto operator<=>(const Row&) const = default;
        IndexItem Item() const { return {entry, Key(value, serial)}; }
    };

    /// Percentages; the rest of the operations are walks and positions.
    struct Mix {
        int inserts;
        int deletes;
    };

    KeyModel()
    {
        // Shuffled, so that the entry numbers have nothing to do with the order of the keys.
        std::iota(unused_.begin(), unused_.end(), 1);
        std::ranges::shuffle(unused_, random_);
        gCurrentSearch = &search_;
    }

    void Run(Mix mix, const std::function<bool()>& done, const std::function<std::uint32_t()>& newValue)
    {
        while (!done() && !HasFailure()) {
            const int choice = Below(100);
            // Also true for the very first operation, so there is a search before anything is
            // walked.
            if (operations_++ % 3000 == 0)
                ChangeSearch();
            if (choice < mix.inserts)
                Insert(newValue());
            else if (choice < mix.inserts + mix.deletes)
                Delete();
            else if (Below(8) == 0)
                CheckPosition();
            else
                CheckWalk();
        }
        ASSERT_FALSE(HasFailure()) << "at operation " << operations_;

        const StoredIndex stored = InspectIndex(database_, kSerialIndex);
        EXPECT_TRUE(std::ranges::equal(stored.items, rows_, {}, {}, &Row::Item));
    }

    int Below(std::size_t limit) { return static_cast<int>(random_() % limit); }
    int Size() const { return static_cast<int>(rows_.size()); }

    // The place of the first row whose value is not below the given one, or Size() if there is
    // none.
    int FirstFrom(std::uint32_t value) const
    {
        return static_cast<int>(std::ranges::lower_bound(rows_, value, {}, &Row::value) - rows_.begin());
    }

    /// At or near a key of the index.
    std::uint32_t SomeValue() { return rows_.empty() ? 5 : rows_[Below(rows_.size())].value + Below(3) - 1; }

    void Insert(std::uint32_t value)
    {
        if (unused_.empty())
            return;
        const auto result = keys_.Insert(kSerialIndex, Key(value), unused_.back());
        // An insert may be refused only when byte 10 of the header has reached 253. The rows and
        // the unused entry stay as they are, so the later comparisons also prove that the refused
        // insert left nothing behind.
        if (!result) {
            EXPECT_EQ(FailureOf(result), Error::WriteFailed);
            EXPECT_THAT(user_.TakeTexts(), testing::ElementsAre("Maximum number of entries reached."));
            EXPECT_EQ(Stored(HeaderRecordOf(kSerialIndex)).at(10), 253);
            ++refusals_;
            return;
        }
        EXPECT_EQ(result, unused_.back());
        // The new row goes behind its equals. The first of them has serial 0, the others take the
        // next number of one counter for the whole index: inserting 5, 5, 7, 7 gives the serials
        // 0, 1, 0, 2. The counter does not go back when rows are deleted.
        const int end = FirstFrom(value + 1);
        const bool meetsEqual = end > 0 && rows_[end - 1].value == value;
        rows_.insert(rows_.begin() + end, {value, meetsEqual ? ++lastSerial_ : 0, unused_.back()});
        unused_.pop_back();
    }

    void Delete()
    {
        if (rows_.empty())
            return;
        const auto row = rows_.begin() + Below(rows_.size());
        EXPECT_EQ(keys_.Delete(kSerialIndex, Key(row->value), row->entry), row->entry);
        // Goes to the end, where Insert takes its entries from, so a freed number is soon used
        // again.
        unused_.push_back(row->entry);
        rows_.erase(row);
    }

    void ChangeSearch()
    {
        // The spacing sets how many entries are visible: 1 shows them all, 900 about one in 450,
        // which leaves many leaves without a visible entry.
        const int spacing = std::array{1, 2, 40, 900}[Below(4)];
        search_.result.Clear();
        for (int entry = 1; entry <= kMaxEntryId; entry += 1 + Below(spacing))
            search_.result.Add(entry);
    }

    /// A seek, then steps that turn round now and then.
    void CheckWalk()
    {
        if (rows_.empty())
            return;
        const Skip skip = Below(2) == 0 ? Skip::Hidden : Skip::Nothing;
        // Done only now and then, so that walks also meet a mask that is missing or older than the
        // last change.
        if (Below(4) == 0)
            keys_.BuildVisibleMask();
        // Gives the next row in the direction that the walk may show. The places -1 and Size()
        // stand for having run off an end; a step back from there gives the outermost row again.
        const auto step = [&](int at, int direction) {
            do
                at = std::clamp(at + direction, -1, Size());
            while (at >= 0 && at < Size() && skip == Skip::Hidden && !IsVisible(rows_[at].entry));
            return at;
        };
        const auto expected = [&](int at) {
            return at >= 0 && at < Size() ? std::optional(rows_[at].Item()) : std::nullopt;
        };

        const std::uint32_t value = SomeValue();
        // Starts one row early, because the first row at or after the value may itself be the
        // answer.
        int at = step(FirstFrom(value) - 1, 1);
        EXPECT_EQ(keys_.Next(Key(value), skip), expected(at));
        for (int direction = Below(2) * 2 - 1, steps = Below(12); steps > 0; --steps) {
            direction = Below(5) == 0 ? -direction : direction;
            at = step(at, direction);
            EXPECT_EQ(direction > 0 ? keys_.Next(skip) : keys_.Prev(skip), expected(at));
        }
    }

    void CheckPosition()
    {
        const auto isVisible = [](const Row& row) { return IsVisible(row.entry); };
        const std::uint32_t value = SomeValue();
        const auto at = rows_.begin() + FirstFrom(value);
        // The key asked for has serial 0. If the first of several equal rows was deleted, the
        // others have higher serials and the key counts as absent.
        const bool present = at != rows_.end() && at->value == value && at->serial == 0;
        const auto before = std::count_if(rows_.begin(), at, isVisible);

        ASSERT_TRUE(keys_.SwitchIndex(std::nullopt, kSerialIndex));
        EXPECT_EQ(keys_.VisibleCount(), before + std::count_if(at, rows_.end(), isVisible));
        const KeyPosition position = keys_.Position(Key(value)).value();
        EXPECT_EQ(position.present, present);
        // A present key adds one even if its entry is hidden. With three visible rows before it
        // the count is 4 either way, and GetNth(4) gives the next visible row.
        EXPECT_EQ(position.count, before + present);
        if (const auto next = std::find_if(at, rows_.end(), isVisible); next != rows_.end()) {
            EXPECT_EQ(keys_.GetNth(static_cast<int>(before) + 1).value().item, next->Item());
        }
        ASSERT_TRUE(keys_.SwitchIndex(kSerialIndex, std::nullopt));
    }

    std::mt19937 random_{21};
    std::vector<Row> rows_;
    std::vector<RecordId> unused_ = std::vector<RecordId>(kMaxEntryId);
    std::uint32_t lastSerial_ = 0;
    int operations_ = 0;
    int refusals_ = 0;
};

}  // namespace

TEST_F(KeyModel, AgreesWithASortedListUpToTheFullSizeAndBack)
{
    const auto fewValues = [&] { return 1 + Below(4); };
    const auto anyValue = [&] { return 1 + Below(70'000); };
    std::uint32_t top = 10;
    const auto risingValue = [&] { return top += Below(3); };
    // Testing for equality is enough, since an operation changes the size by at most one.
    const auto untilSize = [&](int size) { return [this, size] { return Size() == size; }; };

    // Runs of equal keys that are longer than a leaf; then in and out of the second level.
    Run({70, 20}, untilSize(4000), fewValues);
    // With four values, 4000 rows make runs of about 1000 equal keys, while a leaf holds 508.
    Run({20, 70}, untilSize(0), fewValues);
    for (int round = 0; round < 3; ++round) {
        Run({60, 30}, untilSize(800), anyValue);
        Run({30, 60}, untilSize(0), anyValue);
    }

    // Rising keys leave every leaf half empty, so the page ids run out before the entry numbers do.
    Run(
        {94, 0}, [&] { return refusals_ == 3; }, risingValue);
    // The end is fixed when the lambda is made, before Run starts. These operations work on an
    // index that has just refused inserts.
    Run(
        {47, 47}, [&, end = operations_ + 30'000] { return operations_ == end; }, anyValue);
    Run({4, 90}, untilSize(0), anyValue);
    // Guards against conditions that are met too early and would make the test pass with little
    // done.
    EXPECT_GE(operations_, 200'000);
}

}  // namespace qv
