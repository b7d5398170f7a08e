#pragma once

#include "search/SearchCriteria.h"
#include "widgets/HelpDialog.h"

#include <array>
#include <optional>

class QCheckBox;

namespace qv {

class TPriorityEdit;

inline constexpr HelpContext kPrioritySearchHelp{335};
inline constexpr HelpContext kTypeSearchHelp{305};

/// "Priority Search": the range of task priorities that a view shows. OK takes the two fields as
/// ReadPriorityRange does and stays open, saying what may be typed, on a field that is no priority; Clear
/// ends with no range at all.
class TPrioritySearchDialog : public THelpDialog {
public:
    TPrioritySearchDialog(const PriorityRange& present, QWidget* parent);
    ~TPrioritySearchDialog() override;

    const PriorityRange& Answer() const { return answer_; }

    void accept() override;

private:
    TPriorityEdit* from_;
    TPriorityEdit* to_;
    PriorityRange answer_;
};

std::optional<PriorityRange> RunPrioritySearch(QWidget* parent, const PriorityRange& present);

/// "Search by Entry Type": the kinds of entry that a view shows. Messages can be chosen only where they are
/// offered (the Global List, Messages, or no view); elsewhere their box is grey. OK with no box checked stays
/// open, and a dialog that is cancelled leaves the view's types as they were. Clear ends with every type.
class TEntryTypeSearchDialog : public THelpDialog {
public:
    TEntryTypeSearchDialog(TypeMask present, bool offerMessages, QWidget* parent);
    ~TEntryTypeSearchDialog() override;

    TypeMask Answer() const { return answer_; }

    void accept() override;

private:
    std::array<QCheckBox*, 5> boxes_{};  ///< as kTypeBoxes
    bool offerMessages_;
    TypeMask answer_ = kAllTypes;
};

std::optional<TypeMask> RunEntryTypeSearch(QWidget* parent, TypeMask present, bool offerMessages);

}  // namespace qv
