/*
 * Makes a new player's credentials and checks a presented secret against the stored salt and hash.
 * Both ways go through the same Hash, which takes the secret as its base64url text, not as the raw
 * bytes behind it. The salt and hash travel as hex and are turned back into bytes only for the
 * comparison.
 */
#include "server/Secrets.h"
#include <algorithm>
#include <mutex>
#include <sodium.h>
#include <stdexcept>
#include <vector>

namespace brimoza::server {

namespace {
constexpr std::size_t SecretBytes = 32;
constexpr std::size_t IdBytes = 16;
constexpr std::size_t SaltBytes = crypto_generichash_KEYBYTES;
constexpr std::size_t HashBytes = crypto_generichash_BYTES;
// The macro counts the closing NUL, hence the minus one: 32 bytes are 256 bits, which at 6 bits a
// character take 43.
const std::size_t SecretCharacters = sodium_base64_ENCODED_LEN(SecretBytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING) - 1;

void StartSodium()
{
    static std::once_flag started;
    // If the start throws, the flag stays unset and the next call tries again.
    std::call_once(started, [] {
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium could not start (no source of random numbers?)");
    });
}

std::vector<unsigned char> RandomBytes(std::size_t count)
{
    std::vector<unsigned char> bytes(count);
    randombytes_buf(bytes.data(), bytes.size());
    return bytes;
}

std::string Hex(const std::vector<unsigned char>& bytes)
{
    // Two digits a byte and the NUL that libsodium writes, which is then dropped: 16 bytes need 33
    // characters and give 32.
    std::string text(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes.data(), bytes.size());
    text.pop_back();
    return text;
}

// The caller sizes `bytes` beforehand, and that size is the length the text must decode to
// exactly.
bool FromHex(std::string_view text, std::vector<unsigned char>& bytes)
{
    std::size_t length = 0;
    return sodium_hex2bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, nullptr) == 0
        && length == bytes.size() && text.size() == bytes.size() * 2;
}

std::vector<unsigned char> Hash(std::string_view secret, const std::vector<unsigned char>& salt)
{
    std::vector<unsigned char> hash(HashBytes);
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
        salt.data(), salt.size());
    return hash;
}

bool IsSecret(std::string_view text)
{
    return text.size() == SecretCharacters && std::all_of(text.begin(), text.end(), [](char letter) {
        return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z') || (letter >= '0' && letter <= '9')
            || letter == '-' || letter == '_';
    });
}
}

NewCredentials MakeCredentials()
{
    StartSodium();
    std::vector<unsigned char> secretBytes = RandomBytes(SecretBytes);
    std::string secret(SecretCharacters + 1, '\0');
    sodium_bin2base64(secret.data(), secret.size(), secretBytes.data(), secretBytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    secret.pop_back();
    // The raw bytes are wiped as soon as the text form exists.
    sodium_memzero(secretBytes.data(), secretBytes.size());
    std::vector<unsigned char> salt = RandomBytes(SaltBytes);
    return { Hex(RandomBytes(IdBytes)), secret, Hex(salt), Hex(Hash(secret, salt)) };
}

bool IsPlayerId(std::string_view text)
{
    // Lower case only, as Hex writes it, so an id has a single spelling.
    return text.size() == IdBytes * 2
        && std::all_of(text.begin(), text.end(), [](char letter) { return (letter >= '0' && letter <= '9') || (letter >= 'a' && letter <= 'f'); });
}

bool SecretMatches(std::string_view secret, std::string_view salt, std::string_view secretHash)
{
    StartSodium();
    std::vector<unsigned char> saltBytes(SaltBytes);
    std::vector<unsigned char> stored(HashBytes);
    if (!IsSecret(secret) || !FromHex(salt, saltBytes) || !FromHex(secretHash, stored))
        return false;
    // The temporary hash lives until the whole expression ends, so its pointer holds during the
    // comparison.
    return sodium_memcmp(Hash(secret, saltBytes).data(), stored.data(), HashBytes) == 0;
}

}
