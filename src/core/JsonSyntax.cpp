/*
 * Turns text into a JSON value or a message telling where it goes wrong, and shortens a value for
 * use in messages. A read scans the nesting first, then parses without exceptions; only refused
 * text is parsed a second time, with exceptions, to learn the byte that becomes a line and column.
 * The brief form comes from a recursive walk that appends to one string and is cut off by depth
 * and by length.
 */
#include "core/JsonSyntax.h"
#include "core/Utf8.h"
#include <algorithm>
#include <nlohmann/json.hpp>

namespace brimoza {

namespace {
constexpr std::size_t BriefCharacters = 40;
constexpr int BriefDepth = 3;

std::string Place(const std::string& text, std::size_t offset)
{
    std::size_t lineStart = text.rfind('\n', offset == 0 ? std::string::npos : offset - 1);
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(lineStart), '\n');
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// Looked for before parsing, so that nothing ever holds a value nested deeper than a reader can walk.
std::optional<std::string> NestingError(const std::string& text)
{
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and the brackets after it stay uncounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > JsonDeepestNesting)
                return "nests deeper than " + std::to_string(JsonDeepestNesting) + " levels at " + Place(text, i);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A closing bracket too many is left for the parser to refuse. Without the test for 0
            // the unsigned depth would wrap round, and "]][" would be reported as nested too deep.
            --depth;
        }
    }
    return std::nullopt;
}

template <class Json>
JsonRead<Json> Read(const std::string& text)
{
    if (std::optional<std::string> tooDeep = NestingError(text))
        return { std::nullopt, *tooDeep };
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded())
        return { std::nullopt, JsonSyntaxError(text).value_or("is not JSON") };
    return { std::move(parsed), {} };
}

// Bytes that are not valid UTF-8 become the replacement character; the default handler would
// throw.
std::string Dumped(const nlohmann::json& value) { return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

void AppendBrief(const nlohmann::json& value, std::string& out, int depth)
{
    if (value.is_string()) {
        out += Dumped(ClippedUtf8(value.get_ref<const std::string&>(), BriefCharacters));
        return;
    }
    if (!value.is_structured()) {
        out += Dumped(value);
        return;
    }
    bool object = value.is_object();
    // An empty container is printed whole even at this depth: [[[[]]]] stays as it is, while
    // [[[[1]]]] becomes [[[[...]]]].
    if (!value.empty() && depth == BriefDepth) {
        out += object ? "{...}" : "[...]";
        return;
    }
    out += object ? '{' : '[';
    // The length is tested before each item, so a huge array costs little: a thousand 7s stop
    // after 21 items, at 42 bytes.
    for (auto item = value.begin(); item != value.end() && out.size() <= BriefCharacters; ++item) {
        if (item != value.begin())
            out += ',';
        if (object)
            out += Dumped(ClippedUtf8(item.key(), BriefCharacters)) + ':';
        AppendBrief(*item, out, depth + 1);
    }
    out += object ? '}' : ']';
}
}

// Nesting is not tested here: well-formed text 40 levels deep gives none, though ReadJson refuses
// it.
std::optional<std::string> JsonSyntaxError(const std::string& text)
{
    try {
        [[maybe_unused]] nlohmann::json parsed = nlohmann::json::parse(text);
        return std::nullopt;
    } catch (const nlohmann::json::parse_error& error) {
        // The parser counts bytes from 1 up to the last one it read, the end of the token it refused.
        std::size_t stop = std::min<std::size_t>(error.byte == 0 ? 0 : error.byte - 1, text.size());
        return "has a JSON syntax error at " + Place(text, stop);
    }
}

JsonRead<nlohmann::json> ReadJson(const std::string& text) { return Read<nlohmann::json>(text); }

JsonRead<nlohmann::ordered_json> ReadOrderedJson(const std::string& text) { return Read<nlohmann::ordered_json>(text); }

std::string BriefJson(const nlohmann::json& value)
{
    std::string brief;
    AppendBrief(value, brief, 0);
    // Past the limit the walk stopped early, so the closing brackets are cut off with the rest.
    return brief.size() > BriefCharacters ? ClippedUtf8(brief, BriefCharacters) : brief;
}

}
