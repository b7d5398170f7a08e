/*
 * Follows a label form from its line of text to the layout that a job prints with. ParseLabelForm
 * reads the definition, ApplyFormToLayout turns it into measures, and ReadFormIntoLayout stores
 * these as the user's layout and gives the job a copy with its own first label. The custom form
 * goes the other way too, from dialog values to a definition line and back. Measures are whole
 * thousandths of an inch throughout, so 2.625 inches is 2625. The remaining tests check values and
 * margins against page sizes, and the predefined forms against real sheets.
 */
#include "printing/settings/LabelForms.h"

#include "printing/settings/MarginRoom.h"
#include "resources/PredefinedForms.h"
#include "storage/RegionLock.h"
#include "storage/Scoped.h"
#include "storage/settings/Profile.h"
#include "storage/settings/UserProfileFile.h"
#include "storage/userdef/UserDefFile.h"
#include "support/OpenDatabase.h"

#include <filesystem>

namespace qv {
namespace {

/// The measures that a form gives a layout.
struct Sheet {
    // Rows are initialised by position, so this order matters: across comes before down, and
    // height before width. Across and down are counts, the rest are measures.
    int height, width, across, down, top, left, columnGap, rowGap;

    // Lets one EXPECT_EQ compare all eight values, so that a measure changed by accident is
    // noticed too.
    bool operator==(const Sheet&) const = default;
};

// GoogleTest finds this function by its name and argument type, and prints a failed comparison
// with it instead of raw bytes.
void PrintTo(const Sheet& s, std::ostream* out)
{
    *out << s.height << " x " << s.width << ", " << s.across << " x " << s.down << ", top " << s.top
         << " left " << s.left << ", gaps " << s.columnGap << " " << s.rowGap;
}

// Stored layout records are passed here as well, so what was stored and what the job holds are
// compared in the same way.
Sheet SheetOf(const FormLayoutData& layout)
{
    return {layout.labelHeight,   layout.labelWidth,     layout.across,    layout.down,
            layout.pageTopMargin, layout.pageLeftMargin, layout.columnGap, layout.rowGap};
}

Sheet SheetOf(std::string_view definition)
{
    // A fresh layout for each definition: whatever the text does not supply shows up as a default.
    FormLayoutData layout;
    ApplyFormToLayout(ParseLabelForm(definition), layout);
    return SheetOf(layout);
}

// What a layout gets without any form. The column gap is 125 here, but 0 for a definition that
// breaks off before its pitch, as the "Odd" rows below show.
constexpr Sheet kDefaults{1500, 4000, 3, 8, 500, 188, 125, 0};

/// The Custom form dialog's values in the order of its fields: laser, height, width, across, down, top, left,
/// column gap, row gap.
CustomFormValues Values(bool laser, int height, int width, int across, int down, int top, int left,
                        int columnGap, int rowGap)
{
    return {.laser = laser,
            .height = height,
            .width = width,
            .across = across,
            .down = down,
            .topMargin = top,
            .leftMargin = left,
            .columnGap = columnGap,
            .rowGap = rowGap};
}

// A gap is the pitch less the label: 2.750 - 2.625 gives 125. Millimetres are divided by 25.4 and
// cut to whole thousandths, so 15.15 mm is 596 and a pitch of 66 mm is 2598, which leaves a gap of
// 98 beside a label of 2500. For a continuous form the sixth value is the total width: 12000 x 100
// / 4000 gives the left margin of 300.
TEST(LabelFormDefinition, GivesTheLayoutOfItsSheet)
{
    // In the "Big" row each margin and gap is measured against the label: the top of 1500 exceeds
    // the height of 1000 and falls back to 500, and the column gap of 4500 - 2000 = 2500 exceeds
    // the width of 2000 and falls back to 125.
    const struct {
        std::string_view definition;
        Sheet sheet;
    } cases[] = {
        {"Address,L,in,1.000,2.625,3,10,0.500,0.188,2.750,1.000", {1000, 2625, 3, 10, 500, 188, 125, 0}},
        // A continuous form's left margin is its width x 100 / column pitch.
        {"Form,D,in,1.000,4.000,3,12.000,4.000,1.000", {1000, 4000, 3, 1, 0, 300, 0, 0}},
        {"Form,d,in,1.000,4.000,3,12.000", {1000, 4000, 3, 1, 0, 0, 0, 0}},
        // Millimetres, and the pitches left out.
        {"A4,L,mm,38.1,63.5,3,7,15.15,7.25", {1500, 2500, 3, 7, 596, 285, 0, 0}},
        {"A4,L,MM,38.1,63.5,3,7,15.15,7.25,66,40.64", {1500, 2500, 3, 7, 596, 285, 98, 100}},
        // Reading ends at a unit or a value that it cannot read, and keeps what it read before.
        {"Odd,L,cm,1,2,3,4,0.1,0.1", {1500, 4000, 3, 8, 500, 188, 0, 0}},
        {"Odd,L,in,1.000,x,3,4,0.1,0.1", {1000, 4000, 3, 8, 500, 188, 0, 0}},
        {"Odd,L,in,0,2.000,3,4,0.1,0.1", {1500, 4000, 3, 8, 500, 188, 0, 0}},  // no label of no height
        {"Odd,L,in,1.000,2.000,0,4,0.1,0.1", {1000, 2000, 3, 8, 500, 188, 0, 0}},
        {"Odd,L,in,1.000,2.000,3,4,-0.1,0.1", {1000, 2000, 3, 4, 500, 188, 0, 0}},
        {"Odd,L,in,99.000,2.000,3,4,0.1,0.1", {1500, 4000, 3, 8, 500, 188, 0, 0}},  // beyond 16 bits
        // Margins and gaps larger than the label fall back.
        {"Big,L,in,1.000,2.000,2,2,1.500,2.500,4.500,2.500", {1000, 2000, 2, 2, 500, 188, 125, 0}},
        // A pitch shorter than the label makes no gap.
        {"Tight,L,in,1.000,2.000,2,2,0.5,0.5,1.500,0.500", {1000, 2000, 2, 2, 500, 500, 0, 0}},
    };
    for (const auto& [definition, sheet] : cases)
        EXPECT_EQ(SheetOf(definition), sheet) << definition;

    // No form at all is a case of its own, different from a definition that breaks off early.
    FormLayoutData none;
    ApplyFormToLayout(std::nullopt, none);
    EXPECT_EQ(SheetOf(none), kDefaults);
}

// A sheet needs everything up to its left margin, a continuous form everything up to its total
// width. Pitches may be absent or empty, but one that is present and unreadable makes the form
// incomplete.
TEST(LabelFormDefinition, TellsWhetherItReadWhole)
{
    const struct {
        std::string_view definition;
        bool complete;
    } cases[] = {
        {"A,L,in,1,2,3,4,0.5,0.2,2.1,1", true},
        {"A,L,in,1,2,3,4,0.5,0.2", true},  // the pitches may be left
                                           // out
        {"A,L,in,1,2,3,4,0.5,0.2,,", true},
        {"A,D,in,1,2,3,6.25", true},
        {"A,L,in,1,2,3", false},
        {"A,L,in,1,2,3,4,0.5,0.2,x", false},
        {"A,L,yd,1,2,3,4,0.5,0.2", false},
        {"", false},
    };
    for (const auto& [definition, complete] : cases) {
        // Starts as the opposite of what is expected, so the test fails if ParseLabelForm does not
        // set it.
        bool whole = !complete;
        ParseLabelForm(definition, &whole);
        EXPECT_EQ(whole, complete) << definition;
    }
}

// Works with two settings files: the program's, which holds the numbered predefined forms, and the
// user's own, which holds the custom form.
class LabelForms : public TOpenDatabaseTest {
protected:
    void Shared(const std::string& text) { Write(TProfile::OpenProgramProfile().FileName(), text); }
    void Own(const std::string& text) { Write(TUserProfileFile().FileName(), text); }

