#pragma once
// The aim launcher at the aim origin. While the pointer is held it fires one pooled dot a frame
// towards it; on release it hands the last aimed direction to the ball, once a level. Runs in the
// late step, after all other per-frame work.
#include "core/Component.h"
#include "core/Entity.h"
#include "core/Template.h"
#include "core/Vector.h"
#include <deque>

namespace brimoza {

class Circle;

class CircleSpawner final : public Component {
public:
    Template circleTemplate;
    Handle<Entity> DirectionSpawnPosition;
    float CicleSpeed { 25 };
    std::deque<Handle<Circle>> AllCircles;
    Vec3 target;
    bool isApplied { false };
    bool isReleased { false };
    Vec2 direction;
    bool reset { true };

    static constexpr int PoolSize = 15;

    static CircleSpawner* Instance();
    Vec3 Position() const { return Owner().WorldPosition(); }

    void OnFirstFrame() override;
    void OnLateStep() override;

private:
    void HandleRelease();
    void Aim();
    void FireDot();
    Circle* MakeDot();
};

}
