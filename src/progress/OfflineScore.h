#pragma once
#include "progress/JsonRecord.h"
#include <string>

namespace brimoza {

// One speed-run result.
class OfflineScore {
public:
    std::string PlayerName;
    int Level { 0 };    // levels completed in the run
    float Time { 0 };   // seconds of game time

    OfflineScore(std::string playerName, int level, float time)
        : PlayerName(std::move(playerName))
        , Level(level)
        , Time(time)
    {
    }

    // Each setter stores the leaderboard at once.
    const std::string& PlayerNameProperty() const { return PlayerName; }
    void PlayerNameProperty(std::string value);
    int LevelProperty() const { return Level; }
    void LevelProperty(int value);
    float TimeProperty() const { return Time; }
    void TimeProperty(float value);

    Json ToJson() const;
    static OfflineScore FromJson(const Json& object);
};

}
