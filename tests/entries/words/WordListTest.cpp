/*
 * Checks how an entry's text is turned into a sorted list of NUL-ended words, and how that list is
 * written to a record. BuildWordList makes the list and WriteWordList stores it; the last test
 * makes the write fail in two ways.
 */
#include "entries/words/WordList.h"

#include "platform/Faults.h"
#include "storage/Text.h"
#include "support/DatabaseFiles.h"

#include <algorithm>

namespace qv {
namespace {

using WordList = TDatabaseFilesTest;

// The flag decides how letters above 0x7F are lowered: with it \xC9 becomes \xE9, without it the
// byte stays.
EntryBuffers Note(std::string text, bool ansi = true)
{
    EntryBuffers entry;
    entry.header.SetType(EntryType::Note);
    entry.header.flagByte.Set(EntryFlag::AnsiText, ansi);
    entry.text = std::move(text);
    return entry;
}

/// With a bar for each NUL.
std::string Spelled(ByteView list)
{
    std::string text(AsText(list));
    std::ranges::replace(text, '\0', '|');
    return text;
}

TEST_F(WordList, HoldsEachWordOnceInByteOrder)
{
    // Words are cut at 70 characters, so this run followed by "yyyyy" and the same run followed by
    // "z" become one word, listed once.
    const std::string longest(70, 'x');
    const std::pair<EntryBuffers, std::string> cases[] = {
        {Note("Don't re-read the e-mail!"), "don|e|mail|re|read|t|the|"},
        {Note("b\tB_2\x7F"
              "b2\r\n10"),
         "10|2|b|b2|"},
        {Note("a " + longest + "yyyyy " + longest + "z"), "a|" + longest + "|"},
        {Note("\xC9T\xC9 zoo"), "zoo|\xE9t\xE9|"},
        {Note("\xC9T\xC9 zoo", false), "zoo|\xC9t\xC9|"},
        {Note(" ?! "), ""},
    };
    for (const auto& [entry, list] : cases)
        EXPECT_EQ(Spelled(BuildWordList(entry)), list);
}

TEST_F(WordList, OfTheLongestAddressEntryIsStoredWhole)
{
    EntryBuffers entry = Note("");
    entry.header.SetType(EntryType::Address);
    entry.address = EmptyAddress();
    entry.address.first = "Ada";
    // The length is 48 + 5 = 53, the code of the character 5. Taken for text, it would join the
    // word as "5eee...".
    entry.address.email = std::string(48, 'e') + "@mill";  // its length byte reads as a digit
    entry.address.phones[5] = {3, "555:Boat"};
    std::string expected = "555|ada|boat|" + std::string(48, 'e') + "|mill|";
    // Five words are there already, hence the start at 5. Each round adds seven characters, a W,
    // five digits and a blank, until another seven would pass the limit. The leading zeros make
    // number order the same as byte order, and w sorts after "mill", so the expected list can
    // simply grow at its end.
    for (std::size_t words = 5; entry.text.size() + 7 <= kMaxTextLength; ++words) {
        entry.text += Printf("W%05zu ", words);
        expected += Printf("w%05zu|", words);
    }

    const RecordId record = *AllocateRecord(database_, RecordTypeCode::OldWordList);
    ASSERT_TRUE(WriteWordList(database_, record, RecordTypeCode::OldWordList, BuildWordList(entry)));
    EXPECT_EQ(Spelled(*ReadRecord(database_, Mapper::WordList, record, LockType::Read)), expected);
}

TEST_F(WordList, ReportsAnyFailureToWriteButTheDisks)
{
    const Bytes list = BuildWordList(Note("word"));
    // Record 0 cannot be written, and the user is told so.
    EXPECT_FALSE(WriteWordList(database_, 0, RecordTypeCode::NewWordList, list));
    EXPECT_THAT(user_.TakeTexts(), testing::Contains(testing::HasSubstr("207-2-")));

    const RecordId record = *AllocateRecord(database_, RecordTypeCode::NewWordList);
    InjectWriteFault(1, WriteFault::DiskFull);
    // A full disk fails the write too, but this function must not add its own message.
    EXPECT_FALSE(WriteWordList(database_, record, RecordTypeCode::NewWordList, list));
    EXPECT_EQ(ErrorCode, Error::WriteFailed);
    EXPECT_THAT(user_.TakeTexts(), testing::Not(testing::Contains(testing::HasSubstr("207-2-"))));
}

}  // namespace
}  // namespace qv
