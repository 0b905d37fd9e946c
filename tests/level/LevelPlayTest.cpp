// Walls, gate, ball and launcher on the real physics, launched the way a player launches.
#include "core/DebugLog.h"
#include "core/Pointer.h"
#include "core/physics/Body.h"
#include "core/physics/BoxCollider.h"
#include "level/BallController.h"
#include "level/Circle.h"
#include "level/CircleSpawner.h"
#include "level/GateController.h"
#include "level/Wall.h"
#include "level/WallMover.h"
#include "support/LevelWorld.h"
#include <gtest/gtest.h>
#include <set>

namespace brimoza {
namespace {

using testing::LevelWorld;
using testing::LevelWith;

// A wall straight above the aim origin, across the ball's path.
std::string WallAbove(const std::string& flags, float y = 0) { return R"({"at": [0, )" + std::to_string(y) + R"(], "size": [3, 0.4])" + flags + "}"; }

// One level in play and the steps a test takes in it. The constructor starts the level, so the
// ball, the gate and the named walls can be looked up as soon as the object exists. In the tests
// below, the number given to LevelWith is the count the gate starts from.
struct Played {
    LevelWorld game;
    explicit Played(const std::string& level)
        : game({ level })
    {
        game.Play(1);
    }
    Runtime& World() { return *game.runtime; }
    void LaunchUp() { game.Launch(90); }
    void Fly(double seconds) { testing::RunSeconds(World(), seconds); }
    Wall& WallNamed(const std::string& name) { return *game.Named(name).Get<Wall>(); }
};

TEST(LevelPlayTest, AWallOfOneHitBreaksOnTheFirstHitAndCountsTheGateOnce)
{
    // The gate starts at 3 and the wall at 1, so one hit breaks the wall and takes the gate to 2.
    // A hit counted twice would leave the gate at 1.
    Played level(LevelWith(WallAbove(R"(, "hits": 1)"), 3));
    level.LaunchUp();
    level.Fly(2);
    Entity* wall = level.World().FindByName("Wall0");
    // A broken wall may have left the world already or may still be there with its collider off;
    // either passes, since the ball meets neither.
    EXPECT_TRUE(!wall || !wall->Get<BoxCollider>()->IsEnabled());
    EXPECT_EQ(GateController::Instance()->TotalCollisions, 2);
    EXPECT_EQ(level.game.Named("GateCount").Get<Label>()->text, "2");
    EXPECT_TRUE(level.World().Log().Contains("Game Over")) << "the ball flew on through the broken wall and off the top";
    EXPECT_TRUE(level.game.Sent("Level_Fail", 1));
}

// Launched at once, the ball meets the wall while its opening animation plays: one hit.
TEST(LevelPlayTest, OneBounceCountsOnceWhileTheBallIsStillOpening)
{
    // The wall's near face stands at x = 3.8 - 0.2 = 3.6. At 38 degrees from (0, -6) the ball's
    // centre line reaches it near y = -6 + 3.6 * tan 38 = -3.2, well inside the wall's span from
    // -5.6 to 6.4.
    LevelWorld game({ R"({"aim": [0, -6], "gate": {"at": [0, 5], "hits": 99},
        "walls": [{"at": [3.8, 0.4], "size": [0.4, 12], "hits": 50}], "hint": {"degrees": 38}})" });
    game.Boot();
    GameManager::Instance()->LoadScene(2, false);
    game.RunUntil([&] { return game.SceneChangeDone(2); });
    game.Launch(38);
    testing::RunSeconds(*game.runtime, 1);
    // Neither count can run out here, so the numbers give the hits directly: one hit makes 99 into
    // 98 and 50 into 49, where a doubled contact would leave 97 and 48.
    EXPECT_EQ(GateController::Instance()->TotalCollisions, 98);
    EXPECT_EQ(game.Named("Wall0").Get<Wall>()->TotalCollistions, 49);
}

// A wall that never breaks has nothing to count down to, so it shows no number at all.
TEST(LevelPlayTest, AnUnbreakableWallCountsEveryHitDownBelowZeroAndShowsNoNumber)
{
    // Zero hits means the wall never breaks. The second wall, behind the launch point, sends the
    // ball back up, so the first is hit again and again.
    Played level(LevelWith(WallAbove(R"(, "hits": 0)") + "," + WallAbove(R"(, "hits": 0)", -7.5f), 5));
    level.LaunchUp();
    level.Fly(2.5);
    Wall& wall = level.WallNamed("Wall0");
    // Below -1 takes at least two hits, counted 0, -1, -2.
    EXPECT_LT(wall.TotalCollistions, -1);
    EXPECT_EQ(level.World().FindByName("WallCount0"), nullptr);
    EXPECT_GT(LevelController::Instance()->SoundPitch(), 0.5f);
}

// A trigger door opens at its first hit whatever its count: a number on it would only puzzle.
TEST(LevelPlayTest, ATriggerDoorShowsNoCount)
{
    Played level(LevelWith(WallAbove(R"(, "hits": 1, "trigger": true)") + "," + WallAbove(R"(, "hits": 2)", 3)));
    EXPECT_EQ(level.World().FindByName("WallCount0"), nullptr);
    EXPECT_EQ(level.game.Named("WallCount1").Get<Label>()->text, "2");
}

// A kind of wall met for the first time is ringed by an outline that pulses while the player looks,
// and goes with the launch so that it never hides the flight.
TEST(LevelPlayTest, AnIntroducedWallPulsesItsOutlineUntilTheLaunch)
{
    Played level(LevelWith(WallAbove(R"(, "killer": true, "introduce": true)", 3) + "," + WallAbove(R"(, "killer": true)", -3)));
    Entity& outline = level.game.Named("WallIntroduction");
    EXPECT_EQ(outline.Parent(), &level.game.Named("Wall0")) << "it moves and breaks with its wall";
    EXPECT_TRUE(level.game.Named("Wall1").Children().empty()) << "only the wall being introduced";
    std::set<float> alphas;
    for (int frame = 0; frame < 60; ++frame) {
        testing::RunFrames(level.World(), 1);
        alphas.insert(outline.Get<SpriteRenderer>()->colour.a);
    }
    EXPECT_GT(*alphas.rbegin() - *alphas.begin(), 0.5f) << "it pulses";
    level.game.Launch(0);
    testing::RunFrames(level.World(), 2);
    EXPECT_FALSE(outline.IsShown());
}

TEST(LevelPlayTest, AKillerWallStopsTheBallAndFailsTheLevel)
{
    // No gate count is given here; the last check shows that it starts at 1, and a killer hit must
    // leave it there.
    Played level(LevelWith(WallAbove(R"(, "killer": true)")));
    level.LaunchUp();
    level.Fly(1);
    BallController* ball = BallController::Instance();
    ASSERT_NE(ball, nullptr);
    // The ball is stopped and told to close rather than removed at once, so it can still be looked
    // up a second after the launch.
    EXPECT_EQ(ball->Owner().Get<Body>()->Velocity(), (Vec2 {}));
    EXPECT_EQ(ball->animator->FiredTriggers().back(), "Close");
    EXPECT_TRUE(level.game.Sent("Level_Fail", 1));
    EXPECT_FALSE(level.WallNamed("Wall0").Owner().Get<BoxCollider>()->IsEnabled());
    EXPECT_EQ(GateController::Instance()->TotalCollisions, 1) << "a killer hit does not count";
}

TEST(LevelPlayTest, ATriggerWallTurnsIntoAGhostAfterItsHitAndSolidAgainOnceThePassIsOver)
{
    // The unbreakable wall below returns the ball after its first bounce, which gives it a pass
    // through the trigger wall while that is a ghost.
    Played level(LevelWith(WallAbove(R"(, "trigger": true, "hits": 5)") + "," + WallAbove(R"(, "hits": 0)", -7.5f), 9));
    Wall& trigger = level.WallNamed("Wall0");
    level.LaunchUp();
    // The result of this wait is not checked here, but the next line covers it: without a hit the
    // count would still be 5.
    level.game.RunUntil([&] { return !trigger.isVisible; }, 2);
    EXPECT_EQ(trigger.TotalCollistions, 4);
    // The flag drops first; the collider and the colour are looked at 0.32 seconds later, when the
    // change to a ghost has had time to finish.
    level.Fly(0.32);
    EXPECT_TRUE(trigger.Owner().Get<BoxCollider>()->IsArea());
    EXPECT_EQ(trigger.WallSprite->colour, Wall::TriggerColor);
    ASSERT_TRUE(level.game.RunUntil([&] { return trigger.isVisible; }, 3)) << "the ball passed through the ghost";
    EXPECT_FALSE(trigger.Owner().Get<BoxCollider>()->IsArea());
    EXPECT_EQ(trigger.WallSprite->colour, Wall::OriginalColor);
}

TEST(LevelPlayTest, TheGateOpensAtZeroAndTakesTheBallIn)
{
    // The ball bounces off the unbreakable wall behind the aim and back up through the open gate.
    Played level(R"({"aim": [0, -6], "gate": {"at": [0, 3], "hits": 1},
        "walls": [{"at": [0, -7.5], "size": [3, 0.4], "hits": 0}], "hint": {"degrees": -90}})");
    // Straight down from y = -6 the ball soon meets the wall at -7.5. That one hit takes the gate
    // from 1 to 0, so it is already open when the ball comes up to y = 3.
    level.game.Launch(-90);
    ASSERT_TRUE(level.game.RunUntil([] { return LevelController::Instance()->LevelEnded; }, 4));
    EXPECT_TRUE(level.game.Sent("Level_Win", 1));
    EXPECT_EQ(level.game.Named("GateCount").Get<Label>()->text, "0");
    EXPECT_EQ(level.game.Named("Gate").Get<SpriteRenderer>()->colour, colours::White);
    EXPECT_EQ(level.game.Named("Gate").Get<Animator>()->FiredTriggers().back(), "Close");
    // Taking the ball in needs a moment: the level ends first, and the entity tagged Player is
    // gone by 0.2 seconds later.
    level.Fly(0.2);
    EXPECT_TRUE(level.World().FindAllTagged("Player").empty());
    EXPECT_FALSE(level.game.Sent("Level_Fail", 1)) << "the ball removed by the gate fails nothing";
}

TEST(LevelPlayTest, ABallPassingAClosedGateFliesOnAndLeavingTheScreenFailsTheLevel)
{
    // With no walls nothing can lower the gate's count of 2, so it is still closed when the ball
    // gets there.
    Played level(LevelWith("", 2));
    level.LaunchUp();
    level.Fly(2);
    EXPECT_TRUE(level.game.Sent("Level_Fail", 1));
    EXPECT_FALSE(level.game.Sent("Level_Win", 1));
}

TEST(LevelPlayTest, TheLaunchFlipsTheSpinOnEveryBounce)
{
    // There is no wall behind the ball, so it bounces once and the spin turns from 90 to -90. A
    // second flip would bring back 90 and hide the first.
    Played level(LevelWith(WallAbove(R"(, "hits": 0)")));
    level.LaunchUp();
    level.Fly(0.05);
    BallController& ball = *BallController::Instance();
    EXPECT_TRUE(ball.rotateBall);
    EXPECT_EQ(ball.rotation, 90);
    level.Fly(0.7);
    EXPECT_EQ(ball.rotation, -90);
}

TEST(LevelPlayTest, AimingStreamsFifteenPooledDotsAndTheBoundaryNeverTakesOne)
{
    Played level(LevelWith(""));
    CircleSpawner& launcher = *CircleSpawner::Instance();
    ASSERT_EQ(launcher.AllCircles.size(), 15u);
    std::vector<Circle*> pool;
    for (auto& dot : launcher.AllCircles)
        pool.push_back(dot.Get());
    // Three seconds of holding keep the stream running long enough for dots to be used again,
    // which is when one could get lost.
    level.World().pointer.Press({ 270, 100 });
    level.Fly(3);
    int shown = 0;
    for (auto& dot : launcher.AllCircles) {
        // The spawner keeps handles, and a handle to a destroyed dot tests false, so this must
        // come before the dot is used.
        ASSERT_TRUE(dot) << "a dot was lost";
        shown += dot->Owner().IsShown();
    }
    EXPECT_EQ(shown, 15);
    EXPECT_FALSE(BallController::Instance()->rotateBall) << "holding does not launch";
    level.World().pointer.Release();
    level.Fly(0.1);
    EXPECT_TRUE(BallController::Instance()->rotateBall);
    for (auto& dot : launcher.AllCircles)
        EXPECT_FALSE(dot->Owner().IsShown());
}

TEST(LevelPlayTest, APressOnALevelButtonDoesNotLaunchButOneDraggedOntoThePlayfieldDoes)
{
    // Both runs start with the same press on the pause button. Released there, it pauses the level
    // and launches nothing; dragged off first, it launches and does not pause.
    for (bool dragged : { false, true }) {
        Played level(LevelWith(""));
        // The button's position goes to the pointer unconverted, as it is already in screen units.
        Vec3 at = level.game.Named("PauseButton").WorldPosition();
        level.World().pointer.Press({ at.x, at.y });
        level.Fly(0.1);
        if (dragged) {
            level.World().pointer.Move({ 270, 200 });
            // Frames run between the press, the move and the release so that the game sees each as
            // a step of its own.
            level.Fly(0.1);
        }
        level.World().pointer.Release();
        level.Fly(0.1);
        EXPECT_EQ(CircleSpawner::Instance()->isApplied, dragged);
        EXPECT_EQ(BallController::Instance()->rotateBall, dragged);
        EXPECT_EQ(LevelController::Instance()->IsPaused, !dragged) << "a tap on the button works the button";
    }
}

// A finger lifted on the ball, on its centre or a few pixels off it (where the direction to the
// finger would be chance), aims nowhere: nothing launches, the dots go, and a later aim plays the
// level as a first one would.
TEST(LevelPlayTest, AReleaseOnTheBallLaunchesNothingAndALaterAimStillWins)
{
    // The ball bounces off the unbreakable wall behind the aim and back up through the open gate.
    Played level(R"({"aim": [0, -6], "gate": {"at": [0, 3], "hits": 1},
        "walls": [{"at": [0, -7.5], "size": [3, 0.4], "hits": 0}], "hint": {"degrees": -90}})");
    struct Release {
        const char* name;
        Vec2 offset;                  // canvas pixels from the ball's centre, y down
        std::optional<Vec2> via {};   // dragged out there first, with dots flying
    };
    const Release releases[] = {
        { "a tap on the centre", { 0, 0 } },
        { "2 px to the right", { 2, 0 } },
        { "5 px below", { 0, 5 } },
        { "10 px up and left", { -8, -6 } },
        { "14 px to the left", { -14, 0 } },
        { "15 px above", { 0, -15 } },
        { "15 px down and right", { 10.6f, 10.6f } },
        { "dragged out to aim and back to 6 px", { 6, 0 }, Vec2 { 0, -150 } },
    };
    CircleSpawner& launcher = *CircleSpawner::Instance();
    for (const Release& release : releases) {
        SCOPED_TRACE(release.name);
        level.game.ReleaseNearTheBall(release.offset, release.via);
        EXPECT_FALSE(launcher.isApplied);
        EXPECT_FALSE(BallController::Instance()->rotateBall) << "the ball was launched";
        EXPECT_EQ(BallController::Instance()->Owner().Get<Body>()->Velocity(), (Vec2 {}));
        for (auto& dot : launcher.AllCircles)
            EXPECT_FALSE(dot->Owner().IsShown());
    }
    level.game.Launch(-90);
    ASSERT_TRUE(level.game.RunUntil([] { return LevelController::Instance()->LevelEnded; }, 4));
    EXPECT_TRUE(level.game.Sent("Level_Win", 1));
}

