// The effects only decorate play, and the hint's path only shows the way: a level flies exactly the
// same with them and without them.
#include "core/Analytics.h"
#include "core/Entity.h"
#include "core/render/Camera.h"
#include "core/render/Trail.h"
#include "core/ui/Image.h"
#include "level/GateController.h"
#include "support/LevelWorld.h"
#include <bit>
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::LevelWorld;
using testing::LevelWith;

// Every moving thing of the level, frame by frame, as the bits of its floats.
struct Flight {
    // Four values per entity and frame, in the order x, y, rotation, x scale. An entity present in
    // one flight and gone in the other shifts everything after it, so a difference in what exists
    // shows up as well as a difference in place.
    std::vector<std::uint32_t> bits;
    // Names of the analytics events in the order they were sent, read once when the flight is
    // over.
    std::vector<std::string> events;
};

// Which effects showed up while the level was played with them.
struct Seen {
    // These flags latch: Look only ever ORs into them, so an effect that showed for a single frame
    // stays noted to the end of the flight.
    bool trail { false };
    bool gateBurst { false };
    bool pulse { false };
    bool shake { false };
    bool hintPath { false };
};

// Appends one frame to the flight. Storing bit patterns makes the later comparison exact: the
// smallest rounding difference counts, and so does 0 against -0, which compare equal as floats.
void Record(Runtime& runtime, Flight& flight)
{
    // The tags are walked in a fixed order so that the same state always gives the same sequence
    // of values in both flights.
    for (const char* tag : { "Player", "Wall", "Gate" })
        for (Entity* entity : runtime.FindAllTagged(tag)) {
            Vec3 at = entity->WorldPosition();
            for (float value : { at.x, at.y, entity->Rotation(), entity->Scale().x })
                flight.bits.push_back(std::bit_cast<std::uint32_t>(value));
        }
}

// Samples which effects can be seen in this frame. Each pointer is tested because the ball, the
// gate or a component may be absent, with the effects off or once the ball has gone; an absent one
// leaves its flag as it was.
void Look(Runtime& runtime, Seen& seen)
{
    if (Entity* ball = runtime.FindShownByTag("Player"))
        if (const Trail* trail = ball->Get<Trail>())
            seen.trail |= trail->Points().size() > 2;
    if (GateController* gate = GateController::Instance()) {
        if (const ParticleEffect* burst = gate->openParticleSystem.Get())
            seen.gateBurst |= !burst->Particles().empty();
        // The pulse is read from the triggers fired on the count label's animator rather than from
        // the label's size, so it does not matter in which frame Look runs.
        if (const Label* count = gate->RemainingText.Get())
            if (const Animator* pulse = count->Owner().Get<Animator>())
                seen.pulse |= !pulse->FiredTriggers().empty();
    }
    // Only a displacement above 0.01 counts, so a tiny remainder is not taken for a shake.
    if (const Camera* camera = MainCamera(runtime))
        seen.shake |= camera->shake.Length() > 0.01f;
    seen.hintPath |= runtime.FindByName("HintPath") != nullptr;
}

// Launches along `degrees` and follows the level to its outcome and a second past it.
Flight Fly(const std::string& level, float degrees, Effects effects, Seen& seen)
{
    LevelWorld game({ level });
    // Set before Play, so that the choice already holds when the level starts.
    game.effects = effects;
    game.Play(1);
    game.Launch(degrees);
    Flight flight;
    Runtime& runtime = *game.runtime;
    // The condition doubles as the recorder: each check samples the level first and tests for the
    // end afterwards, so the frame in which the level ends is recorded too.
    bool ended = game.RunUntil([&] {
        Record(runtime, flight);
        Look(runtime, seen);
        return LevelController::Instance()->LevelEnded;
    });
    EXPECT_TRUE(ended) << "the flight did not end";
    // Effects set off by the outcome itself are still caught in this extra second. The frames are
    // run one by one because each has to be recorded.
    for (int frame = 0; frame < 60; ++frame) {
        runtime.RunFrame(testing::Frame);
        Record(runtime, flight);
        Look(runtime, seen);
    }
    for (const auto& sent : runtime.AnalyticsService().Sent())
        flight.events.push_back(sent["event"]);
    return flight;
}

struct Case {
    const char* what;
    std::string level;
    const char* outcome;
    // Points at the flag in Seen that this level in particular has to raise, so one loop can check
    // a different effect for each case.
    bool Seen::*effect;
};

