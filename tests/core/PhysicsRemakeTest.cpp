/*
 * Checks that obstacles already in the physics world take in what game code changes on them
 * between steps, without false news to listeners. The first tests rescale an area or a ball and
 * count callbacks on a Counter. The parameterised ones let a wall or post settle for two frames,
 * change it, then give a ball from AddBallFlyingRight 60 frames to get by. Where the ball's x ends
 * tells whether the change arrived, and the cases with no change show that the obstacle does
 * block.
 */
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/physics/Body.h"
#include "core/physics/BoxCollider.h"
#include "core/physics/CircleCollider.h"
#include "core/physics/PhysicsWorld.h"
#include "support/TestWorld.h"
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

namespace brimoza {
namespace {

struct Counter : Component {
    int entered { 0 };
    int left { 0 };
    int touches { 0 };
    void OnAreaEntered(Entity&) override { ++entered; }
    void OnAreaLeft(Entity&) override { ++left; }
    void OnContactBegin(const Contact&) override { ++touches; }
};

// An animated gate shrinks around the ball it has just taken in; it must not hear the ball enter
// again each time its shape is remade.
TEST(PhysicsRemakeTest, AnAreaRescaledAroundABodyDoesNotHearItLeaveAndEnterAgain)
{
    Runtime runtime { testing::InMemoryConfig() };
    Entity* area = nullptr;
    runtime.Build([&] {
        area = &runtime.Create("gate");
        area->Add<Body>().SetKind(BodyKind::Static);
        CircleCollider& sensor = area->Add<CircleCollider>();
        sensor.SetRadius(1);
        sensor.SetArea(true);
        area->Add<Counter>();
        Entity& ball = runtime.Create("ball");
        ball.SetPosition({ 0.2f, 0, 0 });
        Body& body = ball.Add<Body>();
        body.SetGravityScale(0);
        // The ball reaches 0.2 + 0.2 = 0.4 from the gate's centre, so it stays inside even when
        // scale 0.7 shrinks the sensor's radius to 0.7.
        ball.Add<CircleCollider>().SetRadius(0.2f);
    });
    // A frame is shorter than a physics step, so one frame alone may run no step.
    testing::RunFrames(runtime, 3);
    Counter& heard = *area->Get<Counter>();
    ASSERT_EQ(heard.entered, 1);
    for (float scale : { 0.9f, 0.8f, 0.7f }) {
        area->SetScale({ scale, scale, 1 });
        testing::RunFrames(runtime, 2);
    }
    EXPECT_EQ(heard.entered, 1);
    // Needed beside the count above, since a leave with no new enter would keep that at 1.
    EXPECT_EQ(heard.left, 0);
}

// The ball's opening animation scales it while it may already touch a wall: still one touch.
TEST(PhysicsRemakeTest, ABodyRescaledAgainstAWallTouchesItOnce)
{
    Runtime runtime { testing::InMemoryConfig() };
    Entity* ball = nullptr;
    Entity* wall = nullptr;
    runtime.Build([&] {
        wall = &runtime.Create("wall");
        wall->Add<Body>().SetKind(BodyKind::Static);
        wall->Add<BoxCollider>().SetSize({ 1, 4 });
        wall->Add<Counter>();
        ball = &runtime.Create("ball");
        ball->SetPosition({ 0.7f, 0, 0 });
        Body& body = ball->Add<Body>();
        body.SetGravityScale(0);
        body.SetFixedRotation(true);
        // The wall's face is at x 0.5 and the ball's edge at 0.7 - 0.25 = 0.45, so they overlap
        // from the start.
        ball->Add<CircleCollider>().SetRadius(0.25f);
    });
    testing::RunFrames(runtime, 2);
    Counter& heard = *wall->Get<Counter>();
    ASSERT_EQ(heard.touches, 1);
    for (float scale : { 1.1f, 1.2f, 1.3f }) {
        ball->SetScale({ scale, scale, 1 });
        // Put back each time, since the solver pushes an overlapping ball out, and a parted pair
        // could begin a second contact.
        ball->SetWorldPosition({ 0.7f, 0, 0 });
        testing::RunFrames(runtime, 2);
    }
    EXPECT_EQ(heard.touches, 1);
}

}
}

