#pragma once
#include <filesystem>

namespace brimoza {

class Runtime;

void BuildBootScene(Runtime& runtime);
void BuildMenuScene(Runtime& runtime);
void BuildLevelScene(Runtime& runtime, const std::filesystem::path& file);
void BuildPassThroughScene(Runtime& runtime);

}
