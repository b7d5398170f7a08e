#include "entries/DatabaseSession.h"
#include "platform/Faults.h"
#include "printing/settings/ReportSettings.h"
#include "printing/ui/PrintFixture.h"
#include "resources/Strings.h"
#include "storage/Scoped.h"
#include "storage/Text.h"

#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>

// The Print command's run as a whole: the report is laid out and its entries let go before anyone waits, and
// the word-processor merge writes its data file first and starts the program only on a whole one.

namespace qv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Notes, at each box that the user must answer, the key indexes that are still locked.
class TLockWatchingMessenger : public TRecordingMessenger {
public:
    Answer ShowBox(const MessageBox& box) override
    {
        std::string held;
        for (int index = 0; index < kIndexCount; ++index)
            if (gDatabase.keyIndex.LockHeld(static_cast<IndexKind>(index)) != LockType::None)
                held += std::to_string(index) + ' ';
        locksAtBoxes.push_back(held);
        return TRecordingMessenger::ShowBox(box);
    }

    std::vector<std::string> locksAtBoxes;
};

class PrintRunLocks : public TPrintRunTest {};

// While the user turns the stack over, and once the run is over, no index is locked, whatever the report.
TEST_F(PrintRunLocks, NoIndexIsLockedWhileTheUserTurnsTheStack)
{
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        AddAddress(std::string(1, letter) + "nn", std::string(1, letter) + "dams", [](Address& a) {
            a.line1 = "1 Main St";
            a.city = "Springfield";
            a.phones[0].number = "555-1111";
        });
    const struct {
        const char* name;
        ReportKind kind;
        int days;
        PageSize size;
    } cases[] = {
        {"Daily", ReportKind::Daily, 2, PageSize::Full},
        {"Weekly", ReportKind::Weekly, 20, PageSize::Full},
        {"Monthly", ReportKind::Monthly, 70, PageSize::Full},
        {"Address Book", ReportKind::AddressBook, 0, PageSize::Pocket},
        {"Address List", ReportKind::AddressList, 0, PageSize::Pocket},
    };
    for (const auto& [name, kind, days, size] : cases) {
        TLockWatchingMessenger watcher;
        const TScopedValue<TMessenger*> messenger(gMessenger, &watcher);
        ApplyReportDefaults(Job(), kind);
        Job().kind = kind;
        Job().to = AddDays(Job().from, days);
        Job().pageSize = static_cast<int>(size);
        Job().severalPerSheet = false;
        prompts_.answer.doubleSided = true;

        EXPECT_EQ(PrintReport(Job(), prompts_), PrintOutcome::Printed) << name;

        ASSERT_EQ(watcher.TakeTexts().size(), 1U) << name << ": the stack is turned once";
        EXPECT_THAT(watcher.locksAtBoxes, ElementsAre("")) << name << ": indexes locked while the user turns";
        for (int index = 0; index < kIndexCount; ++index)
            EXPECT_EQ(gDatabase.keyIndex.LockHeld(static_cast<IndexKind>(index)), LockType::None)
                << name << " index " << index;
    }
}

class MergeRun : public TPrintRunTest {
protected:
    void SetUp() override
    {
        TPrintRunTest::SetUp();
        AddAddress("Ann", "Adams");
        AddAddress("Bob", "Baker");
        recorded_ = Path("started.txt");
        const std::string program = Path("word processor");
        std::ofstream script(program);
        script << "#!/bin/sh\necho \"$@\" > \"" << recorded_ << ".part\"\nmv \"" << recorded_ << ".part\" \""
               << recorded_ << "\"\n";
        script.close();
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        Job().kind = ReportKind::WordProcessorMerge;
        Job().wordProcessor = WordProcessor{"Writer", program, "--merge", ""};
    }

    /// Whether the program has run by the time a started one would have.
    bool Started() const
    {
        return QTest::qWaitFor([&] { return std::filesystem::exists(recorded_); }, 1500);
    }

    std::string DataFile() const
    {
        const Bytes bytes = ReadFile(Path("address.dat"));
        return std::string(bytes.begin(), bytes.end());
    }

    std::string recorded_;
};

