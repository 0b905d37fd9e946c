#include "core/JsonSyntax.h"
#include <algorithm>
#include <nlohmann/json.hpp>

namespace brimoza {

std::optional<std::string> JsonSyntaxError(const std::string& text)
{
    try {
        [[maybe_unused]] nlohmann::json parsed = nlohmann::json::parse(text);
        return std::nullopt;
    } catch (const nlohmann::json::parse_error& error) {
        // The parser counts bytes from 1 up to the last one it read, the end of the token it refused.
        std::size_t stop = std::min<std::size_t>(error.byte == 0 ? 0 : error.byte - 1, text.size());
        std::size_t lineStart = text.rfind('\n', stop == 0 ? std::string::npos : stop - 1);
        lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
        auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(lineStart), '\n');
        return "has a JSON syntax error at line " + std::to_string(line) + ", column " + std::to_string(stop - lineStart + 1);
    }
}

}
