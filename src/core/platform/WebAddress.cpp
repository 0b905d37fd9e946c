#include "core/platform/WebAddress.h"
#include "core/Component.h"
#include "core/DebugLog.h"
#include "core/Routine.h"
#include "core/Runtime.h"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string_view>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;
#endif

namespace brimoza {

namespace {
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size()
        && std::equal(prefix.begin(), prefix.end(), text.begin(),
            [](char expected, char given) { return std::tolower(static_cast<unsigned char>(given)) == expected; });
}

bool IsBlankOrControl(char c)
{
    auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7f;
}

bool IsWebAddress(std::string_view url)
{
    std::size_t schemeLength = StartsWithNoCase(url, "https://") ? 8 : StartsWithNoCase(url, "http://") ? 7 : 0;
    return schemeLength > 0 && url.size() > schemeLength && std::none_of(url.begin(), url.end(), IsBlankOrControl);
}

// A refused address may hold anything; control characters must not break the log into lines.
std::string Printable(std::string_view url)
{
    std::string shown;
    for (char c : url) {
        if (IsBlankOrControl(c) && c != ' ') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

void Report(const std::string& line)
{
    if (Runtime::Exists())
        World().Log().Write(line);
    else
        std::cerr << line << '\n';
}

#ifndef __EMSCRIPTEN__
// The xdg-open process started for `url`; none when it could not start (that is logged).
std::optional<pid_t> StartBrowser(const std::string& url)
{
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = { program.data(), argument.data(), nullptr };
    pid_t child = 0;
    int failed = posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ);
    if (failed != 0) {
        Report("Cannot open " + url + ": xdg-open did not start (" + std::strerror(failed) + ")");
        return std::nullopt;
    }
    return child;
}
#endif

// Whether the address may be opened; refusals are logged. Headless runs only log the address.
bool MayOpen(const std::string& url)
{
    if (!IsWebAddress(url)) {
        Report("Refused to open " + Printable(url) + ": only http and https addresses are opened");
        return false;
    }
    if (Runtime::Exists())
        World().Log().Write("Open web address: " + url);
    return true;
}

bool Headless() { return Runtime::Exists() && World().Config().headless; }

#ifndef __EMSCRIPTEN__
// Polled once a frame, so that the game's thread learns how xdg-open ended without ever waiting.
Routine WatchBrowser(pid_t child, std::string url, std::function<void()> noBrowser)
{
    int status = 0;
    co_await Until([&] { return waitpid(child, &status, WNOHANG) != 0; });
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        co_return;
    Report("Cannot open " + url + ": xdg-open found no browser to open it");
    noBrowser();
}
#endif
}

#ifdef __EMSCRIPTEN__
// In a browser the page opens the address in a new tab, which gets no way back into the game's page.
// A tab the browser blocks (a pop-up blocker) counts as no browser.
static bool OpenInNewTab(const std::string& url, const std::function<void()>& noBrowser)
{
    if (!MayOpen(url))
        return false;
    if (Headless())
        return true;
    bool opened = EM_ASM_INT({
        var tab = window.open(UTF8ToString($0), '_blank');
        if (tab) tab.opener = null;
        return tab ? 1 : 0;
    }, url.c_str()) != 0;
    if (!opened) {
        Report("Cannot open " + url + ": the browser did not open a tab for it");
        if (noBrowser)
            noBrowser();
    }
    return opened;
}

bool OpenWebAddress(const std::string& url) { return OpenInNewTab(url, {}); }

bool OpenWebAddress(const std::string& url, Component&, std::function<void()> noBrowser)
{
    return OpenInNewTab(url, noBrowser);
}
#else
bool OpenWebAddress(const std::string& url)
{
    if (!MayOpen(url))
        return false;
    if (Headless())
        return true;
    std::optional<pid_t> child = StartBrowser(url);
    if (!child)
        return false;
    // xdg-open hands the address to the browser and quits; reaping it off the game's thread keeps
    // it from lingering as a zombie without ever blocking a frame.
    std::thread([pid = *child] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

bool OpenWebAddress(const std::string& url, Component& watcher, std::function<void()> noBrowser)
{
    if (!MayOpen(url))
        return false;
    if (Headless())
        return true;
    std::optional<pid_t> child = StartBrowser(url);
    if (!child) {
        noBrowser();
        return false;
    }
    watcher.StartRoutine(WatchBrowser(*child, url, std::move(noBrowser)));
    return true;
}

#endif
}
