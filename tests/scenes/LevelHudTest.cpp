// The level's buttons, labels and panels as a player sees them, in both languages.
#include "core/Entity.h"
#include "core/render/Screenshot.h"
#include "core/render/TextCache.h"
#include "core/ui/Image.h"
#include "i18n/LanguageManager.h"
#include "i18n/LanguageText.h"
#include "level/LevelController.h"
#include "panels/HintsPanel.h"
#include "progress/DataSaver.h"
#include "support/LevelWorld.h"
#include "support/Picture.h"
#include "support/TextFit.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

namespace brimoza {
namespace {

using testing::LevelWorld;
using testing::LevelWith;

bool Overlap(const Rect& a, const Rect& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

// The rectangle around every shown widget of a row, the row's own included.
std::optional<Rect> Bounds(const Entity& row)
{
    std::optional<Rect> bounds;
    std::function<void(const Entity&)> add = [&](const Entity& entity) {
        if (!entity.IsShown())
            return;
        if (const Widget* widget = entity.Get<Widget>()) {
            Rect r = widget->ScreenRect();
            if (!bounds) {
                bounds = r;
            } else {
                float right = std::max(bounds->left + bounds->width, r.left + r.width);
                float bottom = std::max(bounds->top + bounds->height, r.top + r.height);
                bounds->left = std::min(bounds->left, r.left);
                bounds->top = std::min(bounds->top, r.top);
                bounds->width = right - bounds->left;
                bounds->height = bottom - bounds->top;
            }
        }
        for (const Entity* child : entity.Children())
            add(*child);
    };
    add(row);
    return bounds;
}

// The widgets of a shown panel stand in one column without a hole: no wide gap between two of them,
// nor between them and the panel's edges.
void ExpectNoHole(LevelWorld& game, const std::string& panelName)
{
    SCOPED_TRACE(panelName);
    Entity& panel = game.Named(panelName);
    ASSERT_TRUE(panel.IsShown());
    std::vector<Rect> rows;
    for (const Entity* child : panel.Children())
        if (std::optional<Rect> bounds = Bounds(*child))
            rows.push_back(*bounds);
    std::sort(rows.begin(), rows.end(), [](const Rect& a, const Rect& b) { return a.top < b.top; });
    ASSERT_GE(rows.size(), 2u);
    Rect backing = panel.Get<Image>()->ScreenRect();
    constexpr float Widest = 60;
    EXPECT_LE(rows.front().top - backing.top, Widest);
    EXPECT_LE(backing.top + backing.height - (rows.back().top + rows.back().height), Widest);
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_LE(rows[i].top - (rows[i - 1].top + rows[i - 1].height), Widest) << "between rows " << i - 1 << " and " << i;
}

LevelWorld TwoLevels() { return LevelWorld({ LevelWith(""), LevelWith("") }); }

TEST(LevelHudTest, PanelsLayOutOnlyTheButtonsTheyShow)
{
    struct Case {
        const char* name;
        bool speedRun;
        int level;
        void (LevelController::*act)();
        const char* panel;
    };
    const Case cases[] = {
        { "paused, no resume", false, 1, &LevelController::PauseLevel, "LevelPausedPanel" },
        { "paused in a speed run", true, 1, &LevelController::PauseLevel, "LevelPausedPanel" },
        { "failed, no skip", false, 2, &LevelController::LevelFailed, "LevelFailedPanel" },
        { "failed, with skip", false, 1, &LevelController::LevelFailed, "LevelFailedPanel" },
        { "all levels done, no next", false, 2, &LevelController::ShowLevelCompletePanel, "LevelCompletePanel" },
        { "speed run over", true, 2, &LevelController::LevelFailed, "SpeedRunCompletePanel" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        LevelWorld game = TwoLevels();
        game.Boot();
        GameManager::Instance()->SpeedRun = test.speedRun;
        DataSaver::PlayerData().AddLevel(Level(2));
        if (test.level == 1)
            DataSaver::PlayerData().LevelsProperty.pop_back();
        (game.Play(test.level).*test.act)();
        testing::RunSeconds(*game.runtime, 3.5);
        ExpectNoHole(game, test.panel);
    }
}

// Every text of the level's top bar and panels fits its box, in both languages, with the longest
// numbers the level puts after them, on every phone.
TEST(LevelHudTest, EveryTextFitsItsBoxInBothLanguages)
{
    for (Language language : { Language::English, Language::Russian }) {
        SCOPED_TRACE(static_cast<int>(language));
        LevelWorld game({ LevelWith(""), LevelWith(""), LevelWith("") });
        game.Boot();
        LanguageManager::Instance()->CurrentLanuage(language);
        GameManager::Instance()->SpeedRun = true;
        LevelController& level = game.Play(3);
        game.Named("TimeText").Get<Label>()->text = "59 : 59 : 999";
        level.LevelFailed();
        // The completion panel's title as level 63 leaves it.
        SetKeyedText(level.levelNumberLanguageTexts[1], EnglishText::LevelsCompleted, " 63");
        game.Named("LevelTitle").Get<Label>()->text = LanguageManager::Instance()->GetText(EnglishText::Level) + " 64";

        for (testing::OutputSize output : testing::PhoneOutputs) {
            testing::TextFit fit(game.runtime->AssetPath("fonts/DejaVuSans.ttf"), game.runtime->Log(), output);
            int checked = 0;
            std::function<void(const Entity&)> check = [&](const Entity& entity) {
                // A label on a panel that has not shown yet takes its text when it first shows.
                if (LanguageText* binder = entity.Get<LanguageText>(); binder && !binder->SetWithScript)
                    binder->SetText();
                if (const Label* label = entity.Get<Label>(); label && !label->text.empty()) {
                    std::optional<std::string> problem = fit.Problem(*label, label->text);
                    EXPECT_FALSE(problem) << entity.name << " \"" << label->text << "\" at " << testing::NameOf(output) << ": " << *problem;
                    ++checked;
                }
                for (const Entity* child : entity.Children())
                    if (child->tag != "GameObjectText")
                        check(*child);
            };
            check(game.Named("LevelCanvas"));
            EXPECT_EQ(checked, 11) << "the two bar texts, the watched shot's words, the restart suggestion, the four panel titles, the skip caption and the two run lines";
        }
    }
}

// The title sits between the restart and hints buttons without touching them.
TEST(LevelHudTest, TheLevelTitleTouchesNoButtonOfTheTopBar)
{
    LevelWorld game = TwoLevels();
    game.Play(2);
    Rect title = game.Named("LevelTitle").Get<Image>()->ScreenRect();
    Entity* hints = HintsPanel::Instance()->HintsButton();
    ASSERT_TRUE(hints && hints->IsShown());
    for (Entity* button : { &game.Named("PauseButton"), &game.Named("RestartButton"), hints })
        EXPECT_FALSE(Overlap(title, button->Get<Widget>()->ScreenRect())) << button->name;
}

// The suggestion to restart is a small line right under the restart button, its backing included: it
// covers none of the top bar's buttons and title (backed too), and nothing of the playfield's middle.
TEST(LevelHudTest, TheRestartSuggestionSitsUnderTheRestartButtonClearOfTheBar)
{
    LevelWorld game = TwoLevels();
    game.Play(2);
    Rect words = game.Named("RestartSuggestionText").Get<Image>()->ScreenRect();
    Rect restart = game.Named("RestartButton").Get<Image>()->ScreenRect();
    Entity* hints = HintsPanel::Instance()->HintsButton();
    ASSERT_TRUE(hints);
    for (Entity* widget : { &game.Named("PauseButton"), &game.Named("RestartButton"), &game.Named("LevelTitle"), hints })
        EXPECT_FALSE(Overlap(words, widget->Get<Image>()->ScreenRect())) << widget->name;
    EXPECT_LE(words.top - (restart.top + restart.height), 16) << "right under the button";
    EXPECT_LT(words.left, restart.left + restart.width);
    EXPECT_GT(words.left + words.width, restart.left);
    EXPECT_LT(words.top + words.height, 960 / 6) << "in the top band, away from the playfield's middle";
}

// A killer wall right behind the speed-run clock: the clock keeps its own backing over it.
TEST(LevelHudTest, TheSpeedRunClockReadsOverAKillerWall)
{
    LevelWorld game({ LevelWith(R"({"at": [0, 6], "size": [9, 1.6], "killer": true})") });
    game.Boot();
    GameManager::Instance()->SpeedRun = true;
    game.Play(1);
    testing::RunSeconds(*game.runtime, 0.5);
    std::string error;
    testing::Picture picture(RenderFrame(*game.runtime, 540, 960, error));
    ASSERT_TRUE(picture.Exists()) << error;
    Rect clock = game.Named("TimeText").Get<Label>()->ScreenRect();
    const testing::Pixel killer { 214, 48, 72 };
    int killerPixels = 0;
    for (int y = static_cast<int>(clock.top); y < clock.top + clock.height; ++y)
        for (int x = static_cast<int>(clock.left); x < clock.left + clock.width; ++x)
            killerPixels += picture.At(x, y) == killer;
    EXPECT_EQ(killerPixels, 0);
}

// Nothing of the loading overlay blends into a panel coming in, nor the emoji into the panel; a scene
// load's title goes as the new screen starts to show.
TEST(LevelHudTest, EachScreenShowsOneThingAtATime)
{
    LevelWorld game = TwoLevels();
    LevelController& level = game.Play(1);
    level.ShowLevelCompletePanel();
    for (int frame = 0; frame < 4 * 60; ++frame) {
        game.runtime->RunFrame(testing::Frame);
        ASSERT_FALSE(game.Shown("LoadingTitle")) << "frame " << frame;
        if (game.Shown("LevelCompletePanel")) {
            ASSERT_FALSE(game.Shown("Emoji")) << "frame " << frame;
        }
    }
    ASSERT_TRUE(game.Shown("LevelCompletePanel"));

    level.PlayNextLevel();
    testing::RunSeconds(*game.runtime, 1);
    EXPECT_TRUE(game.Shown("LoadingTitle")) << "a scene load shows what it is doing";
    game.RunUntil([&] { return game.SceneChangeDone(3); });
    EXPECT_FALSE(game.Shown("LoadingTitle"));
}

}
}
