#pragma once
#include "core/Handle.h"
#include "core/QuietForever.h"
#include "core/RoutineId.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

namespace brimoza {

class Entity;
class Routine;
class Runtime;
struct Contact;

// Something attached to an object: game behaviour, a widget, a collider. Its hooks run only while its
// object is shown. Order of the first hooks: OnCreated when the object first exists shown (for one
// built hidden: when first shown), then OnShown; OnFirstFrame at the start of the next frame, before
// its first OnFrame.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() { ReleaseId(); }

    Entity& Owner() const { return *m_owner; }
    Runtime& World() const;

    virtual void OnCreated() { }
    virtual void OnFirstFrame() { }
    virtual void OnFrame() { }
    virtual void OnFixedStep() { }
    virtual void OnLateStep() { }
    virtual void OnShown() { }
    virtual void OnHidden() { }
    virtual void OnDestroyed() { }
    virtual void OnContactBegin(const Contact&) { }
    virtual void OnAreaEntered(Entity&) { }
    virtual void OnAreaLeft(Entity&) { }
    virtual void OnLeftView() { }

    // Real seconds from the end of this frame for which leaving out this component's frame, fixed
    // and late steps would change nothing the player sees or the game keeps: 0 while it moves
    // something or watches for something to happen (the safe answer, and so the default),
    // QuietForever while it only follows what input or other objects do. Asked, after a frame, of
    // the shown components that have such a step: an idle window then waits for input instead.
    virtual double QuietFor() const { return 0; }

    // Routines and scheduled calls belong to this component's object: they end when it is destroyed.
    // Routines also stop when it is hidden; scheduled calls wait on.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    bool IsRoutineRunning(RoutineId id) const;
    void Schedule(double gameSeconds, std::function<void()> call);
    void CancelScheduled();

    bool HasBeenCreated() const { return m_created; }
    ObjectId Id() const { return m_id; }

    // The hooks a kind of component overrides among those the runtime would call for every object: it
    // keeps a list for each step, so a frame calls only what does something, and the view test looks
    // only at objects that hear their sprites leave.
    enum StepHook : std::uint8_t {
        FirstFrameHook = 1,
        FrameHook = 2,
        FixedStepHook = 4,
        LateStepHook = 8,
        LeftViewHook = 16
    };

private:
    friend class Entity;
    friend class Runtime;
    void ReleaseId() { ObjectTable::Release(m_id); }
    Entity* m_owner { nullptr };
    ObjectId m_id { ObjectTable::Claim() };
    bool m_created { false };
    bool m_hadFirstFrame { false };
    std::uint8_t m_stepHooks { 0 };
};

template <class T>
constexpr std::uint8_t StepHooksOf()
{
    using Inherited = void (Component::*)();
    return (std::is_same_v<decltype(&T::OnFirstFrame), Inherited> ? 0 : Component::FirstFrameHook)
        | (std::is_same_v<decltype(&T::OnFrame), Inherited> ? 0 : Component::FrameHook)
        | (std::is_same_v<decltype(&T::OnFixedStep), Inherited> ? 0 : Component::FixedStepHook)
        | (std::is_same_v<decltype(&T::OnLateStep), Inherited> ? 0 : Component::LateStepHook)
        | (std::is_same_v<decltype(&T::OnLeftView), Inherited> ? 0 : Component::LeftViewHook);
}

// A handle to a component of a known type.
template <class T>
Handle<T> HandleTo(T& component)
{
    return Handle<T>(&component, component.Id());
}

template <class T>
Handle<T> HandleTo(T* component)
{
    return component ? HandleTo(*component) : Handle<T> {};
}

}
