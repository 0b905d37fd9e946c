/*
 * Folds the bytes into one 64-bit number, then spells it out at fixed width.
 */
#include "core/ContentDigest.h"
#include <cstdint>

namespace brimoza {

std::string ContentDigest(std::string_view bytes)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : bytes)
        hash = (hash ^ byte) * 1099511628211ull;
    constexpr std::string_view Hex = "0123456789abcdef";
    std::string text(16, '0');
    // Fills from the right, lowest four bits first, so leading zeros stay.
    for (int i = 15; i >= 0; --i, hash >>= 4)
        text[static_cast<std::size_t>(i)] = Hex[hash & 15];
    return text;
}

}
