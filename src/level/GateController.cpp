#include "level/GateController.h"
#include "audio/SoundManager.h"
#include "core/Instance.h"
#include "core/render/SpriteRenderer.h"
#include "flow/GameManager.h"
#include "level/LevelController.h"

namespace brimoza {

GateController* GateController::Instance() { return FindInstance<GateController>(); }

void GateController::OnFirstFrame()
{
    if (Label* text = RemainingText.Get())
        text->text = std::to_string(TotalCollisions);
    animator = HandleTo(Owner().Get<Animator>());
    StartRoutine(OpenGateWithDelay(0.5f));
}

Routine GateController::OpenGateWithDelay(float seconds)
{
    co_await GameSeconds(seconds);
    Open();
}

void GateController::Open()
{
    if (Animator* live = animator.Get())
        live->Fire("Open");
}

void GateController::Close()
{
    if (Animator* live = animator.Get())
        live->Fire("Close");
}

void GateController::RemoveOneCollision()
{
    --TotalCollisions;
    Label* text = RemainingText.Get();
    if (TotalCollisions > 0) {
        if (text)
            text->text = std::to_string(TotalCollisions);
        return;
    }
    if (SpriteRenderer* sprite = Owner().Get<SpriteRenderer>())
        sprite->colour = colours::White;
    if (text) {
        text->colour = DarkColor;
        text->text = "0";
    }
}

void GateController::Invisible(bool state)
{
    if (SpriteRenderer* sprite = Owner().Get<SpriteRenderer>())
        sprite->colour.a = state ? 0 : 1;
    if (Label* text = RemainingText.Get())
        text->colour.a = state ? 0 : 1;
}

void GateController::OnAreaEntered(Entity& other)
{
    if (other.tag != "Player" || TotalCollisions > 0)
        return;
    LevelController* level = LevelController::Instance();
    GameManager* game = GameManager::Instance();
    if (game && game->SpeedRun && level)
        level->PauseTimer = true;
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayCollectSound();
    Close();
    if (level)
        level->LevelEnded = true;
    World().DestroyAfter(other, 0.1);
    if (level)
        level->ShowLevelCompletePanel();
}

}
