#pragma once
// SceneOrder - where each scene stands in the build list, and which scene changes may show an
// interstitial. The list is the boot scene, the main menu, one scene a level in level order, and last
// the pass-through scene that every scene change crosses; everything that turns a level into a scene
// or back asks here, so the order is written down once. It knows no game class, so any folder may use
// it without pulling in the controller that runs the scene changes.

namespace brimoza {

struct SceneOrder {
    static constexpr int Boot = 0;
    static constexpr int MainMenu = 1;
    static constexpr int FirstLevel = 2;

    // Levels are numbered from 1.
    static constexpr int OfLevel(int level) { return level + 1; }
    static constexpr int LevelOf(int scene) { return scene - 1; }

    // `sceneCount` is the length of the build list: the boot scene, the menu and the pass-through
    // scene besides the levels.
    static constexpr int PassThrough(int sceneCount) { return sceneCount - 1; }
    static constexpr int LevelCount(int sceneCount) { return sceneCount - 3; }
    static constexpr bool IsLastLevel(int level, int sceneCount) { return level == LevelCount(sceneCount); }

    // Adverts come between levels every other level, before the odd-numbered ones from level 3 on:
    // odd levels sit at even scenes, and the first level (scene 2) is never kept waiting.
    static constexpr bool MayShowInterstitialBefore(int scene) { return scene > FirstLevel && scene % 2 == 0; }
};

}