// An aim that ends without the finger let go on the playfield launches nothing: a touch the system
// takes over (a gesture, the notification shade, a call), and an aim slid onto one of the level's
// buttons and lifted there, which works the button no more than it launches. The dots go, and a
// later aim plays the level as a first one would.
TEST(LevelPlayTest, AnAimTakenAwayOrLetGoOnALevelButtonLaunchesNothingAndALaterAimStillWins)
{
    // The ball bounces off the unbreakable wall behind the aim and back up through the open gate.
    Played level(R"({"aim": [0, -6], "gate": {"at": [0, 3], "hits": 1},
        "walls": [{"at": [0, -7.5], "size": [3, 0.4], "hits": 0}], "hint": {"degrees": -90}})");
    auto centreOf = [&](const char* name) { return level.game.Named(name).WorldPosition().XY(); };
    struct Ending {
        const char* name;
        const char* startsOn;   // a widget, or the playfield
        const char* endsOn;
        bool cancelled;
    };
    const Ending endings[] = {
        { "the system takes the aim over", nullptr, nullptr, true },
        { "the system takes a press on the restart button over", "RestartButton", nullptr, true },
        { "lifted on the restart button", nullptr, "RestartButton", false },
        { "lifted on the pause button", nullptr, "PauseButton", false },
    };
    LevelController* controller = LevelController::Instance();
    CircleSpawner& launcher = *CircleSpawner::Instance();
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        level.World().pointer.Press(ending.startsOn ? centreOf(ending.startsOn) : Vec2 { 300, 400 });
        testing::RunFrames(level.World(), 5);
        ASSERT_TRUE(ending.startsOn || launcher.AllCircles.back()->Owner().IsShown()) << "the aim shows its dots";
        if (ending.endsOn) {
            level.World().pointer.Move(centreOf(ending.endsOn));
            testing::RunFrames(level.World(), 3);
        }
        if (ending.cancelled)
            level.World().pointer.Cancel();
        else
            level.World().pointer.Release();
        level.Fly(0.5);
        EXPECT_FALSE(launcher.isApplied);
        EXPECT_FALSE(BallController::Instance()->rotateBall) << "the ball was launched";
        for (auto& dot : launcher.AllCircles)
            EXPECT_FALSE(dot->Owner().IsShown());
        EXPECT_EQ(LevelController::Instance(), controller) << "the level was not restarted";
        EXPECT_FALSE(GameManager::Instance()->IsChangingScene());
        EXPECT_FALSE(controller->IsPaused);
    }
    level.game.Launch(-90);
    ASSERT_TRUE(level.game.RunUntil([] { return LevelController::Instance()->LevelEnded; }, 4));
    EXPECT_TRUE(level.game.Sent("Level_Win", 1));
}

