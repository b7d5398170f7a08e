// Imports the fuzzer's bytes as an export file into a scratch network database. The import must neither
// crash nor hang on any file, and must leave the database readable.

#include "platform/Faults.h"
#include "storage/Messages.h"
#include "support/Workstation.h"
#include "transfer/import/OwnImport.h"

#include <cstdlib>
#include <fstream>
#include <memory>

using namespace qv;

namespace {

/// Says nothing: the fuzzer's files are damaged on purpose.
class TQuietMessenger : public TMessenger {
public:
    Answer ShowBox(const MessageBox&) override { return Answer::Cancel; }
    void Beep(std::string_view) override {}
    void BeginLockWait(std::string_view) override {}
    void EndLockWait() override {}
};

/// Skips or assigns the unknown users, as the file's last byte says.
class TFuzzPrompts : public TTransferPrompts {
public:
    UnknownUserAnswer AskUnknownUser(const UnknownUserQuestion&) override { return {.choice = choice}; }
    UnknownUserAnswer::Choice choice = UnknownUserAnswer::Choice::Skipped;
};

/// A database is used for this many inputs, and then made anew, so that it stays small.
constexpr int kRunsPerDatabase = 200;

struct TScratch {
    std::string directory;
    std::unique_ptr<TWorkstation> station;
    int runs = 0;
};

TScratch& Scratch()
{
    static TQuietMessenger quiet;
    static TScratch scratch;
    if (scratch.station && scratch.runs < kRunsPerDatabase)
        return scratch;

    scratch.station.reset();
    if (!scratch.directory.empty())
        std::system(("rm -rf " + scratch.directory).c_str());
    char name[] = "/tmp/qvfuzzXXXXXX";
    if (mkdtemp(name) == nullptr)
        std::abort();
    scratch.directory = std::string(name) + '/';
    setenv("HOME", name, 1);
    gMessenger = &quiet;
    SetFlushing(Flushing::Skipped);
    scratch.station = std::make_unique<TWorkstation>(scratch.directory);
    if (!scratch.station->CreateNetwork({"ANN", "BOB"}))
        std::abort();
    scratch.runs = 0;
    return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TScratch& scratch = Scratch();
    ++scratch.runs;
    const std::string path = scratch.directory + "FUZZ.EXP";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const auto file = gFileTable.Open(path, OpenMode::ReadOnly);
    if (!file)
        std::abort();
    TFuzzPrompts prompts;
    if (size > 0 && data[size - 1] % 2 == 1)
        prompts.choice = UnknownUserAnswer::Choice::Assigned;
    TTransferProgress progress;
    {
        TOwnImport run(gDatabase, prompts, progress);
        static_cast<void>(run.ImportExportFile(*file));
    }
    gFileTable.Close(*file);
    ErrorCode = Error::None;
    return 0;
}
