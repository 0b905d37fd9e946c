#pragma once
// Keeps the replay of what is being played: each level's start, launch, pauses and end, as the
// level tells them. Outside a speed run that is the last level played; in a speed run, every
// attempt since the run began, restarts included. Lives in the boot scene for the whole run.
#include "core/Component.h"
#include "level/LevelMoment.h"
#include "replay/Replay.h"
#include <optional>
#include <string>

namespace brimoza {

class ReplayRecorder final : public Component {
public:
    struct Attempt {
        ReplayAttempt attempt;
        bool ended { false };
    };

    static ReplayRecorder* Instance();

    // A moment of the level built from the file `level` whose bytes have `digest`.
    void Record(const std::string& level, const std::string& digest, const LevelMoment& moment);

    // The last level, or the speed run under way or last played, with only its attempts that have
    // ended; none before one has.
    std::optional<Replay> LastReplay() const;
    // The attempt being played or last played, ended or not.
    std::optional<Attempt> LastAttempt() const;

private:
    void Start(const std::string& level, const std::string& digest, const LevelMoment& moment);
    void End(AttemptEnd end, int step);
    ReplayAttempt* Open();

    Replay m_replay;
    bool m_lastEnded { true };
    bool m_paused { false };   // the open attempt's last pause has not been resumed
};

}
