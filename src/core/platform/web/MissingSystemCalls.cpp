// System calls that emscripten's C library declares but does not provide. A browser tab has no
// processor affinity: the call fails as on a system without it, and callers fall back to
// std::thread::hardware_concurrency().
#include <cerrno>
#include <sched.h>

extern "C" {

int sched_getaffinity(pid_t, size_t, cpu_set_t*)
{
    errno = ENOSYS;
    return -1;
}

int __sched_cpucount(size_t, const cpu_set_t*) { return 0; }

}
