#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qv {

enum class FileKind {
    EntryMapper,
    MiscMapper,
    WordMapper,
    WordListMapper,
    QueueStore,
    WordStore,
    WordListStore,
    MainStore,
    Phone,
    Edit,
    Export,
    User,
    WordIndex,
    Definitions,
    MasterStore,  ///< what version 2.0 called the main store
};

constexpr std::string_view Extension(FileKind kind)
{
    constexpr std::array kExtensions{".EMP", ".MMP", ".WMP", ".LMP", ".UST", ".WST", ".LST", ".STR",
                                     ".PHN", ".EDT", ".EXP", ".USR", ".BKT", ".DEF", ".MST"};
    return kExtensions[static_cast<std::size_t>(kind)];
}

/// `path` is a directory and a base name.
inline std::string WithExtension(std::string_view path, FileKind kind)
{
    return std::string(path).append(Extension(kind));
}

/// The files that make up a database.
inline constexpr std::array kDatabaseFiles{
    FileKind::EntryMapper,    FileKind::MiscMapper, FileKind::WordMapper,
    FileKind::WordListMapper, FileKind::QueueStore, FileKind::WordStore,
    FileKind::WordListStore,  FileKind::MainStore,  FileKind::WordIndex};

}  // namespace qv
