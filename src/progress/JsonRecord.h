#pragma once
// Records are stored as compact JSON with their fields in declaration order. Reading accepts keys in
// any order, ignores keys that are not fields, and keeps a field's initial value when its key is
// missing; a key of the wrong type means the text does not read back.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace brimoza {

using Json = nlohmann::ordered_json;

struct UnreadableRecord : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A float as the shortest decimal that reads back to the same single-precision value.
Json FloatToJson(float value);

void ReadField(const Json& object, const char* key, int& field);
// An integer that must lie within [lowest, highest]; any other value means the text does not read back.
void ReadField(const Json& object, const char* key, int& field, int lowest, int highest);
void ReadField(const Json& object, const char* key, bool& field);
void ReadField(const Json& object, const char* key, float& field);
void ReadField(const Json& object, const char* key, std::string& field);

template <class Record>
void ReadList(const Json& object, const char* key, std::vector<Record>& list)
{
    auto found = object.find(key);
    if (found == object.end())
        return;
    if (!found->is_array())
        throw UnreadableRecord(std::string("\"") + key + "\" is not a list");
    list.clear();
    for (const Json& item : *found) {
        if (!item.is_object())
            throw UnreadableRecord(std::string("an entry of \"") + key + "\" is not an object");
        list.push_back(Record::FromJson(item));
    }
}

// Parses stored text into an object; throws UnreadableRecord when it is not a JSON object.
Json ParseRecordText(const std::string& text);

}
