/*
 * Steps a remembered due time forward, so lateness within one period is absorbed.
 */
#include "core/platform/FramePacer.h"

namespace brimoza {

FramePacer::Time FramePacer::Next(Time now, std::chrono::nanoseconds period)
{
    if (period <= std::chrono::nanoseconds::zero() || !m_due || *m_due + period < now)
        m_due = now;
    *m_due += period;
    return *m_due;
}

}
