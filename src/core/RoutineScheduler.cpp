#include "core/RoutineScheduler.h"
#include "core/Component.h"
#include "core/Entity.h"
#include <algorithm>

namespace brimoza {

namespace {
// Waits are tested on frame boundaries; a few frames of 1/60 s must add up to exactly the wait asked for.
constexpr double TimeTolerance = 1e-7;
// A frame longer than the clock's longest moves game time on by that longest only: a wait in game
// time is slept through in shorter stretches, so that none of it is lost and it ends when it would
// have with a frame every 1/60 s.
constexpr double LongestGameTimeSleep = Clock::LongestFrame * 0.75;
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine, bool scheduledCall)
{
    // Each entry has its own allocation, so the reference used across Step stays good when the
    // routine starts others and m_running reallocates.
    auto running = std::make_unique<Running>(Running { m_nextId++, &owner, std::move(routine), scheduledCall });
    Running& started = *running;
    m_running.push_back(std::move(running));
    Step(started);
    return started.id;
}

void RoutineScheduler::Step(Running& running)
{
    // A counter and not a flag, since a routine may start another, whose first step then runs
    // inside this one.
    ++m_resuming;
    running.routine.Resume();
    --m_resuming;
    if (running.routine.IsDone())
        running.stopped = true;
    else
        BeginWait(running);
}

// The length counts from the clock at suspension: RealSeconds(0.5) begun at real time 2.0 ends at
// 2.5.
void RoutineScheduler::BeginWait(Running& running)
{
    Wait& wait = running.routine.CurrentWait();
    running.suspendedInFrame = m_clock.frame;
    if (wait.kind == Wait::Kind::GameTime)
        wait.until = m_clock.gameTime + wait.seconds;
    else if (wait.kind == Wait::Kind::RealTime)
        wait.until = m_clock.realTime + wait.seconds;
}

bool RoutineScheduler::IsReady(Running& running) const
{
    // A wait is first tested in a later frame than the one it began in, so even a wait of zero
    // seconds gives up a frame.
    if (running.suspendedInFrame >= m_clock.frame)
        return false;
    Wait& wait = running.routine.CurrentWait();
    switch (wait.kind) {
    case Wait::Kind::NextFrame:
        return true;
    case Wait::Kind::GameTime:
        return m_clock.gameTime + TimeTolerance >= wait.until;
    case Wait::Kind::RealTime:
        return m_clock.realTime + TimeTolerance >= wait.until;
    case Wait::Kind::Condition:
        return wait.ready();
    }
    return false;
}

double RoutineScheduler::QuietFor(const Wait& wait) const
{
    switch (wait.kind) {
    case Wait::Kind::NextFrame:
    case Wait::Kind::Condition:
        return 0;
    case Wait::Kind::GameTime:
        // Stopped game time waits for whatever starts it again.
        if (!(m_clock.timeScale > 0))
            return QuietForever;
        return std::min(LongestGameTimeSleep, std::max(0.0, (wait.until - TimeTolerance - m_clock.gameTime) / m_clock.timeScale));
    case Wait::Kind::RealTime:
        return std::max(0.0, wait.until - TimeTolerance - m_clock.realTime);
    }
    return 0;
}

double RoutineScheduler::QuietFor() const
{
    double quiet = QuietForever;
    for (const auto& running : m_running)
        if (!running->stopped)
            quiet = std::min(quiet, QuietFor(running->routine.CurrentWait()));
    return quiet;
}

void RoutineScheduler::ResumeReady()
{
    std::size_t count = m_running.size();
    for (std::size_t i = 0; i < count; ++i) {
        Running& running = *m_running[i];
        if (!running.stopped && IsReady(running))
            Step(running);
    }
    if (m_resuming == 0)
        std::erase_if(m_running, [](const auto& running) { return running->stopped; });
}

template <class Predicate>
void RoutineScheduler::StopWhere(Predicate predicate)
{
    for (auto& running : m_running)
        if (predicate(*running))
            running->stopped = true;
    // A routine may stop itself or its owner while it runs: its frame is freed only once it has
    // suspended again, by the clean-up at the end of ResumeReady.
    if (m_resuming == 0)
        std::erase_if(m_running, [](const auto& running) { return running->stopped; });
}

void RoutineScheduler::Stop(RoutineId id)
{
    StopWhere([id](const Running& running) { return running.id == id; });
}

bool RoutineScheduler::IsRunning(RoutineId id) const
{
    return std::any_of(m_running.begin(), m_running.end(),
        [id](const auto& running) { return running->id == id && !running->stopped; });
}

void RoutineScheduler::StopRoutinesOf(const Entity& owner)
{
    StopWhere([&](const Running& running) { return !running.scheduledCall && &running.owner->Owner() == &owner; });
}

void RoutineScheduler::StopAllOf(const Entity& owner)
{
    StopWhere([&](const Running& running) { return &running.owner->Owner() == &owner; });
}

// Compares the component itself, not its entity, so other components of the same object keep their
// scheduled calls.
void RoutineScheduler::CancelScheduledOf(const Component& owner)
{
    StopWhere([&](const Running& running) { return running.scheduledCall && running.owner == &owner; });
}

}
