#pragma once
// One row of the leaderboard: rank, player name, levels completed and time.
#include "core/Component.h"
#include "core/ui/Label.h"
#include <string>

namespace brimoza {

class APlayerRank : public Component {
public:
    Handle<Label> RankText;
    Handle<Label> PlayerNameText;
    Handle<Label> LevelText;
    Handle<Label> TimeText;

    void SetFields(int Rank, const std::string& PlayerName, int Level, const std::string& Time);
};

}
