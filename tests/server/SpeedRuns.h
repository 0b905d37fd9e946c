#pragma once
// Honest speed runs of every shipped level for the server to verify, made the way the game records
// them: each level flown through the real game along its hint, launched where a player following the
// hint lets go, and the attempts put one after another as a run of every level. A run can be made
// slower by a number of tenths of a second, waited on a level whose hint is not timed.
#include "level/HintTiming.h"
#include "level/LevelFile.h"
#include "leveltools/LevelFlight.h"
#include "replay/ReplayRecorder.h"
#include <gtest/gtest.h>
#include <map>

namespace brimoza::server::testing {

class SpeedRuns {
public:
    SpeedRuns()
        : m_files(brimoza::LevelFiles(BRIMOZA_ASSET_DIR))
        , m_flyer(BRIMOZA_ASSET_DIR, m_files)
    {
    }

    const std::vector<std::filesystem::path>& Files() const { return m_files; }

    // `tenthsLater`: how much later the first untimed level's ball is let go.
    Replay Run(int tenthsLater = 0)
    {
        Replay run { .speedRun = true, .attempts = {} };
        bool delayed = false;
        for (int level = 1; level <= static_cast<int>(m_files.size()); ++level) {
            LevelDesign design = *ReadLevelFile(m_files[static_cast<std::size_t>(level - 1)]).level;
            std::optional<HintSpan> span = HintTiming::Of(design).FirstShown();
            double launchAt = span ? span->launchAt : LevelShownAt + UntimedHintDelay;
            if (!span && !delayed) {
                launchAt += 0.1 * tenthsLater;
                delayed = true;
            }
            m_flyer.Fly({ .level = level, .degrees = design.hint.degrees, .launchAt = launchAt });
            std::optional<Replay> flown = ReplayRecorder::Instance()->LastReplay();
            EXPECT_TRUE(flown && flown->attempts.size() == 1 && flown->attempts[0].end == AttemptEnd::Won) << "level " << level;
            if (flown)
                run.attempts.push_back(flown->attempts[0]);
        }
        return run;
    }

private:
    std::vector<std::filesystem::path> m_files;
    LevelFlyer m_flyer;
};

// One game flies every run the tests make: a process may hold only one.
inline SpeedRuns& Runs()
{
    static SpeedRuns runs;
    return runs;
}

// Made once a process.
inline const Replay& HonestRun(int tenthsLater = 0)
{
    static std::map<int, Replay> made;
    auto found = made.find(tenthsLater);
    if (found == made.end())
        found = made.emplace(tenthsLater, Runs().Run(tenthsLater)).first;
    return found->second;
}

}
