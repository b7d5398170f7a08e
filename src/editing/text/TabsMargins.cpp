/*
 * Converts between typed inches, hundredths of an inch and pixels, and checks the dialog's two
 * fields against the current widths. The check starts from a copy of the current values, tests the
 * tab and then the wrap field, and writes accepted changes into that copy. The first refusal ends
 * it and hands back the current values instead. All conversions round down, which is why fields
 * are compared as shown and not in pixels.
 */
#include "editing/text/TabsMargins.h"

#include "editing/text/EditorParams.h"
#include "resources/Strings.h"

#include <algorithm>
#include <limits>

namespace qv {

std::int32_t ParseInches(std::string_view text)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    std::int64_t whole = 0;
    std::int64_t hundredths = 0;
    int decimals = -1;  // none until the point
    for (const char c : text) {
        if (c == '.') {
            if (decimals >= 0)
                return -1;
            decimals = 0;
        } else if (c >= '0' && c <= '9') {
            if (decimals < 0) {
                whole = whole * 10 + (c - '0');
                // Tested after every digit, so the 64-bit number cannot overflow however long the
                // text is: 21474836 passes, 21474837 gives -1.
                if (whole * 100 > kMax)
                    return -1;
            } else if (decimals < 2) {
                // Digits after the second are dropped without rounding, though they must still be
                // digits.
                hundredths = hundredths * 10 + (c - '0');
                ++decimals;
            }
        } else {
            return -1;
        }
    }
    // A single decimal stands for tenths: "1.5" has collected 5 here and needs 50.
    if (decimals == 1)
        hundredths *= 10;
    const std::int64_t value = whole * 100 + hundredths;
    // The whole part alone may fit while the sum does not: "21474836.47" is the largest value
    // accepted, "21474836.48" gives -1.
    return value > kMax ? -1 : static_cast<std::int32_t>(value);
}

std::string FormatInches(std::int32_t hundredths)
{
    hundredths = std::max(hundredths, 0);
    std::string text = std::to_string(hundredths / 100);
    text += '.';
    text += static_cast<char>('0' + hundredths % 100 / 10);
    text += static_cast<char>('0' + hundredths % 10);
    return text;
}

std::int32_t InchesFromPixels(std::int64_t pixels, int pixelsPerInch)
{
    if (pixelsPerInch <= 0)
        return 0;
    // At 96 pixels per inch, 25 pixels give 2500 / 96 = 26 hundredths, and converting 26 back
    // gives only 24 pixels.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(pixels * 100 / pixelsPerInch, 0, std::numeric_limits<std::int32_t>::max()));
}

std::int64_t PixelsFromInches(std::int64_t hundredths, int pixelsPerInch)
{
    return static_cast<std::int64_t>(pixelsPerInch) * hundredths / 100;
}

namespace {

class TTabsMarginsCheck {
public:
    TTabsMarginsCheck(const TabsMarginsFields& fields, const TabsAndMargins& current,
                      const TabsMarginsMetrics& metrics)
        : fields_(fields), current_(current), metrics_(metrics)
    {
        outcome_.values = current;
    }

    TabsMarginsOutcome Run()
    {
        if (CheckTab() && CheckWrap())
            return outcome_;
        // A tab change already accepted is dropped when the wrap field is refused, so the caller
        // never gets half of the input.
        return {refusal_, current_, false};
    }

private:
    bool Refuse(TabsMarginsField field, StringId message)
    {
        refusal_ = TabsMarginsRefusal{field, message};
        return false;
    }

    bool CheckTab()
    {
        const std::int32_t typed = ParseInches(fields_.tab);
        if (typed < 0)
            return Refuse(TabsMarginsField::Tab, StringId::InputOnlyNumbers);
        // An untouched field must not be converted back, since the rounding could shrink the tab
        // each time the dialog is confirmed.
        if (typed == InchesFromPixels(current_.tabPixels, metrics_.pixelsPerInch))
            return true;
        const std::int64_t pixels = PixelsFromInches(typed, metrics_.pixelsPerInch);
        // Kept in hundredths of a pixel so that the character count loses less: 0.50 inch at 96
        // gives 4800, and an average of 700 makes that 6 characters.
        const std::int64_t hundredths = static_cast<std::int64_t>(metrics_.pixelsPerInch) * typed;
        // The entry keeps the distance in characters, in one byte.
        const std::int64_t characters = hundredths / std::max(metrics_.averageHundredths, 1);
        if (pixels <= 0 || pixels > kMaxTabPixels || characters > kMaxTabInterval)
            return Refuse(TabsMarginsField::Tab, StringId::ValueTooBigOrTooSmall);
        // Both casts fit in an int, because the pixel limit just checked bounds the hundredths
        // too.
        outcome_.values.tabPixels = static_cast<int>(pixels);
        outcome_.values.tabHundredths = static_cast<int>(hundredths);
        outcome_.changed = true;
        return true;
    }

    bool CheckWrap()
    {
        if (fields_.atWindow) {
            if (!current_.atWindow) {
                outcome_.values.atWindow = true;
                outcome_.changed = true;
            }
            return true;
        }
        const std::int32_t shown = InchesFromPixels(current_.wrapPixels, metrics_.pixelsPerInch);
        // An empty field takes the shown value, so the width counts as unchanged and the exact
        // wrapPixels stay.
        const std::int32_t typed = fields_.wrap.empty() ? shown : ParseInches(fields_.wrap);
        if (typed < 0)
            return Refuse(TabsMarginsField::Wrap, StringId::InputOnlyNumbers);
        if (typed != shown) {
            if (typed > kMaxWrapInches)
                return Refuse(TabsMarginsField::Wrap, StringId::ValueTooBig);
            const std::int64_t pixels = PixelsFromInches(typed, metrics_.pixelsPerInch);
            // The entry keeps the margin in characters, and a margin of none would read as no margin.
            const std::int64_t characters = pixels / std::max(metrics_.averagePixels, 1);
            // At 96 pixels per inch and an average of 7, 0.07 inch is 6 pixels and 0 characters,
            // hence refused; 0.08 inch is 7 pixels and 1 character.
            if (characters < 1 || characters >= kWrapAtWindow)
                return Refuse(TabsMarginsField::Wrap, StringId::ValueTooBigOrTooSmall);
            outcome_.values.wrapPixels = static_cast<int>(pixels);
            outcome_.changed = true;
        }
        // Leaving the window's width is a change in itself, even when the typed width equals the
        // shown one.
        if (current_.atWindow) {
            outcome_.values.atWindow = false;
            outcome_.changed = true;
        }
        return true;
    }

    const TabsMarginsFields& fields_;
    const TabsAndMargins& current_;
    const TabsMarginsMetrics& metrics_;
    TabsMarginsOutcome outcome_;
    std::optional<TabsMarginsRefusal> refusal_;
};

}  // namespace

TabsMarginsOutcome CheckTabsAndMargins(const TabsMarginsFields& fields, const TabsAndMargins& current,
                                       const TabsMarginsMetrics& metrics)
{
    return TTabsMarginsCheck(fields, current, metrics).Run();
}

}  // namespace qv
