/*
 * Tests the merge with a word processor in its three steps: turning the settings into a command,
 * writing the addresses to address.dat, and starting the program. The first needs no fixture. The
 * others use the MailMerge fixture, which runs the merge report into the test directory and can
 * create a small script that records the arguments it was given.
 */
#include "printing/merge/MailMerge.h"

#include "platform/Faults.h"
#include "printing/labels/ReportFixture.h"
#include "printing/list/ListReportPrinter.h"
#include "resources/Strings.h"
#include "storage/Text.h"
#include "storage/settings/Profile.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace qv::test {
namespace {

using testing::ElementsAre;

// A p right after the macro switch stands for the directory of the macros. It is replaced only
// after the settings have been split into words, so a blank in the directory cannot break an
// argument in two.
TEST(BuildMergeCommand, SplitsTheSettingsIntoArgumentsBeforeTheDirectoryGoesIn)
{
    // The directory holds a blank and a p of its own, so splitting too late or replacing twice
    // would show in the results.
    const std::string directory = "/opt/word tools/p/";
    const struct {
        const char* name;
        WordProcessor processor;
        std::vector<std::string> arguments;
    } cases[] = {
        {"Word's macro", {"WORD", "/usr/bin/word", "", "/M pQVMSWMM.DOT"}, {"/M", directory + "QVMSWMM.DOT"}},
        {"WordPerfect's macro", {"WP", "/usr/bin/wp", "", "/M-pQVWPMM"}, {"/M-" + directory + "QVWPMM"}},
        {"Ami Pro's macro", {"AMI", "/usr/bin/ami", "", "/R pQVAPMM.SMM"}, {"/R", directory + "QVAPMM.SMM"}},
        {"options come first",
         {"", "wp", "-n --quiet", "/M pQV.DOT"},
         {"-n", "--quiet", "/M", directory + "QV.DOT"}},
        {"no p after the switch", {"", "wp", "", "/M QV.DOT"}, {"/M", "QV.DOT"}},
        {"a macro without a switch", {"", "wp", "", "pQV.DOT"}, {"pQV.DOT"}},
        {"a p inside a path is text", {"", "wp", "", "/home/pat/QV.DOT"}, {"/home/pat/QV.DOT"}},
        {"a path that starts like a switch", {"", "wp", "", "/opt/macros/QV.DOT"}, {"/opt/macros/QV.DOT"}},
        {"a path after the switch", {"", "wp", "", "/M projects/QV.DOT"}, {"/M", "projects/QV.DOT"}},
        {"the switch and p in one word", {"", "wp", "", "/MpQV.DOT"}, {"/M" + directory + "QV.DOT"}},
        {"quotes keep blanks inside",
         {"", "wp", "--title \"Spring letters\"", ""},
         {"--title", "Spring letters"}},
        {"empty options make no argument", {"", "wp", "  ", "/M pQV"}, {"/M", directory + "QV"}},
        {"nothing but the program", {"", "wp", "", ""}, {}},
    };
    // The four settings are a name, the program's path, the options and the macro. Options come
    // before the macro whatever the name is. A p without a switch before it, or one that begins a
    // path such as "projects/QV.DOT", is kept as text.
    for (const auto& [name, processor, arguments] : cases) {
        const std::optional<MergeCommand> command = BuildMergeCommand(processor, directory);
        ASSERT_TRUE(command) << name;
        EXPECT_EQ(command->program, processor.path) << name;
        EXPECT_EQ(command->arguments, arguments) << name;
    }

    // The path is taken whole, blanks included, and is not split like the options. A path of
    // blanks alone gives no command at all.
    EXPECT_EQ(BuildMergeCommand({"", "/opt/Word Pro/wp", "", ""}, directory)->program, "/opt/Word Pro/wp");
    EXPECT_FALSE(BuildMergeCommand({"WORD", "  ", "-n", "/M pQV"}, directory));
}

class MailMerge : public TAddressReportTest {
protected:
    // This kind of report goes through the same printer as the lists but writes a file, so no
    // sheet may be drawn. The result is handed back because one test expects the run to fail.
    int WriteDataFile()
    {
        Job().kind = ReportKind::WordProcessorMerge;
        TListReportPrinter printer(Job(), device_, PrintMode::Print);
        const int result = Run(printer);
        EXPECT_TRUE(printer.Output().fronts.Sheets().empty());
        return result;
    }

