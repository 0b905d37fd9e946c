#include "leveltools/ReplayCheck.h"
#include "core/Clock.h"
#include "core/platform/TextFile.h"
#include "level/LevelFile.h"
#include "leveltools/LevelFlight.h"
#include "scenes/Art.h"
#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>

namespace brimoza {

namespace {
// Past a claimed end the flight is followed a little longer, to see an end that came later.
constexpr double AfterClaimedEnd = 1;

bool Decided(AttemptEnd end) { return end == AttemptEnd::Won || end == AttemptEnd::Failed; }

std::optional<int> LevelIndex(const std::vector<std::filesystem::path>& levelFiles, const std::string& name)
{
    for (std::size_t i = 0; i < levelFiles.size(); ++i)
        if (levelFiles[i].filename() == name)
            return static_cast<int>(i);
    return std::nullopt;
}

std::string Where(std::size_t attempt, const ReplayAttempt& claimed)
{
    return "attempt " + std::to_string(attempt + 1) + " (" + claimed.level + ")";
}

// A run starts on the first level, goes on to the next after a win and from the first again after
// a restart, and is over once it was lost, left or won on the last level.
std::string RunOrderProblem(const std::vector<int>& levels, const Replay& replay, int levelCount)
{
    if (!replay.speedRun)
        return replay.attempts.size() == 1 ? std::string() : "a level's replay holds one attempt, not " + std::to_string(replay.attempts.size());
    int expected = 0;
    for (std::size_t i = 0; i < replay.attempts.size(); ++i) {
        const ReplayAttempt& attempt = replay.attempts[i];
        if (expected < 0 || expected >= levelCount)
            return Where(i, attempt) + " comes after the run was over";
        if (levels[i] != expected)
            return Where(i, attempt) + " is level " + std::to_string(levels[i] + 1) + ", where the run goes on with level " + std::to_string(expected + 1);
        expected = attempt.end == AttemptEnd::Won ? expected + 1 : attempt.end == AttemptEnd::Restarted ? 0
                                                                                                        : -1;
    }
    return {};
}

std::string Refusal(const std::vector<std::filesystem::path>& levelFiles, const Replay& replay, std::vector<int>& levels)
{
    for (std::size_t i = 0; i < replay.attempts.size(); ++i) {
        const ReplayAttempt& attempt = replay.attempts[i];
        std::optional<int> index = LevelIndex(levelFiles, attempt.level);
        if (!index)
            return Where(i, attempt) + ": this build has no level " + attempt.level;
        std::string digest = ReadLevelFile(levelFiles[static_cast<std::size_t>(*index)]).digest;
        if (digest != attempt.digest)
            return Where(i, attempt) + ": the replay was played on another version of " + attempt.level + " (digest " + attempt.digest
                + "; this build's is " + (digest.empty() ? "unreadable" : digest) + ")";
        if (attempt.ball >= art::BallSkinCount)
            return Where(i, attempt) + ": this build has no ball " + std::to_string(attempt.ball) + " (it has 0 to " + std::to_string(art::BallSkinCount - 1) + ")";
        levels.push_back(*index);
    }
    return RunOrderProblem(levels, replay, static_cast<int>(levelFiles.size()));
}

bool Matches(const ReplayAttempt& claimed, const std::optional<ReplayRecorder::Attempt>& played)
{
    if (!played || !played->attempt.launch || played->attempt.launch->step != claimed.launch->step)
        return false;
    if (!Decided(claimed.end))
        return !played->ended || played->attempt.endStep > claimed.endStep;
    return played->ended && played->attempt.end == claimed.end && played->attempt.endStep == claimed.endStep
        && played->attempt.ballState == claimed.ballState;
}

AttemptCheck Check(LevelFlyer& flyer, int level, const ReplayAttempt& claimed)
{
    AttemptCheck check { claimed, std::nullopt, false };
    if (!claimed.launch) {
        check.reproduced = true;
        return check;
    }
    double span = (claimed.endStep - claimed.launch->step) * Clock::FixedStep + AfterClaimedEnd;
    flyer.Fly({ .level = level + 1, .ball = claimed.ball, .replayed = ReplayedLaunch { claimed.launch->step, claimed.launch->direction }, .seconds = std::max(LevelTimeLimit, span) });
    if (ReplayRecorder* recorder = ReplayRecorder::Instance())
        check.played = recorder->LastAttempt();
    check.reproduced = Matches(claimed, check.played);
    return check;
}

std::string Seconds(int steps)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", steps * Clock::FixedStep);
    return text;
}

std::string Ending(const ReplayAttempt& attempt, bool ended)
{
    if (!ended)
        return "had not ended on step " + std::to_string(attempt.endStep);
    return std::string(AttemptEndName(attempt.end)) + " on step " + std::to_string(attempt.endStep);
}

void WriteText(const std::filesystem::path& file, const ReplayCheck& check, std::ostream& out)
{
    out << file.string() << ": " << (check.speedRun ? "a speed run" : "a level") << ", " << check.attempts.size()
        << (check.attempts.size() == 1 ? " attempt" : " attempts") << "\n";
    for (std::size_t i = 0; i < check.attempts.size(); ++i) {
        const AttemptCheck& attempt = check.attempts[i];
        const ReplayAttempt& claimed = attempt.claimed;
        out << "  " << i + 1 << ". " << claimed.level << ", ball " << claimed.ball << ": ";
        if (claimed.launch)
            out << "launched on step " << claimed.launch->step << ", ";
        else
            out << "nothing launched, ";
        out << Ending(claimed, true) << " (" << Seconds(ClockSteps(claimed)) << " on the clock): ";
        if (attempt.reproduced)
            out << "reproduced\n";
        else if (!attempt.played)
            out << "NOT reproduced: the launch could not be played\n";
        else
            out << "NOT reproduced: played again it " << Ending(attempt.played->attempt, attempt.played->ended) << "\n";
    }
    out << (check.speedRun ? "The run: " : "The level: ") << check.levelsWon << (check.levelsWon == 1 ? " level" : " levels") << " won, "
        << Seconds(check.clockSteps) << " (" << check.clockSteps << " fixed steps): " << (check.Reproduced() ? "reproduced" : "NOT reproduced") << "\n";
}

void WriteJson(const std::filesystem::path& file, const ReplayCheck& check, std::ostream& out)
{
    nlohmann::ordered_json attempts = nlohmann::ordered_json::array();
    for (const AttemptCheck& attempt : check.attempts) {
        nlohmann::ordered_json played = nullptr;
        if (attempt.played)
            played = { { "end", attempt.played->ended ? nlohmann::ordered_json(AttemptEndName(attempt.played->attempt.end)) : nullptr },
                { "step", attempt.played->attempt.endStep } };
        attempts.push_back({ { "level", attempt.claimed.level }, { "ball", attempt.claimed.ball },
            { "claimed", { { "end", AttemptEndName(attempt.claimed.end) }, { "step", attempt.claimed.endStep } } },
            { "played", played }, { "reproduced", attempt.reproduced } });
    }
    nlohmann::ordered_json document { { "file", file.string() }, { "speedRun", check.speedRun }, { "attempts", attempts },
        { "levelsWon", check.levelsWon }, { "clockSteps", check.clockSteps }, { "seconds", check.clockSteps * Clock::FixedStep },
        { "reproduced", check.Reproduced() } };
    out << document.dump(2) << '\n';
}
}

