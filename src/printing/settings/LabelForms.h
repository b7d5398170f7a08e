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

/// One form as read, in thousandths of an inch. What a value that does not parse ends keeps its default.
struct LabelForm {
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
LabelForm ParseLabelForm(std::string_view definition, bool* complete = nullptr);

/// The definition of a form, as the Custom form dialog writes it.
std::string FormatLabelForm(const LabelForm& form);

/// The names of the predefined forms of a kind, FORM01 on, up to the first that is missing.
std::vector<std::string> PredefinedFormNames(ReportKind kind);

}  // namespace qv
