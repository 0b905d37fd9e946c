#pragma once
// Keeps the ball skins and makes the chosen one at the aim origin when a level starts. Survives every
// scene load from the moment it is made.
#include "core/Component.h"
#include "core/Template.h"
#include <optional>
#include <vector>

namespace brimoza {

class BallSpawner final : public Component {
public:
    std::vector<Template> characters;   // indexed by ball id

    static BallSpawner* Instance();

    // Returns the skin spawned, or none when there are no skins: `skin`, or the chosen ball when none
    // is given (a watched shot flies the ball it was won with, and the choice stays as it is).
    std::optional<int> SpawnBall(std::optional<int> skin = std::nullopt);
    // The chosen ball, kept in the player record.
    int CurrentBall() const;
    void CurrentBall(int id);

    void OnCreated() override;
};

}
