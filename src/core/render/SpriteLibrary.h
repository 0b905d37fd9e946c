#pragma once
// The game's built-in sprite art: flat white shapes that the widget's colour tints, with grey for the
// parts that should read as a darker shade of it.
#include "core/render/Sprite.h"
#include <string>
#include <vector>

namespace brimoza {

// The shared sprite of that name. An unknown name is logged and drawn as a plain rectangle.
Sprite SpriteNamed(const std::string& name);

std::vector<std::string> BuiltInSpriteNames();

}
