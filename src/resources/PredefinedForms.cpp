#include "resources/PredefinedForms.h"

namespace qv {
namespace {

// A name holds no comma, which would end it. Sheets are laid out with equal margins left and right and top
// and bottom: Letter is 8.5 x 11 in, A4 is 210 x 297 mm. A continuous form's row is its labels and the gaps
// between them.
constexpr std::string_view kLabelForms[] = {
    "1 x 2-5/8 in; 3 x 10 (Letter),L,in,1.000,2.625,3,10,0.500,0.188,2.750,1.000",
    "1 x 4 in; 2 x 10 (Letter),L,in,1.000,4.000,2,10,0.500,0.156,4.188,1.000",
    "1-1/3 x 4 in; 2 x 7 (Letter),L,in,1.333,4.000,2,7,0.833,0.156,4.188,1.333",
    "2 x 4 in; 2 x 5 (Letter),L,in,2.000,4.000,2,5,0.500,0.156,4.188,2.000",
    "3-1/3 x 4 in; 2 x 3 (Letter),L,in,3.333,4.000,2,3,0.500,0.156,4.188,3.333",
    "1/2 x 1-3/4 in; 4 x 20 (Letter),L,in,0.500,1.750,4,20,0.500,0.281,2.063,0.500",
    "38.1 x 63.5 mm; 3 x 7 (A4),L,mm,38.1,63.5,3,7,15.15,7.25,66.0,38.1",
    "46.6 x 63.5 mm; 3 x 6 (A4),L,mm,46.6,63.5,3,6,8.7,7.25,66.0,46.6",
    "21.2 x 38.1 mm; 5 x 13 (A4),L,mm,21.2,38.1,5,13,10.7,4.75,40.6,21.2",
    "33.9 x 99.1 mm; 2 x 8 (A4),L,mm,33.9,99.1,2,8,12.9,4.65,101.6,33.9",
    "38.1 x 99.1 mm; 2 x 7 (A4),L,mm,38.1,99.1,2,7,15.15,4.65,101.6,38.1",
    "67.7 x 99.1 mm; 2 x 4 (A4),L,mm,67.7,99.1,2,4,13.1,4.65,101.6,67.7",
    "Continuous 15/16 x 3-1/2 in,D,in,0.938,3.500,1,3.500,3.500,1.000",
    "Continuous 15/16 x 4 in,D,in,0.938,4.000,1,4.000,4.000,1.000",
    "Continuous 1-7/16 x 4 in,D,in,1.438,4.000,1,4.000,4.000,1.500",
};

constexpr std::string_view kCardForms[] = {
    "Rotary 2-1/6 x 4 in,D,in,2.167,4.000,1,4.000,4.000,2.167",
    "Rotary 3 x 5 in,D,in,3.000,5.000,1,5.000,5.000,3.000",
    "Rotary 2-1/6 x 4 in; 2 x 4 (Letter),L,in,2.167,4.000,2,4,1.167,0.250,4.000,2.167",
    "Rotary 3 x 5 in; 1 x 3 (Letter),L,in,3.000,5.000,1,3,1.000,1.750,5.000,3.000",
};

}  // namespace

std::string FormKey(int number)
{
    return (number < 10 ? "FORM0" : "FORM") + std::to_string(number);
}

std::span<const std::string_view> PredefinedLabelForms()
{
    return kLabelForms;
}

std::span<const std::string_view> PredefinedCardForms()
{
    return kCardForms;
}

}  // namespace qv
