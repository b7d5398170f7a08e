#pragma once

#include "editing/text/MergeCodes.h"
#include "widgets/HelpDialog.h"

#include <array>
#include <optional>
#include <string>

class QCheckBox;

namespace qv {

inline constexpr HelpContext kMergeCodesHelp{390};

/// "Generate Mail Merge Codes": a box for each field of an address, all clear as it opens. OK takes the
/// ticked ones as they stand.
class TMergeCodesDialog : public THelpDialog {
    Q_OBJECT

public:
    explicit TMergeCodesDialog(QWidget* parent);

    /// The codes ticked at OK, laid out as one block; empty when none is ticked.
    std::string Block() const;

private:
    std::array<QCheckBox*, kMergeFieldCount> boxes_{};
};

/// The editor's Insert Mail Merge Codes: the dialog, and the block to insert; nothing after Cancel or when
/// nothing was ticked.
std::optional<std::string> ChooseMergeCodes(QWidget* parent);

}  // namespace qv
