/*
 * Gives each test its own temporary directory and puts program-wide state under the test's
 * control, then resets it at the end. The messenger stores what would have been shown and takes
 * its replies from a queue that the test fills. The file helpers go straight to the standard
 * streams.
 */
#include "support/Sandbox.h"

#include "platform/Clock.h"
#include "platform/Faults.h"
#include "storage/RegionLock.h"
#include "storage/keyindex/SearchResult.h"
#include "storage/userdef/Preferences.h"
#include "storage/userdef/UserProfile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace qv {

void PrintTo(Error error, std::ostream* out)
{
    *out << static_cast<int>(error) << " (" << DescribeError(error) << ")";
}

Answer TRecordingMessenger::ShowBox(const MessageBox& box)
{
    boxes.push_back(box);
    // A box with only an OK button uses up no arranged answer, so a test queues answers for
    // questions alone.
    if (box.buttons == Buttons::Ok)
        return Answer::Ok;
    if (answers.empty())
        return box.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

void TRecordingMessenger::BeginLockWait(std::string_view text)
{
    status = text;
    ++lockWaits;
}

std::vector<std::string> TRecordingMessenger::TakeTexts()
{
    std::vector<std::string> texts;
    for (const MessageBox& box : std::exchange(boxes, {}))
        texts.push_back(box.text);
    return texts;
}

TSandbox::TSandbox() : earlierMessenger_(std::exchange(gMessenger, &user_))
{
    // Short, because a database stores its directory in 75 characters.
    char name[] = "/tmp/qvXXXXXX";
    // mkdtemp writes the final name into the array, so the name is usable only after this call.
    if (mkdtemp(name) == nullptr)
        std::abort();
    directory_ = std::string(name) + '/';
    setenv("HOME", name, 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_STATE_HOME");

    SetFlushing(Flushing::Skipped);
    gBoxesAllowed = true;
    ErrorCode = Error::None;
}

// Members of derived fixtures are destroyed before this body runs, so a workstation there closes
// its database while the directory and the messenger still exist.
TSandbox::~TSandbox()
{
    ClearWriteFault();
    SetFlushing(Flushing::Real);
    SetLockingSupported(true);
    SetLocksExhausted(false);
    SetClock(std::nullopt);
    gMessenger = earlierMessenger_;
    gMessageQueue = {};
    gBoxesAllowed = false;
    gLockMode = LockMode::Wait;
    gCurrentSearch = nullptr;
    gPreferences = {};
    gUserProfile = {};
    gUserNumber = kNoUser;
    gProxySession = false;
    std::filesystem::remove_all(directory_);
}

Bytes ReadFile(const std::string& path)
{
    Bytes bytes(std::filesystem::file_size(path));
    std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes));
    return bytes;
}

void WriteFile(const std::string& path, ByteView bytes)
{
    EXPECT_TRUE(std::ofstream(path, std::ios::binary) << AsText(bytes)) << path;
}

void PatchFile(const std::string& path, std::size_t offset, const Bytes& bytes)
{
    // Opening for both reading and writing keeps the bytes around the patch, where an ofstream
    // would empty the file.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    EXPECT_TRUE(file.seekp(static_cast<std::streamoff>(offset)) << AsText(bytes)) << path;
}

}  // namespace qv
