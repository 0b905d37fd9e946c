/*
 * Gives a stored value a kept name built from its own key, and works the same naming backwards to
 * tell which keys of a store are kept values and what key each came from; the two directions must
 * change together.
 */
#include "progress/SetAsideValues.h"
#include <algorithm>

namespace brimoza {

namespace {
constexpr std::string_view Suffix = ".unreadable";

bool Taken(const KeyValueStore& store, const std::string& key) { return store.HasKey(key) || store.UnreadableBytes(key); }
}

std::string SetAsideValue(KeyValueStore& store, const std::string& key)
{
    std::string keptKey = key + std::string(Suffix);
    // Numbering starts at 2: with "a.unreadable" taken, "a.unreadable.2" is tried next. A name
    // that holds only unreadable bytes counts as taken too.
    for (int copy = 2; Taken(store, keptKey); ++copy)
        keptKey = key + std::string(Suffix) + "." + std::to_string(copy);
    store.CopyValue(key, keptKey);
    return keptKey;
}

std::optional<std::string> SetAsideFrom(const std::string& keptKey)
{
    std::string_view name = keptKey;
    // A number after the suffix: ".2" and on.
    std::size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos && dot + 1 < name.size()
        && std::all_of(name.begin() + static_cast<long>(dot) + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; })
        && name.substr(0, dot).ends_with(Suffix))
        name = name.substr(0, dot);
    // The name ".unreadable" alone has no key before the suffix.
    if (!name.ends_with(Suffix) || name.size() == Suffix.size())
        return std::nullopt;
    return std::string(name.substr(0, name.size() - Suffix.size()));
}

std::vector<std::string> SetAsideKeys(const KeyValueStore& store)
{
    std::vector<std::string> kept;
    for (const std::string& key : store.Keys())
        if (SetAsideFrom(key))
            kept.push_back(key);
    return kept;
}

}
