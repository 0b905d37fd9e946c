#pragma once
// A scenario is a plain text script that drives the game headless, one command a line, so a change
// can be checked end to end the way a player would see it. The whole script is read and checked
// before the game runs: a typo on line 40 must not cost the 39 lines before it.
#include "core/Vector.h"
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace brimoza {

enum class ScenarioStep {
    Wait,
    Frames,
    Tap,
    Press,
    Move,
    Release,
    Cancel,
    Load,
    LoadLevel,
    Widgets,
    Screenshot,
    ExpectScene,
    ExpectLog,
    ExpectNoLog,
    ExpectPref,
    ExpectShown,
    ExpectHidden,
    ExpectText,
    Aim,
    LaunchHint,
    ExpectAnalytics,
    SetPref,
    ExpectInteractable,
    ExpectNotInteractable,
    ExpectColour,
    Where,
    WhereHint,
    SaveReplay,
    WaitOnline,
};

struct ScenarioCommand {
    ScenarioStep step { ScenarioStep::Frames };
    int line { 0 };
    std::string source;          // the line as written, without its comment
    int number { 0 };            // frames to run, a scene index, a level number
    float degrees { 0 };         // aim
    Vec2 point;                  // press and move
    int colour[3] { 0, 0, 0 };   // red, green, blue from 0 to 255
    bool interstitial { false };
    std::string name;   // an object's name, a store key, a file
    std::string text;   // the text or value an expectation compares with
};

class ScenarioScript {
public:
    static ScenarioScript Load(const std::filesystem::path& file);
    // `file` names the script in messages.
    static ScenarioScript Parse(std::string file, std::string_view text);

    const std::string& File() const { return m_file; }
    const std::vector<ScenarioCommand>& Commands() const { return m_commands; }
    // One message a malformed line, each starting with "file:line: ", for the first few of them;
    // then one that counts the rest.
    const std::vector<std::string>& Errors() const { return m_errors; }
    bool IsValid() const { return m_errors.empty(); }

    // Where a command stands in the script, as messages name it.
    std::string Where(const ScenarioCommand& command) const { return m_file + ":" + std::to_string(command.line); }

private:
    void ParseLine(int line, std::string_view text);
    void AddError(std::string message);

    std::string m_file;
    std::vector<ScenarioCommand> m_commands;
    std::vector<std::string> m_errors;
    std::size_t m_errorsNotShown { 0 };
};

}
