#include "EndToEnd.h"
#include "support/Entries.h"

#include <string>
#include <thread>

namespace qv {
namespace {

using namespace std::chrono_literals;

TEST_F(TEndToEndTest, AViewsSavedSearchIsInForceWhenTheViewOpensAfterARestart)
{
    CreateDatabaseAs(kPublicName, "OFFICE", false, [] {
        ASSERT_NE(AddEntry(EntryType::Task, "Call the bank"), 0u);
        ASSERT_NE(AddEntry(EntryType::Task, "Mend the roof"), 0u);
    });

    // Task List, Search by Word for "bank", then the view's Save Settings with its search; and the end.
    const auto first = StartDesk({"-x" + Installed() + "OFFICE"});
    const std::string frame = AwaitFrame();
    ASSERT_FALSE(frame.empty()) << first->Errors();
    ASSERT_TRUE(AnswerViewChooser({"alt+t"})) << first->Errors();
    const std::string words = KeysUntilShown([&] { Type(frame, {"ctrl+w"}); }, "^Search by Word$");
    ASSERT_FALSE(words.empty()) << ShownTitles() << first->Errors();
    Xdotool({"windowfocus", "--sync", words});
    Xdotool({"type", "--delay", "50", "bank"});
    Type(words, {"Return"});
    ASSERT_TRUE(AwaitGone("^Search by Word$")) << first->Errors();

    const std::string save = KeysUntilShown(
        [&] {
            Type(frame, {"alt+v"});
            std::this_thread::sleep_for(500ms);
            Xdotool({"key", "v"});
        },
        "^Save Settings$");
    ASSERT_FALSE(save.empty()) << ShownTitles() << first->Errors();
    // A mnemonic clicks its check box a moment after the key.
    Type(save, {"alt+i"});
    std::this_thread::sleep_for(500ms);
    Type(save, {"Return"});
    ASSERT_TRUE(AwaitGone("^Save Settings$")) << first->Errors();
    Type(frame, {"alt+F4"});
    ASSERT_EQ(first->Wait(), 0) << first->Errors();

    // The start-up screen is asked again, and the Task List opens with the search: Select All takes the one
    // task that it shows, so Modify opens that task at once instead of asking about two.
    const auto second = StartDesk({"-x" + Installed() + "OFFICE"}, "again");
    const std::string again = AwaitFrame();
    ASSERT_FALSE(again.empty()) << second->Errors();
    ASSERT_TRUE(AnswerViewChooser({"alt+t"})) << second->Errors();
    const std::string task = KeysUntilShown(
        [&] {
            Type(again, {"alt+e"});
            std::this_thread::sleep_for(500ms);
            Xdotool({"key", "a"});
            std::this_thread::sleep_for(500ms);
            Type(again, {"ctrl+m"});
        },
        "^Task$");
    ASSERT_FALSE(task.empty()) << ShownTitles() << second->Errors();
    Type(task, {"Escape"});
    ASSERT_TRUE(AwaitGone("^Task$")) << second->Errors();
    Type(again, {"alt+F4"});
    EXPECT_EQ(second->Wait(), 0) << second->Errors();
}

}  // namespace
}  // namespace qv
