#pragma once

#include <optional>
#include <string>

namespace qv {

/// An empty file of this account's own in the temporary directory ($TMPDIR, else /tmp), made under a name
/// that nobody had, for only this account to read and write. It is deleted when the object goes.
class TTemporaryFile {
public:
    /// Nothing when no such file could be made.
    static std::optional<TTemporaryFile> Create(const std::string& prefix);

    TTemporaryFile(TTemporaryFile&& other) noexcept;
    TTemporaryFile& operator=(TTemporaryFile&&) = delete;
    TTemporaryFile(const TTemporaryFile&) = delete;
    ~TTemporaryFile();

    const std::string& Path() const { return path_; }

private:
    explicit TTemporaryFile(std::string path) : path_(std::move(path)) {}
    std::string path_;
};

}  // namespace qv
