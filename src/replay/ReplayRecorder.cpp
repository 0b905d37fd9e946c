/*
 * Turns the moments a level tells into the attempts of a replay. Record sends each moment on:
 * Start opens an attempt, launches and pauses are written into the open one, and End closes it.
 * Open is the gate for what follows a start: with m_lastEnded set there is no open attempt, and a
 * launch, pause, resume or end is dropped. LastReplay and LastAttempt give out copies, so what a
 * caller holds does not change as play goes on.
 */
#include "replay/ReplayRecorder.h"
#include "core/ContentDigest.h"
#include "core/Instance.h"
#include "core/physics/Body.h"
#include "flow/GameManager.h"
#include "level/BallController.h"
#include <algorithm>
#include <bit>
#include <cstdint>

namespace brimoza {

namespace {
// The ball's place and velocity, each float's bits little end first, as every system reads them alike.
std::string BallState()
{
    // With no ball the digest is that of no bytes; a ball without a Body counts as standing still.
    std::string bytes;
    BallController* ball = BallController::Instance();
    if (!ball)
        return ContentDigest(bytes);
    Vec3 at = ball->Owner().WorldPosition();
    Body* body = ball->Owner().Get<Body>();
    Vec2 velocity = body ? body->Velocity() : Vec2 {};
    for (float value : { at.x, at.y, velocity.x, velocity.y })
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((std::bit_cast<std::uint32_t>(value) >> shift) & 255);
    return ContentDigest(bytes);
}

// A speed run goes on after a won level whose clock has run, and after a restart, which starts it
// again from level 1; any other start is a new replay.
bool GoesOn(const Replay& replay, bool lastEnded)
{
    GameManager* game = GameManager::Instance();
    if (!game || !game->SpeedRun || !replay.speedRun || replay.attempts.empty() || !lastEnded)
        return false;
    AttemptEnd last = replay.attempts.back().end;
    return last == AttemptEnd::Restarted || (last == AttemptEnd::Won && game->SpeedRunTimer > 0);
}
}

ReplayRecorder* ReplayRecorder::Instance() { return FindInstance<ReplayRecorder>(); }

// Points into the attempts vector, so it holds only until an attempt is added or erased.
ReplayAttempt* ReplayRecorder::Open() { return m_lastEnded || m_replay.attempts.empty() ? nullptr : &m_replay.attempts.back(); }

void ReplayRecorder::Record(const std::string& level, const std::string& digest, const LevelMoment& moment)
{
    ReplayAttempt* open = Open();
    switch (moment.kind) {
    case LevelMoment::Kind::Started:
        Start(level, digest, moment);
        return;
    case LevelMoment::Kind::Launched:
        if (open && !open->launch)
            open->launch = ReplayLaunch { moment.step, moment.direction };
        return;
    case LevelMoment::Kind::Paused:
        if (open && !m_paused) {
            // Both steps start out the same and the second is filled in later: paused on 100 gives
            // [100, 100], resumed on 150 makes it [100, 150].
            open->pauses.emplace_back(moment.step, moment.step);
            m_paused = true;
        }
        return;
    case LevelMoment::Kind::Resumed:
        if (open && m_paused) {
            open->pauses.back().second = moment.step;
            m_paused = false;
        }
        return;
    case LevelMoment::Kind::Won:
        End(AttemptEnd::Won, moment.step);
        return;
    case LevelMoment::Kind::Failed:
        End(AttemptEnd::Failed, moment.step);
        return;
    case LevelMoment::Kind::Restarted:
        End(AttemptEnd::Restarted, moment.step);
        return;
    case LevelMoment::Kind::Left:
        End(AttemptEnd::Left, moment.step);
        return;
    }
}

void ReplayRecorder::Start(const std::string& level, const std::string& digest, const LevelMoment& moment)
{
    GameManager* game = GameManager::Instance();
    if (!GoesOn(m_replay, m_lastEnded)) {
        m_replay = Replay { .speedRun = game && game->SpeedRun, .attempts = {} };
    } else if (m_replay.attempts.size() >= MostReplayAttempts) {
        // Only the attempts since the latest restart count for the run's result.
        auto restart = std::find_if(m_replay.attempts.rbegin(), m_replay.attempts.rend(),
            [](const ReplayAttempt& attempt) { return attempt.end == AttemptEnd::Restarted; });
        // base() of the reverse iterator is the element after the restart. With 1024 attempts and
        // the latest restart at index 700, 0 to 700 go and 323 stay; with no restart at all base()
        // is begin(), and only the oldest attempt goes.
        auto kept = restart.base() == m_replay.attempts.begin() ? m_replay.attempts.begin() + 1 : restart.base();
        m_replay.attempts.erase(m_replay.attempts.begin(), kept);
    }
    // Won and step 0 only fill the fields until End sets them; m_lastEnded tells whether they
    // count.
    m_replay.attempts.push_back({ .level = level, .digest = digest, .ball = moment.ball, .launch = {}, .pauses = {}, .end = AttemptEnd::Won, .endStep = 0, .ballState = {} });
    m_lastEnded = false;
    m_paused = false;
}

void ReplayRecorder::End(AttemptEnd end, int step)
{
    ReplayAttempt* open = Open();
    // A second end for the same attempt changes nothing: the first one stands.
    if (!open)
        return;
    open->end = end;
    open->endStep = step;
    // A pause the level ended in was never resumed: the clock stood still to the end.
    if (m_paused)
        open->pauses.back().second = step;
    m_paused = false;
    if (end == AttemptEnd::Won || end == AttemptEnd::Failed)
        open->ballState = BallState();
    m_lastEnded = true;
}

std::optional<Replay> ReplayRecorder::LastReplay() const
{
    Replay replay = m_replay;
    // The attempt under way has no real end yet, so it is taken off the copy.
    if (!m_lastEnded && !replay.attempts.empty())
        replay.attempts.pop_back();
    if (replay.attempts.empty())
        return std::nullopt;
    return replay;
}

std::optional<ReplayRecorder::Attempt> ReplayRecorder::LastAttempt() const
{
    if (m_replay.attempts.empty())
        return std::nullopt;
    return Attempt { m_replay.attempts.back(), m_lastEnded };
}

}
