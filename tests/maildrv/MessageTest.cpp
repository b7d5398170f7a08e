/*
 * Checks the text that makes up a mail, mostly by tables that pair an input with its exact output.
 * Addresses, subjects and bodies go through their own functions first, then one whole message is
 * composed and compared byte for byte. After that come the transport chosen for a server and the
 * wiping of a password, and last the cutting of a subject in the caller's buffer. Time and message
 * number are passed in, so the expected message is fixed.
 */
#include "maildrv/mail/Message.h"

#include "maildrv/common/Subject.h"
#include "maildrv/mail/Settings.h"
#include "maildrv/mail/Smtp.h"

#include <gtest/gtest.h>

#include <string>

namespace qv::mail {
namespace {

TEST(MailAddress, OnlyAPlainOneInAsciiPasses)
{
    using enum AddressCheck;
    // The form of an address is judged before its letters: the last row has a letter beyond ASCII
    // and angle brackets, and must give Refused, not NotAscii. The row with a NUL passes its
    // length, 15 + 1 + 15 = 31, since the literal alone would end at the NUL and leave a plain
    // address.
    const struct {
        std::string address;
        AddressCheck check;
    } cases[] = {
        {"ann@example.com", Plain},
        {"o'brien+tag@mail.example.org", Plain},
        {"a.b-c_d@x-1.example.org", Plain},
        {"", Refused},
        {"ann", Refused},
        {"@example.com", Refused},
        {"ann@", Refused},
        {"ann@example.com\r\nBcc: eve@example.com", Refused},
        {"ann@example.com\nBcc: eve@example.com", Refused},
        {std::string("ann@example.com\0eve@example.com", 31), Refused},
        {"Ann <ann@example.com>", Refused},
        {"ann@example.com>", Refused},
        {"ann@example.com, eve@example.com", Refused},
        {"ann@example.com,eve@example.com", Refused},
        {"ann\t@example.com", Refused},
        // What a header reads as a group, a list, a comment or a quoted part.
        {"friends:ann@example.com;", Refused},
        {"ann@example.com;eve@example.com", Refused},
        {"eve@example.com(ann@example.com)", Refused},
        {"\"ann@example.com\"@example.org", Refused},
        {"ann@eve@example.com", Refused},
        {"ann@[127.0.0.1]", Refused},
        {".ann@example.com", Refused},
        {"ann..b@example.com", Refused},
        {"ann@example..com", Refused},
        // Letters beyond ASCII need a server that takes them: they get an answer of their own.
        {"j\xFCrgen@example.de", NotAscii},
        {"ann@b\xFCro.example", NotAscii},
        {"j\xFCrgen <j@example.de>", Refused},
    };
    for (const auto& [address, check] : cases)
        EXPECT_EQ(CheckAddress(address), check) << address;
}

TEST(MailSubject, IsPlainWhenItCanBeAndEncodedWordsOtherwise)
{
    const struct {
        std::string subject;
        std::string header;
    } cases[] = {
        {"Meeting Notification", "Meeting Notification"},
        {"", ""},
        // UTF-8 "Caf\xC3\xA9", and base64 by hand.
        {"Caf\xE9", "=?UTF-8?B?Q2Fmw6k=?="},
        // An '=' or '?' could be taken for an encoded word.
        {"=?x?", "=?UTF-8?B?PT94Pw==?="},
    };
    for (const auto& [subject, header] : cases)
        EXPECT_EQ(EncodeSubject(subject), header) << subject;
    // A line break would begin a header of its own, while a tab stays within the line.
    EXPECT_FALSE(IsSafeSubject("Task\r\nBcc: eve@example.com"));
    EXPECT_TRUE(IsSafeSubject("Task\tAssigned"));
}

TEST(MailSubject, FoldsALongOneWithoutSplittingACharacter)
{
    // 80 accented letters: 160 bytes of UTF-8, in words of 38 bytes (the even cut below 39) and one of 8.
    const std::string header = EncodeSubject(std::string(80, '\xE9'));
    std::size_t lines = 0;
    // With <=, a header that ended in a line break would yield one more, empty line and fail the
    // check of its ending. On the last line find gives npos, which min turns into the size.
    for (std::size_t begin = 0; begin <= header.size(); ++lines) {
        const std::size_t end = std::min(header.find("\r\n", begin), header.size());
        const std::string line = header.substr(begin, end - begin);
        // The first line also carries the 9 characters of "Subject: ". A word of 38 bytes makes 52
        // characters of base64 and 12 around them: 64, or 73 on the first line.
        EXPECT_LE(line.size() + (lines == 0 ? 9 : 0), 76u) << line;
        EXPECT_TRUE(line.ends_with("?=")) << line;
        begin = end + 2;
    }
    EXPECT_EQ(lines, 5u);
}

TEST(MailBody, IsQuotedPrintableWithCrlfLines)
{
    // Line ends are made uniform first, so the blank before a bare LF is already at a line's end
    // when it is encoded. The 80 characters break after 75, because the soft break's '=' is the
    // 76th.
    const struct {
        std::string text;
        std::string body;
    } cases[] = {
        {"one\ntwo\rthree\r\nfour", "one\r\ntwo\r\nthree\r\nfour"},
        {"a=b", "a=3Db"},
        {"blank \nend ", "blank=20\r\nend=20"},
        {"\xC3\xA9t\xC3\xA9", "=C3=A9t=C3=A9"},
        {std::string(80, 'x'), std::string(75, 'x') + "=\r\n" + std::string(5, 'x')},
        {".\n", ".\r\n"},
    };
    for (const auto& [text, body] : cases)
        EXPECT_EQ(QuotedPrintable(CrlfLines(text)), body) << text;
}

TEST(MailMessage, HasTheHeadersOfAProperMessage)
{
    const TMailMessage message{
        "ann@example.com", {"bob@example.org", "cy@example.net"}, "R\xE9union", "Hello"};
    // The time is given in seconds since 1970 and printed in UTC. The number becomes the
    // Message-ID with the domain of the sender's address, and the body gains the final line end
    // that "Hello" lacks.
    const std::string composed = ComposeMessage(message, 1798534668, "42");
    EXPECT_EQ(composed, "Date: Tue, 29 Dec 2026 08:57:48 +0000\r\n"
                        "From: ann@example.com\r\n"
                        "To: bob@example.org,\r\n cy@example.net\r\n"
                        "Subject: =?UTF-8?B?UsOpdW5pb24=?=\r\n"
                        "Message-ID: <42@example.com>\r\n"
                        "MIME-Version: 1.0\r\n"
                        "Content-Type: text/plain; charset=UTF-8\r\n"
                        "Content-Transfer-Encoding: quoted-printable\r\n"
                        "\r\n"
                        "Hello\r\n");
}

TEST(MailServer, NeedsTlsUnlessItIsOnThisMachine)
{
    // The whole host counts, not its beginning: localhost.example.com is treated as remote, while
    // any 127.x.x.x address in the table is local.
    const struct {
        std::string server;
        std::optional<Transport> transport;
    } cases[] = {
        {"smtp://127.0.0.1:2525", Transport::StartTlsIfOffered},
        {"smtp://127.8.0.1", Transport::StartTlsIfOffered},
        {"smtp://localhost:25", Transport::StartTlsIfOffered},
        {"smtp://[::1]:25", Transport::StartTlsIfOffered},
        {"smtp://mail.example.com:587", Transport::StartTls},
        {"smtp://128.0.0.1", Transport::StartTls},
        {"smtp://localhost.example.com", Transport::StartTls},
        {"smtps://mail.example.com", Transport::Tls},
        {"smtps://127.0.0.1:465", Transport::Tls},
        {"http://mail.example.com", std::nullopt},
        {"mail.example.com", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [server, transport] : cases)
        EXPECT_EQ(TransportFor(server), transport) << server;
}

TEST(MailPassword, IsWipedOverAllThatItsStringHeldAndNotOnlyWhatItShowed)
{
    // Kept in the string itself, and on the heap; both shortened, so that bytes are left past the end.
    for (const std::size_t length : {std::size_t{12}, std::size_t{300}}) {
        std::string secret(length, 'p');
        // Shortening moves the end but leaves the old bytes behind it: 4 of 12 stay visible, or
        // 100 of 300. The check therefore reads up to the capacity taken before the wipe.
        secret.resize(length / 3);
        const char* const held = secret.data();
        const std::size_t room = secret.capacity();
        Wipe(secret);
        EXPECT_TRUE(secret.empty());
        ASSERT_EQ(secret.data(), held) << "the buffer is still the string's, to be looked at";
        EXPECT_EQ(std::string_view(held, room).find_first_not_of('\0'), std::string_view::npos) << length;
    }
}

}  // namespace
}  // namespace qv::mail

namespace qv::maildrv {
namespace {

TEST(MailSubject, IsCutInTheCallersBufferOnlyWhenLongerThanTheLimit)
{
    const struct {
        std::size_t length;
        std::int64_t limit;
        std::size_t kept;     // characters left in the buffer
        std::size_t carried;  // the length that the message carries
    } cases[] = {
        {40, 40, 40, 40},
        {41, 40, 39, 40},
        {80, 40, 39, 40},
        {0, 40, 0, 0},
        {80, 255, 80, 80},
        // A limit below 1 is taken as 40.
        {41, 0, 39, 40},
        {41, -3, 39, 40},
        {40, 0, 40, 40},
        {2, 1, 0, 1},
    };
    for (const auto& [length, limit, kept, carried] : cases) {
        char subject[81] = {};
        std::string(length, 's').copy(subject, length);
        // A subject that is too long keeps limit - 1 characters, yet the limit itself is returned:
        // 41 at 40 leaves 39 and gives 40, and 2 at 1 leaves an empty buffer and gives 1.
        EXPECT_EQ(CutSubject(subject, limit), carried) << length << " at " << limit;
        EXPECT_EQ(std::string(subject), std::string(kept, 's')) << length << " at " << limit;
    }
    EXPECT_EQ(CutSubject(nullptr, 40), 0u);
}

}  // namespace
}  // namespace qv::maildrv
