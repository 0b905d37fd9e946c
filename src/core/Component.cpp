/*
 * Hands routines and delayed calls to the runtime's scheduler in this component's name. Everything
 * here goes through m_owner, which is null until the component is attached, so none of it may be
 * called from a constructor.
 */
#include "core/Component.h"
#include "core/Entity.h"
#include "core/RoutineScheduler.h"
#include "core/Runtime.h"

namespace brimoza {

namespace {
// Takes `call` by value: the coroutine outlives Schedule's own arguments.
Routine CallAfter(double gameSeconds, std::function<void()> call)
{
    co_await GameSeconds(gameSeconds);
    call();
}
}

Runtime& Component::World() const { return m_owner->World(); }

RoutineId Component::StartRoutine(Routine routine)
{
    return World().routines.Start(*this, std::move(routine), false);
}

void Component::StopRoutine(RoutineId id) { World().routines.Stop(id); }

bool Component::IsRoutineRunning(RoutineId id) const { return World().routines.IsRunning(id); }

void Component::Schedule(double gameSeconds, std::function<void()> call)
{
    World().routines.Start(*this, CallAfter(gameSeconds, std::move(call)), true);
}

void Component::CancelScheduled() { World().routines.CancelScheduledOf(*this); }

}
