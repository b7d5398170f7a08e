/*
 * Runs the envelope printer over two addresses on a test device and checks the recorded sheets:
 * paper and orientation, text positions, refusals and the return address. A test edits the job
 * first, then calls RunEnvelopes, then reads the output of the printer that call left behind.
 * Positions are in tenths of a millimetre, with y falling below zero down the page.
 */
#include "printing/labels/EnvelopeReportPrinter.h"

#include "printing/labels/ReportFixture.h"

namespace qv::test {
namespace {

using testing::ElementsAre;

constexpr int kEnvelope10 = 20;

class EnvelopeReport : public TAddressReportTest {
protected:
    void SetUp() override
    {
        // The base creates the workstation and the job, so it must run before Job() or AddAddress
        // is used.
        TAddressReportTest::SetUp();
        Job().kind = ReportKind::Envelopes;
        Job().pageSize = kEnvelope10;
        Job().returnAddress = "Me\r\n1 Home Rd";
        // Only Ann has a city, so her envelope carries two address lines and Bob's one; the
        // expected counts below rest on this.
        AddAddress("Ann", "Adams", [](Address& a) { a.city = "Springfield"; });
        AddAddress("Bob", "Baker");
    }

    int RunEnvelopes()
    {
        // Each run replaces the printer, so Output() holds the latest run only and references into
        // an earlier output no longer hold. The device is kept from run to run.
        printer_.emplace(Job(), device_, PrintMode::Print);
        return Run(*printer_);
    }

    std::optional<TEnvelopeReportPrinter> printer_;
};

TEST_F(EnvelopeReport, TurnsTheEnvelopeAndPutsTheAddressLeftOfTheCentre)
{
    Job().omitReturnAddress = true;
    ASSERT_EQ(RunEnvelopes(), kRunDone);

    ASSERT_FALSE(device_.applied.empty());
    EXPECT_EQ(device_.Mode().paperSize, kEnvelope10);
    EXPECT_EQ(device_.Mode().orientation, Orientation::Landscape);
    ASSERT_EQ(device_.PhysicalPage(), (PageExtent{2413, 1048}));

    const auto& sheets = printer_->Output().fronts.Sheets();
    ASSERT_EQ(sheets.size(), 2U) << "one envelope each";
    // (2413 - 508) / 2 across; (1048 - 254) / 2 + 127 down.
    const auto texts = TextsOf(sheets[0]);
    ASSERT_EQ(texts.size(), 2U);
    EXPECT_EQ(texts[0].text, "Ann Adams");
    EXPECT_EQ(texts[0].at, (Point{952, -524}));
    // The second line lies 40 lower, the height of a line at the fixture's 10 points.
    EXPECT_EQ(texts[1].at, (Point{952, -564}));
    EXPECT_THAT(WordsOf(sheets[1]), ElementsAre("Bob Baker"));
}

TEST_F(EnvelopeReport, ALabelFormLeftInTheJobMovesNothing)
{
    // The form of a label run that the user previewed before he chose envelopes in the same dialog.
    FormLayout labels;
    // Taken as thousandths of an inch, these margins would move the text by about 127 down and 48
    // across; the positions expected below are those of an envelope without a form.
    labels.data.pageTopMargin = 500;
    labels.data.pageLeftMargin = 188;
    Job().form = labels;
    Job().omitReturnAddress = false;
    ASSERT_EQ(RunEnvelopes(), kRunDone);
    const auto& sheets = printer_->Output().fronts.Sheets();
    ASSERT_EQ(sheets.size(), 2U);
    EXPECT_EQ(FindText(sheets[0], "Me")->at, (Point{64, -64}));
    EXPECT_EQ(FindText(sheets[0], "Ann Adams")->at, (Point{952, -524}));
}

TEST_F(EnvelopeReport, AFontThatLeavesTheAddressNoLineIsRefusedBeforeAnyEnvelope)
{
    // The address starts 524 down a #10 envelope 1048 high, whose body below the 64 margin is 984 high.
    const struct {
        const char* name;
        int points;
    } cases[] = {
        {"a line higher than the body", 250},
        {"a line higher than the room below the address's start", 140},
    };
    for (const auto& [name, points] : cases) {
        // A line is 4 high per point: 250 points give 1000, more than the body's 984; 140 give
        // 560, more than the 524 left below the address's start.
        Job().font.points = points;
        EXPECT_EQ(RunEnvelopes(), kRunFailed) << name;
        EXPECT_TRUE(printer_->Output().fronts.Sheets().empty()) << name;
        EXPECT_EQ(user_.TakeTexts().size(), 1U) << name;
    }
    Job().font.points = 120;  // 480 high: one line fits
    ASSERT_EQ(RunEnvelopes(), kRunDone);
    // A second line would need 960 in all, so the city is dropped and the run still succeeds.
    EXPECT_THAT(WordsOf(printer_->Output().fronts.Sheets()[0]), ElementsAre("Ann Adams"));
}

TEST_F(EnvelopeReport, APrinterThatRefusesTheEnvelopePrintsNothing)
{
    // Letter paper in place of an envelope would take the addresses to the wrong stationery.
    device_.refuseModes = true;
    EXPECT_EQ(RunEnvelopes(), kRunFailed);
    EXPECT_TRUE(printer_->Output().fronts.Sheets().empty());
    // After the refusal the device still has its default paper, not the envelope.
    EXPECT_EQ(device_.Mode().paperSize, DeviceMode{}.paperSize);
}

TEST_F(EnvelopeReport, ACustomSizeWithoutMeasuresKeepsThePrintersPaper)
{
    // No width or length goes with the custom size, so the run carries on with the paper already
    // set instead of failing.
    Job().pageSize = kCustomPaperSize;
    ASSERT_EQ(RunEnvelopes(), kRunDone);
    EXPECT_EQ(device_.Mode().paperSize, DeviceMode{}.paperSize);
    EXPECT_EQ(printer_->Output().fronts.Sheets().size(), 2U);
}

TEST_F(EnvelopeReport, ReturnAddressAndSidesOfTheJob)
{
    const struct {
        const char* name;
        bool omit;
        bool doubleSided;
        std::vector<std::string> expected;
    } cases[] = {
        {"omitted", true, false, {"Ann Adams", "Springfield"}},
        {"printed", false, false, {"Me", "1 Home Rd", "Ann Adams", "Springfield"}},
        {"double-sided is one-sided", false, true, {"Me", "1 Home Rd", "Ann Adams", "Springfield"}},
    };
    for (const auto& [name, omit, doubleSided, expected] : cases) {
        Job().omitReturnAddress = omit;
        // Set anew on each pass, since the run clears the flag in the job itself, as checked
        // below.
        Job().doubleSided = doubleSided;
        ASSERT_EQ(RunEnvelopes(), kRunDone) << name;
        const PrintOutput& output = printer_->Output();
        ASSERT_EQ(output.fronts.Sheets().size(), 2U) << name;
        EXPECT_TRUE(output.backs.Sheets().empty()) << name;
        EXPECT_FALSE(Job().doubleSided) << name;
        EXPECT_EQ(WordsOf(output.fronts.Sheets()[0]), expected) << name;
        // Bob's envelope has the same return address but no city, hence one text fewer.
        EXPECT_EQ(WordsOf(output.fronts.Sheets()[1]).size(), expected.size() - 1) << name;
        if (!omit) {
            const auto me = FindText(output.fronts.Sheets()[0], "Me");
            ASSERT_TRUE(me) << name;
            EXPECT_EQ(me->at, (Point{64, -64})) << "the top left corner, " << name;
        }
    }
}

}  // namespace
}  // namespace qv::test
