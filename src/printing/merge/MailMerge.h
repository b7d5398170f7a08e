#pragma once

#include "printing/PrintJob.h"
#include "storage/FileTable.h"
#include "transfer/FieldOrders.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The mail merge of an outside word processor. The address entries that the job selects are written, in the
// job's sort order, to "address.dat" in the database directory, one delimited line each; the program and
// database directories are published in WIN.INI [QVDESK] as "Path" and "FPath" for the word processor's merge
// macro; and then the configured word processor is started with its options and macro.

namespace qv {

class TDatabaseSession;
class TEntry;

inline constexpr std::string_view kMergeDataFileName = "address.dat";

/// The fields of a line of the data file: Mr/Mrs, first and last name, title, organization, the two address
/// lines, city, state, zip, country, e-mail and the work and FAX numbers. Every other type writes nothing.
FieldOrders MergeFieldOrders();

/// The program directory, as the merge macros know it: that of the system's user-definition file without its
/// last part "User", ending in '/'. Empty while no system is open.
std::string MergeProgramDirectory(const TDatabaseSession& session);
/// The directory of the open database, ending in '/'.
std::string MergeDatabaseDirectory(const TDatabaseSession& session);

/// Writes WIN.INI [QVDESK] "Path" and "FPath". False when WIN.INI could not be written (ErrorCode says why).
[[nodiscard]] bool PublishMergeDirectories(std::string_view programDirectory,
                                           std::string_view databaseDirectory);

/// "address.dat", open for writing while the run lasts. The file is closed when the object goes.
class TMergeDataFile {
public:
    /// Creates or empties the file in the directory; nothing when that fails, with ErrorCode set.
    static std::unique_ptr<TMergeDataFile> Create(const std::string& directory);

    TMergeDataFile(const TMergeDataFile&) = delete;
    TMergeDataFile& operator=(const TMergeDataFile&) = delete;
    ~TMergeDataFile();

    /// Appends the entry's line; an entry of another type writes nothing. False when the write failed, with
    /// ErrorCode set.
    [[nodiscard]] bool Write(const TEntry& entry);
    /// False when the file could not be closed cleanly.
    [[nodiscard]] bool Close();

    const std::string& Path() const { return path_; }

private:
    TMergeDataFile(std::string path, FileHandle file);

    std::string path_;
    std::optional<FileHandle> file_;
    std::int64_t offset_ = 0;
    FieldOrders orders_;
};

/// The program and its arguments, to be started without a shell.
struct MergeCommand {
    std::string program;
    std::vector<std::string> arguments;

    bool operator==(const MergeCommand&) const = default;
};

/// Splits options and macro into arguments (blanks separate them; double quotes keep blanks inside one),
/// then puts the program directory in place of the "p" that follows the macro's first switch, as in the
/// built-in "/M pFILE", "/M-pFILE" and "/R pFILE", when a plain file name follows it: the argument then names
/// a file in the program directory. A "p" anywhere else, in a path above all, stays. The options come before
/// the macro. Nothing when the word processor has no program.
std::optional<MergeCommand> BuildMergeCommand(const WordProcessor& processor,
                                              std::string_view programDirectory);

/// Starts the job's word processor on the data file, with WIN.INI [QVDESK] "Path" as its program directory.
/// An error box says why when it cannot be started. False then.
bool LaunchMailMerge(const PrintJob& job);

}  // namespace qv