namespace brimoza {
namespace {

// Unhindered, the ball covers about 5 units from x 0 in the 60 frames the tests run. Restitution 1
// sends it back off a wall. The Body comes before the collider, so that the collider has a body to
// join even when this is called outside Build.
Entity& AddBallFlyingRight(Runtime& runtime, float y)
{
    Entity& ball = runtime.Create("ball");
    ball.SetPosition({ 0, y, 0 });
    Body& body = ball.Add<Body>();
    body.SetGravityScale(0);
    body.SetVelocity({ 5, 0 });
    CircleCollider& round = ball.Add<CircleCollider>();
    round.SetRadius(0.2f);
    round.SetRestitution(1);
    return ball;
}

// A still wall is checked before every step for what game code changed on it since the last: each
// change here opens the way for a ball that would otherwise bounce back off it.
struct WallChange {
    const char* name;
    // Gets the object that holds the collider, which may be a child of the one with the Body. Null
    // in the control case, where the ball must bounce.
    std::function<void(Entity& brick, BoxCollider& collider)> change;
};

// GoogleTest finds this through the type's namespace; without it a case would be printed as raw
// bytes.
void PrintTo(const WallChange& test, std::ostream* out) { *out << test.name; }

class PhysicsStillWallTest : public ::testing::TestWithParam<std::tuple<WallChange, bool>> { };

TEST_P(PhysicsStillWallTest, ItsChangeReachesTheWorldBeforeTheNextStep)
{
    // Not a structured binding: the lambda below captures it, which clang-tidy 14 cannot parse.
    const WallChange& wallChange = std::get<0>(GetParam());
    // True puts the collider on a child of a static body; false leaves it with no Body at all.
    const bool onAParentsBody = std::get<1>(GetParam());
    Runtime runtime { testing::InMemoryConfig() };
    Entity* brick = nullptr;
    Entity* ball = nullptr;
    runtime.Build([&] {
        Entity& wall = runtime.Create("wall");
        wall.SetPosition({ 2, 0, 0 });
        brick = &wall;
        if (onAParentsBody) {
            wall.Add<Body>().SetKind(BodyKind::Static);
            brick = &runtime.Create("brick", &wall);
        }
        brick->Add<BoxCollider>().SetSize({ 0.2f, 4 });
        ball = &AddBallFlyingRight(runtime, 1);
    });
    testing::RunFrames(runtime, 2);
    if (wallChange.change)
        wallChange.change(*brick, *brick->Get<BoxCollider>());
    testing::RunFrames(runtime, 60);

    bool passed = ball->Position().x > 2;
    // A blocked ball turns back at x 1.9 - 0.2 = 1.7, while a free one ends near 5.
    EXPECT_EQ(passed, wallChange.change != nullptr);
}

// Ten changes times two arrangements give twenty tests, named like SizeOnAParentsBody. Some clear
// the ball's path, y 0.8 to 1.2: size 1 and scale 0.25 both leave the wall at y -0.5 to 0.5, and a
// quarter turn lays it flat at -0.1 to 0.1. Others leave it in place but stop it from blocking.
INSTANTIATE_TEST_SUITE_P(PhysicsStillWallChanges, PhysicsStillWallTest,
    ::testing::Combine(::testing::Values(WallChange { "Unchanged", nullptr },
                           WallChange { "Offset", [](Entity&, BoxCollider& c) { c.SetOffset({ 0, 5 }); } },
                           WallChange { "Size", [](Entity&, BoxCollider& c) { c.SetSize({ 0.2f, 1 }); } },
                           WallChange { "Scale", [](Entity& e, BoxCollider&) { e.SetScale({ 1, 0.25f, 1 }); } },
                           WallChange { "CollidesWithNothing", [](Entity&, BoxCollider& c) { c.SetCollidesWith(0); } },
                           WallChange { "Category", [](Entity&, BoxCollider& c) { c.SetCategory(0); } },
                           WallChange { "Area", [](Entity&, BoxCollider& c) { c.SetArea(true); } },
                           WallChange { "Disabled", [](Entity&, BoxCollider& c) { c.SetEnabled(false); } },
                           WallChange { "Moved", [](Entity& e, BoxCollider&) { e.SetPosition({ 0, 5, 0 }); } },
                           WallChange { "Turned", [](Entity& e, BoxCollider&) { e.SetRotation(90); } }),
        ::testing::Bool()),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "OnAParentsBody" : "OnItsOwn"); });

// A still post with its own body, on a row object that has none: changed by what the post's own
// transform does not show, each change opens the way for the ball. The world pulls down, so that a
// post made dynamic falls out of the way.
struct PostChange {
    const char* name;
    std::function<void(Entity& row, Body& post, CircleCollider& round)> change;
};

void PrintTo(const PostChange& test, std::ostream* out) { *out << test.name; }

class PhysicsStillPostTest : public ::testing::TestWithParam<PostChange> { };

