/*
 * Supplies one factory per skin; a ball is built when a factory is called with a runtime and a
 * parent. MakeBall combines the skin's sprite and speed with the shared physics settings, then
 * adds a trail if effects are on.
 */
#include "scenes/BallTemplates.h"
#include "core/Animator.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/physics/Body.h"
#include "core/physics/CircleCollider.h"
#include "core/render/SpriteRenderer.h"
#include "core/render/Trail.h"
#include "level/BallController.h"
#include "level/CollisionLayers.h"
#include "level/LevelFile.h"
#include "scenes/Art.h"

namespace brimoza {

namespace {
// Must agree with the number of skins in the art: ids beyond it would be reported and drawn as the
// first skin.
constexpr int SkinCount = 6;

// A faint wake in the skin's own colour, drawn under the ball.
void AddTrail(Entity& ball, const SpriteRenderer& look)
{
    Trail& trail = ball.Add<Trail>();
    // A skin's first shape is its rim or outermost layer, which supplies the trail's colour. A
    // missing or empty sprite falls back to white.
    Colour skin = look.sprite && !look.sprite->shapes.empty() ? look.sprite->shapes.front().colour : colours::White;
    trail.colour = skin.WithAlpha(0.3f);
    // Four fifths of the ball's diameter, so the wake stays narrower than the ball.
    trail.width = BallRadius * 1.6f;
    trail.order = look.order - 1;
}

// No gravity, no drag, no friction and perfectly elastic bounces: the ball flies straight and keeps
// its speed, so a launch always takes the same path.
Entity& MakeBall(Runtime& runtime, Entity* parent, int id, Effects effects)
{
    Entity& ball = runtime.Create("Ball", parent);
    ball.tag = "Player";
    SpriteRenderer& sprite = ball.Add<SpriteRenderer>();
    sprite.sprite = art::BallSkin(id);
    sprite.size = { BallRadius * 2, BallRadius * 2 };
    sprite.order = 10;
    Animator& animator = ball.Add<Animator>();
    animator.usesRealTime = false;
    animator.scalesPictureOnly = true;
    animator.clips["Open"] = Clip { .duration = 0.25, .scale = Clip::Between(0.6f, 1) };
    animator.clips["Close"] = Clip { .duration = 0.5, .scale = Clip::To(0) };
    Body& body = ball.Add<Body>();
    // With a mass of 1, the skin's launch impulse equals its launch speed.
    body.SetMass(1);
    body.SetGravityScale(0);
    body.SetBullet(true);
    body.SetFixedRotation(true);
    CircleCollider& collider = ball.Add<CircleCollider>();
    collider.SetRadius(BallRadius);
    collider.SetRestitution(1);
    collider.SetFriction(0);
    collider.SetCategory(layers::Ball);
    collider.SetCollidesWith(layers::BallMeets);
    ball.Add<BallController>().speed = art::BallSkinSpeed(id);
    // Comes after the sprite and its order are set, because AddTrail reads both.
    if (effects == Effects::On)
        AddTrail(ball, sprite);
    return ball;
}
}

std::vector<Template> BallTemplates(Effects effects)
{
    std::vector<Template> skins;
    // The id and effects are captured by value, since the factory runs after this loop and
    // function have ended.
    for (int id = 0; id < SkinCount; ++id)
        skins.push_back([id, effects](Runtime& runtime, Entity* parent) -> Entity& { return MakeBall(runtime, parent, id, effects); });
    return skins;
}

}
