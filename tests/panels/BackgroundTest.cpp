/*
 * Checks which theme a level belongs to, what a theme does to the backdrop, and when a change of
 * theme becomes visible. The looks are read from the running scene: the sprite's colour for the
 * picture and the particle effect's gradient for the motes. Themes are set directly, through a
 * menu panel switch, and by playing a level, so both the band table and its callers are covered.
 */
#include "core/Entity.h"
#include "flow/LoadingPanel.h"
#include "menu/MainMenu.h"
#include "menu/MenuWorld.h"
#include "panels/Background.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::GameWorld;
using testing::LevelWorld;

Colour Tint(GameWorld& game) { return game.Named("Backdrop").Get<SpriteRenderer>()->colour; }

const Gradient& Motes(GameWorld& game) { return game.Named("Backdrop").Get<ParticleEffect>()->ColourOverLifetime(); }

// Keys are compared in order and exactly, times as well as colours. The sizes are checked first so
// that the loop never reads past the end of the shorter gradient.
bool SameGradient(const Gradient& a, const Gradient& b)
{
    if (a.keys.size() != b.keys.size())
        return false;
    for (std::size_t i = 0; i < a.keys.size(); ++i)
        if (a.keys[i].time != b.keys[i].time || !(a.keys[i].colour == b.keys[i].colour))
            return false;
    return true;
}

TEST(BackgroundTest, LevelsTakeTheThemeOfTheirBand)
{
    struct Case {
        int level;
        std::optional<int> theme;
    };
    // Each band is sixteen levels long and is tested at both ends: 16 still has the standard look,
    // -1, while 17 starts theme 0. Levels 0 and 65 lie outside the bands and give no theme at all,
    // which differs from -1.
    const Case cases[] = { { 1, -1 }, { 16, -1 }, { 17, 0 }, { 32, 0 }, { 33, 1 }, { 48, 1 }, { 49, 2 }, { 64, 2 }, { 0, std::nullopt },
        { 65, std::nullopt } };
    for (const Case& test : cases)
        EXPECT_EQ(Background::ThemeOfLevel(test.level), test.theme) << test.level;
}

TEST(BackgroundTest, ThemesTintThePictureAndShareOneGradientAndBadIdsChangeNothing)
{
    GameWorld game;
    testing::MenuWith(game, { 0 });
    Background& background = *Background::Instance();
    // This has to be a copy, because Motes returns a reference and the next SetBackground changes
    // what the effect holds.
    Gradient standard = Motes(game);
    background.SetBackground(0);
    EXPECT_EQ(Tint(game), Colour::FromBytes(248, 137, 137));
    Gradient themed = Motes(game);
    EXPECT_FALSE(SameGradient(themed, standard));
    background.SetBackground(3);
    EXPECT_EQ(Tint(game), Colour::FromBytes(65, 64, 59));
    EXPECT_TRUE(SameGradient(Motes(game), themed));
    // These ids lie just outside the accepted ones, -1 to 4. Theme 3 must stay in place, not fall
    // back to the standard look.
    for (int bad : { 5, -2 }) {
        background.SetBackground(bad);
        EXPECT_EQ(Tint(game), Colour::FromBytes(65, 64, 59)) << bad;
        EXPECT_TRUE(SameGradient(Motes(game), themed)) << bad;
    }
    background.SetBackground(-1);
    EXPECT_EQ(Tint(game), colours::White);
    EXPECT_TRUE(SameGradient(Motes(game), standard));
}

TEST(BackgroundTest, TheMenuChangesItsThemeWhenThePanelSwitchHidesTheOldPanel)
{
    GameWorld game;
    Runtime& runtime = testing::MenuWith(game, { 0 }).runtime.value();
    // With game time stopped, the switch below has to finish without it.
    runtime.clock.timeScale = 0;
    MainMenu::Instance()->SwitchTo(game.Named("BallShopPanel").GetHandle(), game.Named("MainPanel").GetHandle(), 4);
    testing::RunFrames(runtime, 30);
    EXPECT_EQ(Tint(game), colours::White);
    EXPECT_TRUE(game.Shown("MainPanel"));
    // The old panel and the old tint must both last through frame 30 and both be gone by frame 32,
    // so the player doesn't see the new theme behind the old panel.
    testing::RunFrames(runtime, 2);
    EXPECT_EQ(Tint(game), Colour::FromBytes(159, 127, 69));
    EXPECT_FALSE(game.Shown("MainPanel"));
}

TEST(BackgroundTest, ALevelOfTheSecondBandIsThemed)
{
    LevelWorld game { std::initializer_list<std::string> {} };
    testing::WriteLevels(game, 17);
    // Level 16 is the last one without a theme and 17 the first with one, so the tint must change
    // between these two.
    game.Play(16);
    EXPECT_EQ(Tint(game), colours::White);
    game.Play(17);
    EXPECT_EQ(Tint(game), Colour::FromBytes(248, 137, 137));
}

}
}
