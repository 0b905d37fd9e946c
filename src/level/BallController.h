#pragma once
// The live ball: it waits for a launch direction, takes one impulse at the next fixed step, spins,
// flips its spin on every bounce, and fails the level when it leaves the screen.
#include "core/Animator.h"
#include "core/Component.h"
#include "core/Vector.h"
#include "core/physics/Body.h"
#include "core/render/SpriteRenderer.h"

namespace brimoza {

class Body;

class BallController final : public Component {
public:
    float speed { 25 };
    Vec2 direction;
    bool moveBall { false };
    bool rotateBall { false };
    float rotation { 90 };
    Handle<SpriteRenderer> spriteRenderer;
    Handle<Animator> animator;

    static BallController* Instance();

    void MoveBall(Vec2 launchDirection);
    void StopBall();
    void Open();
    void Close();

    void OnFirstFrame() override;
    void OnFixedStep() override;
    void OnContactBegin(const Contact& contact) override;
    void OnLeftView() override;

private:
    Routine OpenBallWithDelay(float seconds);
    void KeepSpeed(Body& body) const;
    Body* OwnBody();

    // The speed the launch gave; none before the launch and once stopped.
    float m_flightSpeed { 0 };
    Handle<Body> m_body;
};

}
