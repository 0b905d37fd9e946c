/*
 * Turns the ball's collisions into a wall's sounds, count, colour and end. A solid contact goes to
 * one of three handlers, chosen by TriggerWall, isVisible and isKiller, while the area events
 * serve walls whose collider lets the ball through. A trigger wall uses both: a contact clears
 * isVisible, a delayed routine makes the collider an area, and leaving that area makes it solid
 * again. Trigger and ordinary hits lower TotalCollistions and the gate's count together; killer
 * hits lower neither.
 */
#include "level/Wall.h"
#include "audio/SoundManager.h"
#include "core/Entity.h"
#include "core/Routine.h"
#include "core/Runtime.h"
#include "core/physics/Contact.h"
#include "level/BallController.h"
#include "level/GateController.h"
#include "level/LevelController.h"
#include "level/ScreenShake.h"
#include "level/WallMover.h"

namespace brimoza {

namespace {
bool IsBall(const Entity& other) { return other.tag == "Player"; }

// A killer touched after the level was won (the ball on its way into the gate) or lost is no second
// outcome: no sound, no stop, no failure.
bool LevelIsOver()
{
    // With no level controller the level counts as still running, so a killer still acts.
    LevelController* level = LevelController::Instance();
    return level && level->HasOutcome();
}
}

void Wall::SetSpriteColour(Colour colour)
{
    if (SpriteRenderer* sprite = WallSprite.Get())
        sprite->colour = colour;
}

// Only walls that break at zero show a count, so it never goes below zero.
void Wall::ShowCount()
{
    if (Label* text = CollisionsRemainingText.Get())
        text->text = std::to_string(TotalCollistions);
}

void Wall::StopMover()
{
    if (!isMoveable)
        return;
    if (WallMover* mover = wallMover.Get())
        mover->StopMovement();
}

void Wall::OnFirstFrame()
{
    ShowCount();
    if (!TriggerWall)
        return;
    if (isVisible) {
        SetSpriteColour(OriginalColor);
    } else {
        SetSpriteColour(TriggerColor);
        // A trigger wall that starts with isVisible false is a ghost from the first frame, with no
        // hit needed.
        if (BoxCollider* box = Collider())
            box->SetArea(true);
    }
}

// Changes looks only: the collider and isVisible stay as they are, so a hidden wall still takes
// hits.
void Wall::Invisible(bool state)
{
    if (SpriteRenderer* sprite = Owner().Get<SpriteRenderer>())
        sprite->colour.a = state ? 0 : 1;
    if (Label* text = CollisionsRemainingText.Get())
        text->colour.a = state ? 0 : 1;
    if (SpriteRenderer* mark = markSprite.Get())
        mark->visible = !state;
}

Routine Wall::WaitAndSetTrigger(float seconds)
{
    co_await GameSeconds(seconds);
    SetSpriteColour(TriggerColor);
    if (BoxCollider* box = Collider())
        box->SetArea(true);
}

void Wall::OnContactBegin(const Contact& contact)
{
    Entity* other = contact.other.Get();
    if (!other || !IsBall(*other))
        return;
    // Until its routine has run, a trigger wall just hit is still solid but no longer isVisible,
    // so another contact falls to the killer or ordinary branch.
    if (TriggerWall && isVisible)
        TriggerHit();
    else if (isKiller)
        KillerHit();
    else
        OrdinaryHit();
}

void Wall::TriggerHit()
{
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayToggleWallSound();
    StartRoutine(WaitAndSetTrigger(ColorChangetimer));
    isVisible = false;
    --TotalCollistions;
    if (GateController* gate = GateController::Instance())
        gate->RemoveOneCollision();
    ShowCount();
}

// Both killer paths end here; they check LevelIsOver first, because nothing in here stops a second
// failure.
void Wall::Kill()
{
    if (ScreenShake* shake = screenShake.Get())
        shake->Shake();
    if (BallController* ball = BallController::Instance()) {
        ball->StopBall();
        ball->Close();
    }
    if (LevelController* level = LevelController::Instance())
        level->LevelFailed();
}

void Wall::KillerHit()
{
    if (LevelIsOver())
        return;
    if (BoxCollider* box = Collider())
        box->SetEnabled(false);
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayDeathSound();
    Kill();
    StopMover();
}

void Wall::OrdinaryHit()
{
    LevelController* level = LevelController::Instance();
    float pitch = level ? level->SoundPitch() : 0.5f;
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayWallCollisionSound(pitch);
    if (level)
        level->SoundPitch(pitch + 0.1f);
    --TotalCollistions;
    if (GateController* gate = GateController::Instance())
        gate->RemoveOneCollision();
    // With TotalCollistions at 2, the first hit leaves 1 and only updates the text; the second
    // leaves 0 and goes on to break the wall.
    if (TotalCollistions != 0) {
        ShowCount();
        return;
    }
    StopMover();
    // The entity lives on for DestroyTime, so the collider goes off now to keep the ball from
    // hitting a broken wall.
    if (BoxCollider* box = Collider())
        box->SetEnabled(false);
    SetSpriteColour(colours::White.WithAlpha(0));
    if (SpriteRenderer* mark = markSprite.Get())
        mark->visible = false;
    if (ParticleEffect* burst = DestroyParticleSystem.Get())
        burst->Play();
    World().DestroyAfter(Owner(), DestroyTime);
}

void Wall::OnAreaEntered(Entity& other)
{
    if (!IsBall(other))
        return;
    // Entering a ghost only plays the sound; it turns solid in OnAreaLeft, not around the ball.
    if (TriggerWall && !isVisible) {
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlayToggleWallSound();
        return;
    }
    if (!isKiller || LevelIsOver())
        return;
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayDeathSound();
    StopMover();
    if (BoxCollider* box = Collider())
        box->SetEnabled(false);
    Kill();
}

void Wall::OnAreaLeft(Entity& other)
{
    if (!IsBall(other) || !TriggerWall || isVisible)
        return;
    isVisible = true;
    SetSpriteColour(OriginalColor);
    if (BoxCollider* box = Collider())
        box->SetArea(false);
}

}
