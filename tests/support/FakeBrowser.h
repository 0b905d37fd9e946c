#pragma once
// A desktop whose xdg-open ends with a chosen exit status, or that has no xdg-open at all: PATH
// points at a folder holding only that program for as long as this object lives.
#include "support/TestWorld.h"
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace brimoza::testing {

class FakeBrowser {
public:
    // `exitStatus`: what xdg-open ends with; none: there is no xdg-open.
    explicit FakeBrowser(std::optional<int> exitStatus)
    {
        if (const char* path = std::getenv("PATH"))
            m_oldPath = path;
        if (exitStatus) {
            m_folder.Write("xdg-open", "#!/bin/sh\nexit " + std::to_string(*exitStatus) + "\n");
            std::filesystem::permissions(m_folder.Path() / "xdg-open", std::filesystem::perms::owner_all);
        }
        setenv("PATH", m_folder.Path().c_str(), 1);
    }
    ~FakeBrowser()
    {
        if (m_oldPath)
            setenv("PATH", m_oldPath->c_str(), 1);
        else
            unsetenv("PATH");
    }
    FakeBrowser(const FakeBrowser&) = delete;
    FakeBrowser& operator=(const FakeBrowser&) = delete;

private:
    TempFolder m_folder;
    std::optional<std::string> m_oldPath;
};

// Runs frames, a little real time apart, until `done` holds or `seconds` have passed: the fake
// xdg-open is a real process.
template <class Done>
bool RunUntilReally(Runtime& runtime, Done done, double seconds)
{
    for (int i = 0; i < seconds * 100 && !done(); ++i) {
        runtime.RunFrame(Frame);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

}
