#pragma once
#include <memory>

namespace brimoza {

// A weak reference to something the runtime owns: an object or one of its components. It reads empty
// once its target has been freed at the end of the frame in which it was destroyed. Hold handles
// across frames, never raw pointers.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::weak_ptr<T> target)
        : m_target(std::move(target))
    {
    }
    template <class U>
    Handle(const Handle<U>& other)
        : m_target(other.Weak())
    {
    }

    // The pointer stays valid until the end of the current frame: only the runtime frees objects,
    // and only in its end-of-frame flush.
    T* Get() const { return m_target.lock().get(); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return !m_target.expired(); }
    bool operator==(const Handle& other) const { return !m_target.owner_before(other.m_target) && !other.m_target.owner_before(m_target); }
    const std::weak_ptr<T>& Weak() const { return m_target; }
    void Reset() { m_target.reset(); }

private:
    std::weak_ptr<T> m_target;
};

}
