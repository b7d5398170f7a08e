#include "printing/list/FormLetter.h"

#include "editing/text/MergeCodes.h"
#include "entries/Address.h"
#include "entries/EntryBuffers.h"
#include "storage/Text.h"

#include <optional>

namespace qv {
namespace {

/// A letter may grow to the length of an entry's text, and no further.
constexpr std::size_t kLetterLimit = kMaxTextLength + 1;

/// A name of four 0x1F characters is no name.
std::string NameOf(const std::string& name)
{
    return name == EmptyNameMarker ? std::string() : name;
}

bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix)
{
    return at <= text.size() && text.size() - at >= prefix.size() &&
           FarStrCmpI(text.substr(at, prefix.size()), prefix) == 0;
}

/// A merge code found in a letter: its field and its length with the brackets.
struct FoundCode {
    MergeField field;
    std::size_t length;
};

/// The code that starts at `at`: "[", a field's name in any case, and "]".
std::optional<FoundCode> MergeCodeAt(std::string_view text, std::size_t at)
{
    if (at >= text.size() || text[at] != '[')
        return std::nullopt;
    for (std::size_t i = 0; i < kMergeFieldCount; ++i) {
        const auto field = static_cast<MergeField>(i);
        const std::string_view name = MergeFieldName(field);
        const std::size_t close = at + 1 + name.size();
        if (close < text.size() && text[close] == ']' && StartsWithNoCase(text, at + 1, name))
            return FoundCode{field, name.size() + 2};
    }
    return std::nullopt;
}

/// "John Q." and "John Q" are John, as the salutation of a letter wants him.
std::string WithoutInitial(std::string name)
{
    std::size_t end = name.size();
    while (end > 0 && name[end - 1] == ' ')
        --end;
    if (end > 0 && name[end - 1] == '.')
        --end;
    if (end >= 2 && name[end - 2] == ' ') {
        end -= 2;
        while (end > 0 && name[end - 1] == ' ')
            --end;
        name.resize(end);
    }
    return name;
}

std::string MergeValue(MergeField field, const Address& address)
{
    switch (field) {
    case MergeField::LastName:
        return NameOf(address.last);
    case MergeField::FirstName:
        return NameOf(address.first);
    case MergeField::Salutation:
        return address.salutation;
    case MergeField::Title:
        return address.title;
    case MergeField::Organization:
        return address.organization;
    case MergeField::Address1:
        return address.line1;
    case MergeField::Address2:
        return address.line2;
    case MergeField::City:
        return address.city;
    case MergeField::State:
        return address.state;
    case MergeField::ZipCode:
        return address.zip;
    case MergeField::Country:
        return address.country;
    case MergeField::EmailAddress:
        return address.email;
    }
    return {};
}

/// Whether the code from `at` to `end` has only blanks before it on its line; and if it has only blanks
/// after it too, where its line's line feed ends (past the line feed, or the text's end).
std::optional<std::size_t> LoneLineEnd(std::string_view text, std::size_t at, std::size_t end)
{
    for (std::size_t i = at; i > 0 && text[i - 1] != '\n'; --i)
        if (text[i - 1] != ' ')
            return std::nullopt;
    std::size_t i = end;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && text[i] == '\r')
        ++i;
    if (i == text.size())
        return i;
    if (text[i] != '\n')
        return std::nullopt;
    return i + 1;
}

}  // namespace

std::string PrintFormLetter(std::string_view note, const Address& address)
{
    const std::size_t firstLine = note.find('\n');
    if (note.size() <= 1 || firstLine == std::string_view::npos)
        return std::string(note);
    // The note's first line is its title, not part of the letter.
    std::string letter(note.substr(firstLine + 1));

    std::size_t at = 0;
    while ((at = letter.find('[', at)) != std::string::npos) {
        const std::optional<FoundCode> code = MergeCodeAt(letter, at);
        if (!code) {
            ++at;
            continue;
        }
        const std::size_t end = at + code->length;
        std::string value = MergeValue(code->field, address);
        if (code->field == MergeField::FirstName) {
            // "[First Name] [Last Name]" names the whole person; alone, a first name goes without its
            // initial.
            const std::optional<FoundCode> next = MergeCodeAt(letter, end + 1);
            if (!next || next->field != MergeField::LastName)
                value = WithoutInitial(std::move(value));
        }

        if (value.empty()) {
            if (const auto lineEnd = LoneLineEnd(letter, at, end)) {
                letter.erase(at, *lineEnd - at);
            } else {
                const std::size_t blank = end < letter.size() && letter[end] == ' ' ? 1 : 0;
                letter.erase(at, end - at + blank);
            }
            continue;
        }
        if (letter.size() - code->length + value.size() >= kLetterLimit) {
            at = end;
            continue;
        }
        letter.replace(at, code->length, value);
        at += value.size();
    }
    return letter;
}

}  // namespace qv
