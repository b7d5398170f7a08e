#include "storage/textbuf/TextCache.h"

#include "storage/Error.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace std::string_view_literals;

/// A cache opened on a block of the given size.
TTextCache OpenCache(int bytes)
{
    TTextCache cache;
    EXPECT_TRUE(cache.Open(bytes, 1, 1, 1));
    return cache;
}

TEST(TextCache, HasOneByteForEachCharacterCellOfThePane)
{
    EXPECT_EQ(TTextCache::CellCount(200, 100, 8, 16), 25U * 6U);
    EXPECT_EQ(TTextCache::CellCount(7, 100, 8, 16), 0U);
    EXPECT_EQ(TTextCache::CellCount(200, 100, 0, 0), 20000U);  // a font without metrics divides by one

    TTextCache cache;
    EXPECT_TRUE(cache.Size(200, 100, 8, 16));
    EXPECT_EQ(cache.BlockSize(), 150U);
    EXPECT_TRUE(cache.IsRecording());
}

TEST(TextCache, RefusesEveryOperationWhileClosed)
{
    TTextCache cache;
    ASSERT_TRUE(cache.Size(80, 1, 1, 1));
    ErrorCode = Error::None;
    EXPECT_FALSE(cache.Append("date"));
    EXPECT_EQ(ErrorCode, Error::Internal);
    EXPECT_FALSE(cache.AppendMarker());
    EXPECT_FALSE(cache.ReadNext(10));
    EXPECT_FALSE(cache.DeleteToMarker());
    EXPECT_FALSE(cache.HeadToTail());
    EXPECT_FALSE(cache.TailToFront());
    EXPECT_EQ(cache.Bytes(), std::string(80, '\0'));  // nothing changed
}

TEST(TextCache, ReplaysWhatARowRecorded)
{
    TTextCache cache = OpenCache(12);
    cache.SetRecording(false);
    ASSERT_TRUE(cache.Append("Monday"));
    ASSERT_TRUE(cache.Append(""));
    ASSERT_TRUE(cache.AppendMarker());
    ASSERT_TRUE(cache.Append("Lunch with the whole team"));  // grows the block past its first size
    ASSERT_TRUE(cache.AppendMarker());
    cache.Close();

    ASSERT_TRUE(cache.Open(12, 1, 1, 1));
    EXPECT_FALSE(cache.IsRecording());  // reopening keeps the block and its text
    EXPECT_EQ(cache.ReadNext(5), "Mond");
    EXPECT_EQ(cache.ReadNext(5), "");  // and the marker is passed over with it
    EXPECT_EQ(cache.ReadNext(100), "Lunch with the whole team");
    EXPECT_EQ(cache.Cursor(), 7U + 1U + 1U + 26U + 1U);
}

TEST(TextCache, GrowsByStepsThatFitWhatIsAppended)
{
    const struct {
        int firstSize;
        std::string_view text;
        std::size_t grownSize;
    } cases[] = {
        {1, ""sv, 1},           // its 0 fits
        {4, "abcd"sv, 4 + 12},  // three times the text
        {5, "abcd"sv, 5},       // the text and its 0 fit
        {1, "x"sv, 1 + 3},
    };
    for (const auto& [firstSize, text, grownSize] : cases) {
        TTextCache cache = OpenCache(firstSize);
        ASSERT_TRUE(cache.Append(text));
        EXPECT_EQ(cache.BlockSize(), grownSize) << text << " into " << firstSize;
        EXPECT_EQ(cache.Bytes().substr(0, text.size() + 1), std::string(text) + '\0');
    }
    TTextCache cache = OpenCache(1);
    ASSERT_TRUE(cache.Append(""));
    ASSERT_TRUE(cache.Append(""));  // no free byte: an empty string grows it by 15
    EXPECT_EQ(cache.BlockSize(), 16U);
    ASSERT_TRUE(cache.AppendMarker());
    EXPECT_EQ(cache.BlockSize(), 16U);
    cache.Close();
    ASSERT_TRUE(cache.Open(1, 1, 1, 1));
    ASSERT_TRUE(cache.SkipMarkers(1));
    ASSERT_TRUE(cache.Append(std::string(11, 'x')));  // leaves one free byte, and a marker needs more
    ASSERT_TRUE(cache.AppendMarker());
    EXPECT_EQ(cache.BlockSize(), 16U + 30U);
}

