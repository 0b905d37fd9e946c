#pragma once
// Reading a whole file the game was pointed at: a script, a level, an advert setting. Such a path
// may name anything (a folder, a device that never ends), so reading stops at a size no real one
// comes near and says why it gave up.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace brimoza {

constexpr std::size_t TextFileLimit = 1024 * 1024;

struct TextFileRead {
    std::optional<std::string> text;
    std::string error;  // when there is no text: "is a folder", "is larger than 1 MB", why it cannot be read
};

TextFileRead ReadTextFile(const std::filesystem::path& file, std::size_t limit = TextFileLimit);

}
