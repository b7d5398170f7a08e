#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The editor's tab distance and right margin as the Tabs and Margins dialog shows them: inches with two
// decimals, converted at the screen's pixels per inch. The widths go with the entry's text as average
// character widths (a tab interval of one byte, a right margin of at least one character), so values that
// cannot be stored so are refused.

namespace qv {

enum class StringId : std::uint16_t;

/// Hundredths of an inch from a typed text of digits with at most one point: "2" 200, "1.5" 150, ".25" 25,
/// "1.234" 123, "3." 300; empty 0. Anything else, a blank included, and a value beyond 32 bits give -1.
std::int32_t ParseInches(std::string_view text);

/// Whole inches, a point and two digits of hundredths: 150 is "1.50".
std::string FormatInches(std::int32_t hundredths);

std::int32_t InchesFromPixels(std::int64_t pixels, int pixelsPerInch);
std::int64_t PixelsFromInches(std::int64_t hundredths, int pixelsPerInch);

/// An editor's widths in pixels.
struct TabsAndMargins {
    int tabPixels = 0;
    int wrapPixels = 0;
    bool atWindow = true;  ///< wrap at the width of the window; wrapPixels is then that width
    int tabHundredths =
        0;  ///< the tab width exactly, in hundredths of a pixel: the stored interval follows it

    friend bool operator==(const TabsAndMargins&, const TabsAndMargins&) = default;
};

/// What the screen and the editor's font make of inches and characters.
struct TabsMarginsMetrics {
    int pixelsPerInch = 96;
    int averageHundredths = 700;  ///< the font's average character width, in hundredths of a pixel
    int averagePixels = 7;        ///< the same in whole pixels
};

/// The dialog's fields as typed.
struct TabsMarginsFields {
    std::string tab;
    bool atWindow = true;
    std::string wrap;  ///< read only when not at the window's width; empty keeps the current width
};

enum class TabsMarginsField { Tab, Wrap };

struct TabsMarginsRefusal {
    TabsMarginsField field;
    StringId message;
};

struct TabsMarginsOutcome {
    std::optional<TabsMarginsRefusal> refusal;  ///< set: nothing is to be applied
    TabsAndMargins values;                      ///< the widths to apply
    bool changed = false;
};

inline constexpr int kMaxTabPixels = 4999;
inline constexpr std::int32_t kMaxWrapInches = 4999;  ///< hundredths: 50 inches is too wide
inline constexpr int kMaxTabInterval = 255;           ///< characters, one byte of the entry

/// Checks both fields against the current widths, values compared at the shown precision: a field that
/// still shows the current value changes nothing. A field that is not a number is refused with "Please
/// input only numbers."; a tab distance of 0 pixels, of 5,000 pixels or more, or of more than 255 characters
/// with "Value is too big or too small"; a wrap width of 50 inches or more with "Value is too big", and one
/// below one character with "Value is too big or too small". An empty wrap field keeps the current width (a
/// switch from the window's width then fixes the margin where it stands). On any refusal nothing is to be
/// applied.
TabsMarginsOutcome CheckTabsAndMargins(const TabsMarginsFields& fields, const TabsAndMargins& current,
                                       const TabsMarginsMetrics& metrics);

}  // namespace qv