    void Write(const std::string& path, const std::string& text)
    {
        WriteFile(path, AsBytes(text));
        // Moves each write one second further back than the one before. Two writes in quick
        // succession would otherwise carry the same time, and the second might pass for unchanged.
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - ++age_);
    }

    // Reads with a new profile object, so the value comes from what was saved. "<missing>" tells
    // an absent key from an empty one.
    static std::string OwnForm(std::string_view section)
    {
        TUserProfileFile profile;
        profile.SetSection(section);
        std::string value;
        return profile.ReadString("custom", value) ? value : "<missing>";
    }

    std::chrono::seconds age_{0};
};

// Forms are read from FORM01 upwards until a number is missing. FORM06 is absent, so FORM07 is not
// offered. Keys match in any case, and a bare name such as "Four" counts as a form.
TEST_F(LabelForms, OffersThePredefinedFormsUpToTheFirstGap)
{
    Shared("[LABELS]\nFORM01=One,L,in,1,2,3,4,0.5,0.2\nFORM02=Two,L,in,1,2,3,4,0.5,0.2\n"
           "FORM03=Three,D,in,1,2,3,6\nFORM04=Four\nform05=Five,L\nFORM07=Seven,L\n"
           "[ROTARY CARDS]\nFORM01=Card,D,in,2.167,4,1,4,4,2.167\n");
    EXPECT_THAT(PredefinedFormNames(ReportKind::Labels),
                testing::ElementsAre("One", "Two", "Three", "Four", "Five"));
    EXPECT_THAT(PredefinedFormNames(ReportKind::RotaryCards), testing::ElementsAre("Card"));
    EXPECT_EQ(ErrorCode, Error::None);
    // The index counts from 0: 2 is FORM03, and 5 would be the absent FORM06.
    EXPECT_EQ(PredefinedForm(ReportKind::Labels, 2), "Three,D,in,1,2,3,6");
    EXPECT_FALSE(PredefinedForm(ReportKind::Labels, 5));
}

TEST_F(LabelForms, TheChosenFormIsStoredAsTheUsersLayout)
{
    Shared("[LABELS]\nFORM01=Ignored,L,in,1,1,1,1,0,0\nFORM02=Address,L,in,1.000,2.625,3,10,0.500,0.188,2."
           "750,1.000\n");
    PrintJob job(gDatabase);
    // Four different values, so that two margins swapped on the way into the layout would show.
    job.margins = {.top = 100, .left = 200, .right = 300, .bottom = 400};
    ASSERT_TRUE(ReadFormIntoLayout(job, ReportKind::Labels, 1, false, 2, 4));

    // Read separately from storage, to check what was saved and not just what the job holds.
    TFormLayoutRecord<UserPart::LabelLayout> stored;
    ASSERT_TRUE(stored.Read());
    EXPECT_EQ(SheetOf(stored), (Sheet{1000, 2625, 3, 10, 500, 188, 125, 0}));
    // The layout keeps top, left, bottom, right.
    EXPECT_EQ(stored.topMargin, 100);
    EXPECT_EQ(stored.leftMargin, 200);
    EXPECT_EQ(stored.bottomMargin, 400);
    EXPECT_EQ(stored.rightMargin, 300);
    // The stored layout starts at the first label; the job, where the user asked.
    EXPECT_EQ(stored.firstColumn, 1);
    EXPECT_EQ(stored.firstRow, 1);
    ASSERT_TRUE(job.form);
    EXPECT_EQ(SheetOf(job.form->data), SheetOf(stored));
    EXPECT_EQ(job.form->data.firstColumn, 2);
    EXPECT_EQ(job.form->data.firstRow, 4);
    EXPECT_FALSE(job.form->cards);
    EXPECT_FALSE(job.form->continuous);

    // Cards have their own layout; a first label beyond the sheet is its last.
    Own("[ROTARY CARDS]\nCUSTOM=Custom,D,in,2.167,4.000,1,4.000,4.000,2.167\n");
    // With true the form comes from the user's CUSTOM line. The card sheet is 1 x 1, so a start at
    // column 5, row 9 is brought back to 1, 1. Its left margin is 4000 x 100 / 4000 = 100.
    ASSERT_TRUE(ReadFormIntoLayout(job, ReportKind::RotaryCards, 0, true, 5, 9));
    TFormLayoutRecord<UserPart::CardLayout> cards;
    ASSERT_TRUE(cards.Read());
    EXPECT_EQ(SheetOf(cards), (Sheet{2167, 4000, 1, 1, 0, 100, 0, 0}));
    EXPECT_TRUE(job.form->cards);
    EXPECT_TRUE(job.form->continuous);
    EXPECT_EQ(job.form->data.firstColumn, 1);
    EXPECT_EQ(job.form->data.firstRow, 1);
    ASSERT_TRUE(stored.Read());
    EXPECT_EQ(SheetOf(stored).width, 2625) << "the label layout stays";

    // A form that is not there leaves the defaults.
    ASSERT_TRUE(ReadFormIntoLayout(job, ReportKind::Labels, 7, false, 1, 1));
    EXPECT_EQ(SheetOf(job.form->data), kDefaults);
}

TEST_F(LabelForms, ALayoutThatCannotBeReadIsNotStoredButTheJobStillHasOne)
{
    Shared("[LABELS]\nFORM01=Address,L,in,1.000,2.625,3,10,0.500,0.188,2.750,1.000\n");
    // Taken before the lock, to be compared with the stored layout at the end.
    TFormLayoutRecord<UserPart::LabelLayout> before;
    ASSERT_TRUE(before.Read());

    // A colleague's workstation holds the user's label layout.
    const SystemUser me = CurrentUser();
    // A second handle on the same file, reading the same user's slot: to the job it looks like
    // another workstation.
    TUserDefFile colleague(me.file->Path());
    ASSERT_TRUE(colleague.Open());
    TFormLayoutRecord<UserPart::LabelLayout> held;
    // Reading with ReadLock::Modify keeps the record locked until ReleaseUserDefLocks.
    ASSERT_TRUE(held.Read(ReadLock::Modify, {&colleague, me.slot}));
    // Makes the refused lock fail immediately instead of being waited for. The earlier mode comes
    // back at the end of the scope.
    const TScopedValue failAtOnce(gLockMode, LockMode::FailAtOnce);

    PrintJob job(gDatabase);
    job.margins = {.top = 100, .left = 200, .right = 300, .bottom = 400};
    EXPECT_FALSE(ReadFormIntoLayout(job, ReportKind::Labels, 0, false, 2, 3));
    // The job prints from the form all the same, never from a layout of nothing.
    ASSERT_TRUE(job.form);
    EXPECT_EQ(SheetOf(job.form->data), (Sheet{1000, 2625, 3, 10, 500, 188, 125, 0}));
    EXPECT_EQ(job.form->data.bottomMargin, 400);
    EXPECT_EQ(job.form->data.firstColumn, 2);
    EXPECT_EQ(job.form->data.firstRow, 3);

    // The lock has to go before the layout is read again.
    colleague.ReleaseUserDefLocks();
    TFormLayoutRecord<UserPart::LabelLayout> after;
    ASSERT_TRUE(after.Read());
    // Compares the whole encoded layout, so a changed margin or first label would be noticed as
    // well as a changed sheet.
    EXPECT_EQ(Encode<FormLayoutData>(after), Encode<FormLayoutData>(before)) << "nothing was stored";
}

TEST_F(LabelForms, TheCustomFormIsWrittenInInchesAndReadByTheOptions)
{
    const CustomFormValues continuous{
        .laser = false, .height = 1000, .width = 2625, .across = 3, .columnGap = 125};
    ASSERT_TRUE(WriteCustomForm(ReportKind::Labels, continuous));
    // Total width is 3 x 2625 + 2 x 125 = 8125. The pitches are label plus gap: 2625 + 125 = 2750,
    // and 1000 + 8 = 1008, the 8 being the row gap that the values start with.
    EXPECT_EQ(OwnForm("LABELS"), "Custom,D,in,1.000,2.625,3,8.125,2.750,1.008");
    EXPECT_EQ(OwnForm("ROTARY CARDS"), "<missing>");
    PrintJob job(gDatabase);
    ASSERT_TRUE(ReadFormIntoLayout(job, ReportKind::Labels, 0, true, 1, 1));
    EXPECT_EQ(job.form->data.pageLeftMargin, 295);  // 8125 x 100 / 2750
    EXPECT_EQ(job.form->data.columnGap, 125);
    EXPECT_EQ(job.form->data.rowGap, 8);

    // Read back as the dialog shows it: a continuous form has one row and no page margins.
    EXPECT_EQ(ReadCustomForm(ReportKind::Labels), Values(false, 1000, 2625, 3, 1, 0, 0, 125, 8));

    const CustomFormValues sheet = Values(true, 1500, 2500, 3, 7, 600, 300, 100, 0);
    ASSERT_TRUE(WriteCustomForm(ReportKind::RotaryCards, sheet));
    // A sheet stores its margins where a continuous form stores the total width. A row gap of 0
    // gives a row pitch equal to the height, 1.500.
    EXPECT_EQ(OwnForm("ROTARY CARDS"), "Custom,L,in,1.500,2.500,3,7,0.600,0.300,2.600,1.500");
    EXPECT_EQ(ReadCustomForm(ReportKind::RotaryCards), sheet);
}

// The dialog takes a stored form whole or not at all. An unreadable value brings back every
// default, whereas a layout keeps what was read before it.
TEST_F(LabelForms, TheCustomFormShowsAStoredFormInInchesOrElseTheDefaults)
{
    const struct {
        const char* stored;
        CustomFormValues shown;
    } cases[] = {
        {"Mine,L,mm,38.1,63.5,3,7,15.15,7.25,66.0,40.64", Values(true, 1500, 2500, 3, 7, 596, 285, 98, 100)},
        // A missing row pitch is no gap.
        {"Mine,L,in,1,2,3,4,0.5,0.25,2.5", Values(true, 1000, 2000, 3, 4, 500, 250, 500, 0)},
        {"Mine,L,in,1,2,3,4,0.5,x,2.5", CustomFormValues{}},
        {"Mine,L,furlongs,1,2,3,4,0.5,0.25", CustomFormValues{}},
        {"Mine", CustomFormValues{}},
    };
    for (const auto& [stored, shown] : cases) {
        Own(std::string("[LABELS]\nCUSTOM=") + stored + "\n");
        EXPECT_EQ(ReadCustomForm(ReportKind::Labels), shown) << stored;
    }
    Own("");
    // The dialog's defaults have a row gap of 8, where the layout's kDefaults have 0.
    EXPECT_EQ(ReadCustomForm(ReportKind::Labels), Values(true, 1500, 4000, 3, 8, 500, 188, 125, 8));
}

// The whole row of labels has to fit, not just one: three of 11000 with two gaps of 125 make 33250
// and are refused, three of 10000 make 30250 and pass. A hundred labels across would also be too
// wide, but the count is the field reported. Fields left out of a row keep their fitting defaults.
TEST(CustomForm, RefusesAFormThatNoSheetHas)
{
    const CustomFormValues fine{};
    const struct {
        CustomFormValues values;
        std::optional<CustomFormField> unfit;
    } cases[] = {
        {fine, std::nullopt},
        {{.height = 0}, CustomFormField::Height},
        {{.width = 0}, CustomFormField::Width},
        {{.across = 0}, CustomFormField::Across},
        {{.down = 0}, CustomFormField::Down},
        {{.across = 100}, CustomFormField::Across},
        {{.height = 32000, .rowGap = 1000}, CustomFormField::Height},
        {{.width = 11000, .across = 3, .columnGap = 125}, CustomFormField::Width},  // 33.25 inches across
        {{.width = 10000, .across = 3, .columnGap = 125}, std::nullopt},
        {{.topMargin = 40000}, CustomFormField::Top},
    };
    for (const auto& [values, unfit] : cases)
        EXPECT_EQ(FindUnfitValue(values), unfit) << values.height << " x " << values.width;
}

// Margins are given as top, left, right, bottom. A Full page is as high as Letter (11000) and as
// narrow as A4 (8268), so that the margins hold on both. In height a 10-point line must remain:
// 5000 + 5800 leaves 200 and passes, 5900 leaves 100 and fails. A pair that crowds is reported as
// Top or Left, but a bottom margin of 40000, too large by itself, as Bottom.
TEST(ListMargins, MustLeaveALineOnTheSmallestPageOfTheSize)
{
    const struct {
        PageSize size;
        PrintMargins margins;
        std::optional<MarginSide> crowded;
    } cases[] = {
        {PageSize::Full, {500, 250, 250, 500}, std::nullopt},
        {PageSize::Full, {5000, 250, 250, 5800}, std::nullopt},  // 11 - 10.8 inches leave room for 10 points
        {PageSize::Full, {5000, 250, 250, 5900}, MarginSide::Top},
        {PageSize::Full, {500, 4000, 4268, 500}, MarginSide::Left},  // A4's width
        {PageSize::Pocket, {500, 1500, 1350, 500}, MarginSide::Left},
        // The small page is 93 mm (3.66 inches) wide, the pocket page 71.9 mm (2.83 inches).
        {PageSize::Small, {500, 1850, 1850, 500}, MarginSide::Left},
        {PageSize::SmallPreCut, {500, 1800, 1800, 500}, std::nullopt},
        {PageSize::Pocket, {500, 1400, 1400, 500}, std::nullopt},
        {PageSize::Pocket, {500, 1000, 1000, 500}, std::nullopt},
        {PageSize::Pocket, {2450, 250, 250, 2450}, MarginSide::Top},  // 5 inches high
        {PageSize::Medium, {4000, 250, 250, 4300}, std::nullopt},     // 8.5 inches high
        {PageSize::Medium, {4000, 250, 250, 4400}, MarginSide::Top},
        {PageSize::Full, {500, 250, 250, 40000}, MarginSide::Bottom},
    };
    for (const auto& [size, margins, crowded] : cases) {
        EXPECT_EQ(FindCrowdingMargin(static_cast<int>(size), 10, margins), crowded)
            << static_cast<int>(size) << ": " << margins.top << " " << margins.bottom;
    }
}

/// The sheets that the installer offers: each holds its labels with equal margins, as the name says.
TEST(PredefinedForms, FitTheSheetsTheyAreNamedFor)
{
    // Each page is width, then height, as page[0] and page[1] are used below.
    constexpr int kLetter[] = {8500, 11000};
    constexpr int kA4[] = {8268, 11693};  // 210 x 297 mm
    for (const auto forms : {PredefinedLabelForms(), PredefinedCardForms()}) {
        // An empty list would pass the loop below without checking anything.
        ASSERT_FALSE(forms.empty());
        for (const std::string_view definition : forms) {
            SCOPED_TRACE(definition);
            bool complete = false;
            const LabelFormDefinition form = ParseLabelForm(definition, &complete);
            ASSERT_TRUE(complete);
            const Sheet sheet = SheetOf(definition);
            // A width out of range would have been replaced by the default of 4000 and so differ
            // from the parsed one.
            EXPECT_EQ(SheetOf(definition).width, form.width) << "no measure fell back";
            if (form.continuous) {
                EXPECT_TRUE(form.name.starts_with("Continuous ") || form.name.starts_with("Rotary "));
                // There is one gap fewer than there are labels, because none follows the last.
                EXPECT_EQ(form.totalWidth, form.width * form.across + sheet.columnGap * (form.across - 1));
                continue;
            }
            const bool a4 = form.name.ends_with("(A4)");
            ASSERT_TRUE(a4 || form.name.ends_with("(Letter)"));
            const int* page = a4 ? kA4 : kLetter;
            // What the labels leave free on the right. On a Letter sheet with left margin 188 and
            // three labels of 2625 with gaps of 125, that is 8500 - 188 - 7875 - 250 = 187, close
            // enough to 188.
            const int right =
                page[0] - sheet.left - sheet.across * sheet.width - (sheet.across - 1) * sheet.columnGap;
            const int bottom =
                page[1] - sheet.top - sheet.down * sheet.height - (sheet.down - 1) * sheet.rowGap;
            // Within 0.01 inch (0.25 mm) of the margin on the other side.
            EXPECT_NEAR(right, sheet.left, 10);
            EXPECT_NEAR(bottom, sheet.top, 10);
            // The name says across x down.
            const std::string counts = std::to_string(sheet.across) + " x " + std::to_string(sheet.down);
            EXPECT_NE(form.name.find("; " + counts + " ("), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace qv
