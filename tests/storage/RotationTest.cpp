/*
 * Checks the one-bit rotation of bytes and the stored password built on it, first as raw bytes and
 * then by matching typed text.
 */
#include "storage/Rotation.h"

#include "storage/Layout.h"
#include "storage/Password.h"

#include <gtest/gtest.h>

#include <bit>
#include <numeric>

namespace qv {
namespace {

TEST(Rotation, TurnsEachByteByItself)
{
    // 259 bytes cover all 256 values, and the odd length leaves a remainder for code that works in
    // larger units. iota wraps after 255.
    Bytes plain(259);
    std::iota(plain.begin(), plain.end(), 0);

    Bytes bytes = plain;
    RotateBytesRight(bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        EXPECT_EQ(bytes[i], std::rotr(plain[i], 1)) << i;
    RotateBytesLeft(bytes);
    EXPECT_EQ(bytes, plain);
}

TEST(StoredPassword, StoresEightRotatedCharactersAndATerminator)
{
    // 'A' is 0x41, and its lowest bit moves to the top: 0xA0.
    EXPECT_EQ(Encode(StoredPassword("Ab")), (Bytes{0xA0, 0x31, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Encode(StoredPassword("123456789")),
              (Bytes{0x98, 0x19, 0x99, 0x1A, 0x9A, 0x1B, 0x9B, 0x1C, 0}));
    EXPECT_TRUE(StoredPassword("").IsEmpty());
}

TEST(StoredPassword, MatchesEightCharactersInAnyCase)
{
    // Only eight characters count, so a ninth typed one is ignored. A shorter password must also
    // end at the same place, which is why "Secrets" fails.
    const struct {
        std::string_view stored, typed;
        bool matches;
    } cases[] = {
        {"Secret", "sECRET", true},
        {"Secret", "Secre", false},
        {"Secret", "Secrets", false},
        {"Secret", "", false},
        {"", "", true},
        {"", "x", false},
        {"12345678", "123456789", true},
        {"12345678", "12345679", false},
    };
    for (const auto& [stored, typed, matches] : cases)
        EXPECT_EQ(StoredPassword(stored).Matches(typed), matches) << stored << ", " << typed;
}

}  // namespace
}  // namespace qv
