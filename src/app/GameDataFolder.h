#pragma once
// The data folder of a run of the game, made ready before the runtime opens its store and log in it.
#include "core/platform/DataFolder.h"
#include <filesystem>
#include <iosfwd>
#include <optional>

namespace brimoza {

struct GameDataFolder {
    // None when the folder cannot be used: the game then plays on memory and saves nothing.
    std::optional<std::filesystem::path> dataDir;
    std::optional<DataFolderLock> lock;
    // Another copy of the game holds the folder; this one must not start.
    bool inUse { false };
};

// `requested` is --data-dir when given; otherwise the default folder is used. Every problem is
// explained on `err`.
GameDataFolder OpenGameDataFolder(const std::optional<std::filesystem::path>& requested, std::ostream& err);

}
