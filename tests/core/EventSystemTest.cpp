/*
 * Tests how pointer input reaches widgets, and how Animator fades and records triggers. The
 * fixture builds an in-memory Runtime with one canvas; tests place widgets on it by centre, feed
 * positions to runtime.pointer and run frames, in which the event system turns them into taps,
 * selection and hover. Buttons made by the fixture share one tap counter, so a tap that lands
 * wrongly shows up as a changed count.
 */
#include "core/Animator.h"
#include "core/Entity.h"
#include "core/Pointer.h"
#include "core/Runtime.h"
#include "core/ui/Button.h"
#include "core/ui/EventSystem.h"
#include "core/ui/Image.h"
#include "core/ui/Toggle.h"
#include "support/TestWorld.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::RunFrames;

struct EventSystemTest : ::testing::Test {
    Runtime runtime { testing::InMemoryConfig() };
    // Has to stay below `runtime`: members are initialised in order of declaration, and MakeCanvas
    // uses it.
    Entity& canvas = MakeCanvas();
    int taps = 0;

    Entity& MakeCanvas()
    {
        Entity& entity = runtime.Create("canvas");
        entity.Add<Canvas>();
        return entity;
    }
    Button& MakeButton(const std::string& name, Vec2 centre)
    {
        Entity& entity = runtime.Create(name, &canvas);
        entity.SetPosition({ centre.x, centre.y, 0 });
        Button& button = entity.Add<Button>();
        button.WireFromScene([this] { ++taps; });
        return button;
    }
    // Press and release fall in separate frames, so the pointer is seen down before it is seen up.
    // The move to `release` shares the second frame with the letting go.
    void Touch(Vec2 press, Vec2 release)
    {
        runtime.pointer.Press(press);
        RunFrames(runtime, 1);
        runtime.pointer.Move(release);
        runtime.pointer.Release();
        RunFrames(runtime, 1);
    }
};

TEST_F(EventSystemTest, PressAndReleaseOnTheSameButtonTaps)
{
    MakeButton("go", { 200, 200 });
    Touch({ 200, 200 }, { 210, 190 });
    EXPECT_EQ(taps, 1);
    Touch({ 200, 200 }, { 400, 400 });
    EXPECT_EQ(taps, 1) << "released off the button";
    Touch({ 400, 400 }, { 200, 200 });
    EXPECT_EQ(taps, 1) << "pressed off the button";
}

// A small button's hit area grows to a fingertip's size around the same art, and no further.
TEST_F(EventSystemTest, ASmallButtonIsTappedWithinItsFingertipMargin)
{
    Button& button = MakeButton("close", { 200, 200 });
    button.width = 40;
    button.height = 100;
    button.GrowHitAreaToFingerSize();
    EXPECT_FLOAT_EQ(button.HitRect().width, SmallestTapTarget);
    EXPECT_FLOAT_EQ(button.HitRect().height, 100) << "tall enough already";
    // Presses one unit inside the right edge and releases one unit inside the left, so a single
    // tap tests both sides. The heights 245 and 155 lie within the button's span of 150 to 250.
    Touch({ 200 + SmallestTapTarget / 2 - 1, 245 }, { 200 - SmallestTapTarget / 2 + 1, 155 });
    EXPECT_EQ(taps, 1);
    Touch({ 200 + SmallestTapTarget / 2 + 1, 200 }, { 200 + SmallestTapTarget / 2 + 1, 200 });
    EXPECT_EQ(taps, 1) << "beyond the margin";
}

TEST_F(EventSystemTest, ANonInteractableOrHiddenButtonDoesNotTap)
{
    Button& button = MakeButton("go", { 200, 200 });
    button.interactable = false;
    Touch({ 200, 200 }, { 200, 200 });
    // Made interactable again, so hiding alone has to stop the second tap.
    button.interactable = true;
    button.Owner().Hide();
    Touch({ 200, 200 }, { 200, 200 });
    EXPECT_EQ(taps, 0);
}

