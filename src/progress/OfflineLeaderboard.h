#pragma once
#include "progress/OfflineScore.h"
#include <vector>

namespace brimoza {

// The local speed-run leaderboard, at most ten results.
class OfflineLeaderboard {
public:
    std::vector<OfflineScore> scores;

    const std::vector<OfflineScore>& Scores() const { return scores; }
    void Scores(std::vector<OfflineScore> value);   // replaces the list and stores it

    Json ToJson() const;
    static OfflineLeaderboard FromJson(const Json& object);
};

}
