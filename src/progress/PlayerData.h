#pragma once
#include "progress/Ball.h"
#include "progress/Level.h"
#include <vector>

namespace brimoza {

// The player's progress: levels and their stars, owned and chosen ball, hints, advert removal.
class PlayerData {
public:
    int CB { 0 };
    bool AR { false };
    int Hints { 3 };
    std::vector<Level> LevelsProperty;
    std::vector<Ball> Balls;

    // Far more than adverts can ever give, and far enough from int's end that counting on is safe.
    static constexpr int MostHints = 1'000'000;

    // Each setter stores the record at once.
    int CurrentBall() const { return CB; }
    void CurrentBall(int value);
    bool AdRemoved() const { return AR; }
    void AdRemoved(bool value);
    int HintsProperty() const { return Hints; }
    void HintsProperty(int value);

    void AddLevel(Level level);
    void AddBall(Ball ball);
    // Removes that very record; does not store.
    void RemoveBall(const Ball& ball);

    Json ToJson() const;
    static PlayerData FromJson(const Json& object);
};

}
