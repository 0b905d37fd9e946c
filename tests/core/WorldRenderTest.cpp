/*
 * Checks the camera, sprites, particles and drawn frames of the world against numbers that can be
 * worked out by hand from a screen of 540 by 960 reference pixels. Small helpers put a camera, a
 * sprite or a particle burst with known settings into a Runtime. Geometry is asked for directly,
 * while view notices and particle ageing need frames to be run first. The picture tests draw a
 * frame and sample pixels at places found through the camera, so they rest on the mapping tests
 * near the top.
 */
#include "core/DebugLog.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/render/Camera.h"
#include "core/render/ParticleEffect.h"
#include "core/render/Renderer.h"
#include "core/render/Screenshot.h"
#include "core/render/SpriteLibrary.h"
#include "core/render/SpriteRenderer.h"
#include "support/Picture.h"
#include "support/TestWorld.h"
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace brimoza {
namespace {

using testing::InMemoryConfig;
using testing::RunFrames;
using testing::RunSeconds;

constexpr Colour Red = Colour::FromBytes(220, 40, 40);
constexpr Colour Blue = Colour::FromBytes(40, 60, 230);
// 100 reference pixels per world unit: the screen is 5.4 by 9.6 world units.
constexpr float HundredPixels = 4.8f;

// The runtime owns the entity, so the reference is good only while both live. With the default
// half height, 480 pixels cover 4.8 units, which makes one world unit 100 pixels.
Camera& MakeCamera(Runtime& runtime, Vec2 centre = {}, float halfHeight = HundredPixels)
{
    Entity& entity = runtime.Create("Camera");
    entity.SetPosition({ centre.x, centre.y, 0 });
    Camera& camera = entity.Add<Camera>();
    camera.halfHeight = halfHeight;
    return camera;
}

// Size is in world units before the owner's scale and rotation apply, and `at` is the middle of
// the sprite, not a corner.
SpriteRenderer& MakeSprite(Runtime& runtime, Vec2 at, Vec2 size, Colour colour = Red, int order = 0)
{
    Entity& entity = runtime.Create("Sprite");
    entity.SetPosition({ at.x, at.y, 0 });
    SpriteRenderer& sprite = entity.Add<SpriteRenderer>();
    sprite.size = size;
    sprite.colour = colour;
    sprite.order = order;
    return sprite;
}

// The tolerance is absolute and serves both units in use here: a thousandth of a pixel or a
// thousandth of a world unit.
void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// World y grows upwards and screen y downwards. With half height 9.6 a unit is 480 / 9.6 = 50
// pixels, so from a camera at (10, -3) the point (12, -2) lands at x = 270 + 2 * 50 = 370 and y =
// 480 - 1 * 50 = 430.
struct MappingCase {
    const char* name;
    Vec2 cameraCentre;
    float halfHeight;
    Vec2 world;
    Vec2 screen;
};

// GoogleTest finds this by argument lookup when it prints a parameter; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const MappingCase& test, std::ostream* out) { *out << test.name; }

class WorldRenderCamera : public ::testing::TestWithParam<MappingCase> { };

TEST_P(WorldRenderCamera, MapsWorldToReferencePixelsAndBack)
{
    Runtime runtime(InMemoryConfig());
    const MappingCase& point = GetParam();
    Camera& camera = MakeCamera(runtime, point.cameraCentre, point.halfHeight);

    ExpectNear(camera.WorldToScreen(point.world), point.screen);
    ExpectNear(camera.ScreenToWorld(point.screen), point.world);
    // The odd offset gives a point away from the tabled ones, so the two mappings must undo each
    // other and not just agree at chosen places.
    ExpectNear(camera.ScreenToWorld(camera.WorldToScreen(point.world + Vec2 { 0.37f, -1.91f })), point.world + Vec2 { 0.37f, -1.91f });
}

// The name of a case becomes part of the test's name, so names must be unique within the table and
// made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(WorldRenderPoints, WorldRenderCamera,
    ::testing::Values(MappingCase { "Centre", {}, HundredPixels, { 0, 0 }, { 270, 480 } },
        MappingCase { "TopRightCorner", {}, HundredPixels, { 2.7f, 4.8f }, { 540, 0 } },
        MappingCase { "BottomLeftCorner", {}, HundredPixels, { -2.7f, -4.8f }, { 0, 960 } },
        MappingCase { "UpIsUpTheScreen", {}, HundredPixels, { 1, 2 }, { 370, 280 } },
        MappingCase { "MovedCameraCentre", { 10, -3 }, 9.6f, { 10, -3 }, { 270, 480 } },
        MappingCase { "MovedCameraHalfZoom", { 10, -3 }, 9.6f, { 12, -2 }, { 370, 430 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorldRenderCamera, ViewFollowsTheScreenShape)
{
    Runtime runtime(InMemoryConfig());
    Camera& camera = MakeCamera(runtime, { 1, 1 }, 8);

    // Only the half height is set; the half width follows from the screen shape: 8 * 540 / 960 =
    // 4.5.
    WorldRect view = camera.View();

    ExpectNear(view.min, { 1 - 4.5f, 1 - 8 });
    ExpectNear(view.max, { 1 + 4.5f, 1 + 8 });
}

TEST(WorldRenderCamera, MainCameraIsTheFirstShownOneAndStaysUntilItGoes)
{
    Runtime runtime(InMemoryConfig());
    EXPECT_EQ(MainCamera(), nullptr);
    // Made first but hidden, so it is passed over at first and later shows whether an earlier
    // camera can take the place back.
    Camera& hidden = MakeCamera(runtime);
    hidden.Owner().Hide();
    Camera& shown = MakeCamera(runtime);
    Camera& third = MakeCamera(runtime);

    EXPECT_EQ(MainCamera(), &shown);
    hidden.Owner().Show();
    // A camera made earlier does not push out the current one when it is shown; the choice is made
    // anew only when the current one goes.
    EXPECT_EQ(MainCamera(), &shown);
    shown.Owner().Hide();
    // The choice goes by order of making, not of showing: this camera was shown after the third
    // one was already there, and still wins.
    EXPECT_EQ(MainCamera(), &hidden);
    // No frame is run between the destroy and the check, so a destroyed camera must stop being the
    // main one at once.
    runtime.Destroy(hidden.Owner());
    EXPECT_EQ(MainCamera(), &third);
}

TEST(WorldRenderCamera, HalfHeightNotAboveZeroIsReportedAndTheDefaultUsed)
{
    Runtime runtime(InMemoryConfig());
    // A half height of 0 would mean dividing by zero when units are turned into pixels, so the
    // default must step in before the mapping.
    Camera& camera = MakeCamera(runtime, {}, 0);

    ExpectNear(camera.WorldToScreen({ 0, Camera::DefaultHalfHeight }), { 270, 0 });
    // Called for its side effect: it is a second use of the bad value, and the count below proves
    // that the complaint is still logged once.
    camera.View();

    EXPECT_TRUE(runtime.Log().Contains("Camera on \"Camera\": halfHeight must be above 0, got 0; using 5"));
    EXPECT_EQ(std::count_if(runtime.Log().Lines().begin(), runtime.Log().Lines().end(),
                  [](const std::string& line) { return line.find("halfHeight") != std::string::npos; }),
        1);
}

// The sprite starts at `at` with the given size and a rotation in degrees; `change` then alters it
// or its world, and may be null when the placing alone decides the result.
struct SightCase {
    const char* name;
    Vec2 at;
    Vec2 size;
    float rotation;
    std::function<void(SpriteRenderer&)> change;
    bool seen;
};

void PrintTo(const SightCase& test, std::ostream* out) { *out << test.name; }

class WorldRenderSight : public ::testing::TestWithParam<SightCase> { };

// What counts is the sprite's extent after scale and rotation against the view's edge at 4.5. At x
// = 4.8 with width 1 the left side is at 4.3 and it is seen; at x = 5 it is at 4.5, and merely
// touching does not count. The bar at 5.4 reaches back to 4.4 lying flat, but only to 5.3 when
// turned by 90 degrees. No frame is run, so the answer must come from the present state.
TEST_P(WorldRenderSight, SpriteIsVisibleOnlyWhenDrawnInsideTheView)
{
    Runtime runtime(InMemoryConfig());
    // The view reaches 4.5 to each side and 8 up and down.
    MakeCamera(runtime, {}, 8);
    SpriteRenderer& sprite = MakeSprite(runtime, GetParam().at, GetParam().size);
    sprite.Owner().SetRotation(GetParam().rotation);
    if (GetParam().change)
        GetParam().change(sprite);

    EXPECT_EQ(sprite.IsVisibleToCamera(), GetParam().seen);
}

INSTANTIATE_TEST_SUITE_P(WorldRenderCases, WorldRenderSight,
    ::testing::Values(SightCase { "Inside", { 1, 1 }, { 1, 1 }, 0, nullptr, true },
        SightCase { "OverTheEdge", { 4.8f, 0 }, { 1, 1 }, 0, nullptr, true },
        SightCase { "TouchingTheEdge", { 5, 0 }, { 1, 1 }, 0, nullptr, false },
        SightCase { "LongAcrossTheEdge", { 5.4f, 0 }, { 2, 0.2f }, 0, nullptr, true },
        SightCase { "TurnedAwayFromTheEdge", { 5.4f, 0 }, { 2, 0.2f }, 90, nullptr, false },
        SightCase { "SmallJustOutside", { 5.4f, 0 }, { 1, 1 }, 0, nullptr, false },
        SightCase { "ScaledUpAcrossTheEdge", { 5.4f, 0 }, { 1, 1 }, 0, [](SpriteRenderer& s) { s.Owner().SetScale({ 2, 2, 1 }); }, true },
        SightCase { "BelowTheScreen", { 0, -9 }, { 1, 1 }, 0, nullptr, false },
        SightCase { "ObjectHidden", { 0, 0 }, { 1, 1 }, 0, [](SpriteRenderer& s) { s.Owner().Hide(); }, false },
        SightCase { "RendererInvisible", { 0, 0 }, { 1, 1 }, 0, [](SpriteRenderer& s) { s.visible = false; }, false },
        SightCase { "NoCamera", { 0, 0 }, { 1, 1 }, 0, [](SpriteRenderer& s) { s.World().Destroy(MainCamera()->Owner()); }, false }),
    [](const auto& info) { return std::string(info.param.name); });

// Counts what the object heard; lives outside the object so it can be read after the object is freed.
struct Hearing {
    int leftView { 0 };
    // Taken at the time of the notice, since the owner may be gone by the time the test looks.
    bool ownerWasDestroyed { false };
};

// Passes the notices on to a Hearing it does not own. The pointer must be set before the first
// notice, as the handler uses it without a check.
struct ViewListener : Component {
    Hearing* hearing { nullptr };
    void OnLeftView() override
    {
        ++hearing->leftView;
        // Asking the owner here also shows that the object is still usable during the notice, even
        // when it was destroyed to cause it.
        hearing->ownerWasDestroyed = Owner().IsDestroyed();
    }
};

// One way for a sprite to drop out of view, together with whether the listener should find its
// owner already marked as destroyed at that moment.
struct LeaveCase {
    const char* name;
    std::function<void(SpriteRenderer&)> leave;
    bool destroyed;
};

void PrintTo(const LeaveCase& test, std::ostream* out) { *out << test.name; }

class WorldRenderViewTest : public ::testing::TestWithParam<LeaveCase> { };

// The ways out differ in what changes: the sprite, its owner, a parent, the camera, or the
// object's very existence. In the camera case the sprite itself is never touched, so watching for
// sprite movement alone would miss it.
TEST_P(WorldRenderViewTest, SpriteThatLeavesTheViewIsToldOnce)
{
    Runtime runtime(InMemoryConfig());
    MakeCamera(runtime);
    SpriteRenderer& ball = MakeSprite(runtime, { 0, 0 }, { 0.5f, 0.5f });
    Hearing hearing;
    ball.Owner().Add<ViewListener>().hearing = &hearing;
    // The sprite must first have been seen, because leaving is a change from seen to unseen. The
    // check that follows makes sure that being in view gives no notice of its own.
    RunFrames(runtime, 2);
    ASSERT_EQ(hearing.leftView, 0);

    // From here on `ball` may refer to a destroyed component, so the checks below read only the
    // Hearing.
    GetParam().leave(ball);
    runtime.RunFrame(testing::Frame);
    // The notice is due within the very next frame; the further frames show that staying out does
    // not repeat it.
    EXPECT_EQ(hearing.leftView, 1);
    RunFrames(runtime, 3);

    EXPECT_EQ(hearing.leftView, 1);
    EXPECT_EQ(hearing.ownerWasDestroyed, GetParam().destroyed);
}

INSTANTIATE_TEST_SUITE_P(WorldRenderWays, WorldRenderViewTest,
    ::testing::Values(LeaveCase { "MovedOut", [](SpriteRenderer& s) { s.Owner().SetPosition({ 0, 5.1f, 0 }); }, false },
        LeaveCase { "ObjectHidden", [](SpriteRenderer& s) { s.Owner().Hide(); }, false },
        LeaveCase { "ParentHidden", [](SpriteRenderer& s) { s.Owner().SetParent(&s.World().Create("Hidden")); s.Owner().Parent()->Hide(); }, false },
        LeaveCase { "RendererInvisible", [](SpriteRenderer& s) { s.visible = false; }, false },
        LeaveCase { "CameraMovedAway", [](SpriteRenderer&) { MainCamera()->Owner().SetPosition({ 20, 0, 0 }); }, false },
        LeaveCase { "Destroyed", [](SpriteRenderer& s) { s.World().Destroy(s.Owner()); }, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorldRenderViewTest, ComingBackIntoViewArmsItAgain)
{
    Runtime runtime(InMemoryConfig());
    MakeCamera(runtime);
    SpriteRenderer& ball = MakeSprite(runtime, { 0, 0 }, { 0.5f, 0.5f });
    Hearing hearing;
    ball.Owner().Add<ViewListener>().hearing = &hearing;
    runtime.RunFrame(testing::Frame);

    // The view reaches 2.7 to each side, so 4 is out (first notice), 0 is back in, 4 is out again
    // (second) and 5 is still out, which adds nothing.
    for (float x : { 4.0f, 0.0f, 4.0f, 5.0f }) {
        ball.Owner().SetPosition({ x, 0, 0 });
        runtime.RunFrame(testing::Frame);
    }

    EXPECT_EQ(hearing.leftView, 2);
}

TEST(WorldRenderViewTest, AListenerThatJoinsLaterHearsItsSpriteLeave)
{
    Runtime runtime(InMemoryConfig());
    MakeCamera(runtime);
    SpriteRenderer& wall = MakeSprite(runtime, { 0, 0 }, { 0.5f, 0.5f });
    RunFrames(runtime, 2);
    Hearing hearing;
    // The sprite has already been in view for two frames here, so whether it is watched cannot be
    // settled once and for all when the sprite is made.
    wall.Owner().Add<ViewListener>().hearing = &hearing;
    runtime.RunFrame(testing::Frame);

    wall.Owner().SetPosition({ 9, 0, 0 });
    runtime.RunFrame(testing::Frame);

    EXPECT_EQ(hearing.leftView, 1);
}

TEST(WorldRenderViewTest, ASpriteBuiltHiddenIsWatchedOnceItsObjectIsShown)
{
    Runtime runtime(InMemoryConfig());
    MakeCamera(runtime);
    Entity* ball = nullptr;
    Hearing hearing;
    runtime.Build([&] {
        ball = &runtime.Create("Ball");
        // Hidden before its components are added, so they start life on an object that is not
        // shown.
        ball->Hide();
        ball->Add<SpriteRenderer>().size = { 0.5f, 0.5f };
        ball->Add<ViewListener>().hearing = &hearing;
    });
    RunFrames(runtime, 2);
    ball->Show();
    // Gives the shown sprite frames in which it can be seen; moved away before that, it would
    // count as never seen and no notice would be due.
    RunFrames(runtime, 2);

    ball->SetPosition({ 9, 0, 0 });
    runtime.RunFrame(testing::Frame);

    EXPECT_EQ(hearing.leftView, 1);
}

// One sprite is beyond the top edge (7 - 0.25 is above 4.8), the other is inside but not visible.
// Hiding, moving and destroying them all end without a notice, as neither was ever in view. Both
// listeners share one Hearing, so a stray call from either makes the count wrong.
TEST(WorldRenderViewTest, SpriteNeverSeenIsNeverTold)
{
    Runtime runtime(InMemoryConfig());
    MakeCamera(runtime);
    SpriteRenderer& outside = MakeSprite(runtime, { 0, 7 }, { 0.5f, 0.5f });
    SpriteRenderer& unseen = MakeSprite(runtime, { 0, 0 }, { 0.5f, 0.5f });
    unseen.visible = false;
    Hearing hearing;
    outside.Owner().Add<ViewListener>().hearing = &hearing;
    unseen.Owner().Add<ViewListener>().hearing = &hearing;
    RunFrames(runtime, 2);

    outside.Owner().SetPosition({ 9, 7, 0 });
    unseen.Owner().Hide();
    runtime.RunFrame(testing::Frame);
    runtime.Destroy(outside.Owner());
    runtime.Destroy(unseen.Owner());
    RunFrames(runtime, 2);

    EXPECT_EQ(hearing.leftView, 0);
}

TEST(WorldRenderViewTest, WithoutACameraNothingIsSeenAndNothingBreaks)
{
    Runtime runtime(InMemoryConfig());
    // In the middle of the world, where a default camera would show it, so the missing camera is
    // the one reason it is not seen.
    SpriteRenderer& ball = MakeSprite(runtime, { 0, 0 }, { 0.5f, 0.5f });
    Hearing hearing;
    ball.Owner().Add<ViewListener>().hearing = &hearing;
    runtime.RunFrame(testing::Frame);

    EXPECT_FALSE(ball.IsVisibleToCamera());
    runtime.Destroy(ball.Owner());
    RunFrames(runtime, 2);
    EXPECT_EQ(hearing.leftView, 0);
}

// The settings that the particle tests reckon with: 40 particles straight up with a spread of 90
// degrees in all, so 45 to each side, living half a second to one second. Tests override single
// fields before Play, since a burst takes its values at that moment.
ParticleEffect& MakeEffect(Runtime& runtime, Vec2 at = {})
{
    Entity& entity = runtime.Create("Burst");
    entity.SetPosition({ at.x, at.y, 0 });
    ParticleEffect& effect = entity.Add<ParticleEffect>();
    effect.burstCount = 40;
    effect.direction = { 0, 1 };
    effect.spreadDegrees = 90;
    effect.speedMin = 2;
    effect.speedMax = 4;
    effect.sizeMin = 0.1f;
    effect.sizeMax = 0.3f;
    effect.lifeMin = 0.5f;
    effect.lifeMax = 1;
    effect.gravity = { 0, -10 };
    return effect;
}

// Builds a whole new runtime on each call, so nothing but the seed and the frame count can link
// two bursts. The particles are returned by value because the effect ends with this function.
std::vector<Particle> BurstAfter(std::uint64_t seed, int frames)
{
    Runtime runtime(InMemoryConfig());
    ParticleEffect& effect = MakeEffect(runtime);
    effect.seed = seed;
    effect.Play();
    RunFrames(runtime, frames);
    return effect.Particles();
}

TEST(WorldRenderParticles, BurstIsTheSameOnEveryRunWithTheSameSeed)
{
    std::vector<Particle> first = BurstAfter(7, 10);
    std::vector<Particle> second = BurstAfter(7, 10);
    std::vector<Particle> otherSeed = BurstAfter(8, 10);

    // All 40 must still be alive after the ten frames, or the comparisons below could pass on two
    // empty lists.
    ASSERT_EQ(first.size(), 40u);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, otherSeed);
}

TEST(WorldRenderParticles, BurstLeavesWithinItsRangesAndFalls)
{
    Runtime runtime(InMemoryConfig());
    ParticleEffect& effect = MakeEffect(runtime, { 1, 2 });
    effect.Play();
    // A copy of the particles as they were born, before the frame moves them. No particle can die
    // within the 0.1 s that follows, as lives start at 0.5 s, so index i means the same particle
    // in both lists.
    std::vector<Particle> born = effect.Particles();
    runtime.RunFrame(0.1);

    ASSERT_EQ(born.size(), 40u);
    for (std::size_t i = 0; i < born.size(); ++i) {
        const Particle& start = born[i];
        float speed = start.velocity.Length();
        // The arguments are swapped on purpose: atan2(x, y) measures from straight up instead of
        // from the x axis, so (0, 1) gives 0 and (1, 1) gives 45 degrees.
        float fromUp = std::fabs(std::atan2(start.velocity.x, start.velocity.y)) * 180 / std::numbers::pi_v<float>;
        EXPECT_EQ(start.position, (Vec2 { 1, 2 }));
        EXPECT_TRUE(speed >= 2 - 1e-4f && speed <= 4 + 1e-4f) << speed;
        EXPECT_LE(fromUp, 45 + 1e-3f);
        EXPECT_TRUE(start.size >= 0.1f && start.size <= 0.3f) << start.size;
        EXPECT_TRUE(start.life >= 0.5f && start.life <= 1) << start.life;
        // Gravity of -10 over 0.1 s takes 1 from the upward speed, whatever that speed was.
        EXPECT_NEAR(effect.Particles()[i].velocity.y, start.velocity.y - 1, 1e-4f) << "0.1 s of gravity";
    }
}

TEST(WorldRenderParticles, AreaSpreadsWhereTheyStart)
{
    Runtime runtime(InMemoryConfig());
    ParticleEffect& effect = MakeEffect(runtime, { 1, 2 });
    // The area is centred on the owner: 4 by 2 around (1, 2) spans x from -1 to 3 and y from 1 to
    // 3.
    effect.area = { 4, 2 };

    effect.Play();

    // Starts inside out, beyond the box on both sides, so that the first particle sets all four
    // limits.
    Vec2 low { 9, 9 }, high { -9, -9 };
    for (const Particle& particle : effect.Particles()) {
        low = { std::min(low.x, particle.position.x), std::min(low.y, particle.position.y) };
        high = { std::max(high.x, particle.position.x), std::max(high.y, particle.position.y) };
    }
    EXPECT_TRUE(low.x >= -1 && high.x <= 3 && low.y >= 1 && high.y <= 3) << low.x << ", " << low.y << " to " << high.x << ", " << high.y;
    EXPECT_GT(high.x - low.x, 2) << "40 starts cover most of the box";
    EXPECT_GT(high.y - low.y, 1);
}

TEST(WorldRenderParticles, BurstDiesAfterItsLifetime)
{
    Runtime runtime(InMemoryConfig());
    ParticleEffect& effect = MakeEffect(runtime);
    effect.Play();
    // Just short of the shortest life, 0.5 s; the next stretch brings the total to 1.05 s, just
    // past the longest life of 1 s.
    RunSeconds(runtime, 0.45);
    EXPECT_EQ(effect.Particles().size(), 40u) << "none lives less than half a second";
    EXPECT_TRUE(effect.IsPlaying());

    RunSeconds(runtime, 0.6);

    EXPECT_TRUE(effect.Particles().empty());
    EXPECT_FALSE(effect.IsPlaying());
}

TEST(WorldRenderParticles, PausedGameFreezesThem)
{
    Runtime runtime(InMemoryConfig());
    ParticleEffect& effect = MakeEffect(runtime);
    effect.Play();
    // Set after Play, so the burst exists and only its ageing stops. The two seconds below are
    // twice the longest life; particles that aged in real time would all be gone.
    runtime.clock.timeScale = 0;
    std::vector<Particle> before = effect.Particles();

    RunSeconds(runtime, 2);

    EXPECT_EQ(effect.Particles(), before);
}

TEST(WorldRenderParticles, LoopingEmitterFlowsAtItsRateUntilStopped)
{
    Runtime runtime(InMemoryConfig());
    ParticleEffect& effect = MakeEffect(runtime);
    effect.burstCount = 0;
    effect.loops = true;
    effect.rate = 30;
    // Five seconds is longer than the two counts below take, so no particle dies between them and
    // the numbers show births alone.
    effect.lifeMin = effect.lifeMax = 5;
    effect.Play();

    RunSeconds(runtime, 1);
    // One either way is allowed because a birth may fall on either side of the last frame's edge.
    EXPECT_NEAR(static_cast<double>(effect.Particles().size()), 30, 1);
    effect.Stop();
    std::size_t atStop = effect.Particles().size();
    RunSeconds(runtime, 1);
    EXPECT_EQ(effect.Particles().size(), atStop);
    EXPECT_TRUE(effect.IsPlaying()) << "those in flight live on";
    // The last particle was born about 1 s in and dies by 6 s; this brings the total to 6.5 s.
    RunSeconds(runtime, 4.5);

    EXPECT_FALSE(effect.IsPlaying());
}

TEST(WorldRenderParticles, HidingStopsAndClearsThem)
{
    Runtime runtime(InMemoryConfig());
    ParticleEffect& effect = MakeEffect(runtime);
    effect.loops = true;
    effect.Play();
    RunFrames(runtime, 3);

    effect.Owner().Hide();
    // Shown again with no frame in between, so the clearing cannot count on a frame passing while
    // hidden. Even a looping effect stays stopped until Play is called again.
    effect.Owner().Show();
    RunFrames(runtime, 3);

    EXPECT_TRUE(effect.Particles().empty());
    EXPECT_FALSE(effect.IsPlaying());
}

TEST(WorldRenderParticles, ReplacedGradientColoursParticlesByAge)
{
    Runtime runtime(InMemoryConfig());
    ParticleEffect& effect = MakeEffect(runtime);
    effect.Play();
    RunFrames(runtime, 12);
    const Particle& particle = effect.Particles().front();
    float age = particle.age / particle.life;
    Colour before = effect.ColourOf(particle);

    // Given in the wrong order on purpose, to show that the keys are sorted. The new gradient
    // reaches particles already in flight: one that has lived 0.4 of its life is 0.4 of the way
    // from red to blue.
    effect.SetGradient({ { { 1, Blue }, { 0, Red } } });
    Colour after = effect.ColourOf(particle);

    EXPECT_NE(before, after);
    EXPECT_NEAR(after.r, Red.r + (Blue.r - Red.r) * age, 1e-5f);
    EXPECT_NEAR(after.b, Red.b + (Blue.b - Red.b) * age, 1e-5f);
    EXPECT_EQ(effect.ColourOverLifetime().keys.front().colour, Red) << "keys are kept in time order";
}

struct GradientCase {
    const char* name;
    float time;
    Colour expected;
};

void PrintTo(const GradientCase& test, std::ostream* out) { *out << test.name; }

class WorldRenderGradient : public ::testing::TestWithParam<GradientCase> { };

TEST_P(WorldRenderGradient, IsLinearBetweenKeysAndHeldOutside)
{
    // At 0.3 the colour is (0.3 - 0.2) / 0.4 = 0.25 of the way from black to white. At 0.9 it is
    // 0.75 of the way through the fade, which leaves an alpha of 0.25. Before the first key its
    // colour is held.
    Gradient gradient { { { 0.2f, colours::Black }, { 0.6f, colours::White }, { 1, colours::White.WithAlpha(0) } } };

    Colour colour = gradient.At(GetParam().time);

    // The colours are all greys, so red stands for green and blue as well; alpha is the one other
    // channel that changes.
    EXPECT_NEAR(colour.r, GetParam().expected.r, 1e-5f);
    EXPECT_NEAR(colour.a, GetParam().expected.a, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(WorldRenderTimes, WorldRenderGradient,
    ::testing::Values(GradientCase { "BeforeTheFirstKey", 0, colours::Black }, GradientCase { "AtTheFirstKey", 0.2f, colours::Black },
        GradientCase { "BetweenTheFirstKeys", 0.3f, { 0.25f, 0.25f, 0.25f, 1 } }, GradientCase { "AtTheMiddleKey", 0.6f, colours::White },
        GradientCase { "BetweenTheLastKeys", 0.9f, colours::White.WithAlpha(0.25f) }, GradientCase { "AtTheLastKey", 1, colours::White.WithAlpha(0) }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorldRenderParticles, BadSettingsAreReportedByName)
{
    Runtime runtime(InMemoryConfig());
    ParticleEffect& effect = MakeEffect(runtime);
    // Above the speedMax of 4 that MakeEffect sets. Bad settings are reported but do not stop the
    // effect: the full burst of 40 still comes out.
    effect.speedMin = 5;
    effect.SetGradient({ { { 1.5f, Red } } });

    effect.Play();

    EXPECT_TRUE(runtime.Log().Contains("ParticleEffect on \"Burst\": speedMin 5 is above speedMax 4"));
    EXPECT_TRUE(runtime.Log().Contains("ParticleEffect on \"Burst\": colourOverLifetime key time 1.5 is outside 0 to 1; held to that range"));
    // The key itself is pulled to 1, so what is read back agrees with the message.
    EXPECT_EQ(effect.ColourOverLifetime().keys.front().time, 1);
    EXPECT_EQ(effect.Particles().size(), 40u);
}

using testing::Picture;
using testing::Pixel;
using testing::PixelOf;

TEST(WorldRenderScreenshot, RedSpriteLandsWhereTheCameraSays)
{
    Runtime runtime(InMemoryConfig());
    // Off centre, so that a picture drawn without regard to the camera's position would fail the
    // samples below.
    Camera& camera = MakeCamera(runtime, { 0.5f, -0.5f });
    MakeSprite(runtime, { 1, 1 }, { 1, 1 });
    SpriteRenderer& bar = MakeSprite(runtime, { -1, -2 }, { 3, 0.4f });
    bar.Owner().SetRotation(45);
    runtime.RunFrame(testing::Frame);
    testing::TempFolder folder;
    std::string error;

    ASSERT_TRUE(SaveScreenshot(runtime, folder.Path() / "world.png", error)) << error;
    Picture picture(SurfacePtr(IMG_Load((folder.Path() / "world.png").c_str())));

    ASSERT_TRUE(picture.Exists()) << IMG_GetError();
    Vec2 centre = camera.WorldToScreen({ 1, 1 });
    // The block is 100 pixels wide, 50 to each side of its centre. Samples at 45 and 55 stay clear
    // of the edge itself, where blending could change the colour.
    for (Vec2 inside : { Vec2 { 0, 0 }, Vec2 { -45, -45 }, Vec2 { 45, 45 } })
        EXPECT_EQ(picture.At(centre + inside), PixelOf(Red)) << "at " << inside.x << ", " << inside.y;
    for (Vec2 outside : { Vec2 { -55, 0 }, Vec2 { 55, 0 }, Vec2 { 0, -55 }, Vec2 { 0, 55 } })
        EXPECT_EQ(picture.At(centre + outside), PixelOf(DefaultBackground)) << "at " << outside.x << ", " << outside.y;
    // The bar is 3 long, so its half is 1.5. The point (0.85, 0.85) from its middle is 1.2 along
    // it when turned counter-clockwise; turned the other way, the mirrored point below would be
    // red instead.
    EXPECT_EQ(picture.At(camera.WorldToScreen({ -1 + 0.85f, -2 + 0.85f })), PixelOf(Red)) << "turned counter-clockwise";
    EXPECT_EQ(picture.At(camera.WorldToScreen({ -1 + 0.85f, -2 - 0.85f })), PixelOf(DefaultBackground));
    EXPECT_EQ(picture.At({ 270, 480 }), PixelOf(DefaultBackground));
}

// Draws into memory at any output size. It uses EXPECT, as ASSERT cannot be used in a function
// that returns a value; after a failure the Picture is built on an empty surface.
Picture DrawAt(Runtime& runtime, int width, int height)
{
    std::string error;
    SurfacePtr frame = RenderFrame(runtime, width, height, error);
    EXPECT_TRUE(frame) << error;
    return Picture(std::move(frame));
}

TEST(WorldRenderScreenshot, WorldIsLetterboxedLikeTheCanvas)
{
    Runtime runtime(InMemoryConfig());
    Camera& camera = MakeCamera(runtime);
    // Half of it hangs past the left edge of the screen.
    MakeSprite(runtime, { -2.5f, 4.3f }, { 1, 1 });
    Picture frame = DrawAt(runtime, 1920, 1080);
    // The height decides the scale: 1080 / 960 = 1.125. The picture is then 607.5 pixels wide,
    // which leaves about 656 on each side for the bars.
    Letterbox letterbox = Letterbox::Fit(1920, 1080);

    Vec2 sprite = letterbox.ToOutput(camera.WorldToScreen({ -2.5f, 4.3f }));

    // Without a bar at the side, the last check would have nothing to look at.
    ASSERT_GT(letterbox.offset.x, 0);
    EXPECT_EQ(frame.At(sprite), PixelOf(Red));
    EXPECT_EQ(frame.At(sprite + Vec2 { 70, 0 }), PixelOf(DefaultBackground)) << "112.5 output pixels across";
    // The sprite's left side lies at -3 and the screen ends at -2.7, so without clipping it would
    // reach about 34 output pixels into the bar.
    EXPECT_EQ(frame.At({ letterbox.offset.x - 1, sprite.y }), (Pixel { 0, 0, 0 })) << "nothing spills into the bar";
}

TEST(WorldRenderScreenshot, HigherOrderIsOnTopAndInvisibleIsNotDrawn)
{
    Runtime runtime(InMemoryConfig());
    Camera& camera = MakeCamera(runtime);
    // Made before the red one, so drawing in order of making would put red on top. The two overlap
    // from x = 0 to 0.5, and the sample at 0.25 lies in that strip.
    MakeSprite(runtime, { 0.5f, 0 }, { 1, 1 }, Blue, 1);
    MakeSprite(runtime, { 0, 0 }, { 1, 1 }, Red, 0);
    MakeSprite(runtime, { -1, -2 }, { 1, 1 }, Red, 2).visible = false;
    SpriteRenderer& hidden = MakeSprite(runtime, { 1, -2 }, { 1, 1 }, Red, 2);
    hidden.Owner().Hide();

    Picture frame = DrawAt(runtime, 540, 960);

    EXPECT_EQ(frame.At(camera.WorldToScreen({ 0.25f, 0 })), PixelOf(Blue)) << "order 1 over order 0 made later";
    EXPECT_EQ(frame.At(camera.WorldToScreen({ -0.25f, 0 })), PixelOf(Red));
    EXPECT_EQ(frame.At(camera.WorldToScreen({ -1, -2 })), PixelOf(DefaultBackground));
    EXPECT_EQ(frame.At(camera.WorldToScreen({ 1, -2 })), PixelOf(DefaultBackground));
}

TEST(WorldRenderScreenshot, ParticlesAreDrawnInTheirGradientColour)
{
    Runtime runtime(InMemoryConfig());
    Camera& camera = MakeCamera(runtime);
    ParticleEffect& effect = MakeEffect(runtime, { -1, 1 });
    // With no speed and no gravity all 40 particles stay on one spot, and equal sizes make them
    // one clean circle.
    effect.speedMin = effect.speedMax = 0;
    effect.gravity = {};
    effect.sizeMin = effect.sizeMax = 0.5f;
    // A single key gives the same colour at every age, so the frame run before drawing does not
    // matter to the sample.
    effect.SetGradient({ { { 0, Blue } } });
    effect.Play();
    runtime.RunFrame(testing::Frame);

    Picture frame = DrawAt(runtime, 540, 960);

    EXPECT_EQ(frame.At(camera.WorldToScreen({ -1, 1 })), PixelOf(Blue));
    EXPECT_EQ(frame.At(camera.WorldToScreen({ -1 + 0.3f, 1 })), PixelOf(DefaultBackground)) << "a circle 0.5 across";
    // The radius is 25 pixels: 23 is just inside, and the sample 30 pixels out is just outside.
    EXPECT_EQ(frame.At(camera.WorldToScreen({ -1, 1 }) + Vec2 { 23, 0 }), PixelOf(Blue));
}

// A shake moves the world's picture by whole world units of `shake`; the sky the camera carries,
// what the camera sees and where a touch lands stay put.
TEST(WorldRenderScreenshot, AShakeMovesThePictureButNotTheSkyNorTheView)
{
    Runtime runtime(InMemoryConfig());
    Camera& camera = MakeCamera(runtime);
    // As wide as the screen, 5.4 units, so even a small sideways shift would uncover background at
    // one edge.
    SpriteRenderer& sky = MakeSprite(runtime, { 0, 2 }, { 5.4f, 1 }, Blue);
    sky.Owner().SetParent(&camera.Owner());
    MakeSprite(runtime, { 0, -2 }, { 1, 1 });
    runtime.RunFrame(testing::Frame);
    WorldRect view = camera.View();
    Vec2 touched = camera.ScreenToWorld({ 100, 100 });

    // 0.6 units are 60 pixels, so the block, 50 to each side, now covers 10 to 110 right of its
    // old centre. The sample at 105 is inside and the one at -45 is bare. Both count from
    // WorldToScreen called after this line, which must therefore leave the shake out.
    camera.shake = { 0.6f, 0 };
    Picture picture = DrawAt(runtime, 540, 960);
    Vec2 block = camera.WorldToScreen({ 0, -2 });
    EXPECT_EQ(picture.At(block + Vec2 { 60 + 45, 0 }), PixelOf(Red)) << "the world moved along with the shake";
    EXPECT_EQ(picture.At(block + Vec2 { -45, 0 }), PixelOf(DefaultBackground));
    Vec2 skyCentre = camera.WorldToScreen({ 0, 2 });
    for (float x : { 5.0f, 535.0f })
        EXPECT_EQ(picture.At({ x, skyCentre.y }), PixelOf(Blue)) << "the sky stayed, edge to edge";
    EXPECT_EQ(camera.View().min.x, view.min.x);
    EXPECT_EQ(camera.ScreenToWorld({ 100, 100 }).x, touched.x);
}

TEST(WorldRenderScreenshot, WithoutACameraTheWorldIsNotDrawn)
{
    Runtime runtime(InMemoryConfig());
    // Large enough to cover the whole screen under any ordinary camera, so background in the
    // middle means it was not drawn at all.
    MakeSprite(runtime, { 0, 0 }, { 100, 100 });

    Picture frame = DrawAt(runtime, 540, 960);

    EXPECT_EQ(frame.At({ 270, 480 }), PixelOf(DefaultBackground));
}

}
}
