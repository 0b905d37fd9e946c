/*
 * Declares the builders that each fill a given Runtime with one scene. Runtime and LevelReadResult
 * are only named in advance, which is enough because they appear here only by reference.
 */
#pragma once
#include "scenes/Effects.h"
#include <filesystem>

namespace brimoza {

class Runtime;
struct LevelReadResult;

void BuildBootScene(Runtime& runtime, Effects effects);
void BuildMenuScene(Runtime& runtime);
void BuildLevelScene(Runtime& runtime, const std::filesystem::path& file, Effects effects);
// From a reading of the file made earlier.
void BuildLevelScene(Runtime& runtime, const std::filesystem::path& file, const LevelReadResult& read, Effects effects);
void BuildPassThroughScene(Runtime& runtime);

}
