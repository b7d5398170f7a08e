#pragma once

#include "platform/Bytes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// `path` is a database's directory and base name. Its files may be open, but nobody may be changing them.

namespace qv {

/// A crash may leave room that is neither used nor free, and deleted numbers that are not on the free chain.
enum class Leaks { Forbidden, Allowed };

/// Whether the mappers and stores agree: each written record has its own block with a matching header, no two
/// used or free blocks overlap, the free lists add up, and the free chains and the indexing queue are whole.
testing::AssertionResult IsFileSetSound(const std::string& path, Leaks leaks = Leaks::Forbidden);

/// The contents of a database's files at one moment.
class TFileSetImage {
public:
    explicit TFileSetImage(const std::string& path);

    testing::AssertionResult IsUnchanged() const;

    /// The files stay the same files, so open handles remain good.
    void Restore() const;

private:
    std::map<std::string, Bytes> files_;
};

}  // namespace qv
