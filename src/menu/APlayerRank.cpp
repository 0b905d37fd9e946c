/*
 * Fills one leaderboard row by writing four values into its labels, leaving out a label whose
 * handle yields nothing.
 */
#include "menu/APlayerRank.h"

namespace brimoza {

namespace {
void Write(const Handle<Label>& label, const std::string& text)
{
    if (Label* live = label.Get())
        live->text = text;
}
}

void APlayerRank::SetFields(int Rank, const std::string& PlayerName, int Level, const std::string& Time)
{
    Write(RankText, std::to_string(Rank));
    Write(PlayerNameText, PlayerName);
    Write(LevelText, std::to_string(Level));
    Write(TimeText, Time);
}

}
