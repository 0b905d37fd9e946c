#pragma once
// A level as the level designer writes it: one JSON file a level in assets/levels, read by the level
// scene and by the level checker. Positions are in world units, the view spanning x -4.5 to 4.5 and
// y -8 to 8 with the origin at its centre and y up.
#include "core/Vector.h"
#include "i18n/EnglishText.h"
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace brimoza {

struct MoverDesign {
    Vec2 a;
    Vec2 b;
    float speed { 1 };
};

struct WallDesign {
    Vec2 at;
    Vec2 size { 1, 0.4f };
    float rotation { 0 };
    int hits { 1 };
    bool killer { false };
    bool trigger { false };
    bool visible { true };
    bool introduce { false };   // the player meets this kind of wall here: its outline pulses until the launch
    float colourChangeTime { 0.3f };
    float destroyTime { 0.1f };
    std::optional<MoverDesign> mover;
};

struct LevelTextDesign {
    static constexpr std::size_t MostCharacters = 200;                           // a caption, never a page
    static constexpr std::size_t MostTexts = 8;                                  // a few captions, never a book
    std::string key;                                                             // a text key of the table, or
    std::string text;                                                            // a text shown as it stands, or
    std::optional<std::array<std::string, LanguageNames.size()>> translations;   // the level's own words, by language
    Vec2 at;
    int fontSize { 28 };
};

struct HintDesign {
    float degrees { 90 };   // launch direction, counter-clockwise from the right
    // Game seconds from the level's start to the first aimed frame. Only moving walls make the moment
    // matter: the hint's flight, and its path, are those of a launch at this moment.
    float launchAt { 0 };
    // Seconds either side of `launchAt` over which the launch still wins; the game tells the player
    // to let go while that span is open.
    float launchWithin { 0 };
    std::vector<Vec2> path;   // where the ball flies along it, recorded by the level checker
};

struct LevelDesign {
    std::string idea;   // what the level teaches or asks, in a few words, for the designers' table
    Vec2 aim { 0, -6 };
    Vec2 gate { 0, 5 };
    int gateHits { 1 };
    std::vector<WallDesign> walls;
    std::vector<LevelTextDesign> texts;
    std::optional<Vec2> hand;
    HintDesign hint;
};

struct LevelProblem {
    std::string field;     // e.g. "walls[2].size"
    std::string message;   // e.g. "is missing"
};

struct LevelReadResult {
    std::optional<LevelDesign> level;
    std::vector<LevelProblem> problems;
    // ContentDigest of the bytes read: names this version of the level in a replay. Empty when the
    // file could not be read.
    std::string digest;
};

inline constexpr float ViewHalfWidth = 4.5f;
inline constexpr float ViewHalfHeight = 8;
inline constexpr float BallRadius = 0.25f;

LevelReadResult ReadLevelFile(const std::filesystem::path& file);
LevelReadResult ReadLevelText(const std::string& text);
// One line a problem, "FILE: FIELD MESSAGE"; with `shown`, only the first that many and a count of the rest.
std::string DescribeProblems(const std::filesystem::path& file, const std::vector<LevelProblem>& problems,
    std::size_t shown = SIZE_MAX);

// The level files of the build, in level order: assets/levels/*.json sorted by name.
std::vector<std::filesystem::path> LevelFiles(const std::filesystem::path& assetDir);

}
