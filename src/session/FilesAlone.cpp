/*
 * Holds the entry mapper by an exclusive open whose error is kept for InUse.
 */
#include "session/FilesAlone.h"

#include "storage/storfmgr/FileExtensions.h"

namespace qv {

// file_ must stay declared before error_, whose initializer opens it.
TFilesAlone::TFilesAlone(const std::string& path)
    : error_(
          file_.Open(WithExtension(path, FileKind::EntryMapper), OpenMode::ReadWrite, ShareMode::Exclusive))
{
}

}  // namespace qv
