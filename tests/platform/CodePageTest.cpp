/*
 * Checks the conversions between UTF-8, the ANSI code page 1252 and the OEM code page 437, and the
 * change of case in ANSI text. Where a character exists on both sides, the C library's iconv says
 * what is right. Where it does not, or where the UTF-8 is malformed, written-out cases fix the
 * replacement.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include <iconv.h>

namespace qv {
namespace {

/// The C library's conversion of one character; nothing when there is no exact one.
std::optional<std::string> Iconv(std::string text, const char* from, const char* to)
{
    // The target comes first in iconv_open, the reverse of this function's own order.
    const iconv_t converter = iconv_open(to, from);
    std::array<char, 8> converted{};
    char* in = text.data();
    char* out = converted.data();
    std::size_t inLeft = text.size();
    std::size_t outLeft = converted.size();
    // iconv returns how many characters it replaced by something similar, or the largest size_t on
    // an error, so only 0 means an exact conversion.
    const bool exact = iconv(converter, &in, &inLeft, &out, &outLeft) == 0;
    iconv_close(converter);
    return exact ? std::optional(std::string(converted.data(), out)) : std::nullopt;
}

TEST(CodePage, AgreesWithTheCLibraryWhereThereIsAnExactCharacter)
{
    int shared = 0;
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const std::string ansi(1, static_cast<char>(byte));
        if (const auto utf8 = Iconv(ansi, "CP1252", "UTF-8")) {
            EXPECT_EQ(AnsiToUtf8(ansi), *utf8);
        }
        // Holds for all 256 bytes, including those that code page 1252 leaves undefined and for
        // which iconv gave nothing above.
        EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(ansi)), ansi);

        const auto oem = Iconv(ansi, "CP1252", "CP437");
        if (!oem)
            continue;
        ++shared;
        EXPECT_EQ(AnsiToOem(ansi), *oem);
        // OemToAnsi reads these two bytes as ¶ and §, so the control characters with the same
        // values do not come back as themselves.
        if (*oem != "\x14" && *oem != "\x15") {
            EXPECT_EQ(OemToAnsi(*oem), ansi);
        }
    }
    // The 128 ASCII bytes and 54 of the upper half. A smaller count would mean that the loop had
    // skipped comparisons unnoticed.
    EXPECT_EQ(shared, 128 + 54);
}

TEST(CodePage, PutsTheNearestCharacterForOneThatIsLacking)
{
    EXPECT_EQ(AnsiToOem(Utf8ToAnsi("Ângela “Søren” – São")), "Angela \"Soren\" - Sao");
    EXPECT_EQ(OemToAnsi("\xDA\xC4\xB3\xE0"), "+-|a");
    EXPECT_EQ(AnsiToOem(Utf8ToAnsi("¶§")), "\x14\x15");
    EXPECT_EQ(AnsiToUtf8(OemToAnsi("\x14\x15")), "¶§");

    for (int byte = 128; byte < 256; ++byte)
        EXPECT_NE(OemToAnsi(std::string(1, static_cast<char>(byte))), "?") << byte;
}

TEST(CodePage, ChangesTheCaseOfLettersOnly)
{
    EXPECT_EQ(AnsiToUtf8(AnsiLower(Utf8ToAnsi("@AZ[ÀÖ×ØÞßŠŒŽŸ"))), "@az[àö×øþßšœžÿ");
    EXPECT_EQ(AnsiToUtf8(AnsiUpper(Utf8ToAnsi("`az{àö÷øþßµšœžÿ"))), "`AZ{ÀÖ÷ØÞßµŠŒŽŸ");
    for (int capital = 0xC0; capital <= 0xDE; ++capital) {
        // Capitals and small letters lie 0x20 apart, as À at 0xC0 and à at 0xE0. 0xD7 is the
        // multiplication sign, which must stay as it is.
        const int small = capital == 0xD7 ? capital : capital + 0x20;
        EXPECT_EQ(AnsiLower(static_cast<char>(capital)), static_cast<char>(small));
    }
}

TEST(Utf8ToAnsi, PutsOneQuestionMarkForEachCharacterThatItCannotTake)
{
    // A sequence that breaks off counts as one character, and the byte that broke it is kept: E2
    // 82 followed by z gives "?z". Stray bytes count one by one, so 80 FF gives two marks.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"aЖb", "a?b"},      {"😀", "?"},      {"\xF0\x90\x83\xA9", "?"},  // its low 16 bits are an é
        {"\xC0\xAF", "?"},                                                // a slash in too many bytes
        {"\xE2\x82z", "?z"}, {"z\xC3", "z?"}, {"\x80\xFFz", "??z"},
    };
    for (const auto& [utf8, expected] : cases)
        EXPECT_EQ(Utf8ToAnsi(utf8), expected);
}

}  // namespace
}  // namespace qv
