#pragma once

namespace brimoza {

class Entity;
class Runtime;

// Drifting motes make every frame a new picture; the menu's sky holds still, so that a player
// looking at a menu panel costs next to nothing, and so does a level's for a player who asked for
// less motion.
enum class Sky {
    Drifting,
    Still
};

// The scene's main camera with the night sky under everything: its picture and motes, and the
// Background that themes both. It returns the camera.
Entity& BuildSkyCamera(Runtime& runtime, Sky sky = Sky::Drifting);

}