// Flies each level twice with the same launch and compares the two records. Checks on the events,
// the record's length and the effects seen keep the comparison from passing on two empty or
// effectless flights.
TEST(EffectsTest, AFlightIsBitForBitTheSameWithTheEffectsOnAndOff)
{
    const Case cases[] = {
        { "a wall that breaks, then the gate that opens", LevelWith(R"({"at": [3, 0], "size": [0.4, 6], "hits": 1})", 1, 65), "Level_Win",
            &Seen::gateBurst },
        { "a gliding killer wall", LevelWith(R"({"at": [3, 0], "size": [0.4, 6], "killer": true, "mover": {"a": [3, 0], "b": [3, 2], "speed": 0.5}})"),
            "Level_Fail", &Seen::shake },
        { "a timed hint's path, with its cue",
            R"({"aim": [0, -6], "gate": {"at": [0, 5], "hits": 1}, "walls": [{"at": [3, 0], "size": [0.4, 6], "hits": 1,
                "mover": {"a": [3, 0], "b": [3, 0.5], "speed": 0.1}}],
                "hint": {"degrees": 65, "launchAt": 1, "launchWithin": 0.5, "path": [[0, -6], [1, -4], [2, -2], [0, 4]]}})",
            "Level_Win", &Seen::hintPath },
    };
    for (const Case& one : cases) {
        Seen with, without;
        Flight on = Fly(one.level, 65, Effects::On, with);
        Flight off = Fly(one.level, 65, Effects::Off, without);
        EXPECT_EQ(on.events, (std::vector<std::string> { "Level_Start", one.outcome })) << one.what;
        EXPECT_EQ(on.events, off.events) << one.what;
        // With one ball, one wall and one gate a frame adds 12 values, so 200 is passed in the
        // 17th frame; a record shorter than that would prove little.
        EXPECT_GT(on.bits.size(), 200u) << one.what;
        EXPECT_TRUE(on.bits == off.bits) << one.what << ": the flight changed with the effects";
        // The trail is asked of every case, the burst, shake or path only of the case that names
        // it.
        EXPECT_TRUE(with.trail && with.*one.effect) << one.what << ": the effects did not play";
        EXPECT_FALSE(without.trail || without.gateBurst || without.pulse || without.shake || without.hintPath) << one.what;
    }
}

TEST(EffectsTest, TheGateCountPulsesAsItDropsAndTheGateBurstsOnceWhenItOpens)
{
    LevelWorld game({ LevelWith(R"({"at": [0, 0], "size": [3, 0.4], "hits": 9})", 3, 90) });
    game.Play(1);
    GateController& gate = *GateController::Instance();
    const Animator& pulse = *gate.RemainingText->Owner().Get<Animator>();
    ParticleEffect& burst = *gate.openParticleSystem.Get();
    // The gate starts at 3 and is hit by direct calls, with no ball in flight. Three calls bring
    // the count to 0; the fourth expects the text and the number of pulses to stay as they were.
    const std::pair<const char*, std::size_t> hits[] = { { "2", 1 }, { "1", 2 }, { "0", 3 }, { "0", 3 } };
    for (const auto& [shown, pulses] : hits) {
        gate.RemoveOneCollision();
        EXPECT_EQ(gate.RemainingText->text, shown);
        EXPECT_EQ(pulse.FiredTriggers().size(), pulses) << "after the count showed " << shown;
        if (gate.TotalCollisions == 0) {
            EXPECT_FALSE(burst.Particles().empty());
            testing::RunSeconds(*game.runtime, 2);
            ASSERT_TRUE(burst.Particles().empty());
        }
    }
    EXPECT_TRUE(burst.Particles().empty()) << "a hit on an open gate burst again";
}

// Reads the three stars as a string, '*' for one that has faded in and '.' for one that has not,
// and keeps each new string. Two stars arriving in the same frame would skip a string and fail the
// test.
TEST(EffectsTest, TheStarsOfTheWinPanelFlyInOneByOneOnTheStarTrigger)
{
    // Two levels, so that level 1 is not the last one, which is the case the next test covers.
    LevelWorld game({ LevelWith(""), LevelWith("") });
    LevelController& level = game.Play(1);
    level.ShowLevelCompletePanel();
    auto shown = [&] {
        std::string stars;
        for (int i = 0; i < 3; ++i)
            stars += game.Named("Star" + std::to_string(i)).Get<Image>()->EffectiveAlpha() > 0.99f ? '*' : '.';
        return stars;
    };
    testing::RunSeconds(*game.runtime, 2.9);
    EXPECT_TRUE(game.Shown("LevelCompletePanel"));
    EXPECT_EQ(shown(), "...") << "before the star trigger";
    std::vector<std::string> seen { shown() };
    // 90 frames are 1.5 s, so the stars have from 2.9 s to 4.4 s after the panel was asked for to
    // come in.
    for (int frame = 0; frame < 90; ++frame) {
        game.runtime->RunFrame(testing::Frame);
        if (shown() != seen.back())
            seen.push_back(shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string> { "...", "*..", "**.", "***" }));
}

// Here the animator must not fire at all, yet the stars must be fully opaque. Five seconds is
// later than the 4.4 s by which all three are in on a level that has the trigger.
TEST(EffectsTest, OnTheLastLevelWithNoStarTriggerTheStarsStillShow)
{
    LevelWorld game({ LevelWith(""), LevelWith("") });
    game.Boot();
    DataSaver::PlayerData().AddLevel(Level(2));
    LevelController& level = game.Play(2);
    level.ShowLevelCompletePanel();
    testing::RunSeconds(*game.runtime, 5);
    EXPECT_TRUE(game.Shown("LevelCompletePanel"));
    EXPECT_TRUE(game.Named("Stars").Get<Animator>()->FiredTriggers().empty());
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(game.Named("Star" + std::to_string(i)).Get<Image>()->EffectiveAlpha(), 1) << "star " << i;
}

}
}
