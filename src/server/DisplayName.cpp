/*
 * Turns text a player sent into a name that can be shown, a key for comparing names, and numbered
 * alternatives for a taken one. CheckName settles that the text is well-formed UTF-8 before
 * anything is counted or decoded. The other two work on a name that has passed it, and nothing
 * here keeps state.
 */
#include "server/DisplayName.h"
#include "core/Utf8.h"
#include <cstdint>

namespace brimoza::server {

namespace {
// One character of well-formed UTF-8 starting at `at`, and its length in bytes.
std::uint32_t CodePoint(const std::string& text, std::size_t at, std::size_t& length)
{
    auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(text[at + i])); };
    std::uint32_t first = byte(0);
    if (first < 0x80) {
        length = 1;
        return first;
    }
    length = first >= 0xf0 ? 4 : first >= 0xe0 ? 3
                                               : 2;
    // Keeps the lead byte's own bits: 5, 4 or 3 of them for 2, 3 or 4 bytes. For c3 a9, c3 & 1f is
    // 3, and 3 << 6 | 29 gives e9.
    std::uint32_t value = first & (0x3f >> (length - 1));
    for (std::size_t i = 1; i < length; ++i)
        value = (value << 6) | (byte(i) & 0x3f);
    return value;
}

bool ShowsNothingOrMovesText(std::uint32_t character)
{
    return character < 0x20 || (character >= 0x7f && character <= 0x9f) || (character >= 0x200b && character <= 0x200f)
        || (character >= 0x2028 && character <= 0x202e) || (character >= 0x2060 && character <= 0x2069) || character == 0xfeff;
}

std::string Trimmed(const std::string& text)
{
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
}

std::variant<std::string, NameProblem> CheckName(const std::string& text)
{
    if (!IsUtf8(text))
        return NameProblem { "the name is not UTF-8 text" };
    if (CharacterCount(text) > LongestName)
        return NameProblem { "the name is longer than " + std::to_string(LongestName) + " characters" };
    std::string name = Trimmed(text);
    if (name.empty())
        return NameProblem { "the name is empty" };
    // CodePoint sets `length` before the loop adds it to `at`, so each step lands on the next
    // character's first byte.
    for (std::size_t at = 0, length = 0; at < name.size(); at += length)
        if (ShowsNothingOrMovesText(CodePoint(name, at, length)))
            return NameProblem { "the name holds a control or invisible character" };
    return name;
}

std::string NameKey(const std::string& name)
{
    std::string key = name;
    for (char& letter : key)
        if (letter >= 'A' && letter <= 'Z')
            letter = static_cast<char>(letter - 'A' + 'a');
    return key;
}

std::string NumberedName(const std::string& name, int number)
{
    if (number <= 1)
        return name;
    std::string suffix = std::to_string(number);
    std::string base = name;
    // Digits are one byte each, so the suffix's size is its character count. A 24-letter name with
    // number 100 is cut to 21 letters; the inner loop steps back over continuation bytes
    // (10xxxxxx) so that no character is split.
    while (CharacterCount(base) + suffix.size() > LongestName) {
        std::size_t last = base.size() - 1;
        while ((static_cast<unsigned char>(base[last]) & 0xc0) == 0x80)
            --last;
        base.erase(last);
    }
    return base + suffix;
}

}
