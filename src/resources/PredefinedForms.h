#pragma once

#include <span>
#include <string>
#include <string_view>

// The label and card sheets that a new installation offers in QVDESK.INI, each in the form that the Printing
// Options dialog reads: name, L (sheet) or D (continuous), unit, height, width, across, then down, top and
// left margin for a sheet or the width of the labels' row for a continuous form, then the column and row
// pitch. The names give height x width, and across x down.

namespace qv {

/// The sections of QVDESK.INI that hold the label forms and the card forms.
inline constexpr std::string_view kLabelFormSection = "LABELS";
inline constexpr std::string_view kCardFormSection = "ROTARY CARDS";

/// The key of the predefined form `number` (from 1) in its section: "FORM01", "FORM02" ... "FORM199".
std::string FormKey(int number);

/// For [LABELS]: Letter and A4 sheets of address, shipping and return-address labels, and continuous labels.
std::span<const std::string_view> PredefinedLabelForms();

/// For [ROTARY CARDS]: continuous cards and Letter sheets of cards.
std::span<const std::string_view> PredefinedCardForms();

}  // namespace qv
