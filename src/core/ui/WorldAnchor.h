#pragma once
#include "core/Component.h"
#include "core/Vector.h"

namespace brimoza {

// Keeps a widget over a world object as the main camera sees it (a wall's hit counter), and removes
// the widget once that object is gone.
class WorldAnchor : public Component {
public:
    Handle<Entity> follow;
    Vec2 offset;   // in world units

    void OnCreated() override { Place(); }
    void OnLateStep() override { Place(); }

private:
    void Place();
};

}
