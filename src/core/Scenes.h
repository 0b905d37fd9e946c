#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brimoza {

class Runtime;

// A scene is the code that creates its objects and sets their values, the way an editor would have
// saved them. The build list addresses scenes by index.
struct SceneDefinition {
    std::string name;
    std::function<void(Runtime&)> build;
};

// A scene load running in the background; `done` turns true on a later frame, once the new scene's
// objects exist.
struct SceneLoad {
    int index { 0 };
    bool done { false };
};

}
