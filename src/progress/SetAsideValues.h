#pragma once
// Stored values that did not read back are kept, never overwritten: under "<key>.unreadable", then
// "<key>.unreadable.2" and on, each exactly as it was stored, until the player (through `prefs`)
// restores or deletes them.
#include "core/store/KeyValueStore.h"
#include <optional>
#include <string>
#include <vector>

namespace brimoza {

// Copies what `key` holds, whatever its kind, under the first free kept name and gives that name.
std::string SetAsideValue(KeyValueStore& store, const std::string& key);

// The key a kept value was set aside from; none when `keptKey` is not such a name.
std::optional<std::string> SetAsideFrom(const std::string& keptKey);

// Every kept value's key, sorted.
std::vector<std::string> SetAsideKeys(const KeyValueStore& store);

}
