/*
 * Builds bitmap files byte by byte in memory and checks which of them decode, to which pixels, and
 * which are refused. A recipe describes a file, one function turns it into bytes, and the tests
 * change single fields of a good recipe or single bytes of a good file, so a refusal can be traced
 * to one change. Later tests write such files to disk and check that loading replaces a built-in
 * picture only on success and never opens the file for writing. The last one covers the user's own
 * pictures in the configuration directory.
 */
#include "widgets/pictures/BmpFile.h"

#include "platform/Paths.h"
#include "support/Sandbox.h"
#include "widgets/pictures/Bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {
namespace {

// The format stores numbers low byte first, so 0x4D42 becomes 0x42, 0x4D. Bits above the lower
// sixteen are dropped.
void Put16(Bytes& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(Bytes& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

/// What a test wants in a bitmap file, with every header field open to damage.
struct BmpRecipe {
    // The defaults describe a plain 24-bit file with a 40-byte header. Nothing checks that the
    // rows fit the width, height and depth, so a recipe can contradict itself on purpose.
    int bits = 24;
    std::int32_t width = 2;
    std::int32_t height = 2;
    std::vector<QRgb> palette;
    std::vector<Bytes> rows;  ///< as stored: bottom row first unless the height is negative
    // Zero means the full table for the depth: 2 colours for 1 bit, 16 for 4 bits.
    std::uint32_t coloursUsed = 0;
    std::uint32_t compression = 0;
    std::uint32_t headerSize = 40;
    // When empty, the offset is computed so that the pixels follow directly after the header,
    // masks and palette.
    std::optional<std::uint32_t> bitsOffset;
    std::uint16_t planes = 1;
    std::vector<std::uint32_t> masks;  ///< red, green, blue: in a longer header, or behind one of 40 bytes
};

/// The file, written field by field as the format describes it. Rows are padded to four bytes.
Bytes MakeBmp(const BmpRecipe& recipe)
{
    Bytes info;
    Put32(info, recipe.headerSize);
    // The 12-byte header holds its sizes in 16 bits and ends after the depth: no compression, no
    // colour count.
    if (recipe.headerSize == 12) {
        Put16(info, static_cast<std::uint32_t>(recipe.width));
        Put16(info, static_cast<std::uint32_t>(recipe.height));
        Put16(info, recipe.planes);
        Put16(info, static_cast<std::uint32_t>(recipe.bits));
    } else {
        Put32(info, static_cast<std::uint32_t>(recipe.width));
        // A negative height goes out in two's complement: -2 is written as 0xFFFFFFFE.
        Put32(info, static_cast<std::uint32_t>(recipe.height));
        Put16(info, recipe.planes);
        Put16(info, static_cast<std::uint32_t>(recipe.bits));
        Put32(info, recipe.compression);
        Put32(info, 0);
        Put32(info, 2835);
        Put32(info, 2835);
        Put32(info, recipe.coloursUsed);
        Put32(info, 0);
        if (recipe.headerSize > 40)
            for (const std::uint32_t mask : recipe.masks)
                Put32(info, mask);
        // The fields so far take 40 bytes, or 52 with three masks, and the rest of a longer header
        // is filled with zeros. Masks behind a 40-byte header must be added after this line, or it
        // would cut them off again.
        info.resize(recipe.headerSize, 0);
        if (recipe.headerSize == 40)
            for (const std::uint32_t mask : recipe.masks)
                Put32(info, mask);
    }
    // Colours are stored blue, green, red. A fourth, unused byte follows except under the 12-byte
    // header.
    for (const QRgb colour : recipe.palette) {
        info.push_back(static_cast<std::uint8_t>(qBlue(colour)));
        info.push_back(static_cast<std::uint8_t>(qGreen(colour)));
        info.push_back(static_cast<std::uint8_t>(qRed(colour)));
        if (recipe.headerSize != 12)
            info.push_back(0);
    }
    Bytes bits;
    for (Bytes row : recipe.rows) {
        // Rounds the row up to a multiple of four: 9 bytes become (9 + 3) / 4 * 4 = 12, while 8
        // stay 8.
        row.resize((row.size() + 3) / 4 * 4, 0);
        bits.insert(bits.end(), row.begin(), row.end());
    }
    Bytes file;
    Put16(file, 0x4D42);
    Put32(file, static_cast<std::uint32_t>(14 + info.size() + bits.size()));
    Put32(file, 0);
    // 14 is the length of the file header itself: 2 bytes of signature and three numbers of 4
    // bytes. Offsets count from the start of the file.
    Put32(file, recipe.bitsOffset.value_or(static_cast<std::uint32_t>(14 + info.size())));
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), bits.begin(), bits.end());
    return file;
}

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 128, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kGrey = qRgb(192, 192, 192);

/// 3 x 2: a top row of red, green, blue over a bottom row of blue, grey, white.
BmpRecipe TwentyFourBits()
{
    BmpRecipe recipe;
    recipe.bits = 24;
    recipe.width = 3;
    recipe.height = 2;
    // The bottom row comes first and each pixel is blue, green, red, so the leading 255, 0, 0 is
    // the blue pixel at the bottom left.
    recipe.rows = {{255, 0, 0, 192, 192, 192, 255, 255, 255}, {0, 0, 255, 0, 128, 0, 255, 0, 0}};
    return recipe;
}

std::vector<QRgb> PixelsOf(const QImage& image)
{
    std::vector<QRgb> pixels;
    // Reads from the top left, row by row. The alpha byte is forced to full so that images with
    // and without an alpha channel compare equal to the qRgb constants.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back(image.pixel(x, y) | 0xFF000000);
    return pixels;
}

TEST(DecodeBmp, ReadsGoodFilesOfEveryDepthTopRowFirst)
{
    BmpRecipe oneBit;
    oneBit.bits = 1;
    oneBit.width = 10;  // more than a byte of pixels in a row
    oneBit.height = 2;
    oneBit.palette = {kBlack, kWhite};
    // The highest bit is the leftmost pixel. In the bottom row, the second byte's 0100 0000 sets
    // pixel 9, the last one. In the top row only pixel 0 is white: the final bit set there is bit
    // 15, past the width of 10.
    oneBit.rows = {{0b0000'0000, 0b0100'0000},
                   {0b1000'0000, 0b0000'0001}};  // bits past the width are padding

    BmpRecipe fourBits;
    fourBits.bits = 4;
    fourBits.width = 3;
    fourBits.height = 1;
    fourBits.palette.assign(16, kBlack);
    fourBits.palette[2] = kRed;
    fourBits.palette[7] = kBlue;
    fourBits.palette[15] = kWhite;
    // The high half of a byte comes first: 2 is red, 7 blue, F white. The last half byte is
    // padding.
    fourBits.rows = {{0x27, 0xF0}};

    BmpRecipe eightBits;
    eightBits.bits = 8;
    eightBits.width = 2;
    eightBits.height = 2;
    // A table shorter than the 256 entries that 8 bits could choose; the pixels use only indexes 0
    // to 2.
    eightBits.coloursUsed = 3;
    eightBits.palette = {kGrey, kGreen, kBlue};
    eightBits.rows = {{2, 0}, {1, 1}};

    BmpRecipe core = fourBits;  // the older, shorter header with three-byte colours
    core.headerSize = 12;

    BmpRecipe topDown = TwentyFourBits();
    // With the height negated and the rows exchanged, the picture is the same as before, and the
    // decoded image reports a height of 2.
    topDown.height = -2;
    std::swap(topDown.rows[0], topDown.rows[1]);

    const struct {
        const char* name;
        BmpRecipe recipe;
        int width;
        int height;
        std::vector<QRgb> pixels;
    } cases[] = {
        {"1 bit", oneBit, 10, 2, {kWhite, kBlack, kBlack, kBlack, kBlack,
                                  kBlack, kBlack, kBlack, kBlack, kBlack,  //
                                  kBlack, kBlack, kBlack, kBlack, kBlack,
                                  kBlack, kBlack, kBlack, kBlack, kWhite}},
        {"4 bits", fourBits, 3, 1, {kRed, kBlue, kWhite}},
        {"8 bits, 3 colours", eightBits, 2, 2, {kGreen, kGreen, kBlue, kGrey}},
        {"24 bits", TwentyFourBits(), 3, 2, {kRed, kGreen, kBlue, kBlue, kGrey, kWhite}},
        {"older header", core, 3, 1, {kRed, kBlue, kWhite}},
        {"negative height: stored top row first", topDown, 3, 2, {kRed, kGreen, kBlue, kBlue, kGrey, kWhite}},
    };
    for (const auto& [name, recipe, width, height, pixels] : cases) {
        const auto image = DecodeBmp(MakeBmp(recipe));
        // Has to end the test on failure, since the lines below read through the result.
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->width(), width) << name;
        EXPECT_EQ(image->height(), height) << name;
        EXPECT_EQ(PixelsOf(*image), pixels) << name;
    }
}

