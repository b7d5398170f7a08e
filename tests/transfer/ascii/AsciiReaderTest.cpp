/*
 * Feeds short and oversized texts to TAsciiReader and compares what it makes of them: line
 * numbers, fields, counted breaks and raw text. Open stores a text as a file, and ReadAll turns
 * the whole file into readings for the tests built on tables of cases. Other tests call
 * ReadAsciiRecord themselves, because they look at the current line between two reads.
 */
#include "transfer/ascii/AsciiReader.h"

#include "support/Sandbox.h"

namespace qv {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

/// What the reader made of one line: its number, "!" for garbage, then its fields.
using Reading = std::vector<std::string>;

class AsciiReaderTest : public TSandbox {
protected:
    // Runs before the destructor of TSandbox, so the file is closed before the base class is torn
    // down.
    ~AsciiReaderTest() override
    {
        if (file_)
            gFileTable.Close(*file_);
    }

    FileHandle Open(std::string_view content)
    {
        WriteFile(Path("IN.ASC"), AsBytes(content));
        file_ = gFileTable.Open(Path("IN.ASC"), OpenMode::ReadOnly);
        EXPECT_TRUE(file_);
        return file_.value_or(FileHandle::Closed);
    }

    std::vector<Reading> ReadAll(std::string_view content)
    {
        TAsciiReader reader(Open(content));
        std::vector<Reading> lines;
        for (AsciiRead read = reader.ReadAsciiRecord(); read != AsciiRead::End;
             read = reader.ReadAsciiRecord()) {
            EXPECT_NE(read, AsciiRead::Failed);
            // EXPECT_NE does not leave the loop, so a read that keeps failing would run on without
            // this break.
            if (read == AsciiRead::Failed)
                break;
            const AsciiLine& line = reader.Line();
            Reading reading{std::to_string(line.number)};
            if (read == AsciiRead::Garbage)
                reading.emplace_back("!");
            // fieldCount also counts fields that were not kept, so the array's size caps it.
            for (std::size_t n = 0; n < std::min(line.fieldCount, line.fields.size()); ++n)
                reading.emplace_back(line.fields[n]);
            lines.push_back(reading);
        }
        return lines;
    }

