#include "editing/text/PrintLayout.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

/// A printer whose letters come out wider than its width table says: 14 pixels each, tabs to their stops.
class TWidePrinter : public TTextMeasure {
public:
    int Extent(std::string_view text, int tabWidth) const override
    {
        int x = 0;
        for (const char c : text)
            x = c == '\t' ? (x / tabWidth + 1) * tabWidth : x + 14;
        return x;
    }
};

TEST(PrintLayout, BreaksLinesWhereThePrinterSaysTheyFit)
{
    TCharWidths widths;
    for (int c = 0; c < 256; ++c)
        widths.Set(static_cast<unsigned char>(c), 10);
    const TWidePrinter printer;
    TPrintLayout layout(widths, &printer);
    layout.Layout("aaaa bbbb cccc dddd\n\x7F"
                  "eeee ffff",
                  4, 10, 120);

    EXPECT_EQ(layout.TabWidth(), 40);
    ASSERT_EQ(layout.LineCount(), 6);
    for (int line = 0; line < layout.LineCount(); ++line) {
        const PrintLine printed = layout.Line(line);
        std::string shown;
        for (const char c : printed.text)
            if (c != kIndentMarker)
                shown.push_back(c);
        while (!shown.empty() && shown.back() == ' ')
            shown.pop_back();
        EXPECT_LT(printed.indent + printer.Extent(shown, layout.TabWidth()), 120) << line;
    }
    // By the width table alone "aaaa bbbb " would fit in 120 pixels; on this printer it does not.
    EXPECT_EQ(layout.Line(0).text, "aaaa ");
    EXPECT_EQ(layout.Line(3).text, "dddd");  // without its line feed
    EXPECT_EQ(layout.Line(4).text, "\x7F"
                                   "eeee ");
    EXPECT_EQ(layout.Line(5).indent, 0);
}

}  // namespace
}  // namespace qv
