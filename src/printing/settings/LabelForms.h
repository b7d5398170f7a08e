#pragma once

#include "printing/PrintJob.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Label and card sheets: the predefined forms of the program's settings file (QVDESK.INI) in [LABELS] and
// [ROTARY CARDS] under FORM01, FORM02 ..., and each user's own form under CUSTOM in his settings file. A form
// is a comma list: name, L (sheet) or D (continuous), in or mm, height, width, across, then for L down, top
// and left page margins, for D the form's total width, then the column and row pitch.

namespace qv {

/// One form as read, in thousandths of an inch. What a value that does not parse ends keeps its default; a
/// continuous form has one row and no page margins.
struct LabelFormDefinition {
    std::string name;
    bool continuous = false;
    int height = 1500;
    int width = 4000;
    int across = 3;
    int down = 8;
    int topMargin = 500;
    int leftMargin = 188;
    int totalWidth = 0;   ///< of a continuous form
    int columnPitch = 0;  ///< 0 when the list has none
    int rowPitch = 0;
};

/// The section of a kind: "LABELS" for labels, "ROTARY CARDS" for cards.
std::string_view FormSection(ReportKind kind);

/// Parses a form definition. `complete` tells whether every value was read.
LabelFormDefinition ParseLabelForm(std::string_view definition, bool* complete = nullptr);

/// The definition of a form, as the Custom form dialog writes it.
std::string FormatLabelForm(const LabelFormDefinition& form);

/// The names of the predefined forms of a kind, FORM01 on, up to the first that is missing.
std::vector<std::string> PredefinedFormNames(ReportKind kind);

/// How many predefined forms a kind has: as many as PredefinedFormNames names, without reading them.
int PredefinedFormCount(ReportKind kind);

/// The definition of the predefined form `index` (0 is FORM01) of a kind, none when it is missing.
std::optional<std::string> PredefinedForm(ReportKind kind, int index);

/// The user's own form of a kind, none when he has not made one.
std::optional<std::string> CustomFormDefinition(ReportKind kind);

/// What a form gives the stored layout: its height, width, across, down, page margins and gaps, made sane
/// (a margin or gap larger than the label falls back). A continuous form's left margin is its total width x
/// 100 / column pitch. No form keeps the defaults. The label margins and the first column and row are left
/// as `layout` holds them.
void ApplyFormToLayout(const std::optional<LabelFormDefinition>& form, FormLayoutData& layout);

/// When the Printing Options dialog closes with OK on labels or cards: reads the user's stored layout of the
/// kind under its lock, fills it from the chosen form (`formIndex` of the predefined ones, or the user's own
/// when `custom`) and the job's margins, stores it with first column and row 1, and gives the job its copy
/// with the first column and row chosen (within the form). False when the stored layout could not be read
/// or stored; the job's copy is made from the form and the margins all the same.
[[nodiscard]] bool ReadFormIntoLayout(PrintJob& job, ReportKind kind, int formIndex, bool custom,
                                      int firstAcross, int firstDown);
/// The same with the form already read and parsed: nothing when there is no such form, which makes the
/// layout of a form that reads nothing.
[[nodiscard]] bool ReadFormIntoLayout(PrintJob& job, ReportKind kind,
                                      const std::optional<LabelFormDefinition>& form, int firstAcross,
                                      int firstDown);

/// The gap between columns of a layout that no form gives one, and the Custom form dialog's first.
inline constexpr int kNoFormColumnGap = 125;

/// The values of the Custom form dialog, in thousandths of an inch and counts. They start as a form that
/// reads nothing starts, but with a small gap between the rows.
struct CustomFormValues {
    bool laser = true;  ///< an L form; false for a continuous one
    int height = LabelFormDefinition{}.height;
    int width = LabelFormDefinition{}.width;
    int across = LabelFormDefinition{}.across;
    int down = LabelFormDefinition{}.down;
    int topMargin = LabelFormDefinition{}.topMargin;
    int leftMargin = LabelFormDefinition{}.leftMargin;
    int columnGap = kNoFormColumnGap;
    int rowGap = 8;

    bool operator==(const CustomFormValues&) const = default;
};

/// The values of the Custom form dialog, in the order in which it reads them.
enum class CustomFormField { ColumnGap, RowGap, Height, Left, Across, Down, Top, Width };

/// The first value that no form can have: a label of no height or width, no labels across or down, or a
/// sheet whose measures do not fit the stored layout.
std::optional<CustomFormField> FindUnfitValue(const CustomFormValues& values);

/// The user's own form of a kind as the Custom form dialog shows it; the dialog's defaults when there is
/// none or it does not read whole.
CustomFormValues ReadCustomForm(ReportKind kind);

/// The definition that the Custom form dialog writes for its values.
LabelFormDefinition CustomFormOf(const CustomFormValues& values);

/// Writes the user's own form of a kind in place of the one he had. True also when his settings file cannot
/// be opened (nothing is written then); false when a write failed.
[[nodiscard]] bool WriteCustomForm(ReportKind kind, const CustomFormValues& values);

/// The measures that a stored form, a dialog or a layout may hold: thousandths of an inch in 16 bits, and
/// counts of labels.
inline constexpr int kMaxFormMeasure = 32767;
inline constexpr int kMaxLabelsAcross = 99;

}  // namespace qv
