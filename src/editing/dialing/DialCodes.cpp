/*
 * Turns a typed phone number and a dial code into the string to be dialled, and keeps the last
 * number used. Load gathers the settings, the shared codes and one preference into a DialRules;
 * Choices and DefaultName read that stored copy, so they need a successful Load first.
 * BuildDialString works from the rules it is given, while ReadLastNumber and StoreLastNumber go to
 * the settings record each time.
 */
#include "editing/dialing/DialCodes.h"

#include "entries/DatabaseSession.h"
#include "storage/userdef/Preferences.h"
#include "storage/userdef/SystemSections.h"
#include "storage/userdef/UserProfile.h"

#include <algorithm>

namespace qv {

namespace {

constexpr std::size_t kShortestLongNumber = 10;
constexpr std::size_t kAreaCodeLength = 3;
constexpr std::size_t kLastNumberLength = 20;
constexpr char kSuffixMark = '^';
constexpr char kLabelMark = ':';

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool StartsLongDistance(char c)
{
    return c == '1' || c == '0';
}

/// A prefix that dials long distance itself: a 1 or a 0 at its start, or after a blank, comma or hyphen.
bool DialsLongDistance(std::string_view prefix)
{
    for (std::size_t at = 0; at < prefix.size(); ++at) {
        // The test for position 0 comes first so that prefix[at - 1] stays in range. "9,1" dials
        // long distance, but "91" does not: its 1 follows a digit.
        const bool afterBreak =
            at == 0 || prefix[at - 1] == ' ' || prefix[at - 1] == ',' || prefix[at - 1] == '-';
        if (afterBreak && StartsLongDistance(prefix[at]))
            return true;
    }
    return false;
}

/// A ';' ends the dial command, and a carriage return ends the whole command line: what followed either would
/// reach the modem as a command of its own.
bool Dialable(char c)
{
    // The cast lets bytes from 0x80 up pass the test for control characters even where char is
    // signed.
    const auto byte = static_cast<unsigned char>(c);
    return c != ';' && byte >= 0x20 && byte != 0x7F;
}

std::string_view UpToLabel(std::string_view number)
{
    return number.substr(0, number.find(kLabelMark));
}

TUserDefFile* SharedCodesFile()
{
    return gUserProfile.databaseSystemFile != nullptr ? gUserProfile.databaseSystemFile
                                                      : gUserProfile.userDefFile;
}

}  // namespace

// The rules are built in a local and moved into place only after every read has succeeded, so a
// failed Load leaves the earlier rules as they were.
bool TDialCodes::Load()
{
    DialRules rules;
    TUserDefFile* system = SharedCodesFile();
    rules.sharedInUse = gDatabase.isOpen && gDatabase.header.IsNetworkDatabase() && system != nullptr;
    rules.includeLocalAreaCode = gPreferences.userOptions.Has(UserOption::DialLocalAreaCode);
    TDialSettingsRecord settings;
    if (!settings.Read())
        return false;
    rules.settings = settings;
    if (rules.sharedInUse) {
        TSharedDialCodes shared;
        if (!shared.Read(*system))
            return false;
        rules.shared = shared;
    }
    rules_ = std::move(rules);
    return true;
}

std::vector<DialCodeChoice> TDialCodes::Choices() const
{
    std::vector<DialCodeChoice> choices{{kDefaultDialCode, "Default Dial Code"}};
    const auto add = [&](const DialCodeSet& set, std::uint8_t first) {
        for (std::size_t index = 0; index < DialCodeSet::kCount; ++index) {
            // An unnamed slot is skipped without renumbering those after it: if only slots 0 and 2
            // have names, they get first and first + 2, which DialCodeText maps back to the same
            // slots.
            if (!set.names[index].IsEmpty())
                choices.push_back({static_cast<std::uint8_t>(first + index), set.names[index].Text()});
        }
    };
    if (rules_.sharedInUse)
        add(rules_.shared, kFirstSharedDialCode);
    add(rules_.settings.personalCodes, kFirstPersonalDialCode);
    return choices;
}

std::string TDialCodes::DefaultName() const
{
    const int code = rules_.settings.defaultDialCode;
    if (code >= kFirstPersonalDialCode && code <= kLastDialCode)
        return rules_.settings.personalCodes.names[static_cast<std::size_t>(code - kFirstPersonalDialCode)]
            .Text();
    if (code >= kFirstSharedDialCode && code < kFirstPersonalDialCode)
        return rules_.shared.names[static_cast<std::size_t>(code - kFirstSharedDialCode)].Text();
    return "None";
}

std::string_view DialCodeText(const DialRules& rules, int code)
{
    if (code >= kFirstPersonalDialCode && code <= kLastDialCode)
        return rules.settings.personalCodes.codes[static_cast<std::size_t>(code - kFirstPersonalDialCode)]
            .View();
    if (code >= kFirstSharedDialCode && code < kFirstPersonalDialCode && rules.sharedInUse)
        return rules.shared.codes[static_cast<std::size_t>(code - kFirstSharedDialCode)].View();
    return {};
}

// "1 (212) 555-0100" skips the leading 1 and yields area code "212", rest ") 555-0100" and long
// distance. "555-0100", under ten characters with punctuation counted, keeps the local area code.
// `rest` is a view into `number`, which must outlive the result.
AreaCodeSplit SplitAreaCode(std::string_view number, std::string_view localAreaCode)
{
    const std::string_view digits = UpToLabel(number);
    AreaCodeSplit split{std::string(localAreaCode), digits, false};
    std::size_t at = std::find_if(digits.begin(), digits.end(), IsDigit) - digits.begin();
    if (digits.size() < kShortestLongNumber || at == digits.size())
        return split;
    const bool longDistance = StartsLongDistance(digits[at]);
    if (longDistance) {
        at = std::find_if(digits.begin() + static_cast<std::ptrdiff_t>(at) + 1, digits.end(), IsDigit) -
             digits.begin();
        if (at == digits.size())
            return split;
    }
    const std::string_view area = digits.substr(at, kAreaCodeLength);
    return {std::string(area), digits.substr(at + area.size()), longDistance};
}

std::string BuildDialString(std::string_view typed, int code, const DialRules& rules)
{
    std::string number;
    std::copy_if(typed.begin(), typed.end(), std::back_inserter(number), Dialable);

    if (code == kDefaultDialCode)
        code = rules.settings.defaultDialCode;
    const std::string_view text = DialCodeText(rules, code);
    const std::size_t mark = text.find(kSuffixMark);
    const std::string_view prefix = text.substr(0, mark);
    // Without a mark, mark + 1 would wrap to 0 and the whole text would serve as suffix too.
    // "9^,,42" gives prefix "9" and suffix ",,42".
    const std::string_view suffix =
        mark == std::string_view::npos ? std::string_view() : text.substr(mark + 1);
    const bool prefixLongDistance = DialsLongDistance(prefix);

    std::string dial(prefix);
    std::string_view dialled = UpToLabel(number);
    // With local area code 212 and prefix "9,", "303-555-0100" becomes "9,1303-555-0100", while
    // "212-555-0100" loses its area code and becomes "9,-555-0100". The local code stays only for
    // a long-distance call with includeLocalAreaCode set; if the prefix itself dials long distance
    // then, no split is needed.
    if (!prefixLongDistance || !rules.includeLocalAreaCode) {
        const AreaCodeSplit split = SplitAreaCode(number, rules.settings.localAreaCode.View());
        const bool longDistance = prefixLongDistance || split.longDistance;
        if (split.areaCode != rules.settings.localAreaCode.View()) {
            if (!longDistance)
                dial += '1';
        } else if (!(longDistance && rules.includeLocalAreaCode)) {
            dialled = split.rest;
        }
    }
    dial += dialled;
    dial += suffix;
    return dial;
}

std::optional<LastNumber> ReadLastNumber()
{
    TDialSettingsRecord settings;
    if (!settings.Read())
        return std::nullopt;
    return LastNumber{settings.lastNumber.Text(), settings.lastDialCode};
}

bool StoreLastNumber(std::string_view number, std::uint8_t code)
{
    TDialSettingsRecord settings;
    // The whole record is read under the modify lock and written back, so the settings beside
    // these two fields survive. If the read fails, nothing is written.
    if (!settings.Read(ReadLock::Modify))
        return false;
    settings.lastNumber.AssignCut(number.substr(0, kLastNumberLength));
    settings.lastDialCode = code;
    return settings.Write();
}

}  // namespace qv
