/*
 * Gives the engine tests their fixture, sample data and raw access to the database files. Add and
 * AddEntry go through the engine, while BytesAt, NumberAt and Patch work on the files directly, so
 * a test can compare what the engine did with what is on disk. ExpectRefusal combines the checks
 * for a call that has to fail without side effects.
 */
#pragma once

#include "platform/Faults.h"
#include "storage/storfmgr/IndexingQueue.h"
#include "support/DatabaseFiles.h"
#include "support/FileSetCheck.h"

namespace qv {

inline constexpr RecordTypeCode kScratch = RecordTypeCode::Scratch;
// A new miscellaneous mapper already contains 57 numbers, so this is the first one a test
// receives.
inline constexpr RecordId kFirstScratch = 58;
inline constexpr std::uint32_t kFirstBlock = 656;

/// Bytes that tell seeds and positions apart.
inline Bytes Pattern(std::size_t length, unsigned seed = 1)
{
    // 7 * i repeats every 256 bytes, so i / 256 is added to tell the pages apart. With seed 1,
    // byte 0 is 31 and byte 256 is 32.
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<std::uint8_t>(seed * 31 + i * 7 + i / 256);
    return bytes;
}

// Low byte first, as in the files: 65485 becomes CD FF 00 00.
inline Bytes Long(std::uint32_t number)
{
    return {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
            static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)};
}

inline Bytes Word(std::size_t number)
{
    return {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8)};
}

enum class Queued { No, Yes };

// An entry as the engine takes it, in a fixed part and a text. The fixed part must have at least
// 24 bytes, because the constructor clears that many and then sets the text length at offset 4 and
// the queue flag at 20.
struct TestEntry {
    Bytes fixedPart;
    Bytes text;

    TestEntry(std::string_view words, Queued queued, std::size_t fixedLength = 80)
        : fixedPart(fixedLength, 0x42), text(words.begin(), words.end())
    {
        // The closing zero counts towards the stored length, so "text" is stored as 5.
        text.push_back(0);
        std::fill_n(fixedPart.begin(), 24, 0);
        std::ranges::copy(Word(text.size()), fixedPart.begin() + 4);
        fixedPart[20] = queued == Queued::Yes ? 1 : 0;
    }

    bool WriteAs(TDatabase& database, RecordId record) const
    {
        return WriteEntryRecord(database, record, fixedPart, text);
    }
};

/// Looks at the files by bare offsets, so that the tests do not share the engine's idea of the layouts.
class TEngineTest : public TDatabaseFilesTest {
protected:
    RecordId Add(ByteView data, RecordTypeCode type = kScratch, Allocation allocation = {})
    {
        const RecordId record = AllocateRecord(database_, type, allocation).value_or(0);
        EXPECT_TRUE(WriteRecord(database_, record, type, data));
        return record;
    }

    RecordId AddEntry(const TestEntry& entry)
    {
        const RecordId record = AllocateRecord(database_, RecordTypeCode::Entry).value_or(0);
        EXPECT_TRUE(entry.WriteAs(database_, record));
        return record;
    }

    std::optional<Bytes> ReadMisc(RecordId record)
    {
        return ReadRecord(database_, Mapper::Misc, record, LockType::Read);
    }

    // Numbers start at 1: slot 1 is at 30 and slot 58 at 486. For a file with n slots, IndexAt(n +
    // 1) is also its size.
    static std::size_t IndexAt(RecordId record) { return 30 + 8 * static_cast<std::size_t>(record - 1); }

    std::size_t SizeOf(const char* extension) const { return ReadFile(path_ + extension).size(); }

    // The range must lie within the file, since subspan does not check it.
    Bytes BytesAt(const char* extension, std::size_t offset, std::size_t count) const
    {
        const Bytes file = ReadFile(path_ + extension);
        const ByteView part = ByteView(file).subspan(offset, count);
        return {part.begin(), part.end()};
    }

    std::uint32_t NumberAt(const char* extension, std::size_t offset, std::size_t width = 4) const
    {
        std::uint32_t number = 0;
        // Joins the bytes from the lowest up, with the shift growing by 8 each time. The width may
        // be at most 4.
        for (int shift = 0; const std::uint8_t byte : BytesAt(extension, offset, width))
            number |= std::uint32_t{byte} << std::exchange(shift, shift + 8);
        return number;
    }

    // Tests call this while the database is open, and rely on the engine's next call seeing the
    // change.
    void Patch(const char* extension, std::size_t offset, const Bytes& bytes) const
    {
        PatchFile(path_ + extension, offset, bytes);
    }

    /// The call fails with the error and changes no file. It tells the user once, unless it is a read.
    void ExpectRefusal(Error error, const std::function<bool()>& call, std::size_t messages = 1)
    {
        const TFileSetImage before(path_);
        // Cleared so that the error compared below comes from this call and not from an earlier
        // one.
        ErrorCode = Error::None;
        EXPECT_FALSE(call());
        EXPECT_EQ(ErrorCode, error);
        EXPECT_THAT(user_.TakeTexts(), testing::SizeIs(messages));
        EXPECT_TRUE(before.IsUnchanged());
    }
};

}  // namespace qv
