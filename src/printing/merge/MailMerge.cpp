/*
 * Fills a delimited data file from address entries and builds the command line that starts an
 * outside word processor on its merge macro. The two stages meet in the workstation profile:
 * PublishMergeDirectories stores the program directory there, and LaunchMailMerge reads it back
 * instead of taking it as a parameter, so publishing has to come before launching. TMergeDataFile
 * holds its handle, offset and field orders from one Write to the next. File and profile steps
 * report failure by their result, while LaunchMailMerge tells the user itself in a message box.
 */
#include "printing/merge/MailMerge.h"

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "resources/Strings.h"
#include "storage/Error.h"
#include "storage/Messages.h"
#include "storage/Text.h"
#include "storage/settings/Profile.h"
#include "transfer/ascii/AsciiRecord.h"

#include <cctype>

namespace qv {
namespace {

using F = EntryFieldCode;

/// The section of WIN.INI that the merge macros read.
constexpr std::string_view kMergeSection = "QVDESK";
constexpr std::string_view kProgramKey = "Path";
constexpr std::string_view kDatabaseKey = "FPath";
/// The part of the user-definition file's directory that the program directory lacks.
constexpr std::string_view kSystemFolder = "User";

// The sequence here is the sequence of the fields in each line, so reordering it changes what a
// merge macro finds at each place.
constexpr F kAddressLine[] = {F::Salutation, F::FirstName,    F::LastName,  F::Title, F::Organization,
                              F::Address1,   F::Address2,     F::City,      F::State, F::Zip,
                              F::Country,    F::EmailAddress, F::WorkPhone, F::Fax};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

/// Blanks separate the words; a pair of double quotes keeps blanks inside one and is itself dropped.
std::vector<std::string> SplitArguments(std::string_view text)
{
    // A quote may open in the middle of a word: a"b c"d gives the one word ab cd. A lone "" gives
    // an empty word, and a quote that is never closed runs to the end of the text.
    std::vector<std::string> words;
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        if (i == text.size())
            return words;
        std::string word;
        bool quoted = false;
        for (; i < text.size() && (quoted || !IsBlank(text[i])); ++i) {
            if (text[i] == '"')
                quoted = !quoted;
            else
                word += text[i];
        }
        words.push_back(std::move(word));
    }
}

bool IsSwitch(std::string_view word)
{
    // The cast matters because isalpha is undefined for a negative char, which a letter beyond
    // ASCII can be.
    return word.size() >= 2 && word[0] == '/' && std::isalpha(static_cast<unsigned char>(word[1])) != 0;
}

/// Whether a word names a file without a directory, as the built-in macros do after their "p".
bool IsPlainName(std::string_view word)
{
    return word.find('/') == std::string_view::npos;
}

/// The built-in macros name their file in the program directory by a "p" right after the switch: "/M pFILE",
/// "/M-pFILE" or "/MpFILE". A "p" anywhere else, such as in a path that the user typed, is text.
void InsertProgramDirectory(std::vector<std::string>& words, std::string_view directory)
{
    // Only the first word that starts with '/' is considered, and the search ends there whether or
    // not anything was replaced. A path such as "/opt/x" passes as a switch with the rest "pt/x",
    // and its second '/' is what keeps that "p" from being replaced.
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string& word = words[i];
        if (word.empty() || word[0] != '/')
            continue;
        if (!IsSwitch(word))
            return;
        const std::string_view rest = std::string_view(word).substr(2);
        if (rest.empty()) {
            // The directory must bring its own final '/': with "C:/QV/", "pFILE" becomes
            // "C:/QV/FILE". An empty directory leaves just "FILE".
            if (i + 1 < words.size() && words[i + 1].starts_with('p') && IsPlainName(words[i + 1]))
                words[i + 1].replace(0, 1, directory);
        } else if (rest.starts_with('p') && IsPlainName(rest)) {
            // Replacing may reallocate the word, which leaves `rest` dangling, so it must not be
            // read after this.
            word.replace(2, 1, directory);
        } else if (rest.starts_with("-p") && IsPlainName(rest)) {
            word.replace(3, 1, directory);
        }
        return;
    }
}

}  // namespace

FieldOrders MergeFieldOrders()
{
    FieldOrders orders = EmptyFieldOrders();
    FieldList& row = orders[static_cast<std::size_t>(EntryType::Address)];
    // The copy does not check bounds: a row of FieldList must have room for every code in
    // kAddressLine. Places after the last code keep what EmptyFieldOrders put there.
    std::copy(std::begin(kAddressLine), std::end(kAddressLine), row.begin());
    return orders;
}

