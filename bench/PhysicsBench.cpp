// One physics step of a level, through the game's frame and in a bare Box2D world of the same bodies.
// The bare world is what Box2D alone costs; the frame adds catching bodies up with their objects,
// writing them back and delivering contacts. Target: under 1.5 times the bare step.
#include "core/Instance.h"
#include "core/Runtime.h"
#include "core/physics/Body.h"
#include "core/physics/BoxCollider.h"
#include "core/physics/CircleCollider.h"
#include "core/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <vector>

namespace brimoza {
namespace {

constexpr float Step = static_cast<float>(Clock::FixedStep);
// As in the game: dots meet walls only, the gate only the ball.
constexpr std::uint16_t WallCategory = 0x0001;
constexpr std::uint16_t DotCategory = 0x0002;
constexpr std::uint16_t BallCategory = 0x0004;
constexpr std::uint16_t GateCategory = 0x0008;

struct Block {
    Vec2 at;
    Vec2 size;
};

// A portrait playfield 6 by 10 closed by four walls, with sixteen walls inside it.
std::vector<Block> LevelWalls()
{
    std::vector<Block> walls { { { -3.25f, 0 }, { 0.5f, 10.5f } }, { { 3.25f, 0 }, { 0.5f, 10.5f } },
        { { 0, -5.25f }, { 7, 0.5f } }, { { 0, 5.25f }, { 7, 0.5f } } };
    for (float x : { -2.0f, -0.7f, 0.7f, 2.0f })
        for (float y : { -2.0f, -0.5f, 1.0f, 2.5f })
            walls.push_back({ { x + 0.2f * y, y }, { 0.8f, 0.3f } });
    return walls;
}

constexpr Block Gate { { 0, 4.2f }, { 1.5f, 0.5f } };
constexpr Vec2 BallStart { 0, -4 };
constexpr Vec2 BallVelocity { 9, 13 };
constexpr float BallRadius = 0.25f;
constexpr float DotRadius = 0.08f;

// Aiming fires one dot a frame from the launcher, reusing the one fired fifteen frames before.
constexpr Vec2 AimVelocity { 4.5f, 11.1f };

struct AimStream : Component {
    std::vector<Entity*> dots;
    std::size_t next { 0 };
    void OnFrame() override
    {
        Entity& dot = *dots[next++ % dots.size()];
        dot.SetPosition({ BallStart.x, BallStart.y, 0 });
        dot.Get<Body>()->SetVelocity(AimVelocity);
    }
};

void BuildLevel(Runtime& runtime, int dots)
{
    runtime.Build([&] {
        for (const Block& block : LevelWalls()) {
            Entity& wall = runtime.Create("Wall");
            wall.SetPosition({ block.at.x, block.at.y, 0 });
            wall.Add<Body>().SetKind(BodyKind::Static);
            BoxCollider& box = wall.Add<BoxCollider>();
            box.SetSize(block.size);
            box.SetRestitution(1);
            box.SetFriction(0);
        }
        Entity& gate = runtime.Create("Gate");
        gate.SetPosition({ Gate.at.x, Gate.at.y, 0 });
        BoxCollider& area = gate.Add<BoxCollider>();
        area.SetSize(Gate.size);
        area.SetArea(true);
        area.SetCategory(GateCategory);
        area.SetCollidesWith(BallCategory);

        Entity& ball = runtime.Create("Ball");
        ball.SetPosition({ BallStart.x, BallStart.y, 0 });
        Body& body = ball.Add<Body>();
        body.SetBullet(true);
        body.SetFixedRotation(true);
        body.SetVelocity(BallVelocity);
        CircleCollider& shape = ball.Add<CircleCollider>();
        shape.SetRadius(BallRadius);
        shape.SetRestitution(1);
        shape.SetFriction(0);
        shape.SetCategory(BallCategory);
        shape.SetCollidesWith(WallCategory | GateCategory);

        AimStream* stream = dots > 0 ? &runtime.Create("Launcher").Add<AimStream>() : nullptr;
        for (int i = 0; i < dots; ++i) {
            Entity& dot = runtime.Create("Dot");
            dot.SetPosition({ BallStart.x, BallStart.y, 0 });
            stream->dots.push_back(&dot);
            Body& flying = dot.Add<Body>();
            flying.SetFixedRotation(true);
            CircleCollider& round = dot.Add<CircleCollider>();
            round.SetRadius(DotRadius);
            round.SetRestitution(1);
            round.SetFriction(0);
            round.SetCategory(DotCategory);
            round.SetCollidesWith(WallCategory);
        }
    });
}

// The same bodies, fixtures and settings, made with Box2D directly.
class BareLevel {
public:
    explicit BareLevel(int dots)
    {
        for (const Block& block : LevelWalls())
            AddBox(block, WallCategory, 0xFFFF);
        AddBox(Gate, GateCategory, BallCategory);
        AddRound(BallStart, BallVelocity, BallRadius, true, BallCategory, WallCategory | GateCategory);
        for (int i = 0; i < dots; ++i)
            m_dots.push_back(AddRound(BallStart, {}, DotRadius, false, DotCategory, WallCategory));
    }

