// Every button of every screen is as easy to hit as a fingertip needs on the narrowest phone the
// game is laid out for, and none takes the taps meant for a neighbour.
#include "core/Entity.h"
#include "core/Pointer.h"
#include "core/ui/Button.h"
#include "core/ui/EventSystem.h"
#include "level/LevelController.h"
#include "panels/InformationPanel.h"
#include "support/LevelWorld.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <initializer_list>

namespace brimoza {
namespace {

using testing::LevelWorld;
using testing::LevelWith;

// 44 CSS px on a phone 360 CSS px across, where the 540-unit canvas gets two thirds of a px a unit.
constexpr float Fingertip = 44 * 540.0f / 360;

// Rounds to whole units, so a point at x 269.6 prints as 270; the text only labels a problem and
// is not used to find the point again.
std::string At(Vec2 point)
{
    char text[40];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", point.x, point.y);
    return text;
}

// Points across `area`, its edges included.
std::vector<Vec2> Samples(Rect area)
{
    constexpr int Across = 9;
    std::vector<Vec2> points;
    // The product with the float width comes before the division, so i / 8 does not truncate to
    // whole numbers. Across a 66-unit square the points lie 8.25 units apart, and i = 8 lands
    // exactly on the far edge; the nine columns and nine rows give 81 points.
    for (int i = 0; i < Across; ++i)
        for (int j = 0; j < Across; ++j)
            points.push_back({ area.left + area.width * i / (Across - 1), area.top + area.height * j / (Across - 1) });
    return points;
}

// Gathers what is wrong in `problems` instead of failing on the spot, so one run reports the bad
// buttons of all the screens it visited. `checked` runs on across calls to Check; the tests
// compare it with an expected count, because an empty problem list would also come from a walk
// that found no buttons. It holds the world by reference, so the world must outlive it.
struct TapTargets {
    explicit TapTargets(LevelWorld& world)
        : game(world)
    {
    }
    LevelWorld& game;
    std::vector<std::string> problems;
    int checked { 0 };

    // The buttons a player sees under the objects called `roots`: each hit area spans a fingertip
    // each way, and a tap anywhere on the button's art or on a fingertip's square about its centre
    // reaches that button and no other.
    void Check(const std::string& screen, std::initializer_list<const char*> roots)
    {
        for (const char* root : roots) {
            Entity& entity = game.Named(root);
            // Walk returns silently on a hidden object, so a panel that failed to open has to be
            // reported here or it would pass unchecked.
            if (!entity.IsShown())
                problems.push_back(screen + ": " + root + " is not shown");
            else
                Walk(screen, entity);
        }
    }

    void Walk(const std::string& screen, const Entity& entity)
    {
        if (!entity.IsShown())
            return;
        // A button faded to almost nothing is not counted or checked, but the walk still goes on
        // to its children.
        if (const Button* button = entity.Get<Button>(); button && button->EffectiveAlpha() > 0.01f)
            CheckButton(screen, entity.name, *button);
        for (const Entity* child : entity.Children())
            Walk(screen, *child);
    }

    void CheckButton(const std::string& screen, const std::string& name, const Button& button)
    {
        // Counted before the checks, so a button with problems still adds to the total.
        ++checked;
        std::string where = screen + ": " + name;
        Rect hit = button.HitRect();
        if (hit.width < Fingertip || hit.height < Fingertip)
            problems.push_back(where + " is hit over " + std::to_string(hit.width) + " x " + std::to_string(hit.height));
        Rect art = button.ScreenRect();
        Vec2 centre { art.left + art.width / 2, art.top + art.height / 2 };
        // The fingertip's square can reach beyond the art. For art 100 x 40 centred on (270, 480)
        // it spans 237 to 303 across and 447 to 513 down, so taps 13 units above and below the art
        // must still reach the button.
        for (Rect area : { art, Rect { centre.x - Fingertip / 2, centre.y - Fingertip / 2, Fingertip, Fingertip } })
            for (Vec2 point : Samples(area)) {
                Widget* reached = game.runtime->ui.WidgetAt(point);
                // Compares identity, so another widget lying over the button is a problem just as
                // much as no widget at all.
                if (reached != &button) {
                    problems.push_back(where + ": a tap at " + At(point) + " reaches " + (reached ? reached->Owner().name : "nothing"));
                    // Leaves only the loop over sample points: an area gives at most one message,
                    // and the second area is still tried.
                    break;
                }
            }
    }
};

// Presses and lifts a finger on the widget's centre, then lets what it opened settle.
void Tap(LevelWorld& game, const std::string& name, double settle = 1.5)
{
    // The named object must carry a widget, since the result is used without a check.
    Rect rect = game.Named(name).Get<Widget>()->ScreenRect();
    game.runtime->pointer.Press({ rect.left + rect.width / 2, rect.top + rect.height / 2 });
    // The finger stays down for two frames, so the press and the lift do not fall into the same
    // frame.
    testing::RunFrames(*game.runtime, 2);
    game.runtime->pointer.Release();
    testing::RunSeconds(*game.runtime, settle);
}

TEST(TapTargetTest, TheFirstRunsPrivacyDialogAndLanguageChoice)
{
    LevelWorld game({ LevelWith("") }, false);
    // Written before Start, so that the game finds these settings when it comes up.
    game.folder.Write("ads.json", R"({"privacyDialog": true, "loadSeconds": 0.2, "advertSeconds": 1})");
    game.Start();
    ASSERT_TRUE(game.RunUntil([&] { return game.runtime->FindByName("AdPrivacyDialog") != nullptr; }));
    testing::RunSeconds(*game.runtime, 1);
    TapTargets targets(game);
    targets.Check("privacy dialog", { "AdPrivacyDialog" });
    // No settling time here, because the next line itself waits for the scene change.
    Tap(game, "AdPrivacyAccept", 0);
    ASSERT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(1); }));
    testing::RunSeconds(*game.runtime, 1.5);
    targets.Check("language choice", { "LanguagePanel" });
    // The total spans both checks: two buttons in the privacy dialog and three in the language
    // choice.
    EXPECT_EQ(targets.checked, 5) << "policy, accept, two languages, OK";
    EXPECT_TRUE(targets.problems.empty()) << ::testing::PrintToString(targets.problems);
}

