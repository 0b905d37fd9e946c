#pragma once
// `brimoza prefs`: looks at or changes the stored preferences without starting the game, for
// support and for setting up a test by hand.
#include <filesystem>
#include <iosfwd>
#include <string>

namespace brimoza {

struct PrefsRequest {
    // SetAside lists what the game kept aside (values that did not read back, damaged store files);
    // Restore puts a kept value back under its own key.
    enum class Action {
        Print,
        Get,
        SetInt,
        SetString,
        Delete,
        SetAside,
        Restore
    };
    Action action { Action::Print };
    std::string key;
    int number { 0 };
    std::string text;

    bool Writes() const { return action != Action::Print && action != Action::Get && action != Action::SetAside; }
};

// 0 on success; 1 when the key is missing (or, for Restore, is not a kept value), the store cannot be
// read or written, or the game holds the folder while a change is asked for.
int RunPrefsCommand(const std::filesystem::path& dataDir, const PrefsRequest& request, std::ostream& out, std::ostream& err);

}
