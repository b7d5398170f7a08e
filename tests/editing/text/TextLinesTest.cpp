#include "editing/text/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qv {
namespace {

TTextLines MakeLines(const std::vector<std::string>& texts)
{
    TTextLines lines;
    lines.OpenLines(1, static_cast<int>(texts.size()) - 1);
    for (std::size_t i = 0; i < texts.size(); ++i)
        lines.SetText(static_cast<int>(i), texts[i]);
    return lines;
}

TEST(TextLines, OffsetsMapToCaretsAndPositionsAroundLineEnds)
{
    // A hard line, a soft one, a hard one, an empty paragraph and the last line: twelve characters.
    const TTextLines lines = MakeLines({"ab\n", "cd ", "ef\n", "\n", "g\n"});
    ASSERT_EQ(lines.Total(), 12U);
    const struct {
        std::int64_t offset;
        TextPosition caret;
        TextPosition position;
    } cases[] = {
        {-1, {0, 0}, {0, 0}},  {0, {0, 0}, {0, 0}}, {2, {0, 2}, {0, 2}},  // on a line feed
        {3, {1, 0}, {1, 0}},                                              // just past it: the next line
        {6, {1, 3}, {2, 0}},    // the end of a soft line: a caret stays there
        {8, {2, 2}, {2, 2}},    // on the line feed after a soft break
        {9, {3, 0}, {3, 0}},    // the empty paragraph
        {10, {4, 0}, {4, 0}},   // past the empty paragraph's line feed
        {11, {4, 1}, {4, 1}},   // on the text's last line feed
        {12, {4, 2}, {4, 1}},   // the end of the text
        {500, {4, 2}, {4, 1}},  // beyond it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lines.OffsetToCaret(c.offset), c.caret) << c.offset;
        EXPECT_EQ(lines.OffsetToPosition(c.offset), c.position) << c.offset;
        EXPECT_EQ(lines.CharOffset(c.caret), std::clamp<std::int64_t>(c.offset, 0, 12)) << c.offset;
    }

    // Walking on from a line whose offset is known gives the same places.
    EXPECT_EQ(lines.OffsetToCaret(9, 2, 6), (TextPosition{3, 0}));
    EXPECT_EQ(lines.OffsetToCaret(6, 2, 6), (TextPosition{2, 0}));
    EXPECT_EQ(lines.OffsetToCaret(4, 2, 6), (TextPosition{2, 0}));  // before it: the line's start
}

}  // namespace
}  // namespace qv
