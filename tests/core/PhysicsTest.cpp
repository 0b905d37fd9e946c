/*
 * Drives whole runtimes through the physics world and checks what objects hear, where they end up
 * and how fast they move. Place gives an object a tag and a Listener, AddBall and AddWall build on
 * it, and RunSteps advances by physics steps of 0.02 s, so a ball at 5 units/s covers 0.1 a step.
 * The Listener logs callbacks in order and can run a handler in the middle of a contact. Tests
 * that set no gravity rely on the runtime starting with none. FlyAScene makes runtimes of its own
 * to compare flights bit for bit.
 */
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/physics/Body.h"
#include "core/physics/BoxCollider.h"
#include "core/physics/CircleCollider.h"
#include "core/physics/Contact.h"
#include "core/physics/PhysicsWorld.h"
#include "support/TestWorld.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

namespace brimoza {

// GoogleTest finds a printer in the namespace of the type it prints, so this one cannot live in the
// unnamed namespace below.
static void PrintTo(BodyKind kind, std::ostream* out) { *out << (kind == BodyKind::Static ? "Static" : "Kinematic"); }

namespace {

using testing::Frame;

// Writes down what its object hears from the physics world.
struct Listener : Component {
    std::vector<std::string> heard;
    std::vector<Contact> contacts;
    // Run last, after the contact is noted, so a handler that destroys or hides the other object
    // does not lose the record. May be left empty.
    std::function<void(Entity& other)> onContact;
    void OnContactBegin(const Contact& contact) override
    {
        heard.push_back("contact " + contact.otherTag);
        contacts.push_back(contact);
        if (onContact)
            onContact(*contact.other.Get());
    }
    void OnAreaEntered(Entity& other) override { heard.push_back("entered " + other.tag); }
    void OnAreaLeft(Entity& other) override { heard.push_back("left " + other.tag); }
};

// Dereferences without a check, so the entity must have a Listener, as those made by Place do.
Listener& HeardBy(Entity& entity) { return *entity.Get<Listener>(); }

Entity& Place(Runtime& runtime, const std::string& tag, Vec2 at)
{
    Entity& entity = runtime.Create(tag);
    entity.tag = tag;
    entity.SetPosition({ at.x, at.y, 0 });
    entity.Add<Listener>();
    return entity;
}

// A bullet ball that loses no speed in a bounce.
Entity& AddBall(Runtime& runtime, Vec2 at, Vec2 velocity, const std::string& tag = "Player")
{
    Entity* ball = nullptr;
    runtime.Build([&] {
        ball = &Place(runtime, tag, at);
        Body& body = ball->Add<Body>();
        body.SetBullet(true);
        body.SetFixedRotation(true);
        body.SetVelocity(velocity);
        CircleCollider& shape = ball->Add<CircleCollider>();
        shape.SetRadius(0.25f);
        // Restitution 1 keeps the speed across the wall, and no friction keeps the speed along it.
        shape.SetRestitution(1);
        shape.SetFriction(0);
    });
    return *ball;
}

// Given no kind the wall has no Body at all, and its collider makes it static.
Entity& AddWall(Runtime& runtime, const std::string& tag, Vec2 at, Vec2 size, std::optional<BodyKind> kind = {})
{
    Entity* wall = nullptr;
    runtime.Build([&] {
        wall = &Place(runtime, tag, at);
        if (kind)
            wall->Add<Body>().SetKind(*kind);
        wall->Add<BoxCollider>().SetSize(size);
    });
    return *wall;
}

// Walls around the square from -5 to 5 on both axes.
void AddBox(Runtime& runtime)
{
    // Walls 1 thick with centres 5.5 out have their inner faces at 5; 12 long, they close the
    // corners.
    AddWall(runtime, "Left", { -5.5f, 0 }, { 1, 12 });
    AddWall(runtime, "Right", { 5.5f, 0 }, { 1, 12 });
    AddWall(runtime, "Bottom", { 0, -5.5f }, { 12, 1 });
    AddWall(runtime, "Top", { 0, 5.5f }, { 12, 1 });
}

// Counts steps, not frames, because a frame shorter than a step may run none. While game time
// stands still this would never return, so a test of that has to run frames instead.
void RunSteps(Runtime& runtime, int steps)
{
    std::uint64_t target = runtime.Physics().StepCount() + steps;
    while (runtime.Physics().StepCount() < target)
        runtime.RunFrame(Frame);
}

Vec2 Where(const Entity& entity) { return entity.WorldPosition().XY(); }

struct PhysicsTest : ::testing::Test {
    Runtime runtime { testing::InMemoryConfig() };
};

// Watches the ball's velocity before every step: how far its speed drifts and how often it turns.
struct SpeedWatch : Component {
    // Set this and last to the launch values before stepping, as the first observation is compared
    // with them.
    float speed { 0 };
    float worstDrift { 0 };
    int turns { 0 };
    Vec2 last;
    // Runs before a step, so the outcome of the final step is not seen here and the test has to
    // call Observe once more.
    void OnFixedStep() override { Observe(Owner().Get<Body>()->Velocity()); }
    void Observe(Vec2 velocity)
    {
        // A sign change on an axis is one turn: from 7 to -7 the product is -49. A hit in a corner
        // counts two, one for each wall.
        turns += (velocity.x * last.x < 0) + (velocity.y * last.y < 0);
        last = velocity;
        worstDrift = std::max(worstDrift, std::abs(velocity.Length() - speed));
    }
};

struct BounceCase {
    const char* name;
    Vec2 start;
    Vec2 velocity;
    std::size_t fewestBounces;
};

void PrintTo(const BounceCase& test, std::ostream* out) { *out << test.name; }

struct PhysicsBounceTest : PhysicsTest, ::testing::WithParamInterface<BounceCase> { };

// Slow bounces matter as much as fast ones: Box2D's default lets those under 1 unit/s die out.
TEST_P(PhysicsBounceTest, AnElasticBallKeepsItsSpeedAndReportsEveryBounceWithTheWallsTag)
{
    const BounceCase& bounce = GetParam();
    AddBox(runtime);
    Entity& ball = AddBall(runtime, bounce.start, bounce.velocity);
    SpeedWatch& watch = ball.Add<SpeedWatch>();
    watch.speed = bounce.velocity.Length();
    watch.last = bounce.velocity;

    RunSteps(runtime, 500);
    watch.Observe(ball.Get<Body>()->Velocity());

    EXPECT_LT(watch.worstDrift, watch.speed * 1e-6f);
    const std::vector<Contact>& contacts = HeardBy(ball).contacts;
    EXPECT_GE(contacts.size(), bounce.fewestBounces);
    // Equal counts rule out both a bounce that goes unreported and one reported twice.
    EXPECT_EQ(contacts.size(), static_cast<std::size_t>(watch.turns));
    // The normal points from the wall towards the ball, so for Left it is (1, 0).
    const std::map<std::string, Vec2> outwards { { "Left", { 1, 0 } }, { "Right", { -1, 0 } }, { "Bottom", { 0, 1 } }, { "Top", { 0, -1 } } };
    for (const Contact& contact : contacts) {
        SCOPED_TRACE(contact.otherTag);
        // Stops at an unknown tag, for which at() below would throw.
        ASSERT_TRUE(outwards.contains(contact.otherTag));
        EXPECT_NEAR(contact.normal.x, outwards.at(contact.otherTag).x, 1e-4f);
        EXPECT_NEAR(contact.normal.y, outwards.at(contact.otherTag).y, 1e-4f);
        // Negative means that the velocity is the one from before the bounce, still heading into
        // the wall.
        EXPECT_LT(contact.relativeVelocity.x * contact.normal.x + contact.relativeVelocity.y * contact.normal.y, 0);
        EXPECT_EQ(contact.other.Get()->tag, contact.otherTag);
    }
    EXPECT_LT(std::abs(Where(ball).x), 5.0f);
    EXPECT_LT(std::abs(Where(ball).y), 5.0f);
}

// In 10 s the centre runs between -4.75 and 4.75. Fast covers 70 in x and 50 in y, with a first
// hit after 4.75 and another every 9.5, so 7 + 5 = 12 bounces, above the 10 asked for. Slow starts
// 0.75 from two walls and hits each once.
INSTANTIATE_TEST_SUITE_P(Physics, PhysicsBounceTest,
    ::testing::Values(BounceCase { "Fast", { 0, 0 }, { 7, 5 }, 10 }, BounceCase { "Slow", { 4, 4 }, { 0.6f, 0.4f }, 2 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, AnAreaReportsTheBallEnteringThenLeavingAndDoesNotStopIt)
{
    Entity& gate = AddWall(runtime, "Gate", { 0, 0 }, { 1, 1 });
    gate.Get<BoxCollider>()->SetArea(true);
    Entity& ball = AddBall(runtime, { -3, 0 }, { 5, 0 });

    RunSteps(runtime, 100);

    EXPECT_EQ(HeardBy(ball).heard, (std::vector<std::string> { "entered Gate", "left Gate" }));
    EXPECT_EQ(HeardBy(gate).heard, (std::vector<std::string> { "entered Player", "left Player" }));
    // Exact equality, as an area must not touch the velocity at all; -3 + 5 * 2 s then gives the 7
    // below.
    EXPECT_EQ(ball.Get<Body>()->Velocity(), (Vec2 { 5, 0 }));
    EXPECT_NEAR(Where(ball).x, 7, 1e-3f);
}

struct SwitchCase {
    const char* name;
    bool startsArea;
    bool startsEnabled;
    std::function<void(Collider&)> change;
    bool bounces;
    std::vector<std::string> heard;
};

void PrintTo(const SwitchCase& test, std::ostream* out) { *out << test.name; }

struct PhysicsSwitchTest : PhysicsTest, ::testing::WithParamInterface<SwitchCase> { };

TEST_P(PhysicsSwitchTest, ASwitchedColliderActsAsItsNewKindFromTheNextStep)
{
    const SwitchCase& switching = GetParam();
    Entity& wall = AddWall(runtime, "Wall", { 0, 0 }, { 0.5f, 4 });
    BoxCollider& collider = *wall.Get<BoxCollider>();
    collider.SetArea(switching.startsArea);
    collider.SetEnabled(switching.startsEnabled);
    Entity& ball = AddBall(runtime, { -3, 0 }, { 5, 0 });
    // Brings the ball to x -2, still short of the wall's face at -0.25, so the switch comes before
    // any touch.
    RunSteps(runtime, 10);

    switching.change(collider);
    // A free ball ends near x 4; one that bounces at x -0.5 ends near -5.
    RunSteps(runtime, 60);

    EXPECT_EQ(HeardBy(ball).heard, switching.heard);
    if (switching.bounces)
        EXPECT_LT(Where(ball).x, -2);
    else
        EXPECT_GT(Where(ball).x, 2);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsSwitchTest,
    ::testing::Values(
        SwitchCase { "AreaToSolid", true, true, [](Collider& c) { c.SetArea(false); }, true, { "contact Wall" } },
        SwitchCase { "SolidToArea", false, true, [](Collider& c) { c.SetArea(true); }, false, { "entered Wall", "left Wall" } },
        SwitchCase { "SolidOff", false, true, [](Collider& c) { c.SetEnabled(false); }, false, {} },
        SwitchCase { "OffToOn", false, false, [](Collider& c) { c.SetEnabled(true); }, true, { "contact Wall" } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, AHiddenBodyNeitherMovesNorCollidesAndMovesOnOnceShown)
{
    Entity& ball = AddBall(runtime, { -3, 0 }, { 5, 0 });
    ball.Hide();
    RunSteps(runtime, 50);
    EXPECT_EQ(Where(ball), (Vec2 { -3, 0 }));

    // The velocity given before hiding has to survive it, as nothing sets it again.
    ball.Show();
    Entity& hiddenWall = AddWall(runtime, "Wall", { 0, 0 }, { 0.5f, 4 });
    hiddenWall.Hide();
    RunSteps(runtime, 60);

    EXPECT_GT(Where(ball).x, 2);
    EXPECT_TRUE(HeardBy(ball).heard.empty());
    EXPECT_TRUE(HeardBy(hiddenWall).heard.empty());
}

TEST_F(PhysicsTest, FilteringLetsADotPassThroughTheBallButNotAWall)
{
    constexpr std::uint16_t BallCategory = 0x0002;
    constexpr std::uint16_t DotCategory = 0x0004;
    Entity& ball = AddBall(runtime, { 0, 0 }, { 0, 0 });
    ball.Get<CircleCollider>()->SetCategory(BallCategory);
    Entity& dot = AddBall(runtime, { -3, 0 }, { 8, 0 }, "Dot");
    dot.Get<CircleCollider>()->SetCategory(DotCategory);
    // Only the dot refuses the pair, while the ball's own mask is left as it was: one side's
    // refusal is enough.
    dot.Get<CircleCollider>()->SetCollidesWith(collision::Everything & ~BallCategory);
    AddWall(runtime, "Wall", { 3, 0 }, { 0.5f, 4 });

    // The dot meets the wall at x 2.5 after 5.5 units and has 0.9 left of its 6.4, too little to
    // come back to the ball.
    RunSteps(runtime, 40);

    EXPECT_EQ(ball.Get<Body>()->Velocity(), (Vec2 { 0, 0 }));
    EXPECT_TRUE(HeardBy(ball).heard.empty());
    EXPECT_EQ(HeardBy(dot).heard, (std::vector<std::string> { "contact Wall" }));
}

struct HandlerCase {
    const char* name;
    std::function<void(Entity& other)> act;
};

void PrintTo(const HandlerCase& test, std::ostream* out) { *out << test.name; }

struct PhysicsHandlerTest : PhysicsTest, ::testing::WithParamInterface<HandlerCase> { };

// Each side's handler removes the other, so whichever hears first must be the only one to hear.
// The totals below hold for either order.
TEST_P(PhysicsHandlerTest, AnObjectTakenAwayByTheOtherSidesHandlerHearsNothingOfTheContact)
{
    Entity& wall = AddWall(runtime, "Wall", { 0, 0 }, { 0.5f, 4 });
    Entity& ball = AddBall(runtime, { -3, 0 }, { 5, 0 });
    // Handles, not references: the handle of a destroyed side gives null, which the count below
    // skips.
    std::vector<Handle<Entity>> sides { wall.GetHandle(), ball.GetHandle() };
    for (const Handle<Entity>& side : sides)
        HeardBy(*side.Get()).onContact = GetParam().act;

    RunSteps(runtime, 60);

    std::size_t heard = 0;
    int present = 0;
    for (const Handle<Entity>& side : sides)
        if (Entity* entity = side.Get()) {
            // A hidden object can still be reached, so its log is added too and has to be empty.
            heard += HeardBy(*entity).heard.size();
            present += entity->IsShown();
        }
    EXPECT_EQ(heard, 1u);
    EXPECT_EQ(present, 1);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsHandlerTest,
    ::testing::Values(HandlerCase { "Destroys", [](Entity& other) { other.World().Destroy(other); } },
        HandlerCase { "Hides", [](Entity& other) { other.Hide(); } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ABodySpawnedByAHandlerFliesFromTheNextStep)
{
    Entity& wall = AddWall(runtime, "Wall", { 0, 0 }, { 0.5f, 4 });
    AddBall(runtime, { -3, 0 }, { 5, 0 });
    Entity* spawned = nullptr;
    // Adds a body while contacts are still being reported. It starts at y 3, clear of the wall,
    // whose top is at 2. The hit comes after about 25 of the 60 steps, which leaves the new ball
    // about 35 * 0.02 * 2 = 1.4 units to fly.
    HeardBy(wall).onContact = [&](Entity&) { spawned = &AddBall(runtime, { 0, 3 }, { 2, 0 }, "Spawned"); };

    RunSteps(runtime, 60);

    ASSERT_NE(spawned, nullptr);
    EXPECT_GT(Where(*spawned).x, 1);
    EXPECT_EQ(Where(*spawned).y, 3);
}

// The game's trigger wall: hit once, it lets the ball through.
TEST_F(PhysicsTest, AWallThatTurnsIntoAnAreaWhenHitLetsTheBallThroughOnItsWayBack)
{
    Entity& wall = AddWall(runtime, "Wall", { 0, 0 }, { 0.5f, 4 });
    AddWall(runtime, "Left", { -5.5f, 0 }, { 1, 12 });
    Entity& ball = AddBall(runtime, { -3, 0 }, { 5, 0 });
    // The switch comes during the hit itself, yet that bounce still happens: the ball goes on to
    // Left and enters the area only on its return.
    HeardBy(wall).onContact = [&](Entity&) { wall.Get<BoxCollider>()->SetArea(true); };

    RunSteps(runtime, 150);

    EXPECT_EQ(HeardBy(ball).heard, (std::vector<std::string> { "contact Wall", "contact Left", "entered Wall", "left Wall" }));
    EXPECT_GT(Where(ball).x, 1);
}

struct PhysicsMovedWallTest : PhysicsTest, ::testing::WithParamInterface<BodyKind> { };

TEST_P(PhysicsMovedWallTest, AWallThatGameCodeMovesIsMetWhereItNowStands)
{
    Entity& wall = AddWall(runtime, "Wall", { 10, 0 }, { 0.5f, 4 }, GetParam());
    Entity& ball = AddBall(runtime, { 0, 0 }, { 5, 0 });
    // Lets the wall be in the world at x 10 first, so that the move is a change to a known body.
    RunSteps(runtime, 5);

    wall.SetPosition({ 2, 0, 0 });
    // From x 0.5 the ball meets the wall at 1.5, has 3 of its 4 units left and ends near -1.5.
    RunSteps(runtime, 40);

    EXPECT_EQ(HeardBy(ball).heard, (std::vector<std::string> { "contact Wall" }));
    EXPECT_LT(Where(ball).x, 0);
    EXPECT_EQ(Where(wall), (Vec2 { 2, 0 }));
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsMovedWallTest, ::testing::Values(BodyKind::Static, BodyKind::Kinematic),
    [](const auto& info) { return ::testing::PrintToString(info.param); });

// Moves its object like the game's wall mover: straight to a new place each fixed step.
struct Glide : Component {
    float speed { 2 };
    // The last place set here; the test compares it exactly, so any shift by the physics world
    // would show.
    float placed { 0 };
    void OnFixedStep() override
    {
        // Starts from the position as it now stands and adds 2 * 0.02 = 0.04, so a shift made in
        // between would carry on into later steps.
        Owner().SetPosition(Owner().Position() + Vec3 { speed * static_cast<float>(Clock::FixedStep), 0, 0 });
        placed = Owner().Position().x;
    }
};

TEST_F(PhysicsTest, AGlidingKinematicWallPushesTheBallAlongAndStaysWhereItIsPut)
{
    Entity& wall = AddWall(runtime, "Wall", { -2, 0 }, { 0.5f, 4 }, BodyKind::Kinematic);
    Glide& glide = wall.Add<Glide>();
    Entity& ball = AddBall(runtime, { 0, 0 }, { 0, 0 });
    // Without a bounce of its own the ball stays against the wall and takes on its speed, instead
    // of being thrown ahead.
    ball.Get<CircleCollider>()->SetRestitution(0);

    RunSteps(runtime, 80);

    EXPECT_EQ(HeardBy(ball).heard, (std::vector<std::string> { "contact Wall" }));
    EXPECT_NEAR(ball.Get<Body>()->Velocity().x, glide.speed, 0.05f);
    EXPECT_GT(Where(ball).x, 0.5f);
    // Half the wall's width plus the radius is 0.25 + 0.25 = 0.5; the 0.02 allows for a slight
    // overlap while pushing.
    EXPECT_GE(Where(ball).x - Where(wall).x, 0.5f - 0.02f);
    EXPECT_EQ(wall.Position().x, glide.placed);
}

TEST_F(PhysicsTest, AnImpulseChangesVelocityByImpulseOverMassAndSpinTurnsTheObject)
{
    Entity* early = nullptr;
    // Two orders of setup must agree: this object gets its Body first, inside Build, and the late
    // one its collider first, outside it.
    runtime.Build([&] {
        early = &Place(runtime, "Early", { 0, 0 });
        Body& body = early->Add<Body>();
        body.SetMass(2);
        body.ApplyImpulse({ 4, 0 });
        body.SetAngularVelocity(90);
        early->Add<CircleCollider>();
    });
    Entity& late = Place(runtime, "Late", { 0, 3 });
    late.Add<CircleCollider>();
    Body& lateBody = late.Add<Body>();
    lateBody.SetMass(2);
    lateBody.ApplyImpulse({ 4, 0 });
    lateBody.SetAngularVelocity(90);

    for (Entity* entity : { early, &late }) {
        SCOPED_TRACE(entity->name);
        // Read before any step has run, so the impulse must show at once as 4 / 2 = 2.
        EXPECT_EQ(entity->Get<Body>()->Velocity(), (Vec2 { 2, 0 }));
    }
    RunSteps(runtime, 50);

    for (Entity* entity : { early, &late }) {
        SCOPED_TRACE(entity->name);
        EXPECT_NEAR(entity->Position().x, 2, 1e-4f);
        EXPECT_NEAR(entity->Rotation(), 90, 1e-3f);
        EXPECT_NEAR(entity->Get<Body>()->AngularVelocity(), 90, 1e-3f);
    }
}

TEST_F(PhysicsTest, AColliderOnAChildIsMetWhereTheChildStandsOnItsParentsBody)
{
    Entity* arm = nullptr;
    Entity* child = nullptr;
    runtime.Build([&] {
        arm = &Place(runtime, "Arm", { 3, 0 });
        arm->SetRotation(90);
        arm->Add<Body>().SetKind(BodyKind::Static);
        child = &Place(runtime, "Wall", { 0, 4 });
        // The child keeps its local (0, 4), which the arm's 90 degrees turn to (-4, 0), so it
        // stands at (-1, 0). Its box becomes 0.5 wide and 4 high, with its left face at x -1.25.
        child->SetParent(arm);
        child->Add<BoxCollider>().SetSize({ 4, 0.5f });
    });
    Entity& ball = AddBall(runtime, { -4, 0 }, { 5, 0 });

    RunSteps(runtime, 30);

    ASSERT_EQ(HeardBy(ball).heard, (std::vector<std::string> { "contact Wall" }));
    EXPECT_NEAR(HeardBy(ball).contacts[0].point.x, -1.25f, 0.02f);
    EXPECT_NEAR(HeardBy(ball).contacts[0].normal.x, -1, 1e-4f);
    // The contact goes to the child that holds the collider, not to the arm that holds the body.
    EXPECT_TRUE(HeardBy(*arm).heard.empty());
}

TEST_F(PhysicsTest, ABodyAddedAfterItsColliderTakesTheColliderAlong)
{
    AddWall(runtime, "Wall", { 2, 0 }, { 0.5f, 4 });
    Entity& ball = Place(runtime, "Player", { 0, 0 });
    // Woken at once with no body to join, the collider makes its object static, until the Body comes.
    ball.Add<CircleCollider>().SetRadius(0.25f);
    // If the collider stayed behind as a static shape, the ball would never reach the wall and
    // would hear nothing.
    ball.Add<Body>().SetVelocity({ 5, 0 });

    RunSteps(runtime, 40);

    EXPECT_EQ(HeardBy(ball).heard, (std::vector<std::string> { "contact Wall" }));
    EXPECT_LT(Where(ball).x, 1.5f);
}

TEST_F(PhysicsTest, GravityPullsOnlyTheBodiesThatFeelIt)
{
    runtime.Physics().SetGravity({ 0, -10 });
    Entity& falling = AddBall(runtime, { -2, 0 }, { 0, 0 });
    Entity& floating = AddBall(runtime, { 2, 0 }, { 0, 0 });
    floating.Get<Body>()->SetGravityScale(0);

    RunSteps(runtime, 50);

    EXPECT_NEAR(falling.Get<Body>()->Velocity().y, -10, 1e-3f);
    EXPECT_EQ(Where(floating), (Vec2 { 2, 0 }));
}

TEST_F(PhysicsTest, NothingStepsWhileGameTimeStandsStill)
{
    Entity& ball = AddBall(runtime, { 0, 0 }, { 5, 0 });
    runtime.clock.timeScale = 0;
    testing::RunFrames(runtime, 60);
    EXPECT_EQ(runtime.Physics().StepCount(), 0u);
    EXPECT_EQ(Where(ball), (Vec2 { 0, 0 }));

    runtime.clock.timeScale = 1;
    testing::RunFrames(runtime, 60);
    // 60 frames last 1 s, which is 50 steps; the frozen frames before them are not made up for.
    EXPECT_EQ(runtime.Physics().StepCount(), 50u);
    EXPECT_NEAR(Where(ball).x, 5, 1e-3f);
}

// A ball, crates that spin and tumble into each other, and the walls; every moving object's place
// and rotation after `steps` steps, as bits.
std::vector<std::uint32_t> FlyAScene(double frameSeconds, int steps)
{
    Runtime runtime(testing::InMemoryConfig());
    AddBox(runtime);
    AddBall(runtime, { 0.3f, -1 }, { 6.3f, 4.1f });
    for (int i = 0; i < 6; ++i)
        runtime.Build([&] {
            Entity& crate = Place(runtime, "Crate", { -4 + 1.5f * i, 2 - 0.7f * i });
            crate.SetRotation(15.0f * i);
            Body& body = crate.Add<Body>();
            body.SetVelocity({ i - 2.5f, 3.0f - i });
            body.SetAngularVelocity(40.0f * i);
            BoxCollider& shape = crate.Add<BoxCollider>();
            shape.SetSize({ 0.6f, 0.4f });
            shape.SetFriction(0.5f);
            shape.SetRestitution(0.3f);
        });
    // A frame longer than a step could overshoot the count, so callers pass frames no longer than
    // 0.02 s.
    while (runtime.Physics().StepCount() < static_cast<std::uint64_t>(steps))
        runtime.RunFrame(frameSeconds);
    std::vector<std::uint32_t> bits;
    // The walls have no Body and are left out; a ball and six crates with three values each make
    // the 21 the test expects.
    for (const auto& entity : runtime.Entities())
        if (entity->Get<Body>())
            for (float value : { entity->Position().x, entity->Position().y, entity->Rotation() })
                bits.push_back(std::bit_cast<std::uint32_t>(value));
    return bits;
}

TEST(PhysicsDeterminism, TheSameSceneFliesBitForBitTheSameInFreshRuntimesAtAnyFrameRate)
{
    std::vector<std::uint32_t> first = FlyAScene(Frame, 300);
    ASSERT_EQ(first.size(), 21u);
    EXPECT_EQ(FlyAScene(Frame, 300), first);
    // Here two frames go to a step, so the flight must not depend on how steps are spread over
    // frames.
    EXPECT_EQ(FlyAScene(0.01, 300), first);
    // One step fewer must differ, or equal results could just mean that the scene had come to
    // rest.
    EXPECT_NE(FlyAScene(Frame, 299), first);
}

}
}
