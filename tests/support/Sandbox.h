#pragma once

#include "platform/Bytes.h"
#include "storage/Messages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace qv {

void PrintTo(Error error, std::ostream* out);

/// Notes what the user would have seen, and answers as the test has arranged.
class TRecordingMessenger : public TMessenger {
public:
    Answer ShowBox(const MessageBox& box) override;
    void Beep(std::string_view reason) override { beeps.emplace_back(reason); }
    void BeginLockWait(std::string_view text) override;
    void EndLockWait() override { status.clear(); }

    /// The texts of the boxes since the last call.
    std::vector<std::string> TakeTexts();

    std::vector<MessageBox> boxes;
    std::vector<std::string> beeps;
    std::string status;
    int lockWaits = 0;

    /// For the next boxes that ask something. When none is left, the answer is Cancel or No.
    std::deque<Answer> answers;
};

/// The base of every test that touches files or program-wide state: an empty directory that is also the home
/// directory, a recording messenger, no flushing, and the defaults back afterwards.
class TSandbox : public testing::Test {
protected:
    TSandbox();
    ~TSandbox() override;

    std::string Path(std::string_view name) const { return directory_ + std::string(name); }

    std::string directory_;  ///< ends in '/'
    TRecordingMessenger user_;

private:
    TMessenger* earlierMessenger_;
};

// Files as another program would see and change them, past the file table and its injected faults.
Bytes ReadFile(const std::string& path);
void WriteFile(const std::string& path, ByteView bytes);
void PatchFile(const std::string& path, std::size_t offset, const Bytes& bytes);

}  // namespace qv
