/*
 * Reads and writes the numbered pages of a word index file and keeps one decoded page in memory.
 * Read fills that copy, and Replace goes through Read first, so that it has the old contents to
 * restore if its write fails. A write counts as done only once it is committed. Open has to come
 * before the calls that use pages.
 */
#include "search/words/WordIndexFile.h"

#include "storage/Layout.h"
#include "storage/Messages.h"
#include "storage/storfmgr/FileExtensions.h"

namespace qv {
namespace {

std::int64_t OffsetOfPage(std::size_t number)
{
    // Pages follow each other from the very start of the file, so page 3 begins at 3 * 2048 =
    // 6144.
    return static_cast<std::int64_t>(number * WordPage::kStoredSize);
}

}  // namespace

TWordIndexFile::~TWordIndexFile()
{
    const TKeepError keep;
    Close();
}

bool TWordIndexFile::Open(const std::string& databasePath, OpenMode mode)
{
    const auto file = gFileTable.Open(WithExtension(databasePath, FileKind::WordIndex), mode);
    if (!file)
        return Fail(gFileTable.LastError() == FileError::FileNotFound ? Error::RecordNotFound
                                                                      : Error::OpenFailed);
    file_ = *file;
    return true;
}

bool TWordIndexFile::Close()
{
    // Without this, a file opened later through the same object could be answered with a page of
    // the old one.
    currentNumber_.reset();
    return gFileTable.Close(std::exchange(file_, FileHandle::Closed));
}

const WordPage* TWordIndexFile::Read(std::size_t number)
{
    if (currentNumber_ == number)
        return &current_;

    StoredImage<WordPage> image;
    if (!gFileTable.ReadExactly(file_, OffsetOfPage(number), image))
        return nullptr;
    auto page = WordPage::FromImage(image);
    if (!page)
        return nullptr;
    current_ = std::move(*page);
    currentNumber_ = number;
    return &current_;
}

bool TWordIndexFile::Replace(std::size_t number, WordPage page)
{
    const WordPage* earlier = Read(number);
    if (earlier == nullptr)
        return false;
    if (Write(number, page)) {
        current_ = std::move(page);
        return true;
    }

    const TKeepError keep;
    // If the old contents cannot be written back either, the state of the page on disk is unknown.
    // The copy in memory is then forgotten, so the next Read has to go to the file.
    if (!Write(number, *earlier))
        currentNumber_.reset();
    return false;
}

bool TWordIndexFile::Append(std::size_t number, const WordPage& page)
{
    if (Write(number, page))
        return true;
    ShowMessage("Disk Full.  Unable to complete operation.", Severity::Warning, "");
    return false;
}

bool TWordIndexFile::Write(std::size_t number, const WordPage& page)
{
    return gFileTable.Write(file_, OffsetOfPage(number), page.Image()) && gFileTable.Commit(file_);
}

}  // namespace qv