TEST(DecodeBmp, FindsTheColoursOfDeepPixelsWhereTheirMasksSay)
{
    // 5-6-5 bits: pure red, pure green, pure blue, and white, in one row.
    BmpRecipe sixteen;
    sixteen.bits = 16;
    sixteen.width = 4;
    sixteen.height = 1;
    sixteen.compression = 3;
    // The first pixel's bytes 0x00, 0xF8 make 0xF800, all five red bits. Green has six bits, and
    // its full value of 63 must still come out as 255.
    sixteen.masks = {0xF800, 0x07E0, 0x001F};
    sixteen.rows = {{0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF}};

    // The newer, longer header carries the masks itself; here red and blue change places with those of
    // a plain picture, and the alpha byte at the top is passed over.
    BmpRecipe thirtyTwo;
    thirtyTwo.bits = 32;
    thirtyTwo.width = 2;
    thirtyTwo.height = 1;
    thirtyTwo.compression = 3;
    thirtyTwo.headerSize = 108;
    // Red sits in the lowest byte here. The first pixel is 0x800000FF, so red is 255; the second
    // is 0xFF008000, so green is 128. Their top bytes differ, and neither affects the colour.
    thirtyTwo.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
    thirtyTwo.rows = {{0xFF, 0x00, 0x00, 0x80, 0x00, 0x80, 0x00, 0xFF}};

    BmpRecipe plainSixteen;  // without masks: five bits each
    plainSixteen.bits = 16;
    plainSixteen.width = 2;
    plainSixteen.height = 1;
    // The first value is 0x7C00, the five bits from bit 10 up, which is red; the second is 0x001F,
    // blue. A full five bits, 31, gives 255.
    plainSixteen.rows = {{0x00, 0x7C, 0x1F, 0x00}};

    const struct {
        const char* name;
        BmpRecipe recipe;
        std::vector<QRgb> pixels;
    } cases[] = {
        {"16 bits, 5-6-5", sixteen, {kRed, qRgb(0, 255, 0), kBlue, kWhite}},
        {"32 bits, masks in the header", thirtyTwo, {kRed, kGreen}},
        {"16 bits, 5-5-5", plainSixteen, {kRed, kBlue}},
    };
    for (const auto& [name, recipe, pixels] : cases) {
        const auto image = DecodeBmp(MakeBmp(recipe));
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(PixelsOf(*image), pixels) << name;
    }

    // Starts each time from a fresh copy of the recipe that decoded well above, so the one change
    // is the reason for the refusal.
    const auto with = [&](auto change) {
        BmpRecipe recipe = sixteen;
        change(recipe);
        return MakeBmp(recipe);
    };
    const struct {
        const char* name;
        Bytes file;
    } refused[] = {
        {"a mask of nothing", with([](BmpRecipe& r) { r.masks[1] = 0; })},
        {"a mask in two pieces", with([](BmpRecipe& r) { r.masks[0] = 0xF00F; })},
        {"masks for 24 bits", with([](BmpRecipe& r) {
             // Four pixels of three bytes are the right amount for 24 bits, which leaves the masks
             // as the only thing wrong.
             r.bits = 24;
             r.rows = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
         })},
        {"no room for the masks", with([](BmpRecipe& r) { r.masks.clear(); })},  // 8 bytes of bits remain
        {"masks in a header of no known length", with([](BmpRecipe& r) { r.headerSize = 64; })},
    };
    for (const auto& [name, file] : refused)
        EXPECT_FALSE(DecodeBmp(file)) << name;
}

