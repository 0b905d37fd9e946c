#pragma once
// A sprite in the level's world: a wall, the ball, the gate, an aim dot. It is drawn at its object's
// world position, turned and scaled with it, `size` world units across before that scale.
#include "core/Colour.h"
#include "core/Component.h"
#include "core/render/Camera.h"
#include "core/render/Sprite.h"
#include <vector>

namespace brimoza {

class Runtime;

class SpriteRenderer : public Component {
public:
    Sprite sprite;   // none: a plain rectangle of the colour
    Colour colour { colours::White };
    Vec2 size { 1, 1 };
    // How much larger than `size` an animation draws the picture; the object's colliders ignore it.
    float pictureScale { 1 };
    // Higher is drawn later, over lower; equal orders draw in the order their objects were made.
    int order { 0 };
    // Lets the game blink a sprite without hiding its object and stopping its behaviour.
    bool visible { true };

    // The upright rectangle around the sprite as drawn.
    WorldRect Bounds() const;
    // Drawn this frame: shown, visible, and inside the main camera's view.
    bool IsVisibleToCamera() const;

    void OnCreated() override;

private:
    friend class ViewTest;
    bool SeenBy(const Camera* camera) const;
    bool SeenIn(const WorldRect& view) const;
    // What the view test saw at the end of the last frame.
    bool m_wasInView { false };
    // The owner's world rotation last asked about, with the absolute cosine and sine of it.
    struct Turn {
        float degrees { 0 };
        float cosine { 1 };
        float sine { 0 };
    };
    mutable Turn m_turn;
};

// One thing the world draws, in world units.
struct WorldSprite {
    Sprite sprite;   // none: a plain rectangle
    Colour colour;
    Vec2 centre;
    Vec2 size;
    float rotation { 0 };   // degrees, counter-clockwise
    int order { 0 };
    // Carried by the camera (the sky behind the level): it stays put when the picture shakes.
    bool onCamera { false };
};

// Every shown sprite renderer, particle and trail of the runtime, in the order they are drawn. Fills `out`,
// which the renderer keeps from frame to frame so that a steady frame allocates nothing new.
void CollectWorldSprites(const Runtime& runtime, std::vector<WorldSprite>& out);

}