TEST_P(PhysicsStillPostTest, ItsChangeReachesTheWorldBeforeTheNextStep)
{
    Runtime runtime { testing::InMemoryConfig() };
    runtime.Physics().SetGravity({ 0, -10 });
    Entity* row = nullptr;
    Entity* post = nullptr;
    Entity* ball = nullptr;
    runtime.Build([&] {
        row = &runtime.Create("row");
        row->SetPosition({ 3, 0, 0 });
        post = &runtime.Create("post", row);
        post->Add<Body>().SetKind(BodyKind::Static);
        post->Add<CircleCollider>().SetRadius(1);
        // At y 0.5 the ball meets the post when their centres are 1 + 0.2 = 1.2 apart, near x 1.9,
        // and is thrown back up and to the left.
        ball = &AddBallFlyingRight(runtime, 0.5f);
    });
    testing::RunFrames(runtime, 2);
    const PostChange& postChange = GetParam();
    if (postChange.change)
        postChange.change(*row, *post->Get<Body>(), *post->Get<CircleCollider>());
    testing::RunFrames(runtime, 60);

    bool passed = ball->Position().x > 3;
    EXPECT_EQ(passed, postChange.change != nullptr);
}

// With the radius or the row's scale cut to a tenth, the post tops out at y 0.1, under the ball's
// lowest point of 0.3. Made dynamic, it has dropped about 0.75 by the time the ball is at x 2.1,
// enough to let it over.
INSTANTIATE_TEST_SUITE_P(PhysicsStillPostChanges, PhysicsStillPostTest,
    ::testing::Values(PostChange { "Unchanged", nullptr },
        PostChange { "RowMoved", [](Entity& row, Body&, CircleCollider&) { row.SetPosition({ 3, 5, 0 }); } },
        PostChange { "RowScaled", [](Entity& row, Body&, CircleCollider&) { row.SetScale({ 0.1f, 0.1f, 1 }); } },
        PostChange { "PutOnAnotherRow",
            [](Entity& row, Body& post, CircleCollider&) {
                Entity& other = row.World().Create("other row");
                other.SetPosition({ 3, 5, 0 });
                // The post keeps its local position, zero, so under the new row it stands at (3,
                // 5).
                post.Owner().SetParent(&other);
            } },
        PostChange { "Radius", [](Entity&, Body&, CircleCollider& round) { round.SetRadius(0.1f); } },
        PostChange { "MadeDynamic", [](Entity&, Body& post, CircleCollider&) { post.SetKind(BodyKind::Dynamic); } }),
    [](const auto& info) { return std::string(info.param.name); });

}
}

namespace brimoza {
namespace {

// A heavy round post that cannot turn is turned by game code, as the ball spins while it flies; it
// is then given a collider whose place depends on its angle. That collider must stand turned too.
struct CornerGiven {
    const char* name;
    std::function<void(Entity& post)> give;
    bool ballPasses;
};

void PrintTo(const CornerGiven& test, std::ostream* out) { *out << test.name; }

class PhysicsTurnedRoundPostTest : public ::testing::TestWithParam<CornerGiven> { };

TEST_P(PhysicsTurnedRoundPostTest, TakesItsTurnOnceTheTurnMatters)
{
    Runtime runtime { testing::InMemoryConfig() };
    Entity* post = nullptr;
    runtime.Build([&] {
        post = &runtime.Create("post");
        post->SetPosition({ 2, 0, 0 });
        Body& body = post->Add<Body>();
        // Heavy enough that the ball cannot shove it aside.
        body.SetMass(1000);
        body.SetGravityScale(0);
        body.SetFixedRotation(true);
        post->Add<CircleCollider>().SetRadius(0.2f);
    });
    testing::RunFrames(runtime, 2);
    post->SetRotation(90);
    // Steps must run between the turn and the new collider: while the post has only a centred
    // circle, its angle makes no difference to what it blocks.
    testing::RunFrames(runtime, 2);
    GetParam().give(*post);
    Entity& ball = AddBallFlyingRight(runtime, 1);
    testing::RunFrames(runtime, 60);

    bool passed = ball.Position().x > 2;
    EXPECT_EQ(passed, GetParam().ballPasses);
}

// The bar lies at y -0.1 to 0.1 once turned and the ball passes over it; upright it would block.
// The knob's offset (1.5, 0) turns to (0, 1.5), so it fills y 1 to 2 and meets the ball, whose top
// is at 1.2; unturned it would sit at (3.5, 0), below the ball's path.
INSTANTIATE_TEST_SUITE_P(PhysicsTurnedRoundPosts, PhysicsTurnedRoundPostTest,
    ::testing::Values(CornerGiven { "UprightBarLiesDown", [](Entity& post) { post.Add<BoxCollider>().SetSize({ 0.2f, 4 }); }, true },
        CornerGiven { "KnobOnTheRightGoesUp",
            [](Entity& post) {
                CircleCollider& knob = post.Add<CircleCollider>();
                knob.SetRadius(0.5f);
                knob.SetOffset({ 1.5f, 0 });
            },
            false }),
    [](const auto& info) { return std::string(info.param.name); });

}
}
