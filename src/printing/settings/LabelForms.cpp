/*
 * Converts label and card forms between their comma-list text, LabelFormDefinition, the custom
 * form dialog's values and the 16-bit stored layout. ParseLabelForm reads a list item by item
 * through TFormReader, and FormatLabelForm writes the items in the same order. For a job,
 * ReadFormIntoLayout looks up and parses a form, and ApplyFormToLayout carries it into the user's
 * stored record, which is then copied to the job. For a custom form, CustomFormOf turns gaps into
 * pitches before WriteCustomForm stores them; its sums rely on values that FindUnfitValue accepts.
 */
#include "printing/settings/LabelForms.h"

#include "printing/settings/Measures.h"
#include "resources/PredefinedForms.h"
#include "storage/Error.h"
#include "storage/Text.h"
#include "storage/settings/Profile.h"
#include "storage/settings/UserProfileFile.h"
#include "storage/settings/ValueText.h"

#include <algorithm>
#include <cstdint>

namespace qv {
namespace {

constexpr std::string_view kCustomKey = "CUSTOM";
constexpr std::string_view kCustomName = "Custom";
constexpr int kMaxForms = 199;

/// What a form that cannot be found gives: the measures of a form that nothing could be read of, and
/// kNoFormColumnGap between the columns.
const LabelFormDefinition kNoForm;

std::optional<std::string> ReadForm(TProfile& profile, std::string_view section, std::string_view key)
{
    profile.SetSection(section);
    std::string value;
    if (!profile.ReadString(key, value))
        return std::nullopt;
    return value;
}

/// Reads the items in their order, each into its place, until one is missing or does not parse. An empty
/// item ends the list, as in every list of a settings file.
class TFormReader {
public:
    explicit TFormReader(std::string_view definition) : items_(SplitList(definition))
    {
        // Cutting at the first blank item drops everything after it: "a, ,b" leaves only a, so a
        // later value cannot slide into an earlier place.
        const auto empty =
            std::ranges::find_if(items_, [](const std::string& item) { return TrimBlanks(item).empty(); });
        items_.erase(empty, items_.end());
    }

    bool AtEnd() const { return next_ >= items_.size(); }
    bool Failed() const { return failed_; }

    std::optional<std::string_view> Text()
    {
        // After a bad value no further item is handed out, so the fields behind it keep their
        // defaults. Running out of items gives nothing too, but does not set failed_.
        if (failed_ || AtEnd())
            return std::nullopt;
        return TrimBlanks(items_[next_++]);
    }

    /// A measure in the form's unit, positive where it must be.
    bool Measure(int& value, int least)
    {
        const std::optional<std::string_view> text = Text();
        if (!text)
            return false;
        std::optional<int> thousandths = ParseMeasure(*text);
        // The conversion comes before the range check in Take, so the limits are thousandths of an
        // inch for both units.
        if (thousandths && millimetres_)
            thousandths = MillimetresToThousandths(*thousandths);
        return Take(thousandths, value, least, kMaxFormMeasure);
    }

    bool Count(int& value, int most)
    {
        const std::optional<std::string_view> text = Text();
        if (!text)
            return false;
        return Take(ParseCount(*text), value, 1, most);
    }

    bool Unit()
    {
        const std::optional<std::string_view> text = Text();
        if (!text)
            return false;
        // The unit must be read before the first measure, since Measure consults millimetres_ as
        // it converts. Letter case does not matter, and a unit other than mm or in fails the form.
        if (FarStrCmpI(*text, "mm") == 0)
            millimetres_ = true;
        else if (FarStrCmpI(*text, "in") != 0)
            failed_ = true;
        return !failed_;
    }

private:
    bool Take(std::optional<int> read, int& value, int least, int most)
    {
        // The value is written only once accepted, which is how a field keeps its default after an
        // unparsable or out-of-range item.
        if (!read || *read < least || *read > most) {
            failed_ = true;
            return false;
        }
        value = *read;
        return true;
    }

