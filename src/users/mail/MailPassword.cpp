/*
 * Turns a mail password into text that can be stored, and back, with libsodium's secretbox and a
 * key kept in a file of its own. ProtectPassword loads or creates the key, seals the password
 * under a random nonce and writes prefix and base64. ReadStoredPassword goes the other way and
 * creates no key. Both get the key through LoadKey, which initialises libsodium before a key or
 * nonce is drawn.
 */
#include "users/mail/MailPassword.h"

#include "platform/OwnerOnlyFile.h"
#include "platform/Paths.h"
#include "platform/WholeFile.h"
#include "storage/Messages.h"
#include "storage/Text.h"

#include <array>
#include <utility>

#include <sodium.h>

namespace qv {
namespace {

constexpr char kKeyFileName[] = "mail.key";

/// Wiped when it goes.
class TMailKey {
public:
    TMailKey() = default;
    TMailKey(const TMailKey&) = delete;
    TMailKey& operator=(const TMailKey&) = delete;
    ~TMailKey() { sodium_memzero(bytes_.data(), bytes_.size()); }

    unsigned char* Data() { return bytes_.data(); }
    const unsigned char* Data() const { return bytes_.data(); }
    static constexpr std::size_t Size() { return crypto_secretbox_KEYBYTES; }

private:
    std::array<unsigned char, crypto_secretbox_KEYBYTES> bytes_{};
};

/// Said once in a run: every password would be asked for again until the owner sees to the file.
bool gToldOfUnsafeKey = false;

bool ReadKey(const std::string& path, TMailKey& key)
{
    Bytes content;
    // The limit is one byte above the key's length, so that a longer file need not pass for a key
    // cut off at 32 bytes.
    const OwnerOnlyRead read = ReadOwnerOnlyFile(path, TMailKey::Size() + 1, content);
    if (read == OwnerOnlyRead::NotPrivate && !std::exchange(gToldOfUnsafeKey, true))
        ShowMessage(Printf(LoadString(StringId::MailKeyNotPrivate), path.c_str()), Severity::Warning,
                    kProgramCaption);
    // A key of another length is damage; it is left for the owner to look at, never replaced.
    const bool fits = read == OwnerOnlyRead::Read && content.size() == TMailKey::Size();
    if (fits)
        std::copy(content.begin(), content.end(), key.Data());
    // Wiped whether or not it fitted, since even a file of the wrong length may hold key bytes.
    sodium_memzero(content.data(), content.size());
    return fits;
}

/// The key, and when `mayCreate`, a new one when there is none yet.
bool LoadKey(TMailKey& key, bool mayCreate)
{
    // Zero and one both mean ready, the latter when libsodium was initialised before; only a
    // negative result is failure.
    if (sodium_init() < 0)
        return false;
    const std::string path = MailKeyPath();
    // A file that exists is read and never replaced, even when it proves unusable. Without
    // `mayCreate` a missing file ends in failure too: a new key could not open what an older one
    // sealed.
    if (FileExists(path) || !mayCreate)
        return ReadKey(path, key);

    MakeDirectories(DirectoryOf(path));
    crypto_secretbox_keygen(key.Data());
    const FileError created = CreateOwnerOnlyFile(path, ByteView(key.Data(), key.Size()));
    // Another instance of the program may have made one first: then that one holds.
    return created == FileError::None || (created == FileError::AlreadyExists && ReadKey(path, key));
}

std::string ToBase64(const std::vector<unsigned char>& bytes)
{
    // The length macro counts the terminating zero, which the resize below cuts off: 40 bytes need
    // 57 characters here and leave 56.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.find('\0'));
    return text;
}

std::optional<std::vector<unsigned char>> FromBase64(std::string_view text)
{
    // Room enough for any accepted text: 56 characters give 45 bytes of space for the 40 they
    // decode to.
    std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    // With an end pointer given, decoding stops at the first foreign character and still reports
    // success, so `end` must be compared too or trailing rubbish would pass.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

}  // namespace

void WipeSecret(std::string& secret)
{
    // Over all that the string holds, not only what it shows.
    secret.resize(secret.capacity());
    // Unlike a plain memset, this is not optimised away although the contents are never read
    // again.
    sodium_memzero(secret.data(), secret.size());
    secret.clear();
}

std::string MailKeyPath()
{
    return ConfigDirectory() + kKeyFileName;
}

std::optional<std::string> ProtectPassword(std::string_view password)
{
    TMailKey key;
    if (!LoadKey(key, true))
        return std::nullopt;
    // Nonce, then authentication tag and ciphertext. An eight-character password takes 24 + 16 + 8
    // = 48 bytes, which is 64 characters of base64 and 70 with the prefix.
    std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                      password.size());
    unsigned char* nonce = sealed.data();
    // Drawn anew for each sealing, because a secretbox nonce must not be used twice with one key.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(password.data()), password.size(), nonce,
                          key.Data());
    return std::string(kProtectedPasswordPrefix) + ToBase64(sealed);
}

UnsealedPassword ReadStoredPassword(std::string_view stored)
{
    if (!stored.starts_with(kProtectedPasswordPrefix))
        return {UnsealedPassword::Form::Plain, std::string(stored)};

    const auto sealed = FromBase64(stored.substr(kProtectedPasswordPrefix.size()));
    constexpr std::size_t kOverhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    TMailKey key;
    // The length has to be checked before the subtraction below: 39 bytes less 40 would wrap round
    // to a huge size. Exactly 40 is valid and holds an empty password.
    if (!sealed || sealed->size() < kOverhead || !LoadKey(key, false))
        return {};
    std::string password(sealed->size() - kOverhead, '\0');
    const unsigned char* nonce = sealed->data();
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(password.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   sealed->size() - crypto_secretbox_NONCEBYTES, nonce, key.Data()) != 0) {
        WipeSecret(password);
        return {};
    }
    return {UnsealedPassword::Form::Protected, std::move(password)};
}

}  // namespace qv