TEST(LevelPlayTest, AReleaseWithoutAnyAimedFrameIsDiscarded)
{
    Played level(LevelWith(""));
    level.World().pointer.Press({ 270, 100 });
    // No frame runs between press and release, so no aim was ever worked out and there is no
    // direction to launch in.
    level.World().pointer.Release();
    level.Fly(0.1);
    EXPECT_FALSE(BallController::Instance()->rotateBall);
}

TEST(LevelPlayTest, AMovingWallGlidesBetweenItsEndsUntilStopped)
{
    // The ends lie 6 units apart and the speed is 6, so one crossing takes a second. The 180
    // frames make three seconds, enough to reach both ends.
    Played level(LevelWith(R"({"at": [-3, 0], "size": [1, 0.4], "hits": 1, "mover": {"a": [3, 0], "b": [-3, 0], "speed": 6}})"));
    Entity& wall = level.game.Named("Wall0");
    // Both starting values lie outside the wall's path, so the first position read replaces them.
    float lowest = 10, highest = -10;
    for (int frame = 0; frame < 180; ++frame) {
        level.Fly(1.0 / 60);
        lowest = std::min(lowest, wall.WorldPosition().x);
        highest = std::max(highest, wall.WorldPosition().x);
    }
    EXPECT_NEAR(lowest, -3, 1e-4);
    EXPECT_NEAR(highest, 3, 1e-4);
    wall.Get<WallMover>()->StopMovement();
    float stoppedAt = wall.WorldPosition().x;
    level.Fly(1);
    EXPECT_EQ(wall.WorldPosition().x, stoppedAt);
}

}
}
