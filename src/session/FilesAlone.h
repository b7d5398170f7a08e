#pragma once

#include "platform/File.h"

#include <string>

namespace qv {

/// Proves that no workstation has a closed database open, and keeps every one from opening it while it
/// lives: it holds the entry mapper, which every opening takes first, for this program alone. Test it: when
/// it is false, InUse tells whether someone has the files open, or whether they could not be opened at all.
class TFilesAlone {
public:
    TFilesAlone() = default;

    /// `path` is a directory and a base name.
    explicit TFilesAlone(const std::string& path);

    explicit operator bool() const { return file_.IsOpen(); }
    bool InUse() const { return error_ == FileError::SharingViolation; }

    /// Lets the entry mapper itself be moved or removed.
    void Release() { file_.Close(); }

private:
    TFile file_;
    FileError error_ = FileError::None;
};

}  // namespace qv
