#pragma once
#include "core/Clock.h"
#include "core/Routine.h"
#include <memory>
#include <vector>

namespace brimoza {

class Component;
class Entity;

// Keeps the running routines and resumes each once its wait is over, testing every wait once a frame.
// Routines started while others are being resumed run up to their first wait at once and are tested
// from the next frame on.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock)
        : m_clock(clock)
    {
    }

    RoutineId Start(Component& owner, Routine routine, bool scheduledCall);
    void Stop(RoutineId id);
    bool IsRunning(RoutineId id) const;
    // A hidden object's routines stop; its scheduled calls wait on. A destroyed object loses both.
    void StopRoutinesOf(const Entity& owner);
    void StopAllOf(const Entity& owner);
    void CancelScheduledOf(const Component& owner);
    void ResumeReady();
    // Real seconds until the first wait ends: 0 for a routine that waits for the next frame or
    // watches a condition, QuietForever when none waits.
    double QuietFor() const;
    void Clear() { m_running.clear(); }
    std::size_t Count() const { return m_running.size(); }

private:
    struct Running {
        RoutineId id;
        Component* owner;
        Routine routine;
        bool scheduledCall;
        std::uint64_t suspendedInFrame { 0 };
        bool stopped { false };
    };
    void Step(Running& running);
    void BeginWait(Running& running);
    bool IsReady(Running& running) const;
    double QuietFor(const Wait& wait) const;
    template <class Predicate>
    void StopWhere(Predicate predicate);

    const Clock& m_clock;
    std::vector<std::unique_ptr<Running>> m_running;
    RoutineId m_nextId { 1 };
    int m_resuming { 0 };
};

}
