#pragma once
#include "scenes/Effects.h"
#include <filesystem>

namespace brimoza {

class Runtime;

void BuildBootScene(Runtime& runtime, Effects effects);
void BuildMenuScene(Runtime& runtime);
void BuildLevelScene(Runtime& runtime, const std::filesystem::path& file, Effects effects);
void BuildPassThroughScene(Runtime& runtime);

}