TEST_F(EventSystemTest, TheTopmostWidgetCatchesThePointerUnlessFadedOut)
{
    MakeButton("under", { 200, 200 });
    // Created after the button on the same canvas, so it lies on top. Centred at (270, 480) and
    // 540 by 960 in size, it spans 0 to 540 and 0 to 960, button included.
    Entity& cover = runtime.Create("cover", &canvas);
    cover.SetPosition({ 270, 480, 0 });
    Image& image = cover.Add<Image>();
    image.width = 540;
    image.height = 960;
    Animator& fade = cover.Add<Animator>();

    Touch({ 200, 200 }, { 200, 200 });
    EXPECT_EQ(taps, 0);
    // The button does not reach this point, so only the cover can answer the hover check, here and
    // again after the fade.
    runtime.pointer.Move({ 10, 10 });
    RunFrames(runtime, 1);
    EXPECT_TRUE(runtime.ui.IsPointerOverWidget());

    // The cover keeps its size and stays shown; alpha 0 alone lets the pointer through to the
    // button.
    fade.SetAlpha(0);
    Touch({ 200, 200 }, { 200, 200 });
    EXPECT_EQ(taps, 1);
    runtime.pointer.Move({ 10, 10 });
    RunFrames(runtime, 1);
    EXPECT_FALSE(runtime.ui.IsPointerOverWidget());
}

TEST_F(EventSystemTest, PressingAButtonSelectsIt)
{
    Button& button = MakeButton("go", { 200, 200 });
    runtime.pointer.Press({ 200, 200 });
    RunFrames(runtime, 1);
    EXPECT_EQ(runtime.ui.Selected(), &button);
}

// A selection lasts as long as the press that made it would: a later press on a plain image or on
// nothing holds no button selected, so a button tapped long ago (the hints panel's close button, kept
// from level to level) cannot stop an aim begun over a fading overlay.
TEST_F(EventSystemTest, APressOffEveryButtonSelectsNone)
{
    MakeButton("go", { 200, 200 });
    Entity& picture = runtime.Create("picture", &canvas);
    picture.SetPosition({ 400, 600, 0 });
    Image& image = picture.Add<Image>();
    image.width = 100;
    image.height = 100;
    for (Vec2 elsewhere : { Vec2 { 400, 600 }, Vec2 { 40, 900 } }) {
        // Selects the button anew in each round, so the null found afterwards comes from the press
        // elsewhere. The ASSERT also shows that a selection outlasts the release.
        Touch({ 200, 200 }, { 200, 200 });
        ASSERT_NE(runtime.ui.Selected(), nullptr);
        runtime.pointer.Press(elsewhere);
        RunFrames(runtime, 1);
        EXPECT_EQ(runtime.ui.Selected(), nullptr) << elsewhere.x << ", " << elsewhere.y;
        runtime.pointer.Release();
        RunFrames(runtime, 1);
    }
}

TEST_F(EventSystemTest, GroupedTogglesActAsRadioButtons)
{
    auto make = [&](const std::string& name, float y) -> Toggle& {
        Entity& entity = runtime.Create(name, &canvas);
        entity.SetPosition({ 100, y, 0 });
        Toggle& toggle = entity.Add<Toggle>();
        toggle.group = "g";
        // The toggle shows or hides the child of this name, which the test looks up below.
        runtime.Create("Checkmark", &entity);
        return toggle;
    };
    Toggle& first = make("first", 100);
    Toggle& second = make("second", 300);
    first.SetOn(true);
    Touch({ 100, 300 }, { 100, 300 });
    EXPECT_FALSE(first.IsOn());
    EXPECT_TRUE(second.IsOn());
    EXPECT_FALSE(first.Owner().FindChild("Checkmark")->IsShownSelf());
    // A second tap would switch a lone toggle off; in a group the chosen one must stay on.
    Touch({ 100, 300 }, { 100, 300 });
    EXPECT_TRUE(second.IsOn()) << "tapping the chosen one keeps it chosen";
}

TEST(AnimatorTest, RecordsTriggersAndFadesInRealTimeWhileTheGameIsPaused)
{
    Runtime runtime { testing::InMemoryConfig() };
    Animator& animator = runtime.Create("panel").Add<Animator>();
    animator.clips["Close"] = Clip { .duration = 0.4, .alpha = Clip::To(0) };
    // Stops game time, so any progress of the fade must come from the real-time clock.
    runtime.clock.timeScale = 0;
    animator.Fire("Close");
    // Has no clip, yet must still be recorded, and must not disturb the fade already running.
    animator.Fire("Unknown");
    RunFrames(runtime, 12);
    EXPECT_GT(animator.Alpha(), 0.0f);
    RunFrames(runtime, 12);
    EXPECT_FLOAT_EQ(animator.Alpha(), 0.0f);
    EXPECT_EQ(animator.FiredTriggers(), (std::vector<std::string> { "Close", "Unknown" }));
}

}
}
