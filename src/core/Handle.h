#pragma once
#include "core/ObjectTable.h"

namespace brimoza {

// A weak reference to something the runtime owns: an object or one of its components. It reads empty
// once its target has been freed at the end of the frame in which it was destroyed. Hold handles
// across frames, never raw pointers. Made by Entity::GetHandle and HandleTo.
template <class T>
class Handle {
public:
    Handle() = default;
    // For the engine layer: `target` lives in the slot `id`.
    Handle(T* target, ObjectId id)
        : m_target(target)
        , m_id(id)
    {
    }
    template <class U>
    Handle(const Handle<U>& other)
        : m_target(other.m_target)
        , m_id(other.m_id)
    {
    }

    // The pointer stays valid until the end of the current frame: only the runtime frees objects,
    // and only in its end-of-frame flush.
    T* Get() const { return ObjectTable::IsLive(m_id) ? m_target : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return ObjectTable::IsLive(m_id); }
    // The same target, alive or gone; handles made by default are equal.
    bool operator==(const Handle& other) const { return m_id == other.m_id; }
    void Reset() { *this = Handle(); }

private:
    template <class U>
    friend class Handle;
    T* m_target { nullptr };
    ObjectId m_id;
};

}
