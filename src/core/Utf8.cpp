/*
 * Checks, counts, repairs and clips UTF-8 text. All four functions walk the text through
 * CharacterLength, which answers 0 for malformed bytes; IsUtf8 then gives up, while the others
 * treat one byte as a character and try again at the next.
 */
#include "core/Utf8.h"
#include <algorithm>

namespace brimoza {

namespace {
constexpr std::string_view Replacement = "\xEF\xBF\xBD";

// The length of the well-formed character at `at`, or 0 when the bytes there are not one
// (overlong forms, surrogates and code points beyond U+10FFFF included).
std::size_t CharacterLength(std::string_view text, std::size_t at)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    // C0 and C1 could only begin overlong forms, and F5 upwards only code points that are too
    // large.
    std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
        : lead >= 0xF0 && lead <= 0xF4                                                   ? 4
                                                                                         : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    unsigned char second = byte(at + 1);
    // Only the second byte has special bounds: E0 and F0 raise the lowest to shut out overlong
    // forms, ED lowers the highest to exclude surrogates, and F4 to stop at U+10FFFF.
    unsigned char lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90
                                                              : 0x80;
    unsigned char highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F
                                                               : 0xBF;
    if (second < lowest || second > highest)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    return length;
}
}

bool IsUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = CharacterLength(text, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

std::size_t CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count)
        at += std::max<std::size_t>(CharacterLength(text, at), 1);
    return count;
}

std::string ValidUtf8(std::string_view text)
{
    std::string valid;
    valid.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = CharacterLength(text, at);
        valid += length ? text.substr(at, length) : Replacement;
        // The bytes E2 82 41 give two replacements and then "A".
        at += length ? length : 1;
    }
    return valid;
}

std::string ClippedUtf8(std::string_view text, std::size_t characters)
{
    std::string clipped;
    std::size_t at = 0;
    for (std::size_t count = 0; at < text.size() && count < characters; ++count) {
        std::size_t length = CharacterLength(text, at);
        clipped += length ? text.substr(at, length) : Replacement;
        at += length ? length : 1;
    }
    // Text remains only when the limit ended the loop: "hello" clipped to 3 gives "hel...", to 5
    // plain "hello".
    return at < text.size() ? clipped + "..." : clipped;
}

}
