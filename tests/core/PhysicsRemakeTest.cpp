#include "core/Runtime.h"
#include "core/physics/Body.h"
#include "core/physics/BoxCollider.h"
#include "core/physics/CircleCollider.h"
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
        area->Add<Body>().kind = BodyKind::Static;
        CircleCollider& sensor = area->Add<CircleCollider>();
        sensor.radius = 1;
        sensor.isArea = true;
        area->Add<Counter>();
        Entity& ball = runtime.Create("ball");
        ball.position = { 0.2f, 0, 0 };
        Body& body = ball.Add<Body>();
        body.gravityScale = 0;
        ball.Add<CircleCollider>().radius = 0.2f;
    });
    testing::RunFrames(runtime, 3);
    Counter& heard = *area->Get<Counter>();
    ASSERT_EQ(heard.entered, 1);
    for (float scale : { 0.9f, 0.8f, 0.7f }) {
        area->scale = { scale, scale, 1 };
        testing::RunFrames(runtime, 2);
    }
    EXPECT_EQ(heard.entered, 1);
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
        wall->Add<Body>().kind = BodyKind::Static;
        wall->Add<BoxCollider>().size = { 1, 4 };
        wall->Add<Counter>();
        ball = &runtime.Create("ball");
        ball->position = { 0.7f, 0, 0 };
        Body& body = ball->Add<Body>();
        body.gravityScale = 0;
        body.fixedRotation = true;
        ball->Add<CircleCollider>().radius = 0.25f;
    });
    testing::RunFrames(runtime, 2);
    Counter& heard = *wall->Get<Counter>();
    ASSERT_EQ(heard.touches, 1);
    for (float scale : { 1.1f, 1.2f, 1.3f }) {
        ball->scale = { scale, scale, 1 };
        ball->SetWorldPosition({ 0.7f, 0, 0 });
        testing::RunFrames(runtime, 2);
    }
    EXPECT_EQ(heard.touches, 1);
}

}
}

namespace brimoza {
namespace {

// A still wall is checked before every step for what game code changed on it since the last: each
// change here opens the way for a ball that would otherwise bounce back off it.
struct WallChange {
    const char* name;
    std::function<void(Entity& brick, BoxCollider& collider)> change;
};

class PhysicsStillWallTest : public ::testing::TestWithParam<std::tuple<WallChange, bool>> { };

TEST_P(PhysicsStillWallTest, ItsChangeReachesTheWorldBeforeTheNextStep)
{
    const auto& [wallChange, onAParentsBody] = GetParam();
    Runtime runtime { testing::InMemoryConfig() };
    Entity* brick = nullptr;
    Entity* ball = nullptr;
    runtime.Build([&] {
        Entity& wall = runtime.Create("wall");
        wall.position = { 2, 0, 0 };
        brick = &wall;
        if (onAParentsBody) {
            wall.Add<Body>().kind = BodyKind::Static;
            brick = &runtime.Create("brick", &wall);
        }
        brick->Add<BoxCollider>().size = { 0.2f, 4 };
        ball = &runtime.Create("ball");
        ball->position = { 0, 1, 0 };
        Body& body = ball->Add<Body>();
        body.gravityScale = 0;
        body.SetVelocity({ 5, 0 });
        CircleCollider& round = ball->Add<CircleCollider>();
        round.radius = 0.2f;
        round.restitution = 1;
    });
    testing::RunFrames(runtime, 2);
    if (wallChange.change)
        wallChange.change(*brick, *brick->Get<BoxCollider>());
    testing::RunFrames(runtime, 60);

    bool passed = ball->position.x > 2;
    EXPECT_EQ(passed, wallChange.change != nullptr);
}

INSTANTIATE_TEST_SUITE_P(PhysicsStillWallChanges, PhysicsStillWallTest,
    ::testing::Combine(::testing::Values(WallChange { "Unchanged", nullptr },
                           WallChange { "Offset", [](Entity&, BoxCollider& c) { c.offset = { 0, 5 }; } },
                           WallChange { "Size", [](Entity&, BoxCollider& c) { c.size = { 0.2f, 1 }; } },
                           WallChange { "Scale", [](Entity& e, BoxCollider&) { e.scale = { 1, 0.25f, 1 }; } },
                           WallChange { "CollidesWithNothing", [](Entity&, BoxCollider& c) { c.collidesWith = 0; } },
                           WallChange { "Category", [](Entity&, BoxCollider& c) { c.category = 0; } },
                           WallChange { "Area", [](Entity&, BoxCollider& c) { c.isArea = true; } },
                           WallChange { "Disabled", [](Entity&, BoxCollider& c) { c.enabled = false; } },
                           WallChange { "Moved", [](Entity& e, BoxCollider&) { e.position = { 0, 5, 0 }; } },
                           WallChange { "Turned", [](Entity& e, BoxCollider&) { e.rotation = 90; } }),
        ::testing::Bool()),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "OnAParentsBody" : "OnItsOwn"); });

}
}
