/*
 * Checks the reply that BuildResponse makes in place out of a received entry: its text and caret,
 * its addressee, rights and categories, and what it gives away of an entry closed to the reader.
 * SetUp makes BOB the current user and Received forms a message of ANN's without saving it. The
 * tests adjust that entry, call BuildResponse and read the same object afterwards, so a reply
 * replaces what it answers.
 */
#include "users/messages/Response.h"

#include "entries/Entry.h"
#include "support/OpenDatabase.h"

namespace qv {
namespace {

using testing::IsEmpty;

const std::string kRule(20, '-');
const std::string kPrefix = "Response To:  ";

/// BOB answers what ANN sent.
class ReplyText : public TNetworkDatabaseTest {
protected:
    void SetUp() override
    {
        TNetworkDatabaseTest::SetUp();
        ASSERT_TRUE(station_.OpenAs("BOB"));
    }

    // EveryoneViews lets BOB read the entry; without it the reply quotes nothing, as the last test
    // shows.
    TEntry Received(std::string text)
    {
        TEntry entry(session_);
        entry.InitNew(EntryType::Message);
        entry.Header().SetOwner(kAnn);
        entry.Header().rights.Set(Right::EveryoneViews);
        entry.buffers.text = std::move(text);
        return entry;
    }
};

TEST_F(ReplyText, StartsWithThePrefixOnceAndQuotesOnlyWhatFits)
{
    // With the prefix, the line "L", the rule and its line feeds, a text of this size makes a reply of the
    // greatest size that an entry takes.
    const std::size_t fullQuote = kMaxTextLength - kPrefix.size() - 1 - 26;
    // The first line stays "L", so the size grows in the quotation alone. A size below 2 would
    // wrap round in size - 2.
    const auto sized = [](std::size_t size) { return "L\n" + std::string(size - 2, 'y'); };
    const std::string longLine(600, 'x');

    // The caret stands after the prefix, the first line and two line feeds: for "Lunch?" 14 + 6 +
    // 2 = 22. The last two cases keep the text in one piece, and it stands at the end of the line
    // "L" instead: 14 + 1 = 15 with the prefix, and 1 without, since 14 + kMaxTextLength - 13
    // would be one too many.
    const struct {
        const char* name;
        std::string text;
        bool withOriginal;
        std::string expected;
        std::size_t caret;
    } cases[] = {
        {"quoted", "Lunch?\nAt noon", true, kPrefix + "Lunch?\n\n\n\n" + kRule + "\n\nLunch?\nAt noon", 22},
        {"quoted reply", kPrefix + "Lunch?\n\nYes", true,
         kPrefix + "Lunch?\n\n\n\n" + kRule + "\n\n" + kPrefix + "Lunch?\n\nYes", 22},
        {"first line only", "Lunch?\nAt noon", false, kPrefix + "Lunch?\n\n", 22},
        {"first line of a reply", kPrefix + "Lunch?\n\nYes", false, kPrefix + "Lunch?\n\n", 22},
        {"prefix in other letters", "response to: it", false, kPrefix + "response to: it\n\n", 31},
        {"empty", "", false, kPrefix + "\n\n", 16},
        {"long first line", longLine, false, kPrefix + std::string(512, 'x') + "\n\n", 528},
        {"long first line quoted", longLine, true,
         kPrefix + std::string(512, 'x') + "\n\n\n\n" + kRule + "\n\n" + longLine, 528},
        {"longest quotation", sized(fullQuote), true,
         kPrefix + "L\n\n\n\n" + kRule + "\n\n" + sized(fullQuote), 17},
        {"too long to quote", sized(fullQuote + 1), true, kPrefix + sized(fullQuote + 1), 15},
        {"no room for the prefix", sized(kMaxTextLength - 13), true, sized(kMaxTextLength - 13), 1},
    };
    for (const auto& [name, text, withOriginal, expected, caret] : cases) {
        SCOPED_TRACE(name);
        TEntry entry = Received(text);
        EXPECT_EQ(BuildResponse(entry, withOriginal), caret);
        EXPECT_EQ(entry.buffers.text, expected);
        EXPECT_LE(entry.buffers.text.size(), kMaxTextLength);
        // textSize is one more than the text's length, so it has to follow the new text: for the
        // empty original 16 + 1 = 17.
        EXPECT_EQ(entry.Header().textSize, entry.buffers.text.size() + 1);
    }
}

TEST_F(ReplyText, GoesToTheOwnerAndKeepsOnlyTheSharedCategories)
{
    // The reply goes to the old owner by his bit in the member sets; for a public owner that is
    // kPublicAssignee.
    const struct {
        MemberNumber owner;
        int bit;
    } owners[] = {{kAnn, kAnn}, {kPublicMember, kPublicAssignee}};
    for (const auto& [owner, bit] : owners) {
        SCOPED_TRACE(owner);
        TEntry entry = Received("Lunch?");
        entry.Header().SetOwner(owner);
        // A reference into the entry, so after the call it shows the reply's block.
        EntryWhoCatBlock& whoCat = entry.buffers.whoCat;
        whoCat.items.categories = {.personalNames = BitSet<30>::Of({1}), .sharedNames = BitSet<90>::Of({7})};
        whoCat.items.assignees.sharedNames = MemberSet::Of({kCy});
        whoCat.recipients.members = MemberSet::Of({kBob, kCy});
        whoCat.modifiers.members = MemberSet::Of({kCy});

        BuildResponse(entry, false);
        EXPECT_EQ(entry.Type(), EntryType::Message);
        EXPECT_EQ(entry.Header().Owner(), kBob);
        EXPECT_EQ(entry.recordId, 0U);
        EXPECT_FALSE(entry.oldBuffers.has_value());
        EXPECT_EQ(whoCat.items.categories, (CategorySet{.sharedNames = BitSet<90>::Of({7})}));
        EXPECT_TRUE(whoCat.items.assignees.IsEmpty());
        EXPECT_EQ(whoCat.recipients.members, MemberSet::Of({bit}));
        EXPECT_TRUE(whoCat.viewers.members.Has(bit));
        EXPECT_THAT(whoCat.modifiers.members.Elements(), IsEmpty());
        EXPECT_TRUE(entry.Header().rights.Has(Right::ViewShared));
        EXPECT_FALSE(entry.Header().rights.Has(Right::ModifyShared));
    }
}

TEST_F(ReplyText, LendsNothingOfAnEntryThatTheMemberMayNotView)
{
    TEntry entry = Received("Salary review\nYours is up.");
    entry.Header().rights.Clear(Right::EveryoneViews);
    entry.buffers.whoCat.viewers = {MemberSet::Of({kAnn})};
    ASSERT_FALSE(entry.CanView());
    // A hidden original counts as an empty one: 14 + 0 + 2 = 16, and nothing stands below the rule
    // although the quotation was asked for.
    EXPECT_EQ(BuildResponse(entry, true), 16U);
    EXPECT_EQ(entry.buffers.text, kPrefix + "\n\n\n\n" + kRule + "\n\n");
}

}  // namespace
}  // namespace qv
