/*
 * Keeps a list of won attempts in the store as replay text, one per level, and compares a watched
 * flight with the one kept. Tell takes the attempt from ReplayRecorder, so the recorder must have
 * recorded the same moment first. It then either logs the comparison or passes the win to Keep,
 * which reads the list, changes it and writes it back.
 */
#include "replay/WinningShots.h"
#include "core/DebugLog.h"
#include "core/Runtime.h"
#include "core/store/KeyValueStore.h"
#include "flow/GameManager.h"
#include "replay/ReplayRecorder.h"
#include <algorithm>

namespace brimoza {

namespace {
bool Watching()
{
    GameManager* game = GameManager::Instance();
    return game && game->watching;
}

// A watched shot shows the player what they did: the log says whether the flight came out so.
void SayHowTheWatchEnded(const ReplayAttempt& watched, const std::optional<ReplayAttempt>& shot)
{
    std::string said = "Watched the winning shot of " + watched.level + ": " + std::string(AttemptEndName(watched.end))
        + " on step " + std::to_string(watched.endStep);
    bool same = shot && shot->end == watched.end && shot->endStep == watched.endStep && shot->ballState == watched.ballState;
    World().Log().Write(said + (same ? ", as it was won" : ", not as it was won"));
}
}

Replay WinningShots::Read()
{
    KeyValueStore& store = World().Store();
    if (!store.HasKey(WinningShotsKey))
        return {};
    ReplayRead read = ReadReplay(store.GetString(WinningShotsKey));
    if (!read.replay) {
        // Only a convenience is lost: the next win starts the list afresh.
        World().Log().Write(std::string("The stored winning shots are not read: ") + read.refusal);
        return {};
    }
    return *read.replay;
}

std::optional<ReplayAttempt> WinningShots::Find(const Replay& shots, const std::string& level, const std::string& digest)
{
    auto shot = std::find_if(shots.attempts.begin(), shots.attempts.end(),
        [&](const ReplayAttempt& attempt) { return attempt.level == level; });
    // One shot is kept a level, so a changed digest means none: no older entry is searched for.
    if (shot == shots.attempts.end() || shot->digest != digest || shot->end != AttemptEnd::Won || !shot->launch)
        return std::nullopt;
    return *shot;
}

void WinningShots::Keep(const ReplayAttempt& won)
{
    Replay shots = Read();
    std::erase_if(shots.attempts, [&](const ReplayAttempt& attempt) { return attempt.level == won.level; });
    // The level's old shot is already gone, so a repeated win moves to the end of the list. With
    // 64 left, the oldest is erased and 63 stay, which makes room for the new one.
    if (shots.attempts.size() >= MostWinningShots)
        shots.attempts.erase(shots.attempts.begin(), shots.attempts.end() - (MostWinningShots - 1));
    shots.attempts.push_back(won);
    World().Store().SetString(WinningShotsKey, ReplayText(shots));
}

void WinningShots::Tell(const std::string& level, const std::string& digest, const LevelMoment& moment)
{
    bool ended = moment.kind == LevelMoment::Kind::Won || moment.kind == LevelMoment::Kind::Failed;
    ReplayRecorder* recorder = ReplayRecorder::Instance();
    std::optional<ReplayRecorder::Attempt> last = recorder ? recorder->LastAttempt() : std::nullopt;
    if (!ended || !last || !last->ended || last->attempt.level != level)
        return;
    // A watched flight is not kept, even when it wins, so it does not replace the shot it is
    // compared with.
    if (Watching())
        SayHowTheWatchEnded(last->attempt, Of(level, digest));
    else if (moment.kind == LevelMoment::Kind::Won && last->attempt.launch)
        Keep(last->attempt);
}

}
