#pragma once

namespace brimoza {

class Runtime;

void BuildBootScene(Runtime& runtime);
void BuildMenuScene(Runtime& runtime);
void BuildLevelScene(Runtime& runtime, int levelNumber);
void BuildPassThroughScene(Runtime& runtime);

}
