/*
 * Fixes the compressed form of a record, byte for byte, and how it is read back. An image is a row
 * of little-endian words: the top four bits give the kind, the low twelve a count. Kind 8 is
 * zeros, 9 is 0xFF bytes, A is a literal whose bytes follow, and 0 to 7 are zeros closed by one
 * byte with just that bit set. The helpers build the expected images from these pieces, and Expand
 * runs the reader on them.
 */
#include "storage/Compression.h"

#include "storage/Error.h"

#include <gtest/gtest.h>

#include <random>

namespace qv {
namespace {

Bytes operator+(Bytes front, const Bytes& back)
{
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

Bytes Zeros(std::size_t count)
{
    return Bytes(count, 0);
}

Bytes Ones(std::size_t count)
{
    return Bytes(count, 0xFF);
}

Bytes Plain(std::size_t count)
{
    return Bytes(count, 'A');
}

Bytes Word(std::size_t word)
{
    return {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8)};
}

Bytes Literal(const Bytes& bytes)
{
    // Above 4095 the size would run into the bits of the kind, so longer data needs several
    // literals.
    return Word(0xA000 | bytes.size()) + bytes;
}

/// The record, if the image fills exactly that room.
std::optional<Bytes> Expand(const Bytes& image, std::size_t room)
{
    // A byte that the expansion leaves unwritten stays '?' and shows up in the comparison.
    Bytes record(room, '?');
    return ExpandRecord(image, record) == room ? std::optional(record) : std::nullopt;
}

TEST(CompressRecord, MakesTheChoicesThatTheFormatFixes)
{
    // A run of four or more gets a word of its own; a shorter one stays in the literal unless it
    // ends the record. Near the limit of a literal, a short run that ends at 4093 (4091 + 2) still
    // stays, but one that ends at 4094 (4092 + 2) starts the next literal.
    const struct {
        const char* what;
        Bytes record, image;
    } cases[] = {
        {"zeros", Zeros(10), Word(0x800A)},
        {"ones", Ones(5), Word(0x9005)},
        {"plain", Plain(7), Literal(Plain(7))},
        {"zeros and bit 0", Zeros(4) + Bytes{0x01}, Word(0x0004)},
        {"zeros and bit 7, then more", Zeros(4) + Bytes{0x80} + Plain(1), Word(0x7004) + Literal(Plain(1))},
        {"zeros and two bits", Zeros(4) + Bytes{0x03}, Word(0x8004) + Literal({0x03})},
        {"ones take no bit", Ones(4) + Bytes{0x01}, Word(0x9004) + Literal({0x01})},
        {"three zeros and a bit", Zeros(3) + Bytes{0x01}, Literal({0, 0, 0, 1})},
        {"three ones inside", Plain(1) + Ones(3) + Plain(1), Literal(Plain(1) + Ones(3) + Plain(1))},
        {"four ones inside", Plain(1) + Ones(4) + Plain(1),
         Literal(Plain(1)) + Word(0x9004) + Literal(Plain(1))},
        {"a last zero", Plain(1) + Zeros(1), Literal(Plain(1)) + Word(0x8001)},
        {"short runs in turn", Zeros(3) + Ones(3) + Zeros(2) + Ones(1),
         Literal(Zeros(3) + Ones(3) + Zeros(2)) + Word(0x9001)},

        {"the longest run", Zeros(4095), Word(0x8FFF)},
        {"the longest run and a bit", Zeros(4095) + Bytes{0x01}, Word(0x0FFF)},
        {"one zero more", Zeros(4096), Word(0x8FFF) + Word(0x8001)},
        {"a short remainder", Zeros(4096) + Bytes{0x01}, Word(0x8FFF) + Literal({0, 1})},
        {"a literal before long runs", Plain(1) + Ones(8190),
         Literal(Plain(1)) + Word(0x9FFF) + Word(0x9FFF)},

        {"the longest literal", Plain(4095), Literal(Plain(4095))},
        {"two longest and one", Plain(8191), Literal(Plain(4095)) + Literal(Plain(4095)) + Literal(Plain(1))},
        {"a short run that ends at 4093", Plain(4091) + Zeros(2) + Plain(3),
         Literal(Plain(4091) + Zeros(2) + Plain(2)) + Literal(Plain(1))},
        {"a short run that ends at 4094", Plain(4092) + Zeros(2) + Plain(3),
         Literal(Plain(4092)) + Literal(Zeros(2) + Plain(3))},
        {"a second short run that ends at 4094", Plain(4091) + Zeros(2) + Ones(1) + Plain(1),
         Literal(Plain(4091) + Zeros(2)) + Literal(Ones(1) + Plain(1))},
    };
    for (const auto& [what, record, image] : cases) {
        EXPECT_EQ(CompressRecord(record), image) << what;
        EXPECT_EQ(Expand(image, record.size()), record) << what;
    }
    EXPECT_EQ(CompressRecord({}), Bytes());
}

TEST(CompressRecord, RoundTripsRunsOfEveryLengthAndAlignment)
{
    constexpr std::uint8_t kBytes[] = {0, 0, 0xFF, 0x01, 0x80, 0x7F, 0xFE, 'A'};
    // The fixed seed makes the same records on each run, so a failing round can be repeated.
    std::mt19937 random(1);
    for (int round = 0; round < 300; ++round) {
        Bytes record;
        while (record.size() < 8186) {
            // About one run in 500 has 4085 to 4104 bytes, around the limit of 4095. The others
            // have at most 1 byte in round 0 and at most 20 in round 19.
            const std::size_t length =
                random() % 500 == 0 ? 4085 + random() % 20 : random() % (2 + round % 20);
            record.insert(record.end(), length, kBytes[random() % std::size(kBytes)]);
        }
        ASSERT_EQ(Expand(CompressRecord(record), record.size()), record) << round;
    }
}

TEST(ExpandRecord, ReadsWordsThatAreNeverWritten)
{
    // Kinds B and F are read as literals too. A count of 0 is accepted: 0x2000 is no zeros and
    // then bit 2, the byte 0x04.
    EXPECT_EQ(Expand(Word(0xB001) + Plain(1) + Word(0xF002) + Plain(2), 3), Plain(3));
    EXPECT_EQ(Expand(Word(0x8000) + Word(0xA000) + Word(0x2000), 1), Bytes{0x04});
}

TEST(ExpandRecord, RefusesADamagedImage)
{
    // The room is 8 bytes: 4 + 5 come to 9, and 0x0008 fills it with zeros before the byte for its
    // bit.
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"half a word", Word(0x8001) + Bytes{0x00}},
        {"a cut literal", Word(0xA003) + Plain(2)},
        {"a run too long", Word(0x8004) + Word(0x9005)},
        {"a literal too long", Literal(Plain(9))},
        {"no room for the bit", Word(0x0008)},
    };
    for (const auto& [what, image] : cases) {
        Bytes room(8);
        ErrorCode = Error::None;
        EXPECT_EQ(ExpandRecord(image, room), std::nullopt) << what;
        EXPECT_TRUE(std::exchange(ErrorCode, Error::None) == Error::CompressedCorrupted) << what;
    }
}

}  // namespace
}  // namespace qv
