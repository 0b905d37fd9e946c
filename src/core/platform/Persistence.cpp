#include "core/platform/Persistence.h"

namespace brimoza {

// The kernel keeps what was written to a file, so there is nothing more to do.
std::optional<std::string> PersistDataFolder() { return std::nullopt; }

bool DataFolderKeptElsewhere() { return false; }

// Files in the data folder are the player's own; nothing clears them unasked.
void AskToKeepDataFolder() { }

}
