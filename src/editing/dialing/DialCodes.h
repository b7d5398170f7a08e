#pragma once

#include "storage/userdef/DialSettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The dial codes and the dial string. A dial code is a named rule that wraps a number, such as the prefix
// for an outside line and a calling card's suffix after it. Codes are numbered as they are stored with an
// address's phones and in the dial settings: 0 the default, 1-4 the system's shared codes, 5-8 the user's
// own.

namespace qv {

inline constexpr std::uint8_t kDefaultDialCode = 0;
inline constexpr std::uint8_t kLastDialCode = 8;

/// What a number is dialled with.
struct DialRules {
    DialSettingsData settings;
    DialCodeSet shared;
    /// The shared codes count only in a shared network database; elsewhere they dial nothing.
    bool sharedInUse = false;
    /// "Include when dialing": a number that carries the local area code and starts long distance (or whose
    /// dial code does) is dialled as it stands. Otherwise the local area code is left out.
    bool includeLocalAreaCode = false;
};

/// One item of a list of dial codes.
struct DialCodeChoice {
    std::uint8_t code = kDefaultDialCode;
    std::string name;

    bool operator==(const DialCodeChoice&) const = default;
};

/// The dial codes that the user may choose from, and what they dial.
class TDialCodes {
public:
    TDialCodes() = default;
    explicit TDialCodes(DialRules rules) : rules_(std::move(rules)) {}

    /// Reads the current user's dial settings, "Include when dialing" from the preferences and, in a shared
    /// network database, the system's shared codes. False when one could not be read, and the codes are then
    /// as they were; the user has been told why, unless the record was locked (Error::LockFailed).
    [[nodiscard]] bool Load();

    const DialRules& Rules() const { return rules_; }

    /// "Default Dial Code" first, then each shared code that has a name (in a shared network database), then
    /// each personal code that has a name. An unnamed code is not offered, and the others keep their numbers.
    std::vector<DialCodeChoice> Choices() const;

    /// The name of the user's default dial code, or "None".
    std::string DefaultName() const;

private:
    DialRules rules_;
};

/// The text of dial code 1-8 as the rules have it; empty for the default, an unknown number, and a shared
/// code outside a shared network database. Code 0 is not resolved here.
std::string_view DialCodeText(const DialRules& rules, int code);

/// How a number divides around its area code.
struct AreaCodeSplit {
    std::string areaCode;
    std::string_view rest;      ///< what follows the area code: the number to dial when the code is left out
    bool longDistance = false;  ///< the number starts with a 1 or a 0 before its area code
};

/// A number shorter than ten characters (up to a ':') is local: its area code is the local one, and nothing
/// is removed. A longer one has its area code in the three characters after its first digit, or after the
/// digit that follows a leading 1 or 0. The rest keeps any punctuation, which the modem ignores. A number
/// without a digit, or with none after its leading 1 or 0, is dialled as it stands.
AreaCodeSplit SplitAreaCode(std::string_view number, std::string_view localAreaCode);

/// What the modem is to dial for a number with a dial code. Blanks, dashes and brackets stay; a ';' or a
/// control character, which would end the dial command and run what follows as a command of its own, is
/// dropped from the number. The dial code is the user's own setting and is used as it stands.
std::string BuildDialString(std::string_view number, int code, const DialRules& rules);

/// The last number dialled and its dial code, as the dial settings keep them.
struct LastNumber {
    std::string number;  ///< at most 20 characters: a longer one is cut
    std::uint8_t code = kDefaultDialCode;
};

/// Reads the current user's last number. Nothing when the dial settings could not be read; the user has been
/// told why, unless another workstation held them.
std::optional<LastNumber> ReadLastNumber();

/// Stores the number (cut to 20 characters) and its dial code in the current user's dial settings, under
/// their modify lock. False when they could not be read or written; the user has been told why, unless
/// another workstation held them.
[[nodiscard]] bool StoreLastNumber(std::string_view number, std::uint8_t code);

}  // namespace qv
