/*
 * Fixes what the user gets to see: the icon of a box, the moment it appears and the wording of
 * errors. ShowMessage reaches gMessenger at once or, between Defer and its matching Flush, by way
 * of gMessageQueue. The fixture's user_ records boxes and beeps and supplies the answers.
 * ErrorCode and gErrorReported are globals that the reporting functions change, so the tests set
 * them first.
 */
#include "storage/Messages.h"

#include "resources/Version.h"
#include "storage/MemoryReserve.h"
#include "storage/Text.h"
#include "support/Sandbox.h"

#include <new>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

using Messages = TSandbox;

TEST_F(Messages, TheIconFollowsSeverityAndButtonsAndOnlyConsentIsTrue)
{
    // A Notice gets the question mark as soon as there is something to choose; a Warning keeps its
    // own icon even then.
    const struct {
        Severity severity;
        Buttons buttons;
        Answer answer;
        Icon icon;
        bool result;
    } cases[] = {
        {Severity::Notice, Buttons::Ok, Answer::Ok, Icon::Information, true},
        {Severity::Notice, Buttons::OkCancel, Answer::Cancel, Icon::Question, false},
        {Severity::Notice, Buttons::YesNo, Answer::Yes, Icon::Question, true},
        {Severity::Warning, Buttons::OkCancel, Answer::Ok, Icon::Warning, true},
    };
    for (const auto& [severity, buttons, answer, icon, result] : cases) {
        user_.answers = {answer};
        EXPECT_EQ(ShowMessage("text", severity, "caption", buttons), result);
        EXPECT_EQ(user_.boxes.back().icon, icon);
        EXPECT_EQ(user_.boxes.back().caption, "caption");
    }
}

TEST_F(Messages, OnlyBeepWhileThereIsNoWindow)
{
    gBoxesAllowed = false;
    EXPECT_FALSE(ShowMessageRes(StringId::DuplicateName, Severity::Warning));
    EXPECT_THAT(user_.boxes, IsEmpty());
    EXPECT_THAT(user_.beeps, ElementsAre("Duplicate name"));
}

TEST_F(Messages, TheFirstFiveAreShownOnceAfterTheLastFlush)
{
    gMessageQueue.Flush();  // one too many does no harm
    gMessageQueue.Defer();
    gMessageQueue.Defer();
    // Nobody has answered a box that waits, so ShowMessage returns false. The sixth message is
    // dropped.
    for (const char* text : {"1", "2", "3", "4", "5", "6"})
        EXPECT_FALSE(ShowMessage(text, Severity::Notice, "Send Error"));
    // Defer and Flush nest: this one matches the inner Defer, so nothing is shown yet.
    gMessageQueue.Flush();
    ASSERT_THAT(user_.boxes, IsEmpty());

    gMessageQueue.Flush();
    gMessageQueue.Flush();
    // A box that waited keeps its own caption and icon.
    EXPECT_EQ(user_.boxes.at(0).caption, "Send Error");
    EXPECT_EQ(user_.boxes.at(0).icon, Icon::Information);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("1", "2", "3", "4", "5"));
}

TEST_F(Messages, APaneThatPaintsBehindABoxOpensNoSecondOne)
{
    struct TPaintingMessenger : TRecordingMessenger {
        Answer ShowBox(const MessageBox& box) override
        {
            // Plays a repaint while the box is up. Its Flush matches its own Defer, yet the
            // message has to wait until the first box is done.
            if (box.text == "first") {
                gMessageQueue.Defer();
                ShowMessage("from painting", Severity::Warning);
                gMessageQueue.Flush();
            }
            // The text is recorded after the nested calls, so a box opened from within them would
            // come first in the list.
            return TRecordingMessenger::ShowBox(box);
        }
    } painting;
    gMessenger = &painting;

    gMessageQueue.Defer();
    ShowMessage("first", Severity::Warning);
    gMessageQueue.Flush();
    EXPECT_THAT(painting.TakeTexts(), ElementsAre("first", "from painting"));
}

TEST_F(Messages, AReportIsShownWholeAndOnlyAFailureKeepsTheCode)
{
    const std::string context(300, 'p');
    ErrorCode = Error::FileCorrupted;
    // ReportFailure returns false and leaves ErrorCode for its callers to see; ReportError,
    // further down, clears the code and sets gErrorReported instead.
    const bool succeeded = ReportFailure(context, 1592, Module::UserDefFile);
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(ErrorCode, Error::FileCorrupted);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(context + " - file corrupted.\r\nError: 1592-100-112-" +
                                               Printf("%02d", gBuildNumber)));

    gErrorReported = false;
    ErrorCode = Error::FileExists;
    ReportError(kInternalError, 7, Module::KeyIndex);
    EXPECT_EQ(ErrorCode, Error::None);
    EXPECT_TRUE(gErrorReported);
    EXPECT_THAT(user_.TakeTexts(),
                ElementsAre(StartsWith("Quorvane error - Unknown error.\r\nError: 7-107-35-")));
}

// The sanitizer's allocator never calls a new-handler, so the test plays its part.
TEST_F(Messages, TheFirstLackOfMemoryCostsTheReserveAndTheSecondIsToldOnce)
{
    InstallMemoryReserve();
    // Does what operator new does when it finds no memory. The first call gives up the reserve
    // without a word; the second tells the user and removes the handler, after which a failing new
    // throws.
    std::get_new_handler()();
    EXPECT_THAT(user_.boxes, IsEmpty());
    EXPECT_EQ(ErrorCode, Error::None);

    std::get_new_handler()();
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Memory allocation failed."));
    EXPECT_EQ(ErrorCode, Error::OutOfMemory);
    EXPECT_EQ(std::get_new_handler(), nullptr);
}

}  // namespace
}  // namespace qv
