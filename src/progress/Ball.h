#pragma once
#include "progress/JsonRecord.h"

namespace brimoza {

// One owned ball skin.
class Ball {
public:
    int id { 0 };
    static constexpr int LastBall = 5;   // skins 0 to 5

    Ball() = default;
    explicit Ball(int ballId)
        : id(ballId)
    {
    }

    int Id() const { return id; }
    void Id(int value);   // stores the player record at once

    Json ToJson() const;
    static Ball FromJson(const Json& object);
};

}
