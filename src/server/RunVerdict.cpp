/*
 * Turns the text of a replay into a verdict, and carries verdicts over a pipe. JudgeRun puts a
 * replay through a row of checks, and the first that fails gives the reason: can it be read, is it
 * a speed run, are its pauses possible, does it reproduce, does it win enough levels.
 * ServeVerifications makes the level list and the LevelFlyer once, then feeds one replay after
 * another from its input to JudgeRun and writes VerdictLine's answer. ReadVerdictLine is the way
 * back, for whoever reads that answer.
 */
#include "server/RunVerdict.h"
#include "core/Clock.h"
#include "level/LevelController.h"
#include "level/LevelFile.h"
#include "leveltools/LevelFlight.h"
#include "leveltools/ReplayCheck.h"
#include <charconv>
#include <cmath>
#include <istream>
#include <nlohmann/json.hpp>

namespace brimoza::server {

namespace {
// A replay's length line is a handful of digits; past this it is no length.
constexpr std::size_t LongestLengthLine = 12;

std::string Ending(const ReplayAttempt& attempt, bool ended)
{
    if (!ended)
        return "had not ended on step " + std::to_string(attempt.endStep);
    return std::string(AttemptEndName(attempt.end)) + " on step " + std::to_string(attempt.endStep);
}

std::string NotReproduced(std::size_t index, const AttemptCheck& attempt)
{
    std::string where = "attempt " + std::to_string(index + 1) + " (" + attempt.claimed.level + ") does not reproduce: it claims "
        + Ending(attempt.claimed, true);
    // With nothing played there is no second ending to set against the claim, so the sentence
    // stops here.
    if (!attempt.played)
        return where + ", and its launch could not be played";
    return where + "; played again it " + Ending(attempt.played->attempt, attempt.played->ended);
}

// A pause stops the clock while the pause panel's cover comes in, over half a second of real time
// (LevelController::WaitAndShowPanel), and game time then stands still until the level is resumed.
// The frame that ends the half second may bring at most Clock::LongestFrame more. The verifier flies
// through pauses, so a longer one in a replay is no pause a game could have made, and would take
// steps off the clock that it never stopped for.
constexpr double PauseCoverSeconds = 0.5;
// Rounded up to whole steps, plus one. If the two times came to 0.75 s and a step were 0.02 s,
// 37.5 steps would become 38 and the limit 39; a pause of exactly the limit still passes.
const int MostPausedSteps = static_cast<int>(std::ceil((PauseCoverSeconds + Clock::LongestFrame) / Clock::FixedStep)) + 1;

// Describes the first pause over the limit, or gives an empty string when there is none, which
// JudgeRun takes as passed.
std::string OverlongPause(const Replay& replay)
{
    for (std::size_t i = 0; i < replay.attempts.size(); ++i)
        for (const auto& [paused, resumed] : replay.attempts[i].pauses)
            if (resumed - paused > MostPausedSteps)
                return "attempt " + std::to_string(i + 1) + " (" + replay.attempts[i].level + ") stops the clock for " + std::to_string(resumed - paused)
                    + " steps in one pause, where a pause stops it for at most " + std::to_string(MostPausedSteps);
    return {};
}

// Zero counts, because these refusals come before the levels won and the clock are known to count.
RunVerdict Refused(std::string reason) { return { false, std::move(reason), 0, 0 }; }
}

RunVerdict JudgeRun(LevelFlyer& flyer, const std::vector<std::filesystem::path>& levelFiles, const std::string& replayText)
{
    ReplayRead read = ReadReplay(replayText);
    if (!read.replay)
        return Refused("the replay is refused: " + read.refusal);
    if (!read.replay->speedRun)
        return Refused("the replay is one level's, not a speed run's");
    if (std::string pause = OverlongPause(*read.replay); !pause.empty())
        return Refused(pause);
    // The checks above need only the replay's own data; this one plays the attempts, so it comes
    // after them. Its refusal speaks for the replay as a whole, while each attempt carries its own
    // result, looked at next.
    ReplayCheck check = CheckReplay(flyer, levelFiles, *read.replay);
    if (!check.refusal.empty())
        return Refused(check.refusal);
    for (std::size_t i = 0; i < check.attempts.size(); ++i)
        if (!check.attempts[i].reproduced)
            return Refused(NotReproduced(i, check.attempts[i]));
    int levelCount = static_cast<int>(levelFiles.size());
    // Unlike the earlier refusals this one keeps the counts: the attempts did reproduce, so the
    // levels and steps are the verifier's own.
    if (check.levelsWon < levelCount)
        return { false,
            "the run won " + std::to_string(check.levelsWon) + " of the " + std::to_string(levelCount)
                + " levels since its start: only a run of every level is ranked",
            check.levelsWon, check.clockSteps };
    return { true, "", check.levelsWon, check.clockSteps };
}

std::string VerdictLine(const RunVerdict& verdict)
{
    // Without an indent dump() puts no line breaks between fields, and one inside the reason is
    // escaped, so the newline that ServeVerifications adds is the only one.
    return nlohmann::json { { "ranked", verdict.ranked }, { "reason", verdict.reason }, { "levelsWon", verdict.levelsWon },
        { "clockSteps", verdict.clockSteps } }
        .dump();
}

std::optional<RunVerdict> ReadVerdictLine(const std::string& line)
{
    // With exceptions off, text that is not JSON gives a discarded value, which is no object and
    // so fails the first test below.
    nlohmann::json read = nlohmann::json::parse(line, nullptr, false);
    // Each contains() stands before the look at its field, since operator[] on a missing key would
    // insert a null.
    if (!read.is_object() || !read.contains("ranked") || !read["ranked"].is_boolean() || !read.contains("reason")
        || !read["reason"].is_string() || !read.contains("levelsWon") || !read["levelsWon"].is_number_integer()
        || !read.contains("clockSteps") || !read["clockSteps"].is_number_integer())
        return std::nullopt;
    return RunVerdict { read["ranked"].get<bool>(), read["reason"].get<std::string>(), read["levelsWon"].get<int>(),
        read["clockSteps"].get<int>() };
}

// Returns 0 once the input ends, 1 when an answer cannot be written, and 2 when the input breaks
// the framing. After a bad length or a short replay there is no telling where the next one starts,
// so the loop gives up.
int ServeVerifications(const std::filesystem::path& assetDir, std::istream& in, std::FILE* out)
{
    std::vector<std::filesystem::path> levelFiles = LevelFiles(assetDir);
    LevelFlyer flyer(assetDir, levelFiles);
    for (std::string lengthLine; std::getline(in, lengthLine);) {
        std::size_t length = 0;
        auto [end, error] = std::from_chars(lengthLine.data(), lengthLine.data() + lengthLine.size(), length);
        // The whole line must be digits: "12a" leaves `end` at the "a", and an empty line is an
        // error in itself.
        if (error != std::errc() || end != lengthLine.data() + lengthLine.size() || lengthLine.size() > LongestLengthLine) {
            std::fprintf(stderr, "brimoza-server --verifier: \"%s\" is not the length of a replay\n", lengthLine.c_str());
            return 2;
        }
        std::string replay(length, '\0');
        // Nothing separates a replay from the next length line: "5", a newline, "hello3", a
        // newline and "abc" are two replays.
        if (!in.read(replay.data(), static_cast<std::streamsize>(length))) {
            std::fprintf(stderr, "brimoza-server --verifier: a replay of %zu bytes was cut short\n", length);
            return 2;
        }
        std::string line = VerdictLine(JudgeRun(flyer, levelFiles, replay)) + "\n";
        // Flushed for each verdict, or the answer could sit in the buffer while the other side
        // waits for it.
        if (std::fputs(line.c_str(), out) < 0 || std::fflush(out) != 0)
            return 1;
    }
    return 0;
}

std::string ClockTextOfSteps(int clockSteps) { return LevelController::ClockText(static_cast<float>(clockSteps * Clock::FixedStep)); }

}
