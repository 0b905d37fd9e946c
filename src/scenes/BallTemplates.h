#pragma once
#include "core/Template.h"
#include "scenes/Effects.h"
#include <vector>

namespace brimoza {

// The six ball skins, by ball id.
std::vector<Template> BallTemplates(Effects effects);

}