    std::optional<FileHandle> file_;
};

TEST_F(AsciiReaderTest, TakesQuotedFieldsWhateverSeparatesThemAndNumbersEveryLine)
{
    const struct {
        std::string_view content;
        std::vector<Reading> lines;
    } cases[] = {
        {"\"a\",\"b\"\n\"c\"\n", {{"1", "a", "b"}, {"2", "c"}}},
        {"\"a\" \"b\",,,\"c\"\"d\"\n", {{"1", "a", "b", "c", "d"}}},
        {"\"a\",\"\",\"c\"", {{"1", "a", "", "c"}}},
        {"\"a\"\r\n\r\n\"b\"\r\n", {{"1", "a"}, {"3", "b"}}},
        {"\"a\"\r\"b\"\r\r\"c\"", {{"1", "a"}, {"2", "b"}, {"4", "c"}}},
        {"  \t\"indented\"\n,\"after a comma\"\n", {{"1", "indented"}, {"2", "after a comma"}}},
        {"\"two\nlines\",\"x\"\n\"next\"\n", {{"1", "two\nlines", "x"}, {"3", "next"}}},
        {"\"ends in a line feed\n\"\n\"next\"\n", {{"1", "ends in a line feed\n"}, {"3", "next"}}},
        {"\"a\r\nb\",\"c\rd\"\n\"e\"", {{"1", "a\r\nb", "c\rd"}, {"4", "e"}}},
        {"\n\n,, \n", {}},
        {"", {}},
    };
    for (const auto& [content, lines] : cases)
        EXPECT_THAT(ReadAll(content), ElementsAreArray(lines)) << testing::PrintToString(content);
}

// A line with garbage still gives its closed fields, but a field whose quote stays open is lost.
// The three bytes at the start of the last case are a UTF-8 byte order mark and count as garbage.
TEST_F(AsciiReaderTest, RefusesWhatStandsOutsideTheQuotesAndGoesOnAfterTheLine)
{
    const struct {
        std::string_view content;
        std::vector<Reading> lines;
    } cases[] = {
        {"Schedule,03/04/94\n\"next\"\n", {{"1", "!"}, {"2", "next"}}},
        {"\"a\" x \"b\"\n\"c\"\n", {{"1", "!", "a", "b"}, {"2", "c"}}},
        {"\"a\"\nplain\n\"b\"\n", {{"1", "a"}, {"2", "!"}, {"3", "b"}}},
        {"\"a\",\"never closed\n", {{"1", "!", "a"}}},
        {"\xEF\xBB\xBF\"a\"\n\"b\"", {{"1", "!", "a"}, {"2", "b"}}},
    };
    for (const auto& [content, lines] : cases)
        EXPECT_THAT(ReadAll(content), ElementsAreArray(lines)) << testing::PrintToString(content);
}

TEST_F(AsciiReaderTest, KeepsThirtyEightFieldsAndCountsTheRest)
{
    std::string content;
    for (int n = 0; n < 40; ++n)
        content += "\"" + std::to_string(n) + (n == 39 ? "\n!\"" : "\",");
    content += "\n\"next\"";

    TAsciiReader reader(Open(content));
    ASSERT_EQ(reader.ReadAsciiRecord(), AsciiRead::Line);
    EXPECT_EQ(reader.Line().fieldCount, 40U);
    EXPECT_EQ(reader.Line().Field(37), "37");
    EXPECT_EQ(reader.Line().Field(38), "");
    EXPECT_EQ(reader.Line().breaks, 1U);
    ASSERT_EQ(reader.ReadAsciiRecord(), AsciiRead::Line);
    EXPECT_EQ(reader.Line().number, 3U);
    EXPECT_EQ(reader.ReadAsciiRecord(), AsciiRead::End);
}

TEST_F(AsciiReaderTest, CutsALineLongerThanItsBufferAndReadsTheNextOneWhole)
{
    // Lines that fill the buffer exactly, or nearly, come before the long one, so that it starts anywhere.
    const std::string shortLine = "\"" + std::string(TAsciiReader::kBufferSize - 4, 's') + "\"\r\n";
    const std::string longText(TAsciiReader::kBufferSize + 100, 'x');
    const std::string longLine = "\"head\",\"" + longText + "\r\nmore\",\"tail\"\r\n";
    const std::string content = shortLine + longLine + "\"after\"\r\n";

    TAsciiReader reader(Open(content));
    ASSERT_EQ(reader.ReadAsciiRecord(), AsciiRead::Line);
    // Two quotes, kBufferSize - 4 characters and CR LF fill the buffer exactly, and the line still
    // comes whole.
    EXPECT_FALSE(reader.Line().cut);
    EXPECT_EQ(reader.Line().Field(0).size(), TAsciiReader::kBufferSize - 4);

    ASSERT_EQ(reader.ReadAsciiRecord(), AsciiRead::Line);
    const AsciiLine& cut = reader.Line();
    EXPECT_TRUE(cut.cut);
    EXPECT_EQ(cut.number, 2U);
    EXPECT_EQ(cut.breaks, 1U);
    // Counting goes on past the cut: the break and the third field lie beyond the buffer and are
    // still found.
    EXPECT_EQ(cut.fieldCount, 3U);
    EXPECT_EQ(cut.Field(0), "head");
    // The quoted head, a comma and the next quote take 6 + 1 + 1 = 8 bytes, which leaves
    // kBufferSize - 8 for this field.
    EXPECT_EQ(cut.Field(1), std::string(TAsciiReader::kBufferSize - 8, 'x'));
    EXPECT_EQ(cut.Field(2), "");
    std::string raw;
    EXPECT_TRUE(reader.CopyRawLine([&](ByteView bytes) {
        raw += AsText(bytes);
        return true;
    }));
    EXPECT_EQ(raw, longLine);

    ASSERT_EQ(reader.ReadAsciiRecord(), AsciiRead::Line);
    EXPECT_EQ(reader.Line().number, 4U);
    EXPECT_EQ(reader.Line().Field(0), "after");
    EXPECT_EQ(reader.ReadAsciiRecord(), AsciiRead::End);
}

TEST_F(AsciiReaderTest, CopiesARejectedLineAsItStands)
{
    TAsciiReader reader(Open("\"a\"\n  garbage \"b\r\nc\" \r\n\n\"d\""));
    ASSERT_EQ(reader.ReadAsciiRecord(), AsciiRead::Line);
    ASSERT_EQ(reader.ReadAsciiRecord(), AsciiRead::Garbage);
    std::string raw;
    EXPECT_TRUE(reader.CopyRawLine([&](ByteView bytes) {
        raw += AsText(bytes);
        return true;
    }));
    EXPECT_EQ(raw, "garbage \"b\r\nc\" \r\n");
    ASSERT_EQ(reader.ReadAsciiRecord(), AsciiRead::Line);
    EXPECT_EQ(reader.Line().number, 5U);
}

TEST_F(AsciiReaderTest, CountsEveryKindOfLineBreak)
{
    // Breaks are counted, inside quotes too: CR LF, LF and CR make 3, and the unfinished last line
    // adds nothing.
    EXPECT_EQ(CountAsciiLines(Open("\"a\"\r\n\"b\nc\"\r\"d\"")), 3U);
    EXPECT_EQ(CountAsciiLines(Open("")), 0U);
    std::string large;
    for (int n = 0; n < 5000; ++n)
        large += "\"0123456789012345678901234567890\"\r\n";
    EXPECT_EQ(CountAsciiLines(Open(large)), 5000U);
}

}  // namespace
}  // namespace qv
