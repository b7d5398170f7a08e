/*
 * Moves two tasks from one database to another by way of a file, using the program's Export and
 * Import dialogs, and then reads the target database in the test's own process. The steps depend
 * on each other: each program must have quit before the next one starts, and the second must have
 * quit before the test opens the database itself.
 */
#include "EndToEnd.h"
#include "support/Consistency.h"
#include "support/Entries.h"

#include <set>
#include <string>
#include <thread>

namespace qv {
namespace {

using namespace std::chrono_literals;

TEST_F(TEndToEndTest, EntriesExportedThroughTheExportDialogAreImportedIntoAnotherDatabase)
{
    CreateDatabaseAs(kPublicName, "OFFICE", false, [] {
        ASSERT_NE(AddEntry(EntryType::Task, "Call the bank"), 0u);
        ASSERT_NE(AddEntry(EntryType::Task, "Mend the roof"), 0u);
    });
    // This database gets no entries of its own, so whatever is found in it at the end came through
    // the file.
    CreateDatabaseAs(kPublicName, "HOME");
    const std::string file = Installed() + "moved.exp";

    // File, Export Entries: the Task List's search, our own format, the file named; OK.
    const auto office = StartDesk({"-x" + Installed() + "OFFICE"});
    const std::string frame = AwaitFrame();
    ASSERT_FALSE(frame.empty()) << office->Errors();
    ASSERT_TRUE(AnswerViewChooser({"alt+t"})) << office->Errors();
    const std::string exporting = KeysUntilShown(
        [&] {
            Type(frame, {"alt+f"});
            std::this_thread::sleep_for(500ms);
            Xdotool({"key", "e"});
        },
        "^Export$");
    ASSERT_FALSE(exporting.empty()) << ShownTitles() << office->Errors();
    // Alt+N goes to the file name and Ctrl+A selects what stands there, so the typed path replaces
    // it instead of being added to it.
    Type(exporting, {"alt+n", "ctrl+a"});
    Xdotool({"type", "--delay", "20", file});
    Type(exporting, {"Return"});
    ASSERT_TRUE(AwaitGone("^Export$")) << ShownTitles() << office->Errors();
    Type(frame, {"alt+F4"});
    ASSERT_EQ(office->Wait(), 0) << office->Errors();
    // Without the file the fault lies with the export, and there is no use in trying the import.
    ASSERT_TRUE(std::filesystem::exists(file));

    // File, Import Entries in the other database, the same file; OK.
    const auto home = StartDesk({"-x" + Installed() + "HOME"}, "home");
    const std::string other = AwaitFrame();
    ASSERT_FALSE(other.empty()) << home->Errors();
    ASSERT_TRUE(AnswerViewChooser({"alt+t"})) << home->Errors();
    const std::string importing = KeysUntilShown(
        [&] {
            Type(other, {"alt+f"});
            std::this_thread::sleep_for(500ms);
            Xdotool({"key", "i"});
        },
        "^Import$");
    ASSERT_FALSE(importing.empty()) << ShownTitles() << home->Errors();
    Type(importing, {"alt+n", "ctrl+a"});
    Xdotool({"type", "--delay", "20", file});
    Type(importing, {"Return"});
    ASSERT_TRUE(AwaitGone("^Import$")) << ShownTitles() << home->Errors();
    Type(other, {"alt+F4"});
    ASSERT_EQ(home->Wait(), 0) << home->Errors();

    TWorkstation station(Installed());
    // The flag is set before LogIn, to match the single-user installation that the programs ran
    // on.
    gUserProfile.singleUserInstallation = true;
    ASSERT_TRUE(station.LogIn(kPublicName));
    ASSERT_TRUE(OpenDatabaseByPath(gDatabase, Installed(), "HOME"));
    std::set<std::string> texts;
    for (const auto& [record, entry] : ReadAllStoredEntries(gDatabase.engine))
        texts.insert(entry.text);
    // Sets compare the texts without regard to the order of the records, and a text that belongs
    // to neither task fails the test too.
    EXPECT_EQ(texts, (std::set<std::string>{"Call the bank", "Mend the roof"}));
}

}  // namespace
}  // namespace qv
