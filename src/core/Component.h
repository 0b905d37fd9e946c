#pragma once
#include "core/Handle.h"
#include "core/Routine.h"
#include <functional>
#include <memory>

namespace brimoza {

class Entity;
class Runtime;
struct Contact;

// Something attached to an object: game behaviour, a widget, a collider. Its hooks run only while its
// object is shown. Order of the first hooks: OnCreated when the object first exists shown (for one
// built hidden: when first shown), then OnShown; OnFirstFrame at the start of the next frame, before
// its first OnFrame.
class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;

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

    // Routines and scheduled calls belong to this component's object: they end when it is destroyed.
    // Routines also stop when it is hidden; scheduled calls wait on.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    bool IsRoutineRunning(RoutineId id) const;
    void Schedule(double gameSeconds, std::function<void()> call);
    void CancelScheduled();

    bool HasBeenCreated() const { return m_created; }

private:
    friend class Entity;
    friend class Runtime;
    Entity* m_owner { nullptr };
    bool m_created { false };
    bool m_hadFirstFrame { false };
};

// A handle to a component of a known type.
template <class T>
Handle<T> HandleTo(T& component)
{
    return Handle<T>(std::static_pointer_cast<T>(component.shared_from_this()));
}

template <class T>
Handle<T> HandleTo(T* component)
{
    return component ? HandleTo(*component) : Handle<T> {};
}

}
