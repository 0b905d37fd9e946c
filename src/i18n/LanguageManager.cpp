/*
 * Turns a JSON text table into a dictionary by key and language, and keeps one parsed copy for the
 * current runtime. Instance hands out that copy or loads the resource, has FromResource parse it
 * and logs what it lacks. A newly parsed manager starts in English, so Init has to run on it
 * before the stored choice of language takes effect.
 */
#include "i18n/LanguageManager.h"
#include "core/DebugLog.h"
#include "core/Resources.h"
#include "core/Runtime.h"
#include "core/store/KeyValueStore.h"

namespace brimoza {

namespace {
constexpr const char* ResourceName = "LanguageManager";

// The runtime's id is kept beside the table, so a table loaded under one runtime is not handed out
// under another.
struct Kept {
    std::optional<LanguageManager> manager;
    std::uint64_t runtime { 0 };
};
Kept g_kept;

void ReadEntry(const nlohmann::json& entry, EnglishText key, LanguageData& data, std::string& problems)
{
    // The index doubles as the Language value, so LanguageNames has to follow the enum's order.
    for (int language = 0; language < static_cast<int>(LanguageNames.size()); ++language) {
        auto text = entry.find(LanguageNames[language]);
        if (text != entry.end() && text->is_string())
            data.langeuageText[static_cast<Language>(language)] = text->get<std::string>();
        else
            problems += std::string(" ") + std::string(NameOf(key)) + "." + std::string(LanguageNames[language]);
    }
}
}

std::optional<LanguageManager> LanguageManager::FromResource(const nlohmann::json& resource, std::string& problems)
{
    // The order of the tests matters: value() throws on JSON that is not an object, and reading an
    // absent key of a const object with [] is undefined.
    if (!resource.is_object() || resource.value("type", "") != "LanguageManager" || !resource.contains("texts")
        || !resource["texts"].is_object()) {
        problems = "not a text table (needs \"type\": \"LanguageManager\" and an object \"texts\")";
        return std::nullopt;
    }
    LanguageManager manager;
    const nlohmann::json& texts = resource["texts"];
    for (int i = 0; i < EnglishTextCount; ++i) {
        auto key = static_cast<EnglishText>(i);
        auto entry = texts.find(std::string(NameOf(key)));
        if (entry == texts.end() || !entry->is_object()) {
            // A missing key is noted and skipped; the table is still returned with the rest.
            problems += " " + std::string(NameOf(key));
            continue;
        }
        ReadEntry(*entry, key, manager.languageDictionary[key], problems);
    }
    return manager;
}

LanguageManager* LanguageManager::Instance()
{
    if (g_kept.manager && g_kept.runtime == World().Id())
        return &*g_kept.manager;
    // Emptied before loading, so a failed load leaves nothing kept and the next call tries again.
    g_kept.manager.reset();
    std::optional<nlohmann::json> resource = LoadResource(ResourceName);
    if (!resource)
        return nullptr;
    std::string problems;
    std::optional<LanguageManager> loaded = FromResource(*resource, problems);
    std::string file = World().AssetPath(std::string("resources/") + ResourceName + ".json").string();
    if (!loaded) {
        World().Log().Write("Resource LanguageManager: " + file + " is " + problems);
        return nullptr;
    }
    if (!problems.empty())
        World().Log().Write("Resource LanguageManager: " + file + " has no text for" + problems);
    g_kept = { std::move(loaded), World().Id() };
    return &*g_kept.manager;
}

void LanguageManager::Init() { currentLanguage = static_cast<Language>(World().Store().GetInt(LANGUAGE, 0)); }

void LanguageManager::CurrentLanuage(Language value)
{
    currentLanguage = value;
    World().Store().SetInt(LANGUAGE, static_cast<int>(value));
}

std::string LanguageManager::CurrentLanguageString()
{
    switch (currentLanguage) {
    case Language::English:
        return "English";
    case Language::Russian:
        return "русский язык";
    }
    // A stored number that matches no case is replaced by English here, in the store as well.
    CurrentLanuage(Language::English);
    return "English";
}

// A table with a hole shows the key's name rather than nothing, so the gap is seen and reported.
std::string LanguageManager::GetText(EnglishText key, Language language) const
{
    auto entry = languageDictionary.find(key);
    if (entry == languageDictionary.end())
        return std::string(NameOf(key));
    auto text = entry->second.langeuageText.find(language);
    if (text == entry->second.langeuageText.end())
        return std::string(NameOf(key));
    return text->second;
}

}
