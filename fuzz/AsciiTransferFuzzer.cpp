/*
 * Feeds arbitrary bytes to the ASCII import reader and checks what it reports against the input
 * itself. For each record it checks the position, line number and raw bytes, then tries the field
 * converters on the text. The fields of good lines are also written out again as one long line,
 * which a second reader must split into the same fields. Any broken check aborts, which the fuzzer
 * records as a crash.
 */
#include "entries/EntryBuffers.h"
#include "storage/FileTable.h"
#include "storage/userdef/Preferences.h"
#include "transfer/ascii/AsciiReader.h"
#include "transfer/ascii/AsciiText.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

using namespace qv;

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

/// One file for the whole run, emptied and written again for each input.
FileHandle TheFile(int n)
{
    // Slot 0 holds the input and slot 1 the rewritten line, so writing the second leaves the first
    // reader's file alone.
    static FileHandle files[2] = {FileHandle::Closed, FileHandle::Closed};
    if (files[n] == FileHandle::Closed) {
        const auto path = std::filesystem::temp_directory_path() /
                          ("ascii-fuzz-" + std::to_string(getpid()) + "-" + std::to_string(n) + ".asc");
        files[n] = gFileTable.Open(path.string(), OpenMode::CreateOrEmpty).value_or(FileHandle::Closed);
        std::filesystem::remove(path);  // the open file stays, and nothing is left behind
        Require(files[n] != FileHandle::Closed);
    }
    return files[n];
}

FileHandle FileOf(int n, ByteView bytes)
{
    // The handle is reused, so the old content must be cut off first; otherwise a shorter input
    // would keep the tail of a longer one.
    const FileHandle file = TheFile(n);
    Require(gFileTable.Truncate(file, 0) && gFileTable.Write(file, 0, bytes));
    return file;
}

/// Whatever a field's text is read as can be written and read back as the same value.
void CheckConversions(std::string_view text)
{
    if (const auto date = ParseAsciiDate(text); date && date.value.IsDated()) {
        // Dates outside 1980 to 2079 may be parsed, but are not required to survive being written.
        const int year = date.value.Year();
        if (year >= 1980 && year < 2080)
            Require(ParseAsciiDate(FormatAsciiDate(date.value)).value == date.value);
    }
    if (const auto time = ParseAsciiTime(text); time && time.value != kNoTime)
        Require(ParseAsciiTime(FormatAsciiTime(time.value)).value == time.value);
    if (const auto notice = ParseAsciiNotice(text))
        Require(ParseAsciiNotice(FormatAsciiNotice(notice.value)).value == notice.value);
    if (const auto elapsed = ParseAsciiElapsed(text))
        Require(elapsed.value >= 0);
    // The result does not matter here; the call only has to return without crashing.
    static_cast<void>(ParseAsciiTypeName(text));
    Require(CleanImportedText(text, 40, LineBreaks::Drop).size() <= 40);
    Require(CleanImportedText(text, kMaxTextLength, LineBreaks::Keep).find('\r') == std::string::npos);
}

}  // namespace

/// The first byte gives the display options, and the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    gDisplayOptions = Flags<DisplayOption>::FromBits(data[0]);
    const ByteView file(data + 1, size - 1);
    const auto lineBreaks = CountAsciiLines(FileOf(0, file));
    Require(lineBreaks.has_value());

    TAsciiReader reader(TheFile(0));
    std::int64_t reached = 0;
    std::uint32_t number = 1;
    std::string written;  // every field of the good lines, as one line
    std::vector<std::string> expected;
    std::size_t appended = 0;
    for (AsciiRead read = reader.ReadAsciiRecord(); read != AsciiRead::End; read = reader.ReadAsciiRecord()) {
        Require(read != AsciiRead::Failed);
        const AsciiLine& line = reader.Line();
        // Records are not empty, do not overlap, and come in file order within the file's bounds.
        Require(line.start >= reached && line.start < line.end &&
                line.end <= static_cast<std::int64_t>(file.size()));
        // The last line may lack a break, hence the one extra: three breaks allow numbers up to 4.
        Require(line.number >= number && line.number <= *lineBreaks + 1);
        reached = line.end;
        number = line.number;

        std::string raw;
        // The line may arrive in several pieces, so they are joined before the comparison.
        Require(reader.CopyRawLine([&](ByteView bytes) {
            raw += AsText(bytes);
            return true;
        }));
        const auto length = static_cast<std::size_t>(line.end - line.start);
        Require(raw == AsText(file.subspan(static_cast<std::size_t>(line.start), length)));

        // fieldCount can exceed the fields that the array holds, so the smaller of the two bounds
        // the loop.
        for (std::size_t n = 0; n < std::min(line.fieldCount, line.fields.size()); ++n) {
            CheckConversions(line.fields[n]);
            if (read == AsciiRead::Line && !line.cut) {
                std::string field;
                AppendAsciiField(field, line.fields[n]);
                if (expected.size() < kEntryFields)
                    expected.push_back(field.substr(1, field.size() - 3));
                written += field;
                // Counts the fields beyond kEntryFields too, unlike expected, because the second
                // reader's fieldCount must match the whole line.
                ++appended;
            }
        }
    }

    // What the writer makes of the fields reads back as one line of the same fields, cleaned.
    if (written.empty())
        return 0;
    // The separator after the last field becomes the line break that ends the record.
    written.back() = '\n';
    TAsciiReader again(FileOf(1, AsBytes(written)));
    Require(again.ReadAsciiRecord() == AsciiRead::Line);
    const AsciiLine& line = again.Line();
    Require(line.fieldCount == appended);
    // A cut line has lost some text, so only its field count is checked.
    for (std::size_t n = 0; n < expected.size() && !line.cut; ++n)
        Require(line.fields[n] == expected[n]);
    Require(again.ReadAsciiRecord() == AsciiRead::End);
    return 0;
}
