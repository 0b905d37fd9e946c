#pragma once
// Reading a whole file the game was pointed at: a script, a level, an advert setting. Such a path
// may name anything (a folder, a named pipe that waits for a writer, a device that never ends), so
// only a plain file is read, and only up to a size no real one comes near; otherwise it says why not.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace brimoza {

constexpr std::size_t TextFileLimit = 1024 * 1024;

struct TextFileRead {
    std::optional<std::string> text;
    // When there is no text: "is a folder, not a file", "is a named pipe, not a file", "is larger
    // than 1024 KB", why it cannot be read.
    std::string error;
};

TextFileRead ReadTextFile(const std::filesystem::path& file, std::size_t limit = TextFileLimit);

// Replaces the file's content whole or not at all: the text goes to a new file in the same folder,
// is flushed to the disk and then renamed over the old one, so a full disk or a crash part-way leaves
// the old file as it was. Returns what went wrong, or nothing.
std::string ReplaceFileContent(const std::filesystem::path& file, const std::string& text);

// Removes the new files that ReplaceFileContent left in `folder` when its process was killed before
// the rename (".NAME.XXXXXX" files) and returns their paths.
std::vector<std::filesystem::path> RemoveUnfinishedReplacements(const std::filesystem::path& folder);

}