TEST_F(MergeRun, TheProgramStartsOnlyOnAWholeDataFile)
{
    // A run that works, to count its writes: its last is the second address's line.
    ASSERT_EQ(PrintReport(Job(), prompts_), PrintOutcome::Printed);
    ASSERT_TRUE(Started());
    const std::string whole = DataFile();
    EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 2);
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
    const long before = CountFileActivity().writes;
    std::filesystem::remove(recorded_);
    ASSERT_EQ(PrintReport(Job(), prompts_), PrintOutcome::Printed);
    ASSERT_TRUE(Started());
    const int writes = static_cast<int>(CountFileActivity().writes - before);
    const std::string notWritten =
        Printf(LoadString(StringId::MergeFileNotWritten), Path("address.dat").c_str());

    const struct {
        const char* name;
        WriteFault fault;
    } cases[] = {
        {"the last line is not written", WriteFault::FailOnce},
        {"the last line is written in part", WriteFault::TearOnce},
    };
    for (const auto& [name, fault] : cases) {
        std::filesystem::remove(recorded_);
        InjectWriteFault(writes, fault);
        EXPECT_EQ(PrintReport(Job(), prompts_), PrintOutcome::Failed) << name;
        EXPECT_TRUE(ClearWriteFault()) << name;
        // The file layer tells why first; the merge then says that it has stopped.
        const std::vector<std::string> told = user_.TakeTexts();
        ASSERT_FALSE(told.empty()) << name;
        EXPECT_EQ(told.back(), notWritten) << name;
        EXPECT_FALSE(Started()) << name << ": the word processor was started on a cut-off file";
        EXPECT_EQ(prompts_.printDialogs, 0) << name;
    }

    // A data file that cannot be made at all.
    std::filesystem::remove(Path("address.dat"));
    std::filesystem::create_directory(Path("address.dat"));
    EXPECT_EQ(PrintReport(Job(), prompts_), PrintOutcome::Failed);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(notWritten));
    EXPECT_FALSE(Started());
}

// Whatever stops a run is told once: by the printer or the file layer when they know why, else by the run.
TEST_F(MergeRun, EachFailureIsToldInOneBox)
{
    const std::string dataFile = Path("address.dat");
    const struct {
        const char* name;
        void (*arrange)(PrintJob&, TTestPrompts&, const std::string& dataFile);
        PrintOutcome outcome;
        std::string told;
    } cases[] = {
        {"a daily page holds no line",
         [](PrintJob& job, TTestPrompts&, const std::string&) {
             job.kind = ReportKind::Daily;
             job.font.points = 900;
         },
         PrintOutcome::Failed, LoadString(StringId::ReportNoRoomForLine)},
        {"form letters without a note",
         [](PrintJob& job, TTestPrompts&, const std::string&) { job.kind = ReportKind::MailMerge; },
         PrintOutcome::Cancelled, LoadString(StringId::FormLetterNoNote)},
        {"a label form without room for a line",
         [](PrintJob& job, TTestPrompts&, const std::string&) {
             job.kind = ReportKind::Labels;
             job.form = OneToASheet();
             job.form->data.labelHeight = 1;
         },
         PrintOutcome::Failed, LoadString(StringId::LabelFormUnusable)},
        {"the printer does not start",
         [](PrintJob& job, TTestPrompts& prompts, const std::string&) {
             job.kind = ReportKind::Daily;
             prompts.answer.outputFile = "/nonexistent/report.pdf";
         },
         PrintOutcome::Failed, "Printing could not start on PDF."},
        {"a merge whose data file cannot be made",
         [](PrintJob&, TTestPrompts&, const std::string& file) { std::filesystem::create_directory(file); },
         PrintOutcome::Failed, Printf(LoadString(StringId::MergeFileNotWritten), dataFile.c_str())},
    };
    const TTestPrompts prompts = prompts_;
    for (const auto& [name, arrange, outcome, told] : cases) {
        arrange(Job(), prompts_, dataFile);
        const bool merge = Job().kind == ReportKind::WordProcessorMerge;

        EXPECT_EQ(PrintReport(Job(), prompts_), outcome) << name;

        EXPECT_THAT(user_.TakeTexts(), ElementsAre(told)) << name;
        if (merge) {
            EXPECT_FALSE(Started()) << name;
        }
        std::filesystem::remove_all(dataFile);
        Job().kind = ReportKind::WordProcessorMerge;
        Job().font.points = 10;
        Job().form.reset();
        prompts_ = prompts;
    }
}

// A program that cannot be started is told, and the data file is left for another try.
TEST_F(MergeRun, AProgramThatCannotStartIsToldAndTheDataFileStays)
{
    const std::string missing = Path("nowhere/writer");
    Job().wordProcessor.path = missing;

    EXPECT_EQ(PrintReport(Job(), prompts_), PrintOutcome::Failed);

    EXPECT_THAT(user_.TakeTexts(),
                ElementsAre(Printf(LoadString(StringId::MergeStartFailed), missing.c_str())));
    const std::string data = DataFile();
    EXPECT_EQ(std::count(data.begin(), data.end(), '\n'), 2);
    EXPECT_EQ(data.find('\r'), std::string::npos);  // LF line ends
}

}  // namespace
}  // namespace qv::test
