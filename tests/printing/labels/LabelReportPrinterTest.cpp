#include "printing/labels/LabelReportPrinter.h"

#include "printing/labels/ContinuousStock.h"
#include "printing/labels/ReportFixture.h"

#include <cmath>

namespace qv::test {
namespace {

using testing::ElementsAre;

/// The sheet "30 to a sheet": L, in, height 1.000, width 2.625, 3 across, 10 down, top 0.500, left 0.188,
/// column pitch 2.750, row pitch 1.000. The labels have no margins of their own, so that an address starts
/// at its label's corner.
FormLayout ThirtyToASheet()
{
    FormLayout form;
    form.data.labelHeight = 1000;
    form.data.labelWidth = 2625;
    form.data.across = 3;
    form.data.down = 10;
    form.data.pageTopMargin = 500;
    form.data.pageLeftMargin = 188;
    form.data.columnGap = 125;
    form.data.firstColumn = 1;
    form.data.firstRow = 1;
    return form;
}

/// The corner of a label of ThirtyToASheet on the sheet, worked out from the form's inches.
Point CornerOf(int column, int row)
{
    const double inchesAcross = 0.188 + column * 2.750;
    const double inchesDown = 0.500 + row * 1.000;
    return {static_cast<int>(std::lround(inchesAcross * 254)),
            -static_cast<int>(std::lround(inchesDown * 254))};
}

/// Within half a millimetre.
void ExpectNear(Point actual, Point expected, std::string_view what)
{
    EXPECT_NEAR(actual.x, expected.x, 5) << what;
    EXPECT_NEAR(actual.y, expected.y, 5) << what;
}

class LabelReport : public TAddressReportTest {
protected:
    void SetUp() override
    {
        TAddressReportTest::SetUp();
        Job().kind = ReportKind::Labels;
        Job().form = ThirtyToASheet();
    }

    void AddThree()
    {
        AddAddress("Ann", "Adams");
        AddAddress("Bob", "Baker");
        AddAddress("Cid", "Cole");
    }

    /// One label across a continuous strip, with no page margins.
    void UseContinuousStock(int labelHeight, int rowGap)
    {
        FormLayout& form = *Job().form;
        form.continuous = true;
        form.data.across = 1;
        form.data.down = 1;
        form.data.labelHeight = static_cast<std::uint16_t>(labelHeight);
        form.data.rowGap = static_cast<std::uint16_t>(rowGap);
        form.data.pageTopMargin = 0;
        form.data.pageLeftMargin = 0;
    }

    /// "Name NumberA", "Name NumberB" ...
    void AddNumbered(int count)
    {
        for (int i = 0; i < count; ++i)
            AddAddress("Name", "Number" + std::string(1, static_cast<char>('A' + i)));
    }

    int RunLabels(PrintMode mode = PrintMode::Print)
    {
        printer_.emplace(Job(), device_, mode);
        return Run(*printer_);
    }

    const TSheetRecording& Fronts() { return printer_->Output().fronts; }

