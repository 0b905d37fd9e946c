#pragma once
// Reading JSON that someone wrote by hand, or that came from outside the game: where it goes wrong,
// told the way an editor shows it, how deep it may nest, and a value named briefly in a message.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace brimoza {

// No file of the game nests more than a few levels; a value nested thousands deep is no setting, and
// would use up the stack of whatever walks it.
constexpr std::size_t JsonDeepestNesting = 32;

// None when the text is well-formed JSON; otherwise, e.g., "has a JSON syntax error at line 3, column 7",
// the place where the parser gave up.
std::optional<std::string> JsonSyntaxError(const std::string& text);

template <class Json>
struct JsonRead {
    std::optional<Json> value;
    std::string problem;   // when there is no value: a syntax error, or "nests deeper than 32 levels at ..."
};

JsonRead<nlohmann::json> ReadJson(const std::string& text);
JsonRead<nlohmann::ordered_json> ReadOrderedJson(const std::string& text);

// The value as JSON, cut short to a few dozen characters, e.g. [[[...]]] or "a long te...".
std::string BriefJson(const nlohmann::json& value);

}