bool ReplayCheck::Reproduced() const
{
    return refusal.empty() && std::all_of(attempts.begin(), attempts.end(), [](const AttemptCheck& attempt) { return attempt.reproduced; });
}

ReplayCheck CheckReplay(LevelFlyer& flyer, const std::vector<std::filesystem::path>& levelFiles, const Replay& replay)
{
    ReplayCheck check;
    check.speedRun = replay.speedRun;
    std::vector<int> levels;
    check.refusal = Refusal(levelFiles, replay, levels);
    if (!check.refusal.empty())
        return check;
    for (std::size_t i = 0; i < replay.attempts.size(); ++i) {
        const ReplayAttempt& attempt = replay.attempts[i];
        check.attempts.push_back(Check(flyer, levels[i], attempt));
        if (attempt.end == AttemptEnd::Restarted) {
            check.levelsWon = 0;
            check.clockSteps = 0;
            continue;
        }
        check.levelsWon += attempt.end == AttemptEnd::Won ? 1 : 0;
        check.clockSteps += ClockSteps(attempt);
    }
    return check;
}

int RunReplay(const std::filesystem::path& assetDir, const std::filesystem::path& file, bool json, std::ostream& out, std::ostream& err)
{
    TextFileRead text = ReadTextFile(file);
    if (!text.text) {
        err << "brimoza replay: " << file.string() << " " << text.error << '\n';
        return 1;
    }
    ReplayRead read = ReadReplay(*text.text);
    if (!read.replay) {
        err << "brimoza replay: refused " << file.string() << ": " << read.refusal << '\n';
        return 1;
    }
    std::vector<std::filesystem::path> levelFiles = LevelFiles(assetDir);
    LevelFlyer flyer(assetDir, levelFiles);
    ReplayCheck check = CheckReplay(flyer, levelFiles, *read.replay);
    if (!check.refusal.empty()) {
        err << "brimoza replay: refused " << file.string() << ": " << check.refusal << '\n';
        return 1;
    }
    if (json)
        WriteJson(file, check, out);
    else
        WriteText(file, check, out);
    return check.Reproduced() ? 0 : 1;
}

}
