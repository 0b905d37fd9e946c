#include "level/BallSpawner.h"
#include "core/DebugLog.h"
#include "core/Instance.h"
#include "level/CircleSpawner.h"
#include "progress/DataSaver.h"

namespace brimoza {

BallSpawner* BallSpawner::Instance() { return FindInstance<BallSpawner>(); }

void BallSpawner::OnCreated() { World().KeepAlive(Owner()); }

int BallSpawner::CurrentBall() const { return DataSaver::PlayerData().CurrentBall(); }

void BallSpawner::CurrentBall(int id) { DataSaver::PlayerData().CurrentBall(id); }

// A stored ball id outside the skins (a record from a newer game, a hand-edited store) falls back to
// the first skin rather than leaving the level without a ball.
std::optional<int> BallSpawner::SpawnBall(std::optional<int> skin)
{
    if (characters.empty())
        return std::nullopt;
    int id = skin.value_or(CurrentBall());
    if (id < 0 || id >= static_cast<int>(characters.size())) {
        World().Log().Write("Ball " + std::to_string(id) + " is not among the " + std::to_string(characters.size())
            + " ball skins; using ball 0");
        id = 0;
    }
    CircleSpawner* launcher = CircleSpawner::Instance();
    Vec3 at = launcher ? launcher->Position() : Vec3 {};
    Spawn(characters[id], at);
    return id;
}

}
