#pragma once
// Makes the data folder's latest writes last. The desktop's files already do once written; a
// browser keeps the folder in memory and copies it to its persistent storage when asked.
#include <optional>
#include <string>

namespace brimoza {

// Called after each committed write; cheap, and never blocks the frame. Gives why the writes will not
// last, the first time that is known (a browser that refuses to keep the page's storage, or a page
// that found the game open in another tab, which is the one that writes).
std::optional<std::string> PersistDataFolder();

// Another copy of the game writes the data folder, so nothing this one does is kept. On a desktop the
// folder's lock stops a second copy before it starts, so this is never true there.
bool DataFolderKeptElsewhere();

// Asks the platform to keep the data folder even when space runs short: a browser may otherwise
// clear a site's storage unasked. The player has something to lose from their first win on.
void AskToKeepDataFolder();

}
