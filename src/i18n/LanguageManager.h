#pragma once
// The text table and the current language. The table is the resource "LanguageManager", shipped
// with the game and loaded on first use; the choice of language lives in the store.
#include "i18n/EnglishText.h"
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace brimoza {

using LanguageTextDictionary = std::map<Language, std::string>;

struct LanguageData {
    LanguageTextDictionary langeuageText;
};

using LanguageDictionary = std::map<EnglishText, LanguageData>;

class LanguageManager {
public:
    LanguageDictionary languageDictionary;

    static constexpr const char* LANGUAGE = "language";

    // None when the resource is missing or is not a text table; the next use tries again.
    static LanguageManager* Instance();
    // Reads a text table, naming in `problems` every key or language it lacks or cannot read.
    static std::optional<LanguageManager> FromResource(const nlohmann::json& resource, std::string& problems);

    void Init();
    Language CurrentLanuage() const { return currentLanguage; }
    void CurrentLanuage(Language value);
    std::string CurrentLanguageString();
    std::string GetText(EnglishText key) const { return GetText(key, currentLanguage); }
    std::string GetText(EnglishText key, Language language) const;

private:
    Language currentLanguage { Language::English };
};

}
