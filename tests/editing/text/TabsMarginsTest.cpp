/*
 * Checks how typed inches become tab widths and wrap margins, first the parsing and formatting of
 * hundredths of an inch, then the check of both dialog fields against the current values. The last
 * test hands the accepted values to a document and reads back its tab interval. Widths travel as
 * whole pixels and, for tabs, also as hundredths of a pixel, because the pixels alone can lose a
 * character.
 */
#include "editing/text/TabsMargins.h"

#include "editing/text/EditDocument.h"
#include "resources/Strings.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// A result of -1 means refused, while empty text is a valid 0. Digits past the second decimal are
// cut, so 1.234 gives 123, and the largest value taken is the largest 32-bit integer.
TEST(ParseInches, ReadsDigitsWithAtMostOnePointAsHundredths)
{
    const struct {
        const char* text;
        std::int32_t hundredths;
    } cases[] = {
        {"2", 200},
        {"1.5", 150},
        {".25", 25},
        {"1.234", 123},
        {"3.", 300},
        {"", 0},
        {"0.00", 0},
        {"21474836.47", 2147483647},
        {"1,5", -1},
        {" 1", -1},
        {"1 ", -1},
        {"1.2.3", -1},
        {"-1", -1},
        {"21474836.48", -1},
        {"99999999999999999999", -1},
    };
    for (const auto& [text, hundredths] : cases)
        EXPECT_EQ(ParseInches(text), hundredths) << '"' << text << '"';
}

TEST(ParseInches, ReadsBackWhatItsFormatWrites)
{
    for (const std::int32_t hundredths : {0, 5, 50, 150, 4999})
        EXPECT_EQ(ParseInches(FormatInches(hundredths)), hundredths);
    EXPECT_EQ(FormatInches(5), "0.05");
    EXPECT_EQ(FormatInches(4999), "49.99");
}

/// 96 pixels to the inch and characters of 7 pixels: a tab of 0.58 inch is 55.68 pixels, eight characters.
constexpr TabsMarginsMetrics kScreen{96, 700, 7};
// 5 inches at 96 pixels are the 480, and 0.58 inch is 5568 hundredths of a pixel, held here as 56
// whole pixels.
constexpr TabsAndMargins kFixed{56, 480, false, 5568};  ///< wrap at 5 inches
constexpr TabsAndMargins kAtWindow{56, 600, true, 5568};

TEST(CheckTabsAndMargins, TakesBothFieldsOrNeither)
{
    using Field = TabsMarginsField;
    constexpr auto kTooBigOrSmall = StringId::ValueTooBigOrTooSmall;
    // New tab widths are cut to whole pixels: 0.33 inch is 31.68 pixels and gives 31. Yet 0.58
    // left as it was must keep the current 56, not become 55. The upper limit is counted in
    // characters: 18.60 inches are 1785.6 pixels, or 255 characters of 7, and 18.67 inches make
    // 256, which is refused.
    const struct {
        const char* why;
        TabsMarginsFields fields;
        TabsAndMargins current;
        std::optional<Field> refused;
        StringId message;
        TabsAndMargins expected;
    } cases[] = {
        {"shown as opened", {"0.58", false, "5.00"}, kFixed, {}, {}, kFixed},
        {"half an inch", {"0.5", false, "5.00"}, kFixed, {}, {}, {48, 480, false, 4800}},
        {"part of a pixel", {"0.33", false, "5.00"}, kFixed, {}, {}, {31, 480, false, 3168}},
        {"to the window", {"0.58", true, "5.00"}, kFixed, {}, {}, {56, 480, true, 5568}},
        {"from the window", {"0.58", false, "6.25"}, kAtWindow, {}, {}, {56, 600, false, 5568}},
        {"widest margin", {"0.58", false, "49.99"}, kFixed, {}, {}, {56, 4799, false, 5568}},
        {"255 characters", {"18.60", false, "5.00"}, kFixed, {}, {}, {1785, 480, false, 178560}},
        {"256 characters", {"18.67", false, "5.00"}, kFixed, Field::Tab, kTooBigOrSmall, kFixed},
        {"no tab", {"0", false, "5.00"}, kFixed, Field::Tab, kTooBigOrSmall, kFixed},
        {"empty tab", {"", false, "5.00"}, kFixed, Field::Tab, kTooBigOrSmall, kFixed},
        {"too many pixels", {"52.09", false, "5.00"}, kFixed, Field::Tab, kTooBigOrSmall, kFixed},
        {"beyond a byte", {"20", false, "5.00"}, kFixed, Field::Tab, kTooBigOrSmall, kFixed},
        {"comma", {"0,5", false, "5.00"}, kFixed, Field::Tab, StringId::InputOnlyNumbers, kFixed},
        {"50 inches", {"0.5", false, "50"}, kFixed, Field::Wrap, StringId::ValueTooBig, kFixed},
        {"below a character", {"0.5", false, "0.05"}, kFixed, Field::Wrap, kTooBigOrSmall, kFixed},
        // An empty margin keeps its width, fixing it where the window had it.
        {"empty margin", {"0.5", false, ""}, kFixed, {}, {}, {48, 480, false, 4800}},
        {"empty from the window", {"0.58", false, ""}, kAtWindow, {}, {}, {56, 600, false, 5568}},
        {"blank", {"0.5", false, "5 "}, kFixed, Field::Wrap, StringId::InputOnlyNumbers, kFixed},
        {"unread at the window", {"0.58", true, "x"}, kAtWindow, {}, {}, kAtWindow},
    };
    for (const auto& [why, fields, current, refused, message, expected] : cases) {
        const TabsMarginsOutcome outcome = CheckTabsAndMargins(fields, current, kScreen);
        // This has to stop the test on a mismatch, since the refusal is dereferenced below.
        ASSERT_EQ(outcome.refusal.has_value(), refused.has_value()) << why;
        if (refused) {
            EXPECT_EQ(outcome.refusal->field, *refused) << why;
            EXPECT_EQ(outcome.refusal->message, message) << why;
        }
        // A refusal returns the current values whole: with a margin of 50 inches, even the good
        // tab of 0.5 is not taken.
        EXPECT_EQ(outcome.values, expected) << why;
        EXPECT_EQ(outcome.changed, !refused && expected != current) << why;
    }
}

TEST(CheckTabsAndMargins, KeepsTheTabWidthExactlyForTheStoredInterval)
{
    // Characters of 7.92 pixels: 0.33 inch is 31.68 pixels, four characters; 31 whole pixels would be three.
    constexpr TabsMarginsMetrics kNarrow{96, 792, 8};
    const TabsMarginsOutcome outcome = CheckTabsAndMargins({"0.33", true, ""}, kAtWindow, kNarrow);
    ASSERT_TRUE(outcome.changed);
    TEditDocument document;
    document.FontChanged(kNarrow.averageHundredths, kNarrow.averagePixels);
    // Both widths are passed on: 3168 hundredths divided by 792 is exactly 4, whereas 31 pixels
    // divided by 7.92 is 3.9 and would be cut to 3.
    document.SetTabWidth(outcome.values.tabPixels, outcome.values.tabHundredths);
    EXPECT_EQ(document.TabWidth(), 31);
    EXPECT_EQ(document.TabIntervalCharacters(), 4);
}

}  // namespace
}  // namespace qv