    std::string DataFile() const
    {
        const Bytes bytes = ReadFile(Path("address.dat"));
        return std::string(bytes.begin(), bytes.end());
    }

    // Reads a value that the merge run leaves for the word processor's macro. The result of
    // ReadString is dropped, since the tests compare the value itself.
    static std::string WinIni(std::string_view key)
    {
        TProfile profile = TProfile::OpenWorkstationProfile();
        profile.SetSection("QVDESK");
        std::string value;
        (void)profile.ReadString(key, value);
        return value;
    }

    /// A word processor that writes each of its arguments on a line of `args.txt` beside it. Its directory
    /// has a blank in its name.
    std::string MakeRecorder()
    {
        const std::string folder = Path("my tools/");
        std::filesystem::create_directories(folder);
        // Remembered so that RecordedArguments knows which file to wait for; MakeRecorder has to
        // be called before it.
        recorded_ = folder + "args.txt";
        const std::string program = folder + "word processor";
        std::ofstream script(program);
        // The script writes to a ".part" file and renames it at the end. The test waits only for
        // the final name to exist, so it cannot read a half-written list. One argument per line
        // shows where the arguments were divided.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << recorded_
               << ".part\"\nmv \"" << recorded_ << ".part\" \"" << recorded_ << "\"\n";
        // Closed before it is run: the text must be on disk, and Linux refuses to execute a file
        // that is still open for writing.
        script.close();
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        return program;
    }

