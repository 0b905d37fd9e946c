#pragma once
// UTF-8 checks for text that comes from outside: the command line, stored rows, library messages.
#include <cstddef>
#include <string>
#include <string_view>

namespace brimoza {

bool IsUtf8(std::string_view text);
// Characters in well-formed text (each malformed byte counts as one).
std::size_t CharacterCount(std::string_view text);
// The text with every byte that is not part of a well-formed character replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);
// At most `characters` whole characters of well-formed text, with "..." when some were cut.
std::string ClippedUtf8(std::string_view text, std::size_t characters);

}