TEST(TextCache, PutsRowsRecordedFromTheBottomUpInFrontOfEachOther)
{
    TTextCache cache = OpenCache(32);
    for (std::string_view row : {"c"sv, "b"sv, "a"sv}) {
        ASSERT_TRUE(cache.Append(row));
        ASSERT_TRUE(cache.AppendMarker());
        ASSERT_TRUE(cache.HeadToTail());
    }
    EXPECT_EQ(cache.Cursor(), 0U);
    EXPECT_EQ(cache.FreeBytes(), 32U - 9U);
    ASSERT_TRUE(cache.TailToFront());
    EXPECT_EQ(cache.Bytes().substr(0, 10), "a\0\1b\0\1c\0\1\0"sv);
    EXPECT_EQ(cache.Cursor(), 9U);
}

TEST(TextCache, GrowingKeepsTheTailAtTheEnd)
{
    TTextCache cache = OpenCache(8);
    ASSERT_TRUE(cache.Append("zz"));
    ASSERT_TRUE(cache.AppendMarker());
    ASSERT_TRUE(cache.HeadToTail());
    ASSERT_TRUE(cache.Append("a long row"));  // no room in the gap
    ASSERT_TRUE(cache.AppendMarker());
    ASSERT_TRUE(cache.HeadToTail());
    ASSERT_TRUE(cache.TailToFront());
    EXPECT_EQ(cache.Bytes().substr(0, 16), "a long row\0\1zz\0\1"sv);
}

TEST(TextCache, DropsTheFirstRowAndSkipsToAnyOther)
{
    TTextCache cache = OpenCache(16);
    for (std::string_view text : {"a"sv, "b"sv, "c"sv}) {
        ASSERT_TRUE(cache.Append(text));
        if (text != "c") {
            ASSERT_TRUE(cache.AppendMarker());
        }
    }
    ASSERT_TRUE(cache.SkipMarkers(2));
    EXPECT_EQ(cache.ReadNext(4), "c");
    ErrorCode = Error::None;
    EXPECT_FALSE(cache.SkipMarkers(3));
    EXPECT_EQ(ErrorCode, Error::Internal);

    ASSERT_TRUE(cache.SkipMarkers(0));
    ASSERT_TRUE(cache.SkipMarkers(1));
    ASSERT_TRUE(cache.SkipMarkers(-1));  // does nothing
    cache.Close();
    ASSERT_TRUE(cache.Open(16, 1, 1, 1));
    ASSERT_TRUE(cache.DeleteToMarker());
    EXPECT_EQ(cache.ReadNext(4), "b");
    EXPECT_EQ(cache.ReadNext(4), "c");
    EXPECT_EQ(cache.Bytes().substr(10), std::string(6, '\0'));  // freed bytes read as empty strings
    ErrorCode = Error::None;
    EXPECT_FALSE(cache.DeleteToMarker());  // no marker after the last row
    EXPECT_EQ(ErrorCode, Error::Internal);
}

TEST(TextCache, ReadingPastTheEndFails)
{
    TTextCache cache = OpenCache(3);
    ASSERT_TRUE(cache.Append("ab"));
    cache.Close();
    ASSERT_TRUE(cache.Open(3, 1, 1, 1));
    EXPECT_EQ(cache.ReadNext(10), "ab");
    EXPECT_FALSE(cache.ReadNext(10));
}

TEST(TextCache, ALostBlockIsMadeAgainEmptyAndRecordsAfresh)
{
    TTextCache cache = OpenCache(8);
    ASSERT_TRUE(cache.Append("old"));
    cache.SetRecording(false);
    cache.Close();
    cache.Reset();
    EXPECT_FALSE(cache.HasBlock());
    ASSERT_TRUE(cache.Open(8, 1, 1, 1));
    EXPECT_TRUE(cache.IsRecording());
    EXPECT_EQ(cache.Bytes(), std::string(8, '\0'));

    cache.Free();
    EXPECT_FALSE(cache.IsRecording());
    EXPECT_FALSE(cache.HasBlock());
}

}  // namespace
}  // namespace qv
