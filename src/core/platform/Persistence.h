#pragma once
// Makes the data folder's latest writes last. The desktop's files already do once written; a
// browser keeps the folder in memory and copies it to its persistent storage when asked.
namespace brimoza {

// Called after each committed write; cheap, and never blocks the frame.
void PersistDataFolder();

}
