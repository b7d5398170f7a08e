/*
 * Converts text between two code pages and UTF-8, and maps the case of letters. Each page is a
 * string of its 128 upper characters in Unicode, and from these the compiler builds maps of 256
 * bytes, so that a conversion between pages or a change of case is one look-up a byte. UTF-8 goes
 * through the code point instead. A table entry that its page cannot hold stops the build, since
 * the maps are constant expressions.
 */
#include "platform/CodePage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>

namespace qv {

namespace {

constexpr unsigned kAsciiCount = 128;
constexpr char kUnknown = '?';

/// The characters 128-255 of a code page. Below them both pages are ASCII.
using UpperHalf = std::u16string_view;

// The five bytes that 1252 leaves unassigned stand for the control characters with their numbers, so that
// every stored text survives a trip through Unicode.
constexpr UpperHalf kAnsi = u"€\x81‚ƒ„…†‡ˆ‰Š‹Œ\x8DŽ\x8F"
                            u"\x90‘’“”•–—˜™š›œ\x9DžŸ"
                            u"\xA0¡¢£¤¥¦§¨©ª«¬\xAD®¯"
                            u"°±²³´µ¶·¸¹º»¼½¾¿"
                            u"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏ"
                            u"ÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß"
                            u"àáâãäåæçèéêëìíîï"
                            u"ðñòóôõö÷øùúûüýþÿ";

// A character's place is its byte less 128: é stands at index 2, so it is byte 0x82 here, while in
// the other table it is 0xE9.
constexpr UpperHalf kOem = u"ÇüéâäàåçêëèïîìÄÅ"
                           u"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
                           u"áíóúñÑªº¿⌐¬½¼¡«»"
                           u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
                           u"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
                           u"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
                           u"αßΓπΣσµτΦΘΩδ∞φε∩"
                           u"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\xA0";

// One character too many or too few would shift the bytes of all that follow it.
static_assert(kAnsi.size() == kAsciiCount && kOem.size() == kAsciiCount);

/// The characters that the other page lacks, above what stands in for each.
struct Substitutes {
    std::u16string_view missing;
    std::u16string_view nearest;
};

// clang-format off
constexpr Substitutes kSubstitutes[] = {
    {u"ÀÁÂÃÈÊËÌÍÎÏÐÒÓÔÕØŒŠÙÚÛÝŸŽÞãðõøœšýžþ",
     u"AAAAEEEIIIIDOOOOOOSUUUYYZ_adooosyz_"},
    {u"€‚„…†‡ˆ‰‹›‘’“”•–—˜™¤¦¨©®¯³´¸¹¾×\xAD",
     u"E,,.++^%<>''\"\"∙--~T*|\"cr_3',1_x-"},
    {u"░▒▓█▄▌▐▀■│║─═┤╡╢╖╕╣╗╝╜╛┐└┴┬├┼╞╟╚╔╩╦╠╬╧╨╤╥╙╘╒╓╫╪┘┌",
     u"#########||-=++++++++++++++++++++++++++++++++++++"},
    {u"₧⌐αΓπΣστΦΘΩδ∞φε∩≡≥≤⌠⌡≈∙√ⁿ",
     u"P¬aGpSstFTOd8fen=><()~•vn"},
};
// clang-format on

static_assert(std::ranges::all_of(kSubstitutes,
                                  [](Substitutes row) { return row.missing.size() == row.nearest.size(); }));

/// A DOS screen shows these two signs in the places of control characters.
constexpr std::pair<char, char> kAnsiAndOemSigns[] = {{'\xB6', '\x14'}, {'\xA7', '\x15'}};

constexpr char32_t ToUnicode(unsigned char byte, UpperHalf page)
{
    // Bytes below 128 are their own code points; only the rest index the table.
    return byte < kAsciiCount ? byte : page[byte - kAsciiCount];
}

// Gives nothing when the page lacks the character, which leaves the choice of a replacement to the
// caller.
constexpr std::optional<char> FromUnicode(char32_t character, UpperHalf page)
{
    if (character < kAsciiCount)
        return static_cast<char>(character);
    const auto found = std::ranges::find(page, character);
    if (found == page.end())
        return std::nullopt;
    return static_cast<char>(kAsciiCount + (found - page.begin()));
}

constexpr char Nearest(char16_t character, UpperHalf page)
{
    if (const auto exact = FromUnicode(character, page))
        return *exact;
    for (const auto& [missing, nearest] : kSubstitutes) {
        if (const auto at = missing.find(character); at != missing.npos)
            return FromUnicode(nearest[at], page).value();
    }
    return kUnknown;
}

class TByteMap {
public:
    // Starts as the identity, so that Set is needed only for bytes that change, and a byte that no
    // table names maps to itself.
    constexpr TByteMap()
    {
        for (std::size_t byte = 0; byte < to_.size(); ++byte)
            to_[byte] = static_cast<char>(byte);
    }

    // Where plain char is signed, a byte from 128 up is negative and would index before the array
    // without the cast.
    constexpr void Set(char from, char to) { to_[static_cast<unsigned char>(from)] = to; }
    constexpr char operator()(char from) const { return to_[static_cast<unsigned char>(from)]; }