    /// What the recorder was given, once it has run.
    std::vector<std::string> RecordedArguments() const
    {
        // The program runs on its own, so the test polls for up to 200 * 25 ms, five seconds. If
        // the file does not appear, the stream fails to open and the list comes back empty, which
        // fails the comparison.
        for (int waited = 0; waited < 200 && !std::filesystem::exists(recorded_); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::ifstream file(recorded_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    std::string recorded_;
};

TEST_F(MailMerge, WritesEachAddressAsALineOfTheDataFile)
{
    // Bob is added first but written second, as the addresses come in order of last name. He has
    // only a name, so his line shows that empty fields keep their quotes and commas.
    AddAddress("Bob", "Brown");
    AddAddress("Ann", "Adams", [](Address& a) {
        a.salutation = "Ms.";
        a.title = "Dr";
        a.organization = "Acme";
        a.line1 = "1 Main St";
        a.city = "Springfield";
        a.state = "IL";
        a.zip = "62701";
        a.country = "USA";
        a.email = "ann@acme.example";
        a.phones[0].number = "555-1111";
        // This number does not appear in the file: a line has 14 fields and the last two are the
        // phones, here the first number and an empty one.
        a.phones[2].number = "555-3333";
    });
    ASSERT_NE(AddEntry(EntryType::Note, "Not an address"), 0U);

    ASSERT_EQ(WriteDataFile(), kRunDone);
    EXPECT_EQ(DataFile(),
              "\"Ms.\",\"Ann\",\"Adams\",\"Dr\",\"Acme\",\"1 Main St\",\"\",\"Springfield\",\"IL\","
              "\"62701\",\"USA\",\"ann@acme.example\",\"555-1111\",\"\"\n"
              "\"\",\"Bob\",\"Brown\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\n");
    // The run also publishes the directories under both keys, where the word processor's macro can
    // look up the file.
    EXPECT_EQ(WinIni("Path"), directory_);
    EXPECT_EQ(WinIni("FPath"), directory_);
    EXPECT_TRUE(user_.TakeTexts().empty());
}

TEST_F(MailMerge, AJobWithoutAddressesLeavesAnEmptyFile)
{
    // Old contents must go even when there is nothing to write, or the word processor would merge
    // the addresses of an earlier job.
    WriteFile(Path("address.dat"), AsBytes(std::string_view("stale")));
    ASSERT_EQ(WriteDataFile(), kRunDone);
    EXPECT_EQ(DataFile(), "");
}

TEST_F(MailMerge, AFailedWriteIsReportedAndFailsTheRun)
{
    AddAddress("Ann", "Adams");
    AddAddress("Bob", "Brown");
    // The first run creates the files. The second starts from the same state as the failing one
    // below, so its number of writes tells which write to break.
    ASSERT_EQ(WriteDataFile(), kRunDone);
    const long before = CountFileActivity().writes;
    ASSERT_EQ(WriteDataFile(), kRunDone);
    const long writes = CountFileActivity().writes - before;

    // The last write of a run is the second address's line.
    InjectWriteFault(static_cast<int>(writes), WriteFault::FailOnce);
    EXPECT_EQ(WriteDataFile(), kRunFailed);
    EXPECT_TRUE(ClearWriteFault());
    // The line written before the fault stays in the file; only Bob's is missing.
    EXPECT_EQ(DataFile(), "\"\",\"Ann\",\"Adams\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\n");
    const std::vector<std::string> texts = user_.TakeTexts();
    ASSERT_FALSE(texts.empty());
    // Only the last message is checked, and it names the full path of the file. ErrorCode is clear
    // again once the failure has been reported.
    EXPECT_EQ(texts.back(), Printf(LoadString(StringId::MergeFileNotWritten), Path("address.dat").c_str()));
    EXPECT_EQ(ErrorCode, Error::None);
}

TEST_F(MailMerge, StartsTheWordProcessorWithoutAShell)
{
    const std::string program = MakeRecorder();
    const std::string programDirectory = Path("prog p dir/");
    // Must come before the launch: the Job does not carry the directory of the macros, and the p
    // in the macro setting is replaced by the one published here.
    ASSERT_TRUE(PublishMergeDirectories(programDirectory, directory_));
    Job().wordProcessor = {"WORD", program, "-n \"two words\"", "/M pQVMSWMM.DOT"};

    ASSERT_TRUE(LaunchMailMerge(Job()));
    // The quoted words arrive as one argument without their quotes, and the blanks in "prog p
    // dir/" split nothing.
    EXPECT_THAT(RecordedArguments(), ElementsAre("-n", "two words", "/M", programDirectory + "QVMSWMM.DOT"));
    EXPECT_TRUE(user_.TakeTexts().empty());
}

TEST_F(MailMerge, AWordProcessorThatCannotStartIsReported)
{
    const std::string notExecutable = Path("plain file");
    // The file exists but has no permission to execute, so checking that the path is there would
    // not be enough to catch this case.
    WriteFile(notExecutable, AsBytes(std::string_view("text")));
    const struct {
        const char* name;
        std::string path;
        std::string message;
    } cases[] = {
        {"missing", Path("nowhere/wp"),
         Printf(LoadString(StringId::MergeStartFailed), Path("nowhere/wp").c_str())},
        {"not on PATH", "no-such-word-processor",
         Printf(LoadString(StringId::MergeStartFailed), "no-such-word-processor")},
        {"not executable", notExecutable,
         Printf(LoadString(StringId::MergeStartFailed), notExecutable.c_str())},
        {"not set up", "", LoadString(StringId::MergeNoWordProcessor)},
    };
    // A name without a slash is looked up on PATH and fails like a missing path, with the name as
    // it was set. An empty path gets a message of its own, because there is no program to name.
    for (const auto& [name, path, message] : cases) {
        Job().wordProcessor = {"WORD", path, "", "/M pQV.DOT"};
        EXPECT_FALSE(LaunchMailMerge(Job())) << name;
        EXPECT_THAT(user_.TakeTexts(), ElementsAre(message)) << name;
    }
}

}  // namespace
}  // namespace qv::test
