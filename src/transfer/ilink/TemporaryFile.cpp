/*
 * Makes an empty, uniquely named file and ties its life to an object. Create builds names in the
 * temporary directory until one is free, and the destructor removes the file.
 */
#include "transfer/ilink/TemporaryFile.h"

#include "platform/OwnerOnlyFile.h"
#include "platform/Paths.h"

#include <cstdlib>
#include <random>
#include <tuple>
#include <utility>

namespace qv {
namespace {

constexpr int kTries = 16;

std::string TemporaryDirectory()
{
    const char* directory = std::getenv("TMPDIR");
    std::string path = directory != nullptr && *directory != '\0' ? directory : "/tmp";
    if (!path.ends_with('/'))
        path += '/';
    return path;
}

}  // namespace

std::optional<TTemporaryFile> TTemporaryFile::Create(const std::string& prefix)
{
    const std::string directory = TemporaryDirectory();
    std::random_device random;
    for (int tried = 0; tried < kTries; ++tried) {
        const std::string path = directory + prefix + std::to_string(random() % 100000) + ".TMP";
        const FileError error = CreateOwnerOnlyFile(path, {});
        if (error == FileError::None)
            return TTemporaryFile(path);
        // Only a name already taken is worth another try; any other error would most likely meet
        // the next name too.
        if (error != FileError::AlreadyExists)
            return std::nullopt;
    }
    return std::nullopt;
}

// Emptying the source's path leaves one object to delete the file, since the destructor skips an
// empty path.
TTemporaryFile::TTemporaryFile(TTemporaryFile&& other) noexcept : path_(std::exchange(other.path_, {})) {}

TTemporaryFile::~TTemporaryFile()
{
    if (!path_.empty())
        std::ignore = RemoveFile(path_);
}

}  // namespace qv