std::string MergeProgramDirectory(const TDatabaseSession& session)
{
    std::string directory = session.systemFile.GetPathDirectory();
    // This test also protects the size() - 1 below from wrapping round.
    if (directory.empty())
        return {};
    // ".../User/" without "User/".
    const std::string_view inner = std::string_view(directory).substr(0, directory.size() - 1);
    // For "C:/QV/User/", `inner` is "C:/QV/User", the parent "C:/QV/" and the part compared
    // "User", so "C:/QV/" is returned. Any other last part returns the directory whole.
    std::string parent = DirectoryOf(inner);
    if (!parent.empty() && FarStrCmpI(inner.substr(parent.size()), kSystemFolder) == 0)
        return parent;
    return directory;
}

std::string MergeDatabaseDirectory(const TDatabaseSession& session)
{
    return std::string(session.header.directory.View());
}

bool PublishMergeDirectories(std::string_view programDirectory, std::string_view databaseDirectory)
{
    TProfile profile = TProfile::OpenWorkstationProfile();
    profile.SetSection(kMergeSection);
    // The second key is not written when the first fails; when only the second fails, the new
    // program directory stays in the profile.
    return profile.WriteString(kProgramKey, programDirectory) &&
           profile.WriteString(kDatabaseKey, databaseDirectory);
}

TMergeDataFile::TMergeDataFile(std::string path, FileHandle file)
    : path_(std::move(path)), file_(file), orders_(MergeFieldOrders())
{
}

TMergeDataFile::~TMergeDataFile()
{
    // Declared before the call so that its scope covers Close, which sets ErrorCode when it fails.
    const TKeepError keep;
    (void)Close();
}

std::unique_ptr<TMergeDataFile> TMergeDataFile::Create(const std::string& directory)
{
    // The name is appended as it stands, so the directory must end in '/'.
    std::string path = directory + std::string(kMergeDataFileName);
    // A file of that name in another case is the one to replace.
    if (const auto existing = FindFile(path))
        path = *existing;
    const auto file = gFileTable.Open(path, OpenMode::CreateOrEmpty);
    if (!file) {
        ErrorCode = Error::WriteFailed;
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique here.
    return std::unique_ptr<TMergeDataFile>(new TMergeDataFile(std::move(path), *file));
}

bool TMergeDataFile::Write(const TEntry& entry)
{
    // After Close there is no handle, and a further Write fails instead of reaching the file
    // table.
    if (!file_) {
        ErrorCode = Error::WriteFailed;
        return false;
    }
    return WriteAsciiRecord(*file_, offset_, entry, orders_);
}

bool TMergeDataFile::Close()
{
    if (!file_)
        return true;
    const FileHandle file = *file_;
    // The handle is given up before the result is known, so a failed close is not tried again by
    // the destructor. Only the first call can report the failure; later ones return true.
    file_.reset();
    if (gFileTable.Close(file))
        return true;
    ErrorCode = Error::WriteFailed;
    return false;
}

std::optional<MergeCommand> BuildMergeCommand(const WordProcessor& processor,
                                              std::string_view programDirectory)
{
    // The path is trimmed but not split, so blanks inside it need no quotes. One made only of
    // blanks counts as no program.
    MergeCommand command{std::string(Trim(processor.path, " \t")), SplitArguments(processor.options)};
    if (command.program.empty())
        return std::nullopt;
    std::vector<std::string> macro = SplitArguments(processor.macro);
    // Done before the macro joins the options; otherwise a switch among the options would be taken
    // for the macro's first one.
    InsertProgramDirectory(macro, programDirectory);
    command.arguments.insert(command.arguments.end(), macro.begin(), macro.end());
    return command;
}

bool LaunchMailMerge(const PrintJob& job)
{
    std::string programDirectory;
    TProfile profile = TProfile::OpenWorkstationProfile();
    profile.SetSection(kMergeSection);
    (void)profile.ReadString(kProgramKey, programDirectory);
    // A failed read of the key does not stop the launch, and its error must not linger for the
    // caller.
    ErrorCode = Error::None;

    const std::optional<MergeCommand> command = BuildMergeCommand(job.wordProcessor, programDirectory);
    if (!command) {
        ShowMessageRes(StringId::MergeNoWordProcessor, Severity::Warning);
        return false;
    }
    if (!StartDetached(command->program, command->arguments)) {
        ShowMessage(Printf(LoadString(StringId::MergeStartFailed), command->program.c_str()),
                    Severity::Warning);
        return false;
    }
    return true;
}

}  // namespace qv
