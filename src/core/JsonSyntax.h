#pragma once
// Where a JSON text someone wrote by hand goes wrong, told the way an editor shows it.
#include <optional>
#include <string>

namespace brimoza {

// None when the text is well-formed JSON; otherwise, e.g., "has a JSON syntax error at line 3, column 7",
// the place where the parser gave up.
std::optional<std::string> JsonSyntaxError(const std::string& text);

}
