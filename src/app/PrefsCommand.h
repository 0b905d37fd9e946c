#pragma once
// `brimoza prefs`: looks at or changes the stored preferences without starting the game, for
// support and for setting up a test by hand.
#include <filesystem>
#include <iosfwd>
#include <string>

namespace brimoza {

struct PrefsRequest {
    enum class Action { Print, Get, SetInt, SetString, Delete };
    Action action { Action::Print };
    std::string key;
    int number { 0 };
    std::string text;

    bool Writes() const { return action != Action::Print && action != Action::Get; }
};

// 0 on success; 1 when the key is missing, the store cannot be read or written, or the game holds
// the folder while a change is asked for.
int RunPrefsCommand(const std::filesystem::path& dataDir, const PrefsRequest& request, std::ostream& out, std::ostream& err);

}
