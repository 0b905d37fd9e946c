#pragma once
// The name a player shows on the world's tables: chosen by them, so checked as text from anywhere.
#include <cstddef>
#include <string>
#include <variant>

namespace brimoza::server {

inline constexpr std::size_t LongestName = 24;   // characters, suffix included

struct NameProblem {
    std::string message;
};

// The name with the spaces around it taken off, or why it cannot be one: empty, longer than
// LongestName characters, not UTF-8, or holding a character that shows nothing or moves the text
// around it (control characters, line and paragraph separators, bidirectional and zero-width marks).
std::variant<std::string, NameProblem> CheckName(const std::string& text);

// The name told apart from others regardless of ASCII letter case, so that "ann" cannot pass for "Ann".
std::string NameKey(const std::string& name);

// The `number`th choice for a taken name: the name itself for 1, then "Ann2", "Ann3"..., with the
// name cut short (by whole characters) where the number would not fit.
std::string NumberedName(const std::string& name, int number);

}