    std::optional<TLabelReportPrinter> printer_;
};

TEST_F(LabelReport, StartsAtTheChosenLabelOfAPartlyUsedSheetAndGoesOnAcrossAndDown)
{
    AddThree();
    Job().form->data.firstColumn = 3;
    Job().form->data.firstRow = 2;
    // The device's unprintable border must not move the labels on the sheet.
    device_.offset = {40, 30};
    ASSERT_EQ(RunLabels(), kRunDone);

    ASSERT_EQ(Fronts().Sheets().size(), 1U);
    const Sheet& sheet = Fronts().Sheets()[0];
    EXPECT_THAT(WordsOf(sheet), ElementsAre("Ann Adams", "Bob Baker", "Cid Cole"));
    ExpectNear(FindText(sheet, "Ann Adams")->at, CornerOf(2, 1),
               "the sixth place: third across, second down");
    ExpectNear(FindText(sheet, "Bob Baker")->at, CornerOf(0, 2), "the next row");
    ExpectNear(FindText(sheet, "Cid Cole")->at, CornerOf(1, 2), "across");
}

TEST_F(LabelReport, ADatabaseWithoutAddressesPrintsNoSheet)
{
    ASSERT_EQ(RunLabels(), kRunDone);
    EXPECT_TRUE(Fronts().Sheets().empty());
    EXPECT_TRUE(user_.TakeTexts().empty());
}

TEST_F(LabelReport, DoubleSidedPrintsNoLabelOnTheBackingSheet)
{
    AddThree();
    Job().doubleSided = true;
    ASSERT_EQ(RunLabels(), kRunDone);
    EXPECT_FALSE(Job().doubleSided);
    EXPECT_TRUE(printer_->Output().backs.Sheets().empty());
    ASSERT_EQ(Fronts().Sheets().size(), 1U);
    EXPECT_THAT(WordsOf(Fronts().Sheets()[0]), ElementsAre("Ann Adams", "Bob Baker", "Cid Cole"));
    ExpectNear(FindText(Fronts().Sheets()[0], "Bob Baker")->at, CornerOf(1, 0), "beside the first");
}

TEST_F(LabelReport, PreviewOutlinesTheSheetFromTheFirstLabelAndPrintsIntoTheOutlines)
{
    AddThree();
    Job().form->data.firstColumn = 3;
    Job().form->data.firstRow = 2;
    ASSERT_EQ(RunLabels(PrintMode::Preview), kRunDone);

    ASSERT_EQ(Fronts().Sheets().size(), 1U);
    const Sheet& sheet = Fronts().Sheets()[0];
    const auto outlines = OpsOf<draw::RoundFrame>(sheet);
    ASSERT_EQ(outlines.size(), 25U) << "thirty places, five of them used before";
    ExpectNear({outlines[0].rect.left, outlines[0].rect.top}, CornerOf(2, 1), "the first outline");
    ExpectNear({outlines[1].rect.left, outlines[1].rect.top}, CornerOf(0, 2), "the second outline");
    ExpectNear({outlines.back().rect.left, outlines.back().rect.top}, CornerOf(2, 9), "the last outline");
    // The outline stands half a gap short of the next label.
    EXPECT_NEAR(outlines[0].rect.Width(), (2625 + 125 / 2) * 254 / 1000, 2);
    EXPECT_NEAR(outlines[0].rect.Height(), 254, 2);

    ExpectNear(FindText(sheet, "Ann Adams")->at, CornerOf(2, 1), "the first address, in the first outline");
    ExpectNear(FindText(sheet, "Cid Cole")->at, CornerOf(1, 2), "the third address");
}

TEST_F(LabelReport, FirstLabelOutsideTheFormIsTakenAsTheNearestOnTheSheet)
{
    const struct {
        int column;
        int row;
        Point expected;
    } cases[] = {
        {0, 0, CornerOf(0, 0)},
        {7, 1, CornerOf(2, 0)},
        {2, 12, CornerOf(1, 9)},
    };
    AddAddress("Ann", "Adams");
    for (const auto& [column, row, expected] : cases) {
        Job().form->data.firstColumn = static_cast<std::uint16_t>(column);
        Job().form->data.firstRow = static_cast<std::uint16_t>(row);
        ASSERT_EQ(RunLabels(), kRunDone);
        ASSERT_EQ(Fronts().Sheets().size(), 1U);
        ExpectNear(FindText(Fronts().Sheets()[0], "Ann Adams")->at, expected,
                   "first across " + std::to_string(column) + ", down " + std::to_string(row));
    }
}

TEST_F(LabelReport, AnAddressOfSevenLinesIsCutAtTheLastLineThatFitsTheLabel)
{
    AddAddress("Ann", "Adams", [](Address& a) {
        a.title = "Buyer";
        a.organization = "Acme";
        a.line1 = "1 Main St";
        a.line2 = "Suite 5";
        a.city = "Springfield";
        a.country = "USA";
    });
    // Half an inch is 127 tenths of a millimetre: three lines of 40 leave less than a fourth.
    Job().form->data.labelHeight = 500;
    ASSERT_EQ(RunLabels(), kRunDone);
    ASSERT_EQ(Fronts().Sheets().size(), 1U);
    EXPECT_THAT(WordsOf(Fronts().Sheets()[0]), ElementsAre("Ann Adams", "Buyer", "Acme"));
}

TEST_F(LabelReport, RefusesAFormThatLeavesNoRoomForALineOrLiesOffThePaper)
{
    const struct {
        const char* name;
        void (*change)(FormLayoutData&, PrintFont&);
    } cases[] = {
        {"no height", [](FormLayoutData& f, PrintFont&) { f.labelHeight = 0; }},
        {"no width", [](FormLayoutData& f, PrintFont&) { f.labelWidth = 0; }},
        {"margins fill the label",
         [](FormLayoutData& f, PrintFont&) {
             f.topMargin = 600;
             f.bottomMargin = 500;
         }},
        {"a font higher than the label", [](FormLayoutData&, PrintFont& font) { font.points = 70; }},
        // 0.188 + 3 x 4 + 2 x 0.125 inches is 315 mm, on Letter paper 216 mm wide.
        {"labels wider than the paper", [](FormLayoutData& f, PrintFont&) { f.labelWidth = 4000; }},
        // 0.5 + 11 x 1 inches is 292 mm, on paper 279 mm high.
        {"labels lower than the paper", [](FormLayoutData& f, PrintFont&) { f.down = 11; }},
    };
    AddAddress("Ann", "Adams");
    for (const auto& [name, change] : cases) {
        Job().form = ThirtyToASheet();
        Job().font.points = 10;
        change(Job().form->data, Job().font);
        EXPECT_EQ(RunLabels(), kRunFailed) << name;
        for (const Sheet& sheet : Fronts().Sheets())
            EXPECT_TRUE(TextsOf(sheet).empty()) << name;
        EXPECT_EQ(user_.TakeTexts().size(), 1U) << name;
    }
}

TEST(ContinuousStock, LaysLabelsOutOverThePagesThatEndOnALabelBoundary)
{
    const struct {
        int pageHeight;
        int pitch;
        ContinuousRun expected;
    } cases[] = {
        {2794, 1000, {11, 1}},  // 11 inches, 1-inch pitch: every page ends on a boundary
        {2794, 1500, {22, 3}},  // 33 inches are 22 labels
        {2794, 937, {46, 4}},   // 44 inches miss 46 labels by 0.039
        {2970, 1000, {35, 3}},  // A4 is 11.693 inches, and longer than 11: at most 8 pages
        {2794, 12000, {1, 1}},  // a label longer than the page
        {2794, 0, {1, 1}},
    };
    for (const auto& [pageHeight, pitch, expected] : cases)
        EXPECT_EQ(LayOutContinuousStock(pageHeight, pitch), expected) << pageHeight << " / " << pitch;
}

TEST_F(LabelReport, ContinuousStockKeepsEachLabelWhereItLiesOnTheStrip)
{
    // One across, 1.437-inch labels with a 0.063 inch gap on 11-inch stock: a page break falls inside every
    // third label but the third page's.
    UseContinuousStock(1437, 63);
    AddNumbered(23);
    ASSERT_EQ(RunLabels(), kRunDone);

    // The strip is 381 a label: 8 labels start on the first page, the ninth 3048 down, 254 into the second.
    const auto& sheets = Fronts().Sheets();
    ASSERT_EQ(sheets.size(), 4U);
    const struct {
        std::size_t labels;
        int firstTop;
    } expected[] = {{8, 0}, {7, -254}, {7, -127}, {1, 0}};
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const auto texts = TextsOf(sheets[i]);
        ASSERT_EQ(texts.size(), expected[i].labels) << "page " << i + 1;
        EXPECT_EQ(texts[0].at.y, expected[i].firstTop) << "page " << i + 1;
    }
    EXPECT_EQ(TextsOf(sheets[0]).back().at.y, -7 * 381);
}

TEST_F(LabelReport, ContinuousStockOfAPrinterThatGivesNoPageLengthTakesElevenInches)
{
    UseContinuousStock(1000, 0);
    AddNumbered(12);
    device_.mode.paperSize = kCustomPaperSize;
    device_.mode.paperWidth = 2159;
    device_.mode.paperLength = 0;
    ASSERT_EQ(device_.PhysicalPage().height, 0);
    ASSERT_EQ(RunLabels(), kRunDone);

    // One-inch labels: eleven to a page.
    ASSERT_EQ(Fronts().Sheets().size(), 2U);
    EXPECT_EQ(TextsOf(Fronts().Sheets()[0]).size(), 11U);
    EXPECT_EQ(TextsOf(Fronts().Sheets()[1]).size(), 1U);
}

class RotaryCardReport : public LabelReport {
protected:
    void SetUp() override
    {
        LabelReport::SetUp();
        Job().kind = ReportKind::RotaryCards;
        // Cards of 2.167 by 4 inches, four down, with their text a little in from the edge.
        FormLayout form;
        form.cards = true;
        form.data.labelHeight = 2167;
        form.data.labelWidth = 4000;
        form.data.across = 1;
        form.data.down = 4;
        form.data.pageTopMargin = 500;
        form.data.pageLeftMargin = 250;
        form.data.topMargin = 100;
        form.data.leftMargin = 100;
        form.data.firstColumn = 1;
        form.data.firstRow = 1;
        Job().form = form;
        AddAddress("Ann", "Adams", [](Address& a) {
            a.city = "Springfield";
            a.phones[0].number = "555-1234";
            a.phones[2].number = "555-7777";
            a.phones[4].number = "555-9999:Pager";
        });
    }
};

TEST_F(RotaryCardReport, PrintsThePhoneNumbersLabelledUnderTheAddress)
{
    ASSERT_EQ(RunLabels(), kRunDone);
    ASSERT_EQ(Fronts().Sheets().size(), 1U);
    const auto texts = TextsOf(Fronts().Sheets()[0]);
    ASSERT_EQ(texts.size(), 5U);
    EXPECT_EQ(texts[0].text, "Ann Adams");
    EXPECT_EQ(texts[1].text, "Springfield");
    EXPECT_EQ(texts[2].text, "555-1234 - Work");
    EXPECT_EQ(texts[3].text, "555-7777 - Home");
    EXPECT_EQ(texts[4].text, "555-9999 - Pager");
    EXPECT_EQ(texts[2].at.y, texts[1].at.y - 2 * 40) << "after one blank line";
    EXPECT_EQ(texts[3].at.y, texts[2].at.y - 40);
}

TEST_F(RotaryCardReport, PreviewOutlinesEachCardWithItsTwoHolderNotches)
{
    ASSERT_EQ(RunLabels(PrintMode::Preview), kRunDone);
    ASSERT_EQ(Fronts().Sheets().size(), 1U);
    const Sheet& sheet = Fronts().Sheets()[0];
    const auto frames = OpsOf<draw::Frame>(sheet);
    const auto notches = OpsOf<draw::Polyline>(sheet);
    ASSERT_EQ(frames.size(), 4U);
    ASSERT_EQ(notches.size(), 8U);
    EXPECT_TRUE(OpsOf<draw::RoundFrame>(sheet).empty());

    // The card is 1016 wide and 550 high; a notch is 64 wide and 127 deep, 128 left and right of the middle.
    const Rect card = frames[0].rect;
    EXPECT_EQ(card.Width(), 1016);
    EXPECT_EQ(card.Height(), 550);
    const auto at = [&](int across, int up) { return Point{card.left + across, card.bottom + up}; };
    EXPECT_THAT(notches[0].points, ElementsAre(at(380, 0), at(390, 42), at(380, 63), at(380, 127),
                                               at(444, 127), at(444, 63), at(434, 42), at(444, 0)));
    EXPECT_EQ(notches[1].points[0], at(636, 0));
}

}  // namespace
}  // namespace qv::test
