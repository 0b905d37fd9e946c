/*
 * Boots the game on stored music and sound switches and checks that SoundManager, the audio
 * sources, the icons and the store agree. Each test picks the stored values through BootWith, then
 * drives the manager directly or by tapping the buttons. SoundManager is reached through Instance,
 * so a test asks for it only after its game has booted.
 */
#include "audio/SoundManager.h"
#include "audio/ToggleSounds.h"
#include "core/Entity.h"
#include "core/render/SpriteLibrary.h"
#include "core/store/KeyValueStore.h"
#include "core/ui/Button.h"
#include "support/GameWorld.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::GameWorld;

// Stores the switches, boots the game and opens the settings panel. A nullopt leaves its key
// unwritten, as on a first run, which differs from storing 0. The game passed in is returned so
// that calls can be chained.
GameWorld& BootWith(GameWorld& game, std::optional<int> music, std::optional<int> sound)
{
    {
        // This runtime lives only inside the braces: it must be gone before Boot starts the game's
        // own on the same folder.
        Runtime seed(testing::ConfigFor(game.folder.Path()));
        seed.Store().SetInt("isTutorial", 2);
        if (music)
            seed.Store().SetInt("music", *music);
        if (sound)
            seed.Store().SetInt("sound", *sound);
    }
    game.Boot();
    // The switches live on the settings panel.
    game.Named("SettingsPanel").Show();
    testing::RunFrames(*game.runtime, 1);
    return game;
}

// The entity must carry an AudioSource, as the result is dereferenced unchecked.
AudioSource& Source(GameWorld& game, const std::string& name) { return *game.Named(name).Get<AudioSource>(); }

TEST(SoundManagerTest, AFirstRunSwitchesBothOnAndStartsTheMusic)
{
    GameWorld game;
    Runtime& runtime = BootWith(game, std::nullopt, std::nullopt).runtime.value();
    EXPECT_EQ(runtime.Store().GetInt("music"), 1);
    EXPECT_EQ(runtime.Store().GetInt("sound"), 1);
    EXPECT_TRUE(Source(game, "Music").IsPlaying());
    EXPECT_TRUE(SoundManager::Instance()->Sound);
}

TEST(SoundManagerTest, OnlyAStoredOneMeansOn)
{
    // 0 is the ordinary off; 2 shows that a nonzero value is not enough.
    for (int stored : { 0, 2 }) {
        GameWorld game;
        BootWith(game, stored, stored);
        SoundManager& sound = *SoundManager::Instance();
        EXPECT_FALSE(Source(game, "Music").IsPlaying()) << stored;
        EXPECT_FALSE(sound.Sound);
        EXPECT_FALSE(sound.SoundState());
        EXPECT_FALSE(sound.MusicState());
        // Nothing has been tapped yet, so the icons must follow the stored switches from the
        // start.
        EXPECT_EQ(game.Named("SoundButtonIcon").Get<Image>()->sprite, SpriteNamed("sound_off"));
        EXPECT_EQ(game.Named("MusicButtonIcon").Get<Image>()->sprite, SpriteNamed("music_off"));
    }
}

// Both switches start off, so the first toggle of each turns it on and the second turns it off
// again, with the store checked after every one.
TEST(SoundManagerTest, TogglingFlipsTheSwitchesStoresThemAndClicksBothWays)
{
    GameWorld game;
    Runtime& runtime = BootWith(game, 0, 0).runtime.value();
    SoundManager& sound = *SoundManager::Instance();
    AudioSource& click = Source(game, "ToggleWall");

    sound.ToggleMusic();
    EXPECT_TRUE(Source(game, "Music").IsPlaying());
    EXPECT_EQ(runtime.Store().GetInt("music"), 1);
    sound.ToggleMusic();
    EXPECT_FALSE(Source(game, "Music").IsPlaying());
    EXPECT_EQ(runtime.Store().GetInt("music"), 0);

    sound.ToggleSound();
    EXPECT_EQ(runtime.Store().GetInt("sound"), 1);
    EXPECT_TRUE(click.IsPlaying());
    // Gives the first click time to end, so that the check after the second toggle is about a
    // click of its own.
    testing::RunSeconds(runtime, 1);
    sound.ToggleSound();
    EXPECT_EQ(runtime.Store().GetInt("sound"), 0);
    EXPECT_TRUE(click.IsPlaying()) << "heard while switching off";
}

TEST(SoundManagerTest, WithEffectsOffAWallHitNeitherPlaysNorChangesPitch)
{
    GameWorld game;
    BootWith(game, 1, 0);
    AudioSource& wall = Source(game, "WallCollision");
    SoundManager::Instance()->PlayWallCollisionSound(0.7f);
    EXPECT_FALSE(wall.IsPlaying());
    // The hit asked for 0.7, so a pitch still at 1.0 shows the call left the source untouched, not
    // merely silent.
    EXPECT_EQ(wall.Pitch(), 1.0f);
    // Effects go from off to on in the running game, and the same call now both plays and sets the
    // pitch.
    SoundManager::Instance()->ToggleSound();
    SoundManager::Instance()->PlayWallCollisionSound(0.7f);
    EXPECT_TRUE(wall.IsPlaying());
    EXPECT_FLOAT_EQ(wall.Pitch(), 0.7f);
}

// Goes through the buttons and not the manager, so it also covers their wiring. Both switches
// start on, so one tap each must end in the off icon and a stored 0.
TEST(SoundManagerTest, TheSoundButtonsShowTheStateAfterATap)
{
    GameWorld game;
    Runtime& runtime = BootWith(game, 1, 1).runtime.value();
    game.Named("SoundButton").Get<Button>()->Tap();
    game.Named("MusicButton").Get<Button>()->Tap();
    EXPECT_EQ(game.Named("SoundButtonIcon").Get<Image>()->sprite, SpriteNamed("sound_off"));
    EXPECT_EQ(game.Named("MusicButtonIcon").Get<Image>()->sprite, SpriteNamed("music_off"));
    EXPECT_EQ(runtime.Store().GetInt("sound"), 0);
    EXPECT_EQ(runtime.Store().GetInt("music"), 0);
}

}
}
