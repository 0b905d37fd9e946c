#include "level/BallController.h"
#include "audio/SoundManager.h"
#include "core/Instance.h"
#include "core/Routine.h"
#include "core/physics/Body.h"
#include "flow/GameManager.h"
#include "level/LevelController.h"
#include <cmath>

namespace brimoza {

namespace {
// Rounding moves a bounced ball's speed by millionths; only a real change is put right.
constexpr float SpeedTolerance = 1e-3f;
}

BallController* BallController::Instance() { return FindInstance<BallController>(); }

void BallController::MoveBall(Vec2 launchDirection)
{
    direction = launchDirection;
    moveBall = true;
}

// Asked before every step: the body is found once, and again only while there is none.
Body* BallController::OwnBody()
{
    if (!m_body)
        m_body = HandleTo(Owner().Get<Body>());
    return m_body.Get();
}

void BallController::StopBall()
{
    moveBall = false;
    m_flightSpeed = 0;
    if (Body* body = OwnBody())
        body->SetVelocity({});
}

void BallController::Open()
{
    if (Animator* live = animator.Get())
        live->Fire("Open");
}

void BallController::Close()
{
    if (Animator* live = animator.Get())
        live->Fire("Close");
}

void BallController::OnFirstFrame()
{
    animator = HandleTo(Owner().Get<Animator>());
    spriteRenderer = HandleTo(Owner().Get<SpriteRenderer>());
    StartRoutine(OpenBallWithDelay(0.5f));
}

Routine BallController::OpenBallWithDelay(float seconds)
{
    co_await GameSeconds(seconds);
    Open();
}

void BallController::OnFixedStep()
{
    if (moveBall) {
        LevelController* level = LevelController::Instance();
        if (level)
            level->HintAnimation(false);
        if (Body* body = OwnBody()) {
            body->ApplyImpulse(direction * speed);
            m_flightSpeed = body->Velocity().Length();
            if (level)
                level->BallLaunched(direction);
        }
        moveBall = false;
        rotateBall = true;
    } else if (Body* body = OwnBody()) {
        KeepSpeed(*body);
    }
    if (rotateBall)
        if (SpriteRenderer* sprite = spriteRenderer.Get())
            sprite->Owner().SetRotation(sprite->Owner().Rotation() + rotation * static_cast<float>(Clock::FixedStep));
}

// Every bounce turns the ball and keeps its speed: put right as the bounce is heard, and before every
// step. The physics adds a little now and then when the ball meets two walls at once where they join;
// left alone that adds up, bounce after bounce, until the ball is fast enough to pass through a wall
// and out of a closed box.
void BallController::KeepSpeed(Body& body) const
{
    Vec2 velocity = body.Velocity();
    float now = velocity.Length();
    if (m_flightSpeed <= 0 || now <= 0 || std::fabs(now - m_flightSpeed) <= SpeedTolerance * m_flightSpeed)
        return;
    body.SetVelocity(velocity * (m_flightSpeed / now));
}

void BallController::OnContactBegin(const Contact&)
{
    rotation = rotation == 90 ? -90 : 90;
    if (Body* body = OwnBody())
        KeepSpeed(*body);
}

void BallController::OnLeftView()
{
    GameManager* game = GameManager::Instance();
    LevelController* level = LevelController::Instance();
    if (!game || game->UseHint || !game->UseInvisibleTrigger)
        return;
    if (!level || level->LevelEnded || level->IsPaused)
        return;
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayDeathSound();
    level->LevelFailed();
}

}
