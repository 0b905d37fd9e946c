/*
 * Checks the cover that hides a panel swap: its spinner and progress image, the triggers it fires
 * on its animator, and the moments at which the old panel goes and the new one comes. The fixture
 * wires one panel to entities it keeps as members, and the tests read the results back from those
 * members after running frames. A last case checks, apart from the cover, that an object fires its
 * trigger each time it is shown.
 */
#include "core/Entity.h"
#include "flow/LoadingPanel.h"
#include "flow/PlayAnimation.h"
#include "support/TestWorld.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::RunFrames;

struct LoadingPanelTest : ::testing::Test {
    Runtime runtime { testing::InMemoryConfig() };
    Animator& animator = runtime.Create("overlay").Add<Animator>();
    Entity& spinner = runtime.Create("spinner");
    Image& fill = runtime.Create("fill").Add<Image>();
    // Members initialise in declaration order and MakePanel reads animator, spinner and fill, so
    // this must stay below them.
    LoadingPanel& panel = MakePanel();
    Entity& oldPanel = runtime.Create("old");
    Entity& newPanel = runtime.Create("new");

    LoadingPanel& MakePanel()
    {
        LoadingPanel& made = animator.Owner().Add<LoadingPanel>();
        made.animator = HandleTo(animator);
        made.RotatingImage = spinner.GetHandle();
        made.loadingImageFilled = HandleTo(fill);
        return made;
    }
};

TEST_F(LoadingPanelTest, OpenShowsTheSpinnerAndEmptiesTheProgressImage)
{
    fill.fillAmount = 0.7f;
    spinner.Hide();
    panel.Open();
    EXPECT_TRUE(spinner.IsShown());
    EXPECT_EQ(fill.fillAmount, 0);
    panel.Close();
    EXPECT_EQ(animator.FiredTriggers(), (std::vector<std::string> { "Open", "Close" }));
}

TEST_F(LoadingPanelTest, OpenAndCloseSwapsThePanelsBehindTheCoverInRealTime)
{
    newPanel.Hide();
    // With game time stopped, only a wait on real time can get the swap through.
    runtime.clock.timeScale = 0;
    panel.OpenAndClose(newPanel.GetHandle(), oldPanel.GetHandle());
    EXPECT_FALSE(spinner.IsShown());
    EXPECT_EQ(animator.FiredTriggers(), std::vector<std::string> { "Open" });
    // 29 frames of 1/60 s make about 0.483 s, just short of 0.5 s; the 30th reaches it.
    RunFrames(runtime, 29);
    EXPECT_TRUE(oldPanel.IsShown());
    RunFrames(runtime, 1);
    EXPECT_FALSE(oldPanel.IsShown()) << "hidden at 0.5 s";
    EXPECT_EQ(animator.FiredTriggers().back(), "Close");
    RunFrames(runtime, 5);
    EXPECT_FALSE(newPanel.IsShown());
    RunFrames(runtime, 1);
    EXPECT_TRUE(newPanel.IsShown()) << "shown at 0.6 s";
}

TEST_F(LoadingPanelTest, OpenAndCloseWithoutPanelsStillCoversAndUncovers)
{
    Handle<Entity> gone = runtime.Create("gone").GetHandle();
    runtime.Destroy(*gone.Get());
    RunFrames(runtime, 1);
    // An empty handle and one to a destroyed entity: neither may keep the swap from reaching its
    // Close trigger.
    panel.OpenAndClose({}, gone);
    RunFrames(runtime, 36);
    EXPECT_EQ(animator.FiredTriggers(), (std::vector<std::string> { "Open", "Close" }));
}

TEST_F(LoadingPanelTest, PlayAnimationFiresEveryTimeItsObjectIsShown)
{
    Animator* panelAnimator = nullptr;
    runtime.Build([&] {
        Entity& shown = runtime.Create("shown");
        panelAnimator = &shown.Add<Animator>();
        PlayAnimation& play = shown.Add<PlayAnimation>();
        play.CanvasAnimator = HandleTo(*panelAnimator);
        play.Trigger = "Open";
        shown.SetParent(&newPanel);
    });
    newPanel.Hide();
    newPanel.Show();
    newPanel.Hide();
    newPanel.Show();
    // Three triggers for two Show calls: the first comes from Build, when the object starts out
    // shown.
    EXPECT_EQ(panelAnimator->FiredTriggers(), (std::vector<std::string> { "Open", "Open", "Open" }));
}

}
}
