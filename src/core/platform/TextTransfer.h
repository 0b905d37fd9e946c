#pragma once
// Carrying a text the player takes to another device (their progress code). Out: onto the
// clipboard and into a file (on a desktop in the data folder, in a browser a download). In: on a
// desktop from the clipboard when it holds such a text, else from that file; in a browser from a
// box the player pastes it into.
#include <filesystem>
#include <optional>
#include <string>

namespace brimoza {

struct TextHandedOut {
    bool copied { false };
    std::string file;      // the file's path, or the download's name; empty when none was written
    std::string problem;   // why neither worked
};

// `folder` is the data folder, none when the game keeps nothing on disk.
TextHandedOut HandOutText(const std::string& text, const std::string& fileName,
    const std::optional<std::filesystem::path>& folder);

struct TextTakenIn {
    std::optional<std::string> text;
    bool cancelled { false };   // the player closed the paste box: nothing to say
    std::string lookedIn;       // the file looked in, if any, and why it did not read
};

// The clipboard counts only when its text starts with `mark`; `askWith` is the paste box's words.
TextTakenIn TakeInText(const std::string& mark, const std::string& fileName,
    const std::optional<std::filesystem::path>& folder, const std::string& askWith);

}
