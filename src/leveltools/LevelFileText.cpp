#include "leveltools/LevelFileText.h"
#include <cmath>

namespace brimoza {

namespace {
constexpr std::size_t LineWidth = 110;
constexpr std::size_t IndentStep = 2;

// On one line, with a space after each comma and colon, and inside braces.
std::string OneLine(const nlohmann::ordered_json& value)
{
    if (value.is_array()) {
        std::string text = "[";
        for (std::size_t i = 0; i < value.size(); ++i)
            text += (i ? ", " : "") + OneLine(value[i]);
        return text + "]";
    }
    if (value.is_object()) {
        if (value.empty())
            return "{}";
        std::string text = "{ ";
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            text += (first ? "" : ", ") + nlohmann::ordered_json(key).dump() + ": " + OneLine(item);
            first = false;
        }
        return text + " }";
    }
    // A whole number reads as one, as a designer writes it: 0, not 0.0.
    if (value.is_number_float()) {
        double number = value.get<double>();
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e9)
            return std::to_string(static_cast<long long>(number));
    }
    return value.dump();
}

// `used` is how much of the line the value's key and indent already take.
std::string Laid(const nlohmann::ordered_json& value, std::size_t indent, std::size_t used)
{
    std::string single = OneLine(value);
    if (used + single.size() <= LineWidth || !value.is_structured() || value.empty())
        return single;
    std::string inner(indent + IndentStep, ' ');
    std::string text;
    if (value.is_object()) {
        text = "{\n";
        std::size_t i = 0;
        for (const auto& [key, item] : value.items()) {
            std::string name = nlohmann::ordered_json(key).dump() + ": ";
            text += inner + name + Laid(item, indent + IndentStep, inner.size() + name.size() + 1) + (++i < value.size() ? ",\n" : "\n");
        }
        return text + std::string(indent, ' ') + "}";
    }
    // A list fills each line with as many items as fit.
    text = "[\n" + inner;
    std::size_t column = inner.size();
    for (std::size_t i = 0; i < value.size(); ++i) {
        std::string item = Laid(value[i], indent + IndentStep, inner.size()) + (i + 1 < value.size() ? "," : "");
        if (column > inner.size() && column + 1 + item.size() > LineWidth) {
            text += "\n" + inner;
            column = inner.size();
        } else if (column > inner.size()) {
            text += " ";
            ++column;
        }
        text += item;
        column += item.size();
    }
    return text + "\n" + std::string(indent, ' ') + "]";
}
}

std::string LevelFileText(const nlohmann::ordered_json& level) { return Laid(level, 0, 0) + "\n"; }

}