    std::string operator()(std::string_view text) const
    {
        std::string mapped(text);
        for (char& c : mapped)
            c = (*this)(c);
        return mapped;
    }

private:
    std::array<char, 256> to_{};
};

// Fills the upper half only; ASCII, control characters included, keeps the identity. Byte 0x80 of
// the ANSI page, the euro sign, becomes 'E'.
constexpr TByteMap MapPages(UpperHalf from, UpperHalf to)
{
    TByteMap map;
    for (unsigned i = 0; i < from.size(); ++i)
        map.Set(static_cast<char>(kAsciiCount + i), Nearest(from[i], to));
    return map;
}

constexpr TByteMap kToOem = [] {
    TByteMap map = MapPages(kAnsi, kOem);
    // Must follow MapPages, which finds neither sign in the OEM table and has set both to '?'.
    for (const auto& [ansi, oem] : kAnsiAndOemSigns)
        map.Set(ansi, oem);
    return map;
}();

constexpr TByteMap kToAnsi = [] {
    TByteMap map = MapPages(kOem, kAnsi);
    // These two replace identity entries, so an ANSI byte 0x14 goes to OEM unchanged but comes
    // back as 0xB6.
    for (const auto& [ansi, oem] : kAnsiAndOemSigns)
        map.Set(oem, ansi);
    return map;
}();

// Pairs with the small letters by position, so both strings must change together. Letters without
// a partner in the page's other case, such as ß, are left out and map to themselves.
constexpr std::u16string_view kCapitals = u"ABCDEFGHIJKLMNOPQRSTUVWXYZŠŒŽŸÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ";
constexpr std::u16string_view kSmallLetters = u"abcdefghijklmnopqrstuvwxyzšœžÿàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ";

constexpr TByteMap MapLetters(std::u16string_view from, std::u16string_view to)
{
    TByteMap map;
    for (std::size_t i = 0; i < from.size(); ++i)
        map.Set(FromUnicode(from[i], kAnsi).value(), FromUnicode(to[i], kAnsi).value());
    return map;
}

constexpr TByteMap kToLower = MapLetters(kCapitals, kSmallLetters);
constexpr TByteMap kToUpper = MapLetters(kSmallLetters, kCapitals);

// UTF-8: the first byte's leading ones count the bytes of a sequence; each later byte is 10 and six bits.
constexpr int kTrailBits = 6;
constexpr unsigned kTrailMask = 0x3F;
constexpr unsigned kTrailTag = 0x80;

// Gives the shortest length that can hold the character; the decoder also uses it to refuse longer
// forms.
constexpr int Utf8Length(char32_t character)
{
    return character < 0x80 ? 1 : character < 0x800 ? 2 : character < 0x10000 ? 3 : 4;
}

void AppendUtf8(std::string& utf8, char32_t character)
{
    const int length = Utf8Length(character);
    // The cast below keeps the low byte only. For U+20AC the length is 3 and the tag's low byte
    // 0xE0; with the top bits, 2, the lead is 0xE2, and 0x82 and 0xAC follow.
    const unsigned leadTag = length == 1 ? 0 : 0xFF00U >> length;
    int shift = (length - 1) * kTrailBits;
    utf8 += static_cast<char>(leadTag | character >> shift);
    while ((shift -= kTrailBits) >= 0)
        utf8 += static_cast<char>(kTrailTag | (character >> shift & kTrailMask));
}

/// Takes one sequence off the front. A malformed one ends before the first byte that cannot belong to it.
std::optional<char32_t> TakeUtf8(std::string_view& utf8)
{
    // The view must not be empty. The lead byte is taken before any check, so even a malformed
    // sequence moves the caller forward.
    const auto lead = static_cast<unsigned char>(utf8.front());
    utf8.remove_prefix(1);
    const int length = std::countl_one(lead);
    if (length == 0)
        return lead;
    // A single leading one marks a trail byte with no lead before it, and UTF-8 has no sequence
    // above four bytes.
    if (length == 1 || length > 4)
        return std::nullopt;

    // Clears the length bits: 0xE2 with length 3 is masked by 0x1F and leaves 2.
    char32_t character = lead & (0xFFU >> length);
    for (int i = 1; i < length; ++i) {
        // The byte that does not fit stays in the view and starts the next sequence, so 0xC3
        // followed by 'A' becomes "?A".
        if (utf8.empty() || std::countl_one(static_cast<unsigned char>(utf8.front())) != 1)
            return std::nullopt;
        character = character << kTrailBits | (utf8.front() & kTrailMask);
        utf8.remove_prefix(1);
    }
    // Refuses an overlong form: 0xC0 0x80 decodes to 0, which needs one byte, not two.
    return Utf8Length(character) == length ? std::optional(character) : std::nullopt;
}

}  // namespace

std::string AnsiToOem(std::string_view ansi)
{
    return kToOem(ansi);
}

std::string OemToAnsi(std::string_view oem)
{
    return kToAnsi(oem);
}

char AnsiLower(char c)
{
    return kToLower(c);
}

char AnsiUpper(char c)
{
    return kToUpper(c);
}

std::string AnsiLower(std::string_view text)
{
    return kToLower(text);
}

std::string AnsiUpper(std::string_view text)
{
    return kToUpper(text);
}

std::string AnsiToUtf8(std::string_view ansi)
{
    std::string utf8;
    // Only a lower bound: a character above ASCII takes two or three bytes, and the string then
    // grows.
    utf8.reserve(ansi.size());
    for (const char c : ansi)
        AppendUtf8(utf8, ToUnicode(static_cast<unsigned char>(c), kAnsi));
    return utf8;
}

std::string Utf8ToAnsi(std::string_view utf8)
{
    std::string ansi;
    ansi.reserve(utf8.size());
    // A malformed sequence and a character that the page lacks each add one '?'. As each turn
    // takes at least one byte and adds one, the reserved size is enough.
    while (!utf8.empty())
        ansi += FromUnicode(TakeUtf8(utf8).value_or(kUnknown), kAnsi).value_or(kUnknown);
    return ansi;
}

}  // namespace qv
