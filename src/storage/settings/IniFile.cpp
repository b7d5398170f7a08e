/*
 * Reads come from a cache of parsed texts, one per path, refreshed when the file's version
 * differs. Changes bypass that cache and parse the bytes that ChangeWholeFile hands over, so they
 * start from the stored text.
 */
#include "storage/settings/IniFile.h"

#include "platform/WholeFile.h"
#include "storage/Error.h"

#include <map>

namespace qv {

namespace {

struct LoadedFile {
    FileVersion version;
    TIniText text;
};

}  // namespace

const TIniText* LoadIniFile(const std::string& path)
{
    static std::map<std::string, LoadedFile> loadedFiles;

    LoadedFile& loaded = loadedFiles[path];
    // The version comes first: a change in between then costs one more read instead of going unnoticed.
    if (const FileVersion version = VersionOfFile(path); version != loaded.version) {
        const auto bytes = version.Exists() ? ReadWholeFile(path) : Bytes();
        if (!bytes) {
            ErrorCode = Error::ReadFailed;
            return nullptr;
        }
        // Not reached when the read fails, so the old version stays and the next call tries again.
        loaded = {version, TIniText(AsText(*bytes))};
    }
    return &loaded.text;
}

bool ChangeIniFile(const std::string& path, const std::function<bool(TIniText&)>& change)
{
    bool accepted = true;
    const bool stored = ChangeWholeFile(path, [&](Bytes& content) {
        TIniText text(AsText(content));
        accepted = change(text);
        if (accepted) {
            const std::string changed = text.Text();
            content.assign(changed.begin(), changed.end());
        }
    });
    // A refusal by `change` returns false without WriteFailed, which is for the store alone.
    return stored ? accepted : Fail(Error::WriteFailed);
}

}  // namespace qv
