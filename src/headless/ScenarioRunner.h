#pragma once
#include "headless/ScenarioScript.h"
#include "level/LevelFile.h"
#include <iosfwd>
#include <string>
#include <vector>

namespace brimoza {

class Runtime;
class Widget;

// Plays a parsed scenario against a runtime on the virtual clock, one 1/60 s frame at a time. Taps
// go through the runtime's own pointer and event system, so a scenario taps exactly what a finger
// could tap.
class ScenarioRunner {
public:
    static constexpr double FrameSeconds = 1.0 / 60;
    // wait-online's bound on a server's answers, in real seconds.
    static constexpr int OnlineSeconds = 30;

    // `out` receives what commands print (the widget list, points on the screen); `err` says why a scenario stopped.
    ScenarioRunner(Runtime& runtime, std::ostream& out, std::ostream& err);

    // 0 when every command passed; 1 at the first failed expectation or command that could not be
    // carried out, after describing it with its file:line.
    int Run(const ScenarioScript& script);

private:
    // Each returns what went wrong, or nothing.
    std::string Execute(const ScenarioCommand& command);
    std::string Tap(const std::string& name);
    // Where a tap on the widget called `name` presses, or what keeps it from being tapped.
    std::string TapPoint(const std::string& name, Vec2& point) const;
    std::string LevelHint(HintDesign& hint) const;
    std::string Where(const std::string& name) const;
    std::string WhereHint() const;
    std::string Load(const ScenarioCommand& command);
    std::string LoadLevel(const ScenarioCommand& command);
    std::string Screenshot(const std::string& file);
    std::string SaveReplay(const std::string& file) const;
    std::string WaitOnline();
    std::string ExpectScene(int scene) const;
    std::string ExpectLog(const std::string& text, bool present) const;
    std::string ExpectPref(const std::string& key, const std::string& value) const;
    std::string ExpectShown(const std::string& name, bool shown) const;
    std::string ExpectText(const std::string& name, const std::string& text) const;
    std::string Aim(float degrees, int frames);
    std::string LaunchHint();
    std::string ExpectAnalytics(const std::string& event, int level) const;
    void SetPref(const std::string& key, const std::string& value);
    std::string ExpectInteractable(const std::string& name, bool interactable) const;
    std::string ExpectColour(const std::string& name, const int (&colour)[3]) const;
    void PrintWidgets() const;
    void RunFrames(int count);
    std::vector<std::string> ShownWidgetNames() const;
    std::string Context() const;

    Runtime& m_runtime;
    std::ostream& m_out;
    std::ostream& m_err;
};

}
