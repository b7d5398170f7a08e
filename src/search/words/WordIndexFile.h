#pragma once

#include "search/words/WordPage.h"
#include "storage/FileTable.h"

namespace qv {

/// The pages of a database's .BKT file, by number. The one that was used last stays in memory, so the file
/// may be open only while the word index is locked. No write is held back.
class TWordIndexFile {
public:
    TWordIndexFile() = default;
    TWordIndexFile(const TWordIndexFile&) = delete;
    TWordIndexFile& operator=(const TWordIndexFile&) = delete;
    ~TWordIndexFile();

    /// A missing file that is not to be created is Error::RecordNotFound.
    [[nodiscard]] bool Open(const std::string& databasePath, OpenMode mode);
    bool Close();

    /// Good until the next call; null on failure.
    const WordPage* Read(std::size_t number);

    /// A failure puts the page's earlier contents back, as far as it can.
    [[nodiscard]] bool Replace(std::size_t number, WordPage page);

    /// Writes a page that the directory does not name yet, and tells the user when there is no room for it.
    [[nodiscard]] bool Append(std::size_t number, const WordPage& page);

private:
    bool Write(std::size_t number, const WordPage& page);

    FileHandle file_ = FileHandle::Closed;
    std::optional<std::size_t> currentNumber_;
    WordPage current_;
};

}  // namespace qv
