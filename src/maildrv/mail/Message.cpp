/*
 * Checks addresses and subjects, and turns a code page 1252 message into the bytes that go to the
 * server. ComposeMessage ties the encoders together but checks nothing itself: it writes addresses
 * and subject into header lines, so CheckAddress and IsSafeSubject must have passed them before.
 * The functions share no state, and the moment and the unique part of the message id come from the
 * caller, so equal input gives equal output.
 */
#include "maildrv/mail/Message.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace qv::mail {
namespace {

constexpr std::size_t kLineLimit = 76;

bool IsControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

// Three bytes become four digits, and a short last group is padded with '='. The single byte "M"
// (0x4D) gives 19, 16 and two pads: "TQ==".
std::string Base64(std::string_view bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Without the cast to unsigned, a byte from 0x80 up could be negative and would set bits
        // above its own place.
        std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (left > 1)
            group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (left > 2)
            group |= static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[group >> 18 & 63];
        out += kDigits[group >> 12 & 63];
        out += left > 1 ? kDigits[group >> 6 & 63] : '=';
        out += left > 2 ? kDigits[group & 63] : '=';
    }
    return out;
}

bool IsUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

AddressCheck CheckAddress(std::string_view address)
{
    // The split is at the first '@'. A second one falls into the domain, where no label may hold
    // it, so "a@b@c" is refused.
    const std::size_t at = address.find('@');
    if (at == std::string_view::npos)
        return AddressCheck::Refused;
    const std::string_view local = address.substr(0, at);
    const std::string_view domain = address.substr(at + 1);
    bool beyondAscii = false;
    // Dot-separated parts, none empty, each of characters that `allowed` takes; letters beyond ASCII are
    // noted and taken for the moment, so that such an address gets its own answer.
    const auto parts = [&](std::string_view text, auto allowed) {
        if (text.empty() || text.front() == '.' || text.back() == '.' || text.find("..") != text.npos)
            return false;
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x80)
                beyondAscii = true;
            else if (c != '.' && !allowed(c))
                return false;
        }
        return true;
    };
    const auto isAlnum = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    const auto isAtom = [&](char c) {
        return isAlnum(c) || std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos;
    };
    const auto isLabel = [&](char c) { return isAlnum(c) || c == '-'; };
    // Both halves must pass before beyondAscii counts, so an address with a bad form is Refused
    // even when it also holds letters beyond ASCII.
    if (!parts(local, isAtom) || !parts(domain, isLabel))
        return AddressCheck::Refused;
    return beyondAscii ? AddressCheck::NotAscii : AddressCheck::Plain;
}

bool IsSafeSubject(std::string_view subject)
{
    // A CR or LF let through here could end the Subject line and start a header of the sender's
    // choosing. Bytes from 0x80 up pass, since EncodeSubject encodes them.
    for (const char c : subject)
        if (IsControl(static_cast<unsigned char>(c)) && c != '\t')
            return false;
    return true;
}

