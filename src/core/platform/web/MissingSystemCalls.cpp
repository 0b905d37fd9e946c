// System calls that emscripten's C library declares but does not provide. A browser tab has no
// processor affinity: the call fails as on a system without it, and callers fall back to
// std::thread::hardware_concurrency(). Nor has it processes to be told of a parent's end: the
// solver's workers, which ask for that, are never started in a browser, as it cannot fork.
#include <cerrno>
#include <sched.h>
#include <sys/prctl.h>

extern "C" {

int sched_getaffinity(pid_t, size_t, cpu_set_t*)
{
    errno = ENOSYS;
    return -1;
}

int __sched_cpucount(size_t, const cpu_set_t*) { return 0; }

int prctl(int, ...)
{
    errno = ENOSYS;
    return -1;
}
}
