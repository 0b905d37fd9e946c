#pragma once
// The aim launcher at the aim origin. While the pointer is held it fires one pooled dot a frame
// towards it; on release it hands the last aimed direction to the ball, once a level. A release on
// the ball itself or on one of the level's buttons, and a touch the system cancels, take no aim:
// nothing launches and the next drag aims afresh. Runs in the late step, after all other per-frame
// work.
#include "core/Component.h"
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
    // World units from the aim origin within which the pointer is on the ball (its radius is 0.25):
    // a finger lifted there aims nowhere, as a direction from a few pixels off the centre would be
    // chance.
    static constexpr float CancelDistance = 0.3f;

    static CircleSpawner* Instance();
    Vec3 Position() const;

    // Hands `aimed` to the ball as a finger's release does, once a level: a replay gives the
    // direction its recorded game held, bit for bit.
    void Launch(Vec2 aimed);

    void OnFirstFrame() override;
    void OnLateStep() override;

private:
    void HandleRelease();
    void CancelAim();
    void HideDots();
    void Aim();
    void FireDot();
    Circle* MakeDot();
};

}