std::string EncodeSubject(std::string_view ansi)
{
    // "Subject: " takes 9 of the first line's 76.
    constexpr std::size_t kPlainLimit = kLineLimit - 9;
    bool plain = ansi.size() <= kPlainLimit;
    // '=' and '?' force the encoded form, so a subject that merely looks like an encoded word is
    // not decoded by the reader.
    for (const char c : ansi)
        plain = plain && static_cast<unsigned char>(c) < 0x80 && c != '=' && c != '?';
    if (plain)
        return std::string(ansi);

    // Each encoded word is "=?UTF-8?B?" and "?=" around at most 39 bytes (52 digits), never split inside a
    // character: 64 characters, after "Subject: " on the first line and a blank on the others.
    constexpr std::size_t kWordBytes = 39;
    const std::string utf8 = AnsiToUtf8(ansi);
    std::string out;
    for (std::size_t begin = 0; begin < utf8.size();) {
        std::size_t end = std::min(begin + kWordBytes, utf8.size());
        // Backs up to the start of a character. If a two-byte letter fills bytes 38 and 39, end
        // moves from 39 to 38 and the letter opens the next word.
        while (end < utf8.size() && end > begin && IsUtf8Continuation(utf8[end]))
            --end;
        // Readers drop the blank between two neighbouring encoded words, so the fold adds nothing
        // to the subject.
        if (!out.empty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + Base64(std::string_view(utf8).substr(begin, end - begin)) + "?=";
        begin = end;
    }
    return out;
}

std::string CrlfLines(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            // Only CR followed by LF is one line end; LF followed by CR gives two.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Only a CRLF pair counts as a line end. A lone CR or LF is escaped as =0D or =0A, which is why
// the text goes through CrlfLines first.
std::string QuotedPrintable(std::string_view utf8)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto escaped = [](unsigned char c) { return std::string{'=', kHex[c >> 4], kHex[c & 15]}; };
    std::string out;
    std::size_t column = 0;
    // A piece goes in whole, so a soft break never splits an escape. At column 73 "=C3" would
    // reach 76, past the limit of 75, and moves to the next line.
    const auto put = [&](std::string_view piece) {
        // A soft break keeps room for its '='.
        if (column + piece.size() > kLineLimit - 1) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += piece.size();
    };
    // A blank before a line end would be lost on the way.
    const auto protectTrailingBlank = [&] {
        // Column 0 means that nothing stands on this line yet; the test also keeps back() away
        // from an empty string.
        if (column == 0 || (out.back() != ' ' && out.back() != '\t'))
            return;
        const auto blank = static_cast<unsigned char>(out.back());
        out.pop_back();
        --column;
        // The escape is two characters longer than the blank, so it goes through put again: a
        // blank that ended at column 75 becomes "=20" on a new line.
        put(escaped(blank));
    };
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
            protectTrailingBlank();
            out += "\r\n";
            column = 0;
            ++i;
        } else if ((c >= 33 && c <= 126 && c != '=') || c == ' ' || c == '\t') {
            put(std::string_view(&utf8[i], 1));
        } else {
            put(escaped(c));
        }
    }
    // The text may end without a line end, and its last blank needs the same care.
    protectTrailingBlank();
    return out;
}

std::string MailDate(std::time_t moment)
{
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm utc{};
    // UTC matches the fixed +0000 below, whatever the time zone of the machine.
    gmtime_r(&moment, &utc);
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[utc.tm_wday], utc.tm_mday,
                  kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

std::string ComposeMessage(const TMailMessage& message, std::time_t moment, std::string_view unique)
{
    const std::size_t at = message.from.rfind('@');
    const std::string domain =
        at == std::string::npos ? "localhost" : AnsiToUtf8(message.from.substr(at + 1));

    // The addresses are plain ASCII, taken as they stand.
    std::string to;
    // One address to a line: each further one follows a comma, a CRLF and the blank that marks a
    // continued header.
    for (const std::string& address : message.to)
        to += (to.empty() ? "" : ",\r\n ") + address;

    std::string out;
    out += "Date: " + MailDate(moment) + "\r\n";
    out += "From: " + AnsiToUtf8(message.from) + "\r\n";
    out += "To: " + to + "\r\n";
    out += "Subject: " + EncodeSubject(message.subject) + "\r\n";
    out += "Message-ID: <" + std::string(unique) + "@" + domain + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: quoted-printable\r\n";
    out += "\r\n";
    // The order matters: line ends are made uniform before the encoder, which would otherwise
    // escape the lone ones.
    out += QuotedPrintable(CrlfLines(AnsiToUtf8(message.text)));
    // An empty text adds nothing here, as the blank line after the headers already ends in CRLF.
    if (!out.ends_with("\r\n"))
        out += "\r\n";
    return out;
}

}  // namespace qv::mail
