#pragma once
#include "core/Component.h"
#include "core/Entity.h"
#include "core/physics/Body.h"

namespace brimoza {

// One pooled aim dot: it hides itself a while after it was first shown.
class Circle : public Component {
public:
    float CircleSelfHide { 1.2f };
    Handle<Body> rigidBody;

    void Hide() { Owner().Hide(); }

    void OnShown() override;
    void OnHidden() override { CancelScheduled(); }
};

}
