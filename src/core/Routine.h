#pragma once
// Timed routines are C++20 coroutines. A routine's body reads like a list of steps with waits between
// them: `co_await RealSeconds(0.5);`, `co_await Until([&] { return load->done; });`. The runtime tests
// each wait once a frame and resumes the routines whose wait is over. A routine starts running at once
// when it is started, up to its first wait. Destroying the routine (its owner was destroyed or hidden,
// or it was stopped) destroys the coroutine frame, so nothing ever resumes after its owner died.
#include "core/RoutineId.h"
#include <coroutine>
#include <functional>
#include <utility>

namespace brimoza {

// What a suspended routine waits for.
struct Wait {
    enum class Kind {
        NextFrame,
        GameTime,
        RealTime,
        Condition
    };
    Kind kind { Kind::NextFrame };
    double until { 0 };            // GameTime or RealTime: the clock reading at which the wait ends
    double seconds { 0 };          // the length asked for; turned into `until` when the wait begins
    std::function<bool()> ready;   // Condition: resume once this returns true
};

class Routine {
public:
    struct promise_type {
        Wait wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() { }
        void unhandled_exception() { throw; }

        struct Suspend {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept { }
            void await_resume() const noexcept { }
        };
        Suspend await_transform(Wait&& next)
        {
            wait = std::move(next);
            return {};
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept
        : m_handle(std::exchange(other.m_handle, {}))
    {
    }
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            Release();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~Routine() { Release(); }

    bool IsDone() const { return !m_handle || m_handle.done(); }
    Wait& CurrentWait() { return m_handle.promise().wait; }
    const Wait& CurrentWait() const { return m_handle.promise().wait; }
    void Resume() { m_handle.resume(); }

private:
    explicit Routine(std::coroutine_handle<promise_type> handle)
        : m_handle(handle)
    {
    }
    void Release()
    {
        if (m_handle)
            m_handle.destroy();
        m_handle = {};
    }
    std::coroutine_handle<promise_type> m_handle;
};

inline Wait NextFrame() { return { Wait::Kind::NextFrame, 0, 0, {} }; }
inline Wait GameSeconds(double seconds) { return { Wait::Kind::GameTime, 0, seconds, {} }; }
inline Wait RealSeconds(double seconds) { return { Wait::Kind::RealTime, 0, seconds, {} }; }
inline Wait Until(std::function<bool()> condition) { return { Wait::Kind::Condition, 0, 0, std::move(condition) }; }
inline Wait While(std::function<bool()> condition)
{
    return Until([condition = std::move(condition)] { return !condition(); });
}

}
