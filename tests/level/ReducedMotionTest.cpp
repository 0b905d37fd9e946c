// A player who asked for less motion sees no shake, no pulse and no drifting sky, and flies exactly
// the same flights: the choice only changes how play is shown.
#include "core/Analytics.h"
#include "core/Entity.h"
#include "core/render/Camera.h"
#include "core/store/KeyValueStore.h"
#include "flow/GameManager.h"
#include "level/GateController.h"
#include "level/HintCue.h"
#include "menu/MotionSetting.h"
#include "support/LevelWorld.h"
#include <bit>
#include <gtest/gtest.h>
#include <set>

namespace brimoza {
namespace {

using testing::LevelWorld;

// What moved on screen besides the flight, and what stayed on screen still.
struct Seen {
    bool shake { false };
    bool gatePulse { false };
    bool motes { false };
    std::set<float> outlineAlphas;     // the new wall's outline, while it shows
    std::set<float> hintAlphasAtNow;   // the hint's dots, while the cue says "Now!"
    float largestRestart { 1 };        // the restart button, while a restart is suggested
    bool suggested { false };
};

struct Flight {
    std::vector<std::uint32_t> bits;
    std::vector<std::string> events;
};

void Look(LevelWorld& game, Seen& seen, Flight& flight)
{
    Runtime& runtime = *game.runtime;
    for (const char* tag : { "Player", "Wall", "Gate" })
        for (Entity* entity : runtime.FindAllTagged(tag)) {
            Vec3 at = entity->WorldPosition();
            for (float value : { at.x, at.y, entity->Rotation() })
                flight.bits.push_back(std::bit_cast<std::uint32_t>(value));
        }
    if (const Camera* camera = MainCamera(runtime))
        seen.shake |= camera->shake.Length() > 0.01f;
    seen.motes |= !game.Named("Backdrop").Get<ParticleEffect>()->Particles().empty();
    if (GateController* gate = GateController::Instance())
        if (const Animator* pulse = gate->RemainingText->Owner().Get<Animator>())
            seen.gatePulse |= !pulse->FiredTriggers().empty();
    if (Entity* outline = runtime.FindByName("WallIntroduction"); outline && outline->IsShown())
        seen.outlineAlphas.insert(outline->Get<SpriteRenderer>()->colour.a);
    if (Entity* cue = runtime.FindByName("HintCueText"); cue && cue->IsShown() && cue->Get<Label>()->text == "Now!")
        seen.hintAlphasAtNow.insert(game.Named("HintDot1").Get<SpriteRenderer>()->colour.a);
    if (game.Shown("RestartSuggestionText")) {
        seen.suggested = true;
        seen.largestRestart = std::max(seen.largestRestart, game.Named("RestartButton").Scale().x);
    }
}

struct Case {
    const char* what;
    const char* level;
    float degrees;
    bool useHint;
    double aimAfter;   // game seconds from the level's start
    double flySeconds;
};

// Plays the case's level with motion as chosen: aims after a while, flies on for a while.
Flight Fly(const Case& one, bool reduced, Seen& seen)
{
    LevelWorld game({ one.level });
    {
        Runtime seed(testing::ConfigFor(game.folder.Path()));
        seed.Store().SetInt(MotionSetting::ReducedMotion, reduced ? 1 : 0);
    }
    game.Boot();
    GameManager::Instance()->UseHint = one.useHint;
    game.Play(1);
    Flight flight;
    Runtime& runtime = *game.runtime;
    auto frames = [&](double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            runtime.RunFrame(testing::Frame);
            Look(game, seen, flight);
        }
    };
    frames(one.aimAfter);
    game.Launch(one.degrees);
    frames(one.flySeconds);
    for (const auto& sent : runtime.AnalyticsService().Sent())
        flight.events.push_back(sent["event"]);
    return flight;
}

TEST(ReducedMotionTest, NothingShakesOrPulsesAndEveryFlightIsTheSame)
{
    const Case cases[] = {
        { "a killer wall met for the first time, along a timed hint's cue",
            R"({"aim": [0, -6], "gate": {"at": [0, 5], "hits": 1},
                "walls": [{"at": [0, 0], "size": [3, 0.4], "killer": true, "introduce": true},
                    {"at": [3.5, 4], "size": [0.5, 0.5], "hits": 0, "mover": {"a": [3.5, 4], "b": [3.5, 5], "speed": 1}}],
                "hint": {"degrees": 90, "launchAt": 2, "launchWithin": 0.5, "path": [[0, -6], [0, -3], [0, 0]]}})",
            90, true, 2, 2 },
        { "a gate counted down, then a flight that stops counting",
            R"({"aim": [0, -5], "gate": {"at": [0, 7.6], "hits": 2},
                "walls": [{"at": [0, 6.8], "size": [8.4, 0.4], "hits": 0}, {"at": [0, -6.8], "size": [8.4, 0.4], "hits": 0},
                    {"at": [-4, 0], "size": [0.4, 13.2], "hits": 0}, {"at": [4, 0], "size": [0.4, 13.2], "hits": 0}],
                "hint": {"degrees": 90}})",
            90, false, 0.5, 10 },
    };
    Seen full[2], still[2];
    for (int i = 0; i < 2; ++i) {
        const Case& one = cases[i];
        Flight moving = Fly(one, false, full[i]);
        Flight calm = Fly(one, true, still[i]);
        EXPECT_GT(moving.bits.size(), 500u) << one.what;
        EXPECT_TRUE(moving.bits == calm.bits) << one.what << ": the flight changed with less motion";
        EXPECT_EQ(moving.events, calm.events) << one.what;
        EXPECT_TRUE(full[i].motes) << one.what;
        EXPECT_FALSE(still[i].motes || still[i].shake || still[i].gatePulse) << one.what;
        EXPECT_LE(still[i].outlineAlphas.size(), 1u) << one.what << ": the new wall's outline pulsed";
        EXPECT_LE(still[i].hintAlphasAtNow.size(), 1u) << one.what << ": the hint's path pulsed";
        EXPECT_EQ(still[i].largestRestart, 1) << one.what << ": the restart button pulsed";
        // What the pulses point at still shows, only still.
        EXPECT_EQ(full[i].outlineAlphas.empty(), still[i].outlineAlphas.empty()) << one.what;
        EXPECT_EQ(full[i].hintAlphasAtNow.empty(), still[i].hintAlphasAtNow.empty()) << one.what;
        EXPECT_EQ(full[i].suggested, still[i].suggested) << one.what;
    }
    // Each effect showed with full motion, so its absence with less is the choice's doing.
    EXPECT_TRUE(full[0].shake);
    EXPECT_GT(full[0].outlineAlphas.size(), 1u);
    EXPECT_GT(full[0].hintAlphasAtNow.size(), 1u);
    EXPECT_TRUE(full[1].gatePulse);
    EXPECT_TRUE(full[1].suggested);
    EXPECT_GT(full[1].largestRestart, 1.05f);
}

}
}
