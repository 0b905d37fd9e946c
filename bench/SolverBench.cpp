// What one solver flight costs on one core: a launch played through the real game from the level's
// start to its outcome, a level's start alone, and the same flight in a bare Box2D world of the
// level's bodies (walls, gate, ball) stepped as often as the real flight took. Target: at least half
// the bare world's flights a second.
#include "BenchGame.h"
#include "core/physics/PhysicsWorld.h"
#include "level/LevelFile.h"
#include "leveltools/LevelFlight.h"
#include "scenes/Art.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <numbers>

namespace brimoza {
namespace {

constexpr float Step = static_cast<float>(Clock::FixedStep);

std::vector<std::filesystem::path> Levels() { return LevelFiles(BRIMOZA_ASSET_DIR); }

LevelDesign Design(int level) { return *ReadLevelFile(Levels()[static_cast<std::size_t>(level - 1)]).level; }

void CountFlights(benchmark::State& state)
{
    state.counters["flights/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The solver's flight: the hint of the level, from a fresh game to the outcome.
void BM_FlightThroughTheGame(benchmark::State& state)
{
    int level = static_cast<int>(state.range(0));
    LevelFlyer flyer(BRIMOZA_ASSET_DIR, Levels());
    FlightPlan plan { .level = level, .degrees = Design(level).hint.degrees };
    for (auto _ : state)
        benchmark::DoNotOptimize(flyer.Fly(plan).outcome);
    CountFlights(state);
}

// What a flight costs besides its flying: the level built afresh in the running game and started,
// the aim taken, and a launch into a killer wall just over the aim that ends it at once.
void BM_LevelStartInARunningGame(benchmark::State& state)
{
    bench::OneLevelAssets assets(R"({"aim": [0, -6], "gate": {"at": [0, 5], "hits": 1},
        "walls": [{"at": [0, -5.2], "size": [3, 0.4], "killer": true}], "hint": {"degrees": 90}})");
    LevelFlyer flyer(assets.Folder(), LevelFiles(assets.Folder()));
    for (auto _ : state)
        benchmark::DoNotOptimize(flyer.Fly({ .level = 1, .degrees = 90 }).outcome);
    CountFlights(state);
}

// The level's walls, gate and ball made with Box2D directly, the ball given the launch velocity.
class BareFlight {
public:
    explicit BareFlight(const LevelDesign& level)
    {
        for (const WallDesign& wall : level.walls)
            AddWall(wall);
        b2BodyDef gate;
        gate.position = { level.gate.x, level.gate.y };
        b2CircleShape area;
        area.m_radius = 0.45f;
        b2FixtureDef sensor;
        sensor.shape = &area;
        sensor.isSensor = true;
        m_world.CreateBody(&gate)->CreateFixture(&sensor);

        float radians = level.hint.degrees * std::numbers::pi_v<float> / 180;
        float speed = art::BallSkinSpeed(0);
        b2BodyDef ball;
        ball.type = b2_dynamicBody;
        ball.position = { level.aim.x, level.aim.y };
        ball.linearVelocity = { speed * std::cos(radians), speed * std::sin(radians) };
        ball.bullet = true;
        ball.fixedRotation = true;
        b2CircleShape round;
        round.m_radius = BallRadius;
        b2FixtureDef fixture;
        fixture.shape = &round;
        fixture.restitution = 1;
        fixture.friction = 0;
        fixture.density = 1;
        fixture.restitutionThreshold = 0;
        m_world.CreateBody(&ball)->CreateFixture(&fixture);
    }

    void Fly(int steps)
    {
        for (int i = 0; i < steps; ++i)
            m_world.Step(Step, PhysicsWorld::VelocityIterations, PhysicsWorld::PositionIterations);
    }

private:
    void AddWall(const WallDesign& wall)
    {
        b2BodyDef definition;
        definition.type = wall.mover ? b2_kinematicBody : b2_staticBody;
        definition.position = { wall.at.x, wall.at.y };
        definition.angle = wall.rotation * std::numbers::pi_v<float> / 180;
        b2PolygonShape box;
        box.SetAsBox(wall.size.x / 2, wall.size.y / 2);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.restitution = 1;
        fixture.friction = 0;
        fixture.restitutionThreshold = 0;
        m_world.CreateBody(&definition)->CreateFixture(&fixture);
    }

    b2World m_world { { 0, 0 } };
};

// As many steps as the real flight took from its launch to its outcome.
void BM_BareFlight(benchmark::State& state)
{
    int level = static_cast<int>(state.range(0));
    LevelDesign design = Design(level);
    Flight real = LevelFlyer(BRIMOZA_ASSET_DIR, Levels()).Fly({ .level = level, .degrees = design.hint.degrees });
    int steps = static_cast<int>(std::lround(real.seconds / Clock::FixedStep));
    for (auto _ : state) {
        BareFlight flight(design);
        flight.Fly(steps);
    }
    state.counters["steps"] = steps;
    CountFlights(state);
}

// Level 8: a typical flight of three seconds; level 12: a short one; level 59: a long one among
// moving and breaking walls.
BENCHMARK(BM_FlightThroughTheGame)->Arg(8)->Arg(12)->Arg(59)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelStartInARunningGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareFlight)->Arg(8)->Arg(12)->Arg(59)->Unit(benchmark::kMicrosecond);

}
}
