/*
 * Counts down the hits still needed and lets the ball finish the level once none remain.
 * RemoveOneCollision lowers the count and changes the gate's look at zero, while OnAreaEntered
 * tests that same count before it ends the level.
 */
#include "level/GateController.h"
#include "audio/SoundManager.h"
#include "core/Instance.h"
#include "core/Routine.h"
#include "core/render/SpriteRenderer.h"
#include "flow/GameManager.h"
#include "level/LevelController.h"

namespace brimoza {

GateController* GateController::Instance() { return FindInstance<GateController>(); }

void GateController::OnFirstFrame()
{
    // Written directly rather than through ShowCount, so the starting number does not pulse.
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

void GateController::ShowCount(const std::string& shown)
{
    Label* text = RemainingText.Get();
    // Unchanged text returns early, so repeated calls with "0" do not pulse again.
    if (!text || text->text == shown)
        return;
    text->text = shown;
    if (Animator* pulse = text->Owner().Get<Animator>())
        pulse->Fire("Pulse");
}

void GateController::RemoveOneCollision()
{
    // Hits after zero take the count to -1 and below; the label stays at "0", and m_looksOpen
    // keeps the burst from playing twice.
    --TotalCollisions;
    if (TotalCollisions > 0) {
        ShowCount(std::to_string(TotalCollisions));
        return;
    }
    if (SpriteRenderer* sprite = Owner().Get<SpriteRenderer>())
        sprite->colour = colours::White;
    if (Label* text = RemainingText.Get())
        text->colour = DarkColor;
    ShowCount("0");
    if (!m_looksOpen)
        if (ParticleEffect* burst = openParticleSystem.Get())
            burst->Play();
    m_looksOpen = true;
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
    LevelController* level = LevelController::Instance();
    // A ball lost already (stopped by a killer, or off the screen) does not win on its way out.
    if (other.tag != "Player" || TotalCollisions > 0 || (level && level->HasOutcome()))
        return;
    GameManager* game = GameManager::Instance();
    if (game && game->SpeedRun && level)
        level->PauseTimer = true;
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayCollectSound();
    Close();
    // Set before the panel is shown; BallController::OnLeftView returns once this is true, so a
    // ball leaving the view now cannot fail the level.
    if (level)
        level->LevelEnded = true;
    World().DestroyAfter(other, 0.1);
    if (level)
        level->ShowLevelCompletePanel();
}

}
