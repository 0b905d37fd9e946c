#pragma once
#include "progress/JsonRecord.h"

namespace brimoza {

// One unlocked level of the player record.
class Level {
public:
    int LN { 1 };        // level number, 1 to 64
    int TS { 0 };        // stars earned
    bool iC { false };   // completed

    static constexpr int LastLevelNumber = 64;
    static constexpr int MostStars = 3;

    Level() = default;
    explicit Level(int levelNumber)
        : LN(levelNumber)
    {
    }

    // Each setter stores the player record at once.
    int LevelNumber() const { return LN; }
    void LevelNumber(int value);
    int TotalStars() const { return TS; }
    void TotalStars(int value);
    bool IsCompleted() const { return iC; }
    void IsCompleted(bool value);

    Json ToJson() const;
    static Level FromJson(const Json& object);
};

}
