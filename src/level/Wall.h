#pragma once
// A wall of the level. Ordinary walls count the ball's hits down and break at zero; killer walls end
// the level; trigger walls turn into a pass-through ghost shortly after a hit and turn solid again
// once the ball has passed through. Every counted hit also counts the gate down.
#include "core/Colour.h"
#include "core/Component.h"
#include "core/Entity.h"
#include "core/physics/BoxCollider.h"
#include "core/render/ParticleEffect.h"
#include "core/render/SpriteRenderer.h"
#include "core/ui/Label.h"

namespace brimoza {

class ScreenShake;
class WallMover;

class Wall : public Component {
public:
    int TotalCollistions { 1 };
    Handle<Label> CollisionsRemainingText;
    float DestroyTime { 0.1f };
    Handle<ParticleEffect> DestroyParticleSystem;
    Handle<SpriteRenderer> WallSprite;
    bool isKiller { false };
    bool isMoveable { false };
    Handle<WallMover> wallMover;
    bool TriggerWall { false };
    bool isVisible { true };
    float ColorChangetimer { 0.3f };
    static constexpr Colour OriginalColor = Colour::FromBytes(238, 111, 78, 255);
    static constexpr Colour TriggerColor = Colour::FromBytes(82, 82, 82, 100);
    // The mark of the wall's kind drawn over WallSprite in its own colour (a door's dashed edge): it
    // stays as a door opens and shuts, and breaks and hides with the wall.
    Handle<SpriteRenderer> markSprite;
    // The camera's shake on a killer hit, when the level has one: set by its builder, so that no
    // killer hit searches the scene for one (with less motion or without effects there is none).
    Handle<ScreenShake> screenShake;

    void Invisible(bool state);

    void OnFirstFrame() override;
    void OnContactBegin(const Contact& contact) override;
    void OnAreaEntered(Entity& other) override;
    void OnAreaLeft(Entity& other) override;

private:
    Routine WaitAndSetTrigger(float seconds);
    void TriggerHit();
    void KillerHit();
    void OrdinaryHit();
    void Kill();
    void ShowCount();
    void StopMover();
    void SetSpriteColour(Colour colour);
    BoxCollider* Collider() const { return Owner().Get<BoxCollider>(); }
};

}