TEST(TapTargetTest, EveryPanelOfTheMenu)
{
    LevelWorld game({ LevelWith(""), LevelWith("") });
    game.Boot();
    testing::RunSeconds(*game.runtime, 1);
    TapTargets targets(game);
    // HintsButton is named as a root of its own beside the panel, here and for four later panels,
    // so it is checked again with each of them open.
    targets.Check("main panel", { "MainPanel", "HintsButton" });
    Tap(game, "AboutSpeedRunButton");
    targets.Check("about the speed run", { "InformationPanel" });
    Tap(game, "InformationClose");

    Tap(game, "SettingsButton");
    targets.Check("settings", { "SettingsPanel", "HintsButton" });
    // The question opens on top of the settings, so it has to be answered before the settings' own
    // back button is tapped.
    Tap(game, "SignOutButton");
    targets.Check("sign-out question", { "ConfirmationPanel" });
    Tap(game, "ConfirmationNo");
    Tap(game, "SettingsPanelBack");

    Tap(game, "LevelsButton");
    targets.Check("level grid", { "LevelSelectPanel", "HintsButton" });
    Tap(game, "LevelSelectPanelBack");

    Tap(game, "ShopButton");
    targets.Check("ball shop", { "BallShopPanel", "HintsButton" });
    Tap(game, "BallCard5");
    targets.Check("locked ball", { "InformationPanel" });
    Tap(game, "InformationClose");
    Tap(game, "BallShopPanelBack");

    Tap(game, "LeaderboardButton");
    targets.Check("leaderboard", { "LeaderboardPanel", "HintsButton" });
    Tap(game, "LeaderboardPanelBack");

    Tap(game, "HintsButton");
    targets.Check("hints", { "HintsPanelWindow" });
    Tap(game, "FreeHintButton", 2);
    targets.Check("advert", { "AdOverlay" });
    Tap(game, "AdClose");
    Tap(game, "HintsPanelClose");

    // Opened from code, not by a tap, to get the message box with its OK button enabled.
    InformationPanel::Instance()->EnableOKButton(1);
    InformationPanel::Instance()->Open();
    testing::RunSeconds(*game.runtime, 1);
    targets.Check("message with OK", { "InformationPanel" });
    EXPECT_GT(targets.checked, 40);
    EXPECT_TRUE(targets.problems.empty()) << ::testing::PrintToString(targets.problems);
}

TEST(TapTargetTest, TheLevelsBarAndEveryPanel)
{
    LevelWorld game({ LevelWith(""), LevelWith("") });
    TapTargets targets(game);
    // The targets were built before the level started; that works because they look up the runtime
    // through the world at each check.
    game.Play(1);
    targets.Check("level", { "PauseButton", "RestartButton", "HintsButton" });
    Tap(game, "HintsButton");
    targets.Check("hints in a level", { "HintsPanelWindow" });
    Tap(game, "HintsPanelClose");
    Tap(game, "PauseButton");
    targets.Check("paused", { "LevelPausedPanel" });

    struct Ending {
        const char* panel;
        bool speedRun;
        void (LevelController::*act)();
    };
    // LevelFailed stands here twice: it must bring up the failed panel in ordinary play and the
    // speed run's panel when SpeedRun is set.
    for (Ending ending : { Ending { "LevelFailedPanel", false, &LevelController::LevelFailed },
             Ending { "LevelCompletePanel", false, &LevelController::ShowLevelCompletePanel },
             Ending { "SpeedRunCompletePanel", true, &LevelController::LevelFailed } }) {
        // Set before Play, so the level starts in the mode its ending is checked for, and set
        // again on each pass so that no mode carries over.
        GameManager::Instance()->SpeedRun = ending.speedRun;
        (game.Play(1).*ending.act)();
        // A panel still hidden after this wait is reported by Check as not shown.
        testing::RunSeconds(*game.runtime, 3.5);
        targets.Check(ending.panel, { ending.panel });
    }
    EXPECT_GT(targets.checked, 12);
    EXPECT_TRUE(targets.problems.empty()) << ::testing::PrintToString(targets.problems);
}

}
}