    std::vector<std::string> items_;
    std::size_t next_ = 0;
    bool millimetres_ = false;
    bool failed_ = false;
};

std::uint16_t Word(int value)
{
    // Clamps before narrowing, so a negative gap becomes 0 and a large value 32767 instead of
    // wrapping round in 16 bits.
    return static_cast<std::uint16_t>(std::clamp(value, 0, kMaxFormMeasure));
}

}  // namespace

std::string_view FormSection(ReportKind kind)
{
    return kind == ReportKind::RotaryCards ? kCardFormSection : kLabelFormSection;
}

LabelFormDefinition ParseLabelForm(std::string_view definition, bool* complete)
{
    LabelFormDefinition form;
    TFormReader reader(definition);
    bool whole = false;
    if (const auto name = reader.Text())
        form.name = std::string(*name);
    if (const auto layout = reader.Text()) {
        // A continuous form has one row; its page has no margins of its own.
        form.continuous = !layout->empty() && AsciiUpper((*layout)[0]) == 'D';
        if (form.continuous) {
            form.down = 1;
            form.topMargin = 0;
            form.leftMargin = 0;
        }
        // The && chain reads the items from left to right and stops at the first bad one, so its
        // order is the list format itself. Values accepted before the stop stay in the form.
        whole =
            reader.Unit() && reader.Measure(form.height, 1) && reader.Measure(form.width, 1) &&
            reader.Count(form.across, kMaxLabelsAcross) &&
            (form.continuous ? reader.Measure(form.totalWidth, 0)
                             : reader.Count(form.down, kMaxLabelsAcross) &&
                                   reader.Measure(form.topMargin, 0) && reader.Measure(form.leftMargin, 0));
        // The pitches may be left out; one that is there must parse.
        if (whole && !reader.AtEnd())
            whole =
                reader.Measure(form.columnPitch, 0) && (reader.AtEnd() || reader.Measure(form.rowPitch, 0));
    }
    // A form that is not whole is still returned with what was read; a caller that needs every
    // value must ask for complete.
    if (complete != nullptr)
        *complete = whole && !reader.Failed();
    return form;
}

std::string FormatLabelForm(const LabelFormDefinition& form)
{
    // The item order must match ParseLabelForm. The unit is written as inches even for a form that
    // was read in mm, and both pitches are written even when 0, which reads back as no pitch.
    std::vector<std::string> items = {form.name,
                                      form.continuous ? "D" : "L",
                                      "in",
                                      FormatMeasure(form.height),
                                      FormatMeasure(form.width),
                                      std::to_string(form.across)};
    if (form.continuous) {
        items.push_back(FormatMeasure(form.totalWidth));
    } else {
        items.push_back(std::to_string(form.down));
        items.push_back(FormatMeasure(form.topMargin));
        items.push_back(FormatMeasure(form.leftMargin));
    }
    items.push_back(FormatMeasure(form.columnPitch));
    items.push_back(FormatMeasure(form.rowPitch));
    return JoinList(items);
}

std::vector<std::string> PredefinedFormNames(ReportKind kind)
{
    std::vector<std::string> names;
    TProfile profile = TProfile::OpenProgramProfile();
    for (int number = 1; number <= kMaxForms; ++number) {
        // The first gap ends the list: if the third form is missing, a fourth is not reached. So
        // names[i] belongs to FormKey(i + 1), the key that PredefinedForm uses for index i.
        const std::optional<std::string> form = ReadForm(profile, FormSection(kind), FormKey(number));
        if (!form)
            break;
        names.push_back(ParseLabelForm(*form).name);
    }
    ErrorCode = Error::None;
    return names;
}

int PredefinedFormCount(ReportKind kind)
{
    TProfile profile = TProfile::OpenProgramProfile();
    int count = 0;
    while (count < kMaxForms && ReadForm(profile, FormSection(kind), FormKey(count + 1)))
        ++count;
    ErrorCode = Error::None;
    return count;
}

std::optional<std::string> PredefinedForm(ReportKind kind, int index)
{
    // Index 198 is the last one accepted and stands for form 199. Unlike PredefinedFormNames, this
    // function does not reset ErrorCode; ReadFormIntoLayout does so after calling it.
    if (index < 0 || index >= kMaxForms)
        return std::nullopt;
    TProfile profile = TProfile::OpenProgramProfile();
    return ReadForm(profile, FormSection(kind), FormKey(index + 1));
}

std::optional<std::string> CustomFormDefinition(ReportKind kind)
{
    TUserProfileFile profile;
    return ReadForm(profile, FormSection(kind), kCustomKey);
}

void ApplyFormToLayout(const std::optional<LabelFormDefinition>& form, FormLayoutData& layout)
{
    const LabelFormDefinition& read = form ? *form : kNoForm;
    layout.labelHeight = Word(read.height);
    layout.labelWidth = Word(read.width);
    layout.across = Word(read.across);
    layout.down = Word(read.down);
    layout.pageTopMargin = Word(read.topMargin);
    layout.pageLeftMargin = Word(read.leftMargin);
    layout.columnGap = Word(kNoFormColumnGap);
    layout.rowGap = 0;
    // A form's own pitches replace the default gap: a pitch of 4125 on a width of 4000 gives 125,
    // while a pitch of 0 gives no gap. Without a form the column gap stays 125 and the row gap 0.
    if (form) {
        if (form->continuous) {
            // The margin that centres the labels on a continuous form, as the layout has always stored it.
            const std::int64_t left =
                form->columnPitch > 0 ? std::int64_t{form->totalWidth} * 100 / form->columnPitch : 0;
            // The quotient is truncated, then capped before narrowing: a total width of 8500 with
            // a column pitch of 4125 gives 206.
            layout.pageLeftMargin = Word(static_cast<int>(std::min<std::int64_t>(left, kMaxFormMeasure)));
        }
        // A pitch shorter than the label would make a gap below nothing, which no sheet has.
        layout.columnGap = Word(form->columnPitch > 0 ? form->columnPitch - form->width : 0);
        layout.rowGap = Word(form->rowPitch > 0 ? form->rowPitch - form->height : 0);
    }
    // These checks compare clamped values, so they must follow the assignments above. A left
    // margin of 4200 on a label 4000 wide falls back to 188; a value equal to the label's size is
    // kept.
    if (layout.pageTopMargin > layout.labelHeight)
        layout.pageTopMargin = Word(kNoForm.topMargin);
    if (layout.pageLeftMargin > layout.labelWidth)
        layout.pageLeftMargin = Word(kNoForm.leftMargin);
    if (layout.columnGap > layout.labelWidth)
        layout.columnGap = Word(kNoFormColumnGap);
    if (layout.rowGap > layout.labelHeight)
        layout.rowGap = 0;
}

namespace {

template <UserPart Part>
bool ReadFormInto(PrintJob& job, const std::optional<LabelFormDefinition>& form, int firstAcross,
                  int firstDown)
{
    TFormLayoutRecord<Part> record;
    bool stored = record.Read(ReadLock::Modify);
    if (!stored)
        record = {};  // a layout that could not be read is made from the form alone, and not stored
    record.topMargin = Word(job.margins.top);
    record.leftMargin = Word(job.margins.left);
    record.bottomMargin = Word(job.margins.bottom);
    record.rightMargin = Word(job.margins.right);
    // The stored layout always starts at the first label: a part-used sheet is this job's own business.
    record.firstColumn = 1;
    record.firstRow = 1;
    ApplyFormToLayout(form, record);
    if (stored)
        stored = record.Write(AfterWrite::Release);  // which releases the lock also when it fails

    FormLayout layout{
        .data = record, .cards = Part == UserPart::CardLayout, .continuous = form && form->continuous};
    // Only the job's copy gets the chosen first label, held within the form: column 7 of 3 becomes
    // 3. std::clamp needs an upper bound of at least 1, which parsed forms and kNoForm provide.
    layout.data.firstColumn = static_cast<std::uint16_t>(std::clamp(firstAcross, 1, int{record.across}));
    layout.data.firstRow = static_cast<std::uint16_t>(std::clamp(firstDown, 1, int{record.down}));
    job.form = layout;
    return stored;
}

}  // namespace

bool ReadFormIntoLayout(PrintJob& job, ReportKind kind, int formIndex, bool custom, int firstAcross,
                        int firstDown)
{
    const std::optional<std::string> definition =
        custom ? CustomFormDefinition(kind) : PredefinedForm(kind, formIndex);
    std::optional<LabelFormDefinition> form;
    if (definition)
        form = ParseLabelForm(*definition);
    // A form that is not found is no error here. The reset stands before the layout is read and
    // stored, so an error from that step is not wiped out.
    ErrorCode = Error::None;
    return ReadFormIntoLayout(job, kind, form, firstAcross, firstDown);
}

bool ReadFormIntoLayout(PrintJob& job, ReportKind kind, const std::optional<LabelFormDefinition>& form,
                        int firstAcross, int firstDown)
{
    return kind == ReportKind::RotaryCards
               ? ReadFormInto<UserPart::CardLayout>(job, form, firstAcross, firstDown)
               : ReadFormInto<UserPart::LabelLayout>(job, form, firstAcross, firstDown);
}

CustomFormValues ReadCustomForm(ReportKind kind)
{
    const std::optional<std::string> definition = CustomFormDefinition(kind);
    ErrorCode = Error::None;
    bool complete = false;
    const LabelFormDefinition form =
        definition ? ParseLabelForm(*definition, &complete) : LabelFormDefinition{};
    if (!complete)
        return {};
    CustomFormValues values{.laser = !form.continuous,
                            .height = form.height,
                            .width = form.width,
                            .across = form.across,
                            .down = form.continuous ? 1 : form.down,
                            .topMargin = form.continuous ? 0 : form.topMargin,
                            .leftMargin = form.continuous ? 0 : form.leftMargin};
    // A pitch that is missing or shorter than the label gives a gap of 0, not the default of 125.
    values.columnGap = form.columnPitch > 0 ? std::max(form.columnPitch - form.width, 0) : 0;
    values.rowGap = form.rowPitch > 0 ? std::max(form.rowPitch - form.height, 0) : 0;
    return values;
}

LabelFormDefinition CustomFormOf(const CustomFormValues& values)
{
    LabelFormDefinition form{.name = std::string(kCustomName),
                             .continuous = !values.laser,
                             .height = values.height,
                             .width = values.width,
                             .across = values.across,
                             .down = values.down,
                             .topMargin = values.topMargin,
                             .leftMargin = values.leftMargin};
    if (form.continuous) {
        // Gaps lie only between labels: two labels of width 4000 with a gap of 125 make 8125. The
        // sum is taken in 64 bits and capped at 32767 before it is narrowed.
        const std::int64_t total =
            std::int64_t{values.width} * values.across +
            (values.across > 1 ? std::int64_t{values.columnGap} * (values.across - 1) : 0);
        form.totalWidth = static_cast<int>(std::min<std::int64_t>(total, kMaxFormMeasure));
    }
    // ReadCustomForm reverses this: 4000 and 125 are stored as 4125 and come back as 125. A pitch
    // above 32767 would not parse again.
    form.columnPitch = values.width + values.columnGap;
    form.rowPitch = values.height + values.rowGap;
    return form;
}

std::optional<CustomFormField> FindUnfitValue(const CustomFormValues& values)
{
    // In the order in which the dialog reads its fields.
    const auto fits = [](int value, int least, int most) { return value >= least && value <= most; };
    if (!fits(values.columnGap, 0, kMaxFormMeasure))
        return CustomFormField::ColumnGap;
    if (!fits(values.rowGap, 0, kMaxFormMeasure))
        return CustomFormField::RowGap;
    // The sum is the row pitch that CustomFormOf stores. Gap and height have each passed their own
    // test before it is formed, so it cannot overflow.
    if (!fits(values.height, 1, kMaxFormMeasure) || !fits(values.height + values.rowGap, 1, kMaxFormMeasure))
        return CustomFormField::Height;
    if (!fits(values.leftMargin, 0, kMaxFormMeasure))
        return CustomFormField::Left;
    if (!fits(values.across, 1, kMaxLabelsAcross))
        return CustomFormField::Across;
    if (!fits(values.down, 1, kMaxLabelsAcross))
        return CustomFormField::Down;
    if (!fits(values.topMargin, 0, kMaxFormMeasure))
        return CustomFormField::Top;
    // By now across is 1 to 99, so the number of gaps cannot be negative. A width of 8000, 4
    // across and gaps of 300 make 32900, which exceeds 32767 and refuses the width, for sheets as
    // well as continuous forms.
    const std::int64_t total =
        std::int64_t{values.width} * values.across + std::int64_t{values.columnGap} * (values.across - 1);
    if (!fits(values.width, 1, kMaxFormMeasure) ||
        !fits(values.width + values.columnGap, 1, kMaxFormMeasure) || total > kMaxFormMeasure)
        return CustomFormField::Width;
    return std::nullopt;
}

bool WriteCustomForm(ReportKind kind, const CustomFormValues& values)
{
    TUserProfileFile profile;
    if (profile.FileName().empty()) {
        ErrorCode = Error::None;
        return true;
    }
    profile.SetSection(FormSection(kind));
    profile.DeleteKey(kCustomKey);
    // A failed write returns without resetting ErrorCode, so the cause is not cleared here.
    if (!profile.WriteString(kCustomKey, FormatLabelForm(CustomFormOf(values))))
        return false;
    ErrorCode = Error::None;
    return true;
}

}  // namespace qv