TEST(DecodeBmp, RefusesWhatDoesNotAddUp)
{
    const Bytes good = MakeBmp(TwentyFourBits());
    // Changes bytes of a finished file, for damage that a recipe cannot express, such as a cut
    // end. The helper below changes the recipe instead, and lengths and offsets are then computed
    // anew.
    const auto damaged = [&](auto change) {
        Bytes file = good;
        change(file);
        return file;
    };
    const auto with = [](auto change) {
        BmpRecipe recipe = TwentyFourBits();
        change(recipe);
        return MakeBmp(recipe);
    };
    // The smallest file with a colour table: one pixel, one colour. The good 24-bit recipe has no
    // table to damage.
    BmpRecipe palette;
    palette.bits = 8;
    palette.width = 1;
    palette.height = 1;
    palette.palette = {kRed};
    palette.coloursUsed = 1;
    palette.rows = {{0}};
    const auto withPalette = [&](auto change) {
        BmpRecipe recipe = palette;
        change(recipe);
        return MakeBmp(recipe);
    };

    // The good file has 78 bytes: 14 and 40 of headers, then two rows of 12. A bits offset of 55
    // leaves 23 bytes where 24 are needed. Byte 14 starts the header size, so writing 0x10 to byte
    // 16 turns 40 into 40 + 0x100000. Two hundred colours would take 800 bytes of a file of 62.
    // INT32_MIN has no positive counterpart in 32 bits, so it cannot simply be negated.
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"only the file header", damaged([](Bytes& f) { f.resize(14); })},
        {"not BM", damaged([](Bytes& f) { f[1] = 'A'; })},
        {"truncated in the last row", damaged([](Bytes& f) { f.pop_back(); })},
        {"truncated in the header", damaged([](Bytes& f) { f.resize(30); })},
        {"huge bits offset", with([](BmpRecipe& s) { s.bitsOffset = 0xFFFF'FFF0; })},
        {"bits offset one too far", with([](BmpRecipe& s) { s.bitsOffset = 14 + 40 + 1; })},
        {"bits offset inside the header", with([](BmpRecipe& s) { s.bitsOffset = 20; })},
        {"huge colour count", withPalette([](BmpRecipe& s) { s.coloursUsed = 0x4000'0000; })},
        {"more colours than 8 bits can choose", withPalette([](BmpRecipe& s) { s.coloursUsed = 257; })},
        {"colour table beyond the bits", withPalette([](BmpRecipe& s) { s.coloursUsed = 200; })},
        {"zero width", with([](BmpRecipe& s) { s.width = 0; })},
        {"negative width", with([](BmpRecipe& s) { s.width = -3; })},
        {"zero height", with([](BmpRecipe& s) {
             // The rows go too, so no surplus pixel data is left and the height alone is at fault.
             s.height = 0;
             s.rows.clear();
         })},
        {"most negative height", with([](BmpRecipe& s) { s.height = INT32_MIN; })},
        {"huge width and height", with([](BmpRecipe& s) {
             // At 24 bits this asks for 2,700,000,000 bytes, more than a signed 32-bit number can
             // hold.
             s.width = 30000;
             s.height = 30000;
         })},
        {"header size 13", damaged([](Bytes& f) { f[14] = 13; })},
        {"header size 8", damaged([](Bytes& f) { f[14] = 8; })},
        {"header longer than the file", damaged([](Bytes& f) { f[16] = 0x10; })},
        {"compressed", with([](BmpRecipe& s) { s.compression = 1; })},
        {"two planes", with([](BmpRecipe& s) { s.planes = 2; })},
        {"7 bits a pixel", with([](BmpRecipe& s) { s.bits = 7; })},
    };
    for (const auto& [name, file] : cases)
        EXPECT_FALSE(DecodeBmp(file)) << name;
}

TEST(DecodeBmp, TrustsTheBytesAndNotTheFileSizeField)
{
    Bytes file = MakeBmp(TwentyFourBits());
    // Bytes 2 to 5 are the file size field. A wrong value is no reason to refuse a file whose
    // contents are complete.
    file[2] = file[3] = file[4] = file[5] = 0xFF;
    EXPECT_TRUE(DecodeBmp(file));
}

class BitmapFile : public TSandbox {};

TEST_F(BitmapFile, ReadsAFileThatMayOnlyBeRead)
{
    const std::string path = Path("qvlogo.bmp");
    WriteFile(path, MakeBmp(TwentyFourBits()));
    // Taken away after writing, since the test itself could otherwise not create the contents.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);

    // Begins with a vector picture, so that the checks below can tell whether the loaded file took
    // its place.
    TBitmap bitmap = TBitmap::FromResource(QStringLiteral(":/pictures/splash.svg"));
    ASSERT_TRUE(bitmap.LoadFile(path));
    EXPECT_FALSE(bitmap.IsVector());
    EXPECT_EQ(bitmap.Size(), QSize(3, 2));
    EXPECT_EQ(bitmap.Render().pixel(0, 0) | 0xFF000000, kRed);
}

/// How often a file was closed, after an open that could write or one that could only read, while it was
/// watched. The system tells, whoever the test runs as: a test run with every right could not see the
/// difference by taking the right to write away.
class TCloseWatch {
public:
    // Non-blocking, so that reading an empty queue returns at once instead of waiting for an
    // event. If either call fails, the watch stays at -1 and Watching() is false.
    explicit TCloseWatch(const std::string& path) : queue_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (queue_ >= 0)
            watch_ = inotify_add_watch(queue_, path.c_str(), IN_CLOSE_WRITE | IN_CLOSE_NOWRITE);
    }
    ~TCloseWatch()
    {
        // Closing the queue also ends the watch on it, so no separate removal is needed.
        if (queue_ >= 0)
            close(queue_);
    }
    bool Watching() const { return watch_ >= 0; }

    struct Closes {
        int afterWriting = 0;
        int afterReading = 0;
    };
    // Reading takes the events out of the queue, so each call counts only what happened since the
    // one before.
    Closes Take() const
    {
        Closes closes;
        // The kernel writes whole event structures into this buffer, and they are read in place;
        // without the alignment the cast below would not be valid.
        alignas(inotify_event) char buffer[4096];
        // One read can return several events. The loop goes on until nothing is left, when read
        // fails because the queue is non-blocking.
        for (ssize_t length; (length = read(queue_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                closes.afterWriting += (event->mask & IN_CLOSE_WRITE) != 0 ? 1 : 0;
                closes.afterReading += (event->mask & IN_CLOSE_NOWRITE) != 0 ? 1 : 0;
                // Events vary in length: a name of len bytes may follow the fixed part.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return closes;
    }

private:
    int queue_;
    int watch_ = -1;
};

TEST_F(BitmapFile, NeverAsksToWriteTheFile)
{
    const std::string path = Path("QVLOGO.BMP");
    WriteFile(path, MakeBmp(TwentyFourBits()));
    // Created after the file is written, or the close of that writing would be counted as the
    // loader's.
    const TCloseWatch watch(path);
    ASSERT_TRUE(watch.Watching());

    TBitmap bitmap = TBitmap::FromResource(QStringLiteral(":/pictures/splash.svg"));
    ASSERT_TRUE(bitmap.LoadFile(path));
    const auto closes = watch.Take();
    EXPECT_EQ(closes.afterWriting, 0);
    // At least one close shows that the watch saw the loading at all; without it, the zero above
    // would prove nothing. More than one is allowed.
    EXPECT_GE(closes.afterReading, 1);
}

TEST_F(BitmapFile, KeepsTheBuiltInPictureWhenTheFileIsMissingOrBad)
{
    // A good file except for an offset that points far past its end. The text file passes the
    // check of its first two bytes but is too short for a header.
    BmpRecipe lying = TwentyFourBits();
    lying.bitsOffset = 0x7FFF'0000;
    WriteFile(Path("bad.bmp"), MakeBmp(lying));
    WriteFile(Path("text.bmp"), AsBytes("BM but nothing else"));

    for (const char* name : {"missing.bmp", "bad.bmp", "text.bmp"}) {
        // Made anew for each name, so one failed load cannot hide the effect of the next.
        TBitmap bitmap = TBitmap::FromResource(QStringLiteral(":/pictures/splash.svg"));
        const QSize builtIn = bitmap.Size();
        EXPECT_FALSE(bitmap.LoadFile(Path(name))) << name;
        EXPECT_TRUE(bitmap.IsVector()) << name;
        EXPECT_EQ(bitmap.Size(), builtIn) << name;
    }
}

TEST_F(BitmapFile, TheUsersPictureReplacesTheSplashAndDesktopWhatEverTheCaseOfItsName)
{
    const TBitmap builtIn = SplashPicture();
    ASSERT_TRUE(builtIn.IsVector());
    EXPECT_TRUE(DesktopPicture().IsVector());

    // The directory has to exist before a picture can be written into it.
    ASSERT_TRUE(MakeDirectories(ConfigDirectory()));
    WriteFile(ConfigDirectory() + "QvLogo.bmp", MakeBmp(TwentyFourBits()));
    // Asked for again after the file has appeared: the new answer must come from the file, not
    // from the picture returned before.
    const TBitmap user = SplashPicture();
    EXPECT_FALSE(user.IsVector());
    EXPECT_EQ(user.Size(), QSize(3, 2));
    EXPECT_TRUE(DesktopPicture().IsVector());  // that one has no file of its own

    // Has the right first two letters but no valid header, so the built-in desktop picture stays.
    WriteFile(ConfigDirectory() + "QVDSKTOP.BMP", AsBytes("BMnot really"));
    EXPECT_TRUE(DesktopPicture().IsVector());
}

}  // namespace
}  // namespace qv
