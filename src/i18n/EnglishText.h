#pragma once
#include <array>
#include <optional>
#include <string_view>

namespace brimoza {

enum class Language {
    English = 0,
    Russian = 1
};

// Text keys; the numbers are what scenes and the text table hold.
enum class EnglishText {
    Brimoza,
    ChangeBall,
    SpeedRun,
    SelectLevel,
    Guides,
    Help,
    Speed,
    UnlockWith,
    LightBall,
    CricketBall,
    TennisBall,
    Meteorite,
    HappyFace,
    AngryFace,
    Settings,
    SignOut,
    Connect,
    About,
    PrivacyPolicy,
    Tutorial,
    Leaderboard,
    Name,
    LevelsCompleted,
    TimeTaken,
    Rank,
    LeaderboardInfoText,
    Offline,
    World,
    Yes,
    No,
    OK,
    Level,
    GamePaused,
    CongratsYouCompletedAllLevels,
    LevelFailed,
    SkipByVideo,
    SpeedRunCompleted,
    VideoNotAvailable,
    CongratsYouUnlockedSomething,
    SomethingWentWrong,
    SpeedRunFailed,
    Star,
    LevelFailedTutorial,
    LevelPassedTutorial,
    WorldComingSoon,
    AboutSpeedRun,
    InterstitialAdsRemoved,
    AdsNotRemoved,
    LoginCancelled,
    DataSyncedSuccess,
    ConnectToInternet,
    // Keys added after the first table.
    HowToAim,
    NoBrowser,
    // The openers of the second, third and fourth bands of levels.
    TwoIdeasAtOnce,
    PlanAhead,
    EveryBounceCounts,
    // What keeps the game from working as it should: the progress store, missing levels.
    ProgressNotRead,
    ProgressNotKept,
    NoLevelsFound,
    // Menu texts that were English in every language: the shop's price, the coming-soon notice, the
    // sign-out question.
    StarsAfterPrice,
    ComingSoon,
    SignOutQuestion,
    // When to let go along a timed hint.
    HintWait,
    HintNow,
    HintTooLate,
    // Beside the restart button, once a flight has stopped counting.
    RestartWhenStuck,
    // The hints panel's own title: "Help" names help, which the panel is not.
    HintsTitle,
    // Under the settings panel's switch for less motion on screen, beside the sound and music
    // switches, whose icons say what they are.
    Motion,
    // What the store set aside for the player: a damaged file (its name follows), a record that did
    // not read back.
    DamagedProgressSetAside,
    UnreadableProgressSetAside,
    // Keeping progress safe. A second copy of the game (another tab, or the installed app beside a
    // tab) says it saves nothing; the settings panel's export and import of a progress code, and
    // what they tell the player. The file's place or name follows ProgressCodeFile and
    // NoProgressCode, and why nothing was saved follows ProgressCodeNotSaved.
    GameOpenElsewhere,
    ExportProgress,
    ImportProgress,
    ProgressCodeCopied,
    ProgressCodeFile,
    ProgressCodeNotSaved,
    PasteProgressCode,
    ProgressImported,
    ProgressCodeDamaged,
    NoProgressCode,
    // The web page's screen over a phone held sideways in a browser tab, where the portrait game
    // would shrink to a strip of tiny buttons; the page asks the game for it (app/web/PageQueries).
    TurnUpright,
    // Over a level flying the winning shot the player picked in the level grid.
    WatchingWinningShot,
    // Connect on a game that was given no server's address.
    NoServerSet,
};

inline constexpr int EnglishTextCount = 83;

inline constexpr std::array<std::string_view, EnglishTextCount> EnglishTextNames {
    "Brimoza",
    "ChangeBall",
    "SpeedRun",
    "SelectLevel",
    "Guides",
    "Help",
    "Speed",
    "UnlockWith",
    "LightBall",
    "CricketBall",
    "TennisBall",
    "Meteorite",
    "HappyFace",
    "AngryFace",
    "Settings",
    "SignOut",
    "Connect",
    "About",
    "PrivacyPolicy",
    "Tutorial",
    "Leaderboard",
    "Name",
    "LevelsCompleted",
    "TimeTaken",
    "Rank",
    "LeaderboardInfoText",
    "Offline",
    "World",
    "Yes",
    "No",
    "OK",
    "Level",
    "GamePaused",
    "CongratsYouCompletedAllLevels",
    "LevelFailed",
    "SkipByVideo",
    "SpeedRunCompleted",
    "VideoNotAvailable",
    "CongratsYouUnlockedSomething",
    "SomethingWentWrong",
    "SpeedRunFailed",
    "Star",
    "LevelFailedTutorial",
    "LevelPassedTutorial",
    "WorldComingSoon",
    "AboutSpeedRun",
    "InterstitialAdsRemoved",
    "AdsNotRemoved",
    "LoginCancelled",
    "DataSyncedSuccess",
    "ConnectToInternet",
    "HowToAim",
    "NoBrowser",
    "TwoIdeasAtOnce",
    "PlanAhead",
    "EveryBounceCounts",
    "ProgressNotRead",
    "ProgressNotKept",
    "NoLevelsFound",
    "StarsAfterPrice",
    "ComingSoon",
    "SignOutQuestion",
    "HintWait",
    "HintNow",
    "HintTooLate",
    "RestartWhenStuck",
    "HintsTitle",
    "Motion",
    "DamagedProgressSetAside",
    "UnreadableProgressSetAside",
    "GameOpenElsewhere",
    "ExportProgress",
    "ImportProgress",
    "ProgressCodeCopied",
    "ProgressCodeFile",
    "ProgressCodeNotSaved",
    "PasteProgressCode",
    "ProgressImported",
    "ProgressCodeDamaged",
    "NoProgressCode",
    "TurnUpright",
    "WatchingWinningShot",
    "NoServerSet",
};

inline constexpr std::array<std::string_view, 2> LanguageNames { "English", "Russian" };

inline std::string_view NameOf(EnglishText key) { return EnglishTextNames[static_cast<int>(key)]; }

inline std::optional<EnglishText> EnglishTextNamed(std::string_view name)
{
    for (int i = 0; i < EnglishTextCount; ++i)
        if (EnglishTextNames[i] == name)
            return static_cast<EnglishText>(i);
    return std::nullopt;
}

}
