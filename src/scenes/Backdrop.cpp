/*
 * Assembles the camera entity and, as its child, one backdrop entity carrying the sky picture, the
 * drifting motes and the Background that holds handles to both. The picture and the motes are
 * added first because the handles are taken from them.
 */
#include "scenes/Backdrop.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/render/Camera.h"
#include "core/render/ParticleEffect.h"
#include "core/render/SpriteRenderer.h"
#include "level/LevelFile.h"
#include "panels/Background.h"
#include "scenes/Art.h"
#include "scenes/LevelWorld.h"
#include "scenes/Palette.h"

namespace brimoza {

namespace {
constexpr int BackdropOrder = -100;

// Faint motes that drift slowly upwards: cool ones in the default theme, warm ones in the colour
// themes.
Gradient Motes(Colour colour)
{
    // Transparent at both ends and strongest at 0.3, so motes neither pop up nor vanish at once.
    return { { { 0, colour.WithAlpha(0) }, { 0.3f, colour.WithAlpha(0.35f) }, { 1, colour.WithAlpha(0) } } };
}

ParticleEffect& AddDrift(Entity& backdrop, Sky sky)
{
    ParticleEffect& drift = backdrop.Add<ParticleEffect>();
    drift.loops = true;
    drift.rate = 6;
    drift.burstCount = 0;
    drift.area = { ViewHalfWidth * 2, ViewHalfHeight * 2 };
    drift.direction = { 0, 1 };
    drift.spreadDegrees = 40;
    drift.speedMin = 0.15f;
    drift.speedMax = 0.45f;
    drift.sizeMin = 0.05f;
    drift.sizeMax = 0.12f;
    drift.lifeMin = 4;
    drift.lifeMax = 7;
    // One above the sky picture, which would otherwise cover the motes.
    drift.order = BackdropOrder + 1;
    drift.sprite = art::Spark();
    drift.SetGradient(Motes(palette::Muted));
    // A still sky gets the same effect, set up in full, but it is not started when shown.
    drift.playWhenShown = sky == Sky::Drifting;
    return drift;
}
}

Entity& BuildSkyCamera(Runtime& runtime, Sky sky)
{
    Entity& camera = runtime.Create("MainCamera");
    camera.Add<Camera>().halfHeight = CameraHalfHeight;
    Entity& backdrop = runtime.Create("Backdrop", &camera);
    SpriteRenderer& picture = backdrop.Add<SpriteRenderer>();
    picture.sprite = art::Backdrop();
    picture.size = { ViewHalfWidth * 2, ViewHalfHeight * 2 };
    picture.order = BackdropOrder;
    Background& background = backdrop.Add<Background>();
    background.BackgroundSprite = HandleTo(picture);
    background.particleSystem = HandleTo(AddDrift(backdrop, sky));
    // The first gradient repeats the one AddDrift sets, so the default look is the same from
    // either place.
    background.Gradients = { Motes(palette::Muted), Motes(Colour::FromBytes(255, 206, 170)) };
    return camera;
}

}
