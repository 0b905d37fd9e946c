/*
 * Turns stored text into a JSON object and copies its values into typed fields, refusing what does
 * not fit. ParseRecordText comes first, since Lookup searches an object by key. ReadField then
 * works from Lookup's pointer, where null stands for a missing key and leaves the field as it was.
 * Refusals are thrown as UnreadableRecord for the caller to catch.
 */
#include "progress/JsonRecord.h"
#include "core/JsonSyntax.h"
#include <charconv>
#include <cmath>

namespace brimoza {

Json FloatToJson(float value)
{
    // JSON has no NaN or infinity, so these are stored as 0.
    if (!std::isfinite(value))
        return 0.0;
    char text[32];
    // 0.1f becomes the text 0.1 and then the double 0.1; widening the float directly would store
    // 0.10000000149011612.
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::stod(std::string(text, result.ptr));
}

namespace {
template <class Check>
const Json* Lookup(const Json& object, const char* key, Check isRightType, const char* typeName)
{
    auto found = object.find(key);
    if (found == object.end())
        return nullptr;
    if (!isRightType(*found))
        throw UnreadableRecord(std::string("\"") + key + "\" is not " + typeName);
    return &*found;
}
}

void ReadField(const Json& object, const char* key, int& field)
{
    if (const Json* value = Lookup(
            object, key, [](const Json& v) { return v.is_number_integer(); }, "an integer")) {
        // Taken as 64 bits first, so that 3000000000 is refused and not narrowed to a wrong int.
        auto number = value->get<std::int64_t>();
        if (number < INT32_MIN || number > INT32_MAX)
            throw UnreadableRecord(std::string("\"") + key + "\" is out of range");
        field = static_cast<int>(number);
    }
}

void ReadField(const Json& object, const char* key, int& field, int lowest, int highest)
{
    // Works on a copy, so the field is unchanged when the check throws: a 7 with limits 0 to 3
    // never reaches it. If the key is missing, the field's initial value is what gets checked.
    int read = field;
    ReadField(object, key, read);
    if (read < lowest || read > highest)
        throw UnreadableRecord(std::string("\"") + key + "\" is " + std::to_string(read) + ", outside " + std::to_string(lowest)
            + " to " + std::to_string(highest));
    field = read;
}

void ReadField(const Json& object, const char* key, bool& field)
{
    if (const Json* value = Lookup(
            object, key, [](const Json& v) { return v.is_boolean(); }, "true or false"))
        field = value->get<bool>();
}

void ReadField(const Json& object, const char* key, float& field)
{
    if (const Json* value = Lookup(
            object, key, [](const Json& v) { return v.is_number(); }, "a number"))
        field = value->get<float>();
}

void ReadField(const Json& object, const char* key, std::string& field)
{
    if (const Json* value = Lookup(
            object, key, [](const Json& v) { return v.is_string(); }, "a text"))
        field = value->get<std::string>();
}

Json ParseRecordText(const std::string& text)
{
    JsonRead<Json> parsed = ReadOrderedJson(text);
    if (!parsed.value)
        throw UnreadableRecord("not valid JSON: it " + parsed.problem);
    if (!parsed.value->is_object())
        throw UnreadableRecord("not a JSON object");
    return std::move(*parsed.value);
}

}
