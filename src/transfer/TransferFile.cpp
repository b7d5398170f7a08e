/*
 * Checks the names of import and export files and opens them through the shared file table. The
 * name is tested first, then the share mode is set for the length of the call, and an export asks
 * the user before it empties a file that exists. An empty result means that the user has either
 * seen a message or declined to overwrite.
 */
#include "transfer/TransferFile.h"

#include "resources/Strings.h"
#include "storage/Messages.h"
#include "storage/Scoped.h"
#include "storage/Text.h"

#include <algorithm>

namespace qv {

namespace {

constexpr std::string_view kForbidden = "=+|[];\"<>,?*";

std::string_view LastComponent(std::string_view path)
{
    const auto slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool IsValidTransferName(std::string_view path)
{
    // This refuses an empty path and one that ends in a slash, such as C:\OUT\.
    if (LastComponent(path).empty())
        return false;
    return std::none_of(path.begin(), path.end(), [](char c) {
        // Where char is signed, an accented ANSI letter is negative and would pass for a control
        // character without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || kForbidden.find(c) != std::string_view::npos;
    });
}

bool ConfirmOverwrite(std::string_view path)
{
    std::string text = LoadString(StringId::ConfirmOverwriteFile);
    const auto mark = text.find("%s");
    if (mark != std::string::npos)
        text.replace(mark, 2, LastComponent(path));
    return ShowMessage(text, Severity::Notice, kProgramCaption, Buttons::YesNo);
}

std::optional<FileHandle> OpenTransferFile(const std::string& path, TransferOpen how)
{
    if (!IsValidTransferName(path)) {
        ShowMessageRes(StringId::IllegalFileName, Severity::Warning);
        return std::nullopt;
    }
    // Nobody else writes the file, or reads it half written, while it is ours. An import reads through a
    // descriptor that cannot write, so it lets other readers in; an export's exclusive open still fails.
    const TScopedValue share(gFileTable.shareMode,
                             how == TransferOpen::Create ? ShareMode::Exclusive : ShareMode::DenyNone);
    const OpenMode mode = how == TransferOpen::Create ? OpenMode::CreateNew : OpenMode::ReadOnly;
    // CreateNew itself finds out whether the file exists, so nothing is emptied before the user
    // has agreed. Only then does the second open use CreateOrEmpty.
    std::optional<FileHandle> file = gFileTable.Open(path, mode);
    if (!file && how == TransferOpen::Create && gFileTable.LastError() == FileError::AlreadyExists) {
        if (!ConfirmOverwrite(path))
            return std::nullopt;
        file = gFileTable.Open(path, OpenMode::CreateOrEmpty);
    }
    if (!file)
        ShowMessageRes(StringId::UnableToOpenExportFile, Severity::Warning);
    return file;
}

bool HasExtension(std::string_view path, std::string_view extension)
{
    const std::string_view name = LastComponent(path);
    // Without this test the subtraction below would wrap round for a name shorter than the
    // extension. For A.EXP and .EXP it gives 5 - 4 = 1, where the dot stands.
    if (name.size() < extension.size())
        return false;
    return FarStrCmpI(name.substr(name.size() - extension.size()), extension) == 0;
}

}  // namespace qv
