#pragma once
// Runs part of a test the way a player runs the game: without root. Root writes through file
// permissions, so a read-only folder or file means nothing to it, and CI runs as root; there the work
// runs in a forked child that has become the user "nobody", and only the text it returns comes back,
// through a pipe. Without root the work simply runs here.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace brimoza::testing {

struct WithoutRootRun {
    std::string output;    // what the work returned
    std::string problem;   // why it could not run without root; empty when it did
};

namespace without_root {

inline bool WriteAll(int fd, const std::string& text)
{
    for (std::size_t written = 0; written < text.size();) {
        ssize_t now = write(fd, text.data() + written, text.size() - written);
        if (now < 0 && errno != EINTR)
            return false;
        written += now > 0 ? static_cast<std::size_t>(now) : 0;
    }
    return true;
}

inline std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    for (ssize_t now; (now = read(fd, buffer, sizeof buffer)) != 0;) {
        if (now > 0)
            text.append(buffer, static_cast<std::size_t>(now));
        else if (errno != EINTR)
            break;
    }
    return text;
}

// The child never returns into the test runner: it would go on to run the rest of the suite.
[[noreturn]] inline void RunInChild(const std::function<std::string()>& work, const passwd& user, int out)
{
    if (setgroups(0, nullptr) != 0 || setgid(user.pw_gid) != 0 || setuid(user.pw_uid) != 0) {
        WriteAll(out, std::string("cannot become \"nobody\": ") + std::strerror(errno));
        _exit(2);
    }
    try {
        std::string output = work();
        _exit(WriteAll(out, output) ? 0 : 3);
    } catch (const std::exception& error) {
        WriteAll(out, std::string("the work threw: ") + error.what());
    } catch (...) {
        WriteAll(out, "the work threw");
    }
    _exit(4);
}

}

// `folder` is the work's own: under root it is handed to "nobody" first, so the work may change it
// as its owner.
inline WithoutRootRun RunWithoutRoot(const std::function<std::string()>& work, const std::filesystem::path& folder)
{
    if (geteuid() != 0)
        return { work(), {} };
    const passwd* nobody = getpwnam("nobody");
    if (!nobody)
        return { {}, "there is no user \"nobody\" to run as" };
    if (chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
        return { {}, "cannot hand " + folder.string() + " to \"nobody\": " + std::strerror(errno) };
    int ends[2];
    if (pipe(ends) != 0)
        return { {}, std::string("no pipe: ") + std::strerror(errno) };
    pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return { {}, std::string("cannot fork: ") + std::strerror(errno) };
    }
    if (child == 0) {
        close(ends[0]);
        without_root::RunInChild(work, *nobody, ends[1]);
    }
    close(ends[1]);
    std::string output = without_root::ReadAll(ends[0]);
    close(ends[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return { {}, "the work as \"nobody\" ended with status " + std::to_string(status) + ": " + output };
    return { output, {} };
}

}