    void Step()
    {
        if (!m_dots.empty()) {
            b2Body& dot = *m_dots[m_next++ % m_dots.size()];
            dot.SetTransform({ BallStart.x, BallStart.y }, 0);
            dot.SetLinearVelocity({ AimVelocity.x, AimVelocity.y });
        }
        m_world.Step(brimoza::Step, 8, 3);
    }

private:
    void AddBox(const Block& block, std::uint16_t category, std::uint16_t mask)
    {
        bool sensor = category == GateCategory;
        b2BodyDef definition;
        definition.position = { block.at.x, block.at.y };
        b2PolygonShape box;
        box.SetAsBox(block.size.x / 2, block.size.y / 2);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.isSensor = sensor;
        fixture.restitution = sensor ? 0 : 1;
        fixture.friction = sensor ? 0.2f : 0;
        fixture.restitutionThreshold = 0;
        fixture.filter.categoryBits = category;
        fixture.filter.maskBits = mask;
        m_world.CreateBody(&definition)->CreateFixture(&fixture);
    }

    b2Body* AddRound(Vec2 at, Vec2 velocity, float radius, bool ball, std::uint16_t category, std::uint16_t mask)
    {
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        definition.position = { at.x, at.y };
        definition.linearVelocity = { velocity.x, velocity.y };
        definition.bullet = ball;
        definition.fixedRotation = true;
        b2CircleShape circle;
        circle.m_radius = radius;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.restitution = 1;
        fixture.friction = 0;
        fixture.density = 1;
        fixture.restitutionThreshold = 0;
        fixture.filter.categoryBits = category;
        fixture.filter.maskBits = mask;
        b2Body* body = m_world.CreateBody(&definition);
        body->CreateFixture(&fixture);
        // The game gives every dynamic body a mass of 1 unless told otherwise.
        b2MassData unit { 1, { 0, 0 }, 0 };
        body->SetMassData(&unit);
        return body;
    }

    b2World m_world { { 0, 0 } };
    std::vector<b2Body*> m_dots;
    std::size_t m_next { 0 };
};

double MicrosecondsPerStep(BareLevel& level, std::int64_t steps)
{
    auto begin = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; i < steps; ++i)
        level.Step();
    std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - begin;
    return spent.count() / static_cast<double>(steps);
}

// Frames of exactly one fixed step each, so that a frame is one physics step and the game's work
// around it.
void LevelStepThroughTheFrame(benchmark::State& state)
{
    int dots = static_cast<int>(state.range(0));
    Runtime runtime(RuntimeConfig {});
    BuildLevel(runtime, dots);
    runtime.RunFrame(Clock::FixedStep);
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state)
        runtime.RunFrame(Clock::FixedStep);
    std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - begin;
    double ours = spent.count() / static_cast<double>(state.iterations());

    BareLevel bare(dots);
    bare.Step();
    double alone = MicrosecondsPerStep(bare, state.iterations());
    state.counters["frame_us"] = ours;
    state.counters["bare_us"] = alone;
    state.counters["ratio"] = ours / alone;
}

// The physics system's own share of the frame: catching up, the step, writing back, delivering.
void LevelStepPhysicsSystemAlone(benchmark::State& state)
{
    Runtime runtime(RuntimeConfig {});
    BuildLevel(runtime, static_cast<int>(state.range(0)));
    PhysicsWorld& physics = runtime.Physics();
    AimStream* stream = runtime.FindFirst<AimStream>();
    physics.AfterFixedStep();
    for (auto _ : state) {
        if (stream)
            stream->OnFrame();
        physics.AfterFixedStep();
    }
}

void LevelStepBareBox2d(benchmark::State& state)
{
    BareLevel bare(static_cast<int>(state.range(0)));
    bare.Step();
    for (auto _ : state)
        bare.Step();
}

// Argument: aim dots flying (they do not turn, as in the game: a turning dot costs Box2D twice as much).
BENCHMARK(LevelStepThroughTheFrame)->Arg(0)->Arg(15)->Unit(benchmark::kMicrosecond);
BENCHMARK(LevelStepPhysicsSystemAlone)->Arg(0)->Arg(15)->Unit(benchmark::kMicrosecond);
BENCHMARK(LevelStepBareBox2d)->Arg(0)->Arg(15)->Unit(benchmark::kMicrosecond);

}
}
