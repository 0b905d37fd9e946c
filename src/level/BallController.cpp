#include "level/BallController.h"
#include "audio/SoundManager.h"
#include "core/Instance.h"
#include "core/physics/Body.h"
#include "flow/GameManager.h"
#include "level/LevelController.h"

namespace brimoza {

BallController* BallController::Instance() { return FindInstance<BallController>(); }

void BallController::MoveBall(Vec2 launchDirection)
{
    direction = launchDirection;
    moveBall = true;
}

void BallController::StopBall()
{
    moveBall = false;
    if (Body* body = Owner().Get<Body>())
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
        if (LevelController* level = LevelController::Instance())
            level->HintAnimation(false);
        if (Body* body = Owner().Get<Body>())
            body->ApplyImpulse(direction * speed);
        moveBall = false;
        rotateBall = true;
    }
    if (rotateBall)
        if (SpriteRenderer* sprite = spriteRenderer.Get())
            sprite->Owner().rotation += rotation * static_cast<float>(Clock::FixedStep);
}

void BallController::OnContactBegin(const Contact&) { rotation = rotation == 90 ? -90 : 90; }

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
