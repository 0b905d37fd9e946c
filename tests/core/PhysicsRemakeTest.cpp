#include "core/Runtime.h"
#include "core/physics/Body.h"
#include "core/physics/BoxCollider.h"
#include "core/physics/CircleCollider.h"
#include "support/TestWorld.h"
#include <gtest/gtest.h>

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
