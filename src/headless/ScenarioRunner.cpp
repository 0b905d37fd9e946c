/*
 * Plays a scenario script against a running game and stops at the first command that fails.
 * Execute hands each command to its step and gets back an empty string for success or the reason
 * for the failure, which Run prints with the last log lines. Pointer commands and scene loads only
 * change state or make a request, so later frames have to carry them out, while Tap, Aim,
 * LaunchHint and the waits run frames themselves. The checks read the game as it stands and run no
 * frame.
 */
#include "headless/ScenarioRunner.h"
#include "core/Analytics.h"
#include "core/DebugLog.h"
#include "core/Entity.h"
#include "core/Pointer.h"
#include "core/Runtime.h"
#include "core/Utf8.h"
#include "core/platform/TextFile.h"
#include "core/render/Screenshot.h"
#include "core/store/KeyValueStore.h"
#include "core/ui/Button.h"
#include "core/ui/EventSystem.h"
#include "core/ui/Label.h"
#include "core/ui/Widget.h"
#include "flow/GameManager.h"
#include "headless/Aiming.h"
#include "level/HintCue.h"
#include "level/LevelFile.h"
#include "online/CloudAccount.h"
#include "replay/ReplayRecorder.h"
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ostream>
#include <sstream>
#include <thread>

namespace brimoza {

namespace {
// Enough of the log to see what the game was doing when a scenario stopped.
constexpr std::size_t ContextLogLines = 8;

std::string Quoted(const std::string& text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

std::string PointText(Vec2 point)
{
    std::ostringstream text;
    // Whole pixels are enough for a message: 269.6 and 480.2 read as (270, 480).
    text << '(' << std::lround(point.x) << ", " << std::lround(point.y) << ')';
    return text.str();
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ", ") + name;
    return joined.empty() ? "none" : joined;
}

Vec2 Centre(const Widget& widget)
{
    Rect rect = widget.ScreenRect();
    return { rect.left + rect.width / 2, rect.top + rect.height / 2 };
}

std::vector<Entity*> Named(const Runtime& runtime, const std::string& name)
{
    std::vector<Entity*> named;
    // Hidden entities are included, as the checks need to find them; destroyed ones may still be
    // in the runtime's list and are left out.
    for (const auto& entity : runtime.Entities())
        if (!entity->IsDestroyed() && entity->name == name)
            named.push_back(entity.get());
    return named;
}

std::string WhyHidden(const Entity& entity)
{
    // Climbs from the entity through its parents and names the nearest one that is hidden by its
    // own flag, which may be far above the object the script asked about.
    for (const Entity* step = &entity; step; step = step->Parent())
        if (!step->IsShownSelf())
            return step == &entity ? Quoted(entity.name) + " is hidden"
                                   : Quoted(entity.name) + " is inside the hidden " + Quoted(step->name);
    return Quoted(entity.name) + " is shown";
}
}

ScenarioRunner::ScenarioRunner(Runtime& runtime, std::ostream& out, std::ostream& err)
    : m_runtime(runtime)
    , m_out(out)
    , m_err(err)
{
}

int ScenarioRunner::Run(const ScenarioScript& script)
{
    // Commands after a failed one are not run, as they would start from a state the script did not
    // plan for. A script without commands succeeds.
    for (const ScenarioCommand& command : script.Commands()) {
        std::string failure = Execute(command);
        if (!failure.empty()) {
            // A line or a text of megabytes is shown by its start.
            m_err << script.Where(command) << ": failed: " << ClippedUtf8(command.source, 200) << "\n  " << ClippedUtf8(failure, 1000) << '\n'
                  << Context();
            return 1;
        }
    }
    return 0;
}

std::string ScenarioRunner::Execute(const ScenarioCommand& command)
{
    switch (command.step) {
    // Both steps carry their length in `number` as a count of frames, so one call serves them.
    case ScenarioStep::Wait:
    case ScenarioStep::Frames:
        RunFrames(command.number);
        return {};
    case ScenarioStep::Tap:
        return Tap(command.name);
    // No pointer command runs a frame. A script that wants the game to see a press and its release
    // apart has to run frames between them, as Tap does.
    case ScenarioStep::Press:
        m_runtime.pointer.Press(command.point);
        return {};
    case ScenarioStep::Move:
        m_runtime.pointer.Move(command.point);
        return {};
    case ScenarioStep::Release:
        m_runtime.pointer.Release();
        return {};
    case ScenarioStep::Cancel:
        m_runtime.pointer.Cancel();
        return {};
    case ScenarioStep::Load:
        return Load(command);
    case ScenarioStep::LoadLevel:
        return LoadLevel(command);
    case ScenarioStep::Widgets:
        PrintWidgets();
        return {};
    case ScenarioStep::Screenshot:
        return Screenshot(command.name);
    case ScenarioStep::ExpectScene:
        return ExpectScene(command.number);
    case ScenarioStep::ExpectLog:
        return ExpectLog(command.text, true);
    case ScenarioStep::ExpectNoLog:
        return ExpectLog(command.text, false);
    case ScenarioStep::ExpectPref:
        return ExpectPref(command.name, command.text);
    case ScenarioStep::ExpectShown:
        return ExpectShown(command.name, true);
    case ScenarioStep::ExpectHidden:
        return ExpectShown(command.name, false);
    case ScenarioStep::ExpectText:
        return ExpectText(command.name, command.text);
    case ScenarioStep::Aim:
        return Aim(command.degrees, command.number);
    case ScenarioStep::LaunchHint:
        return LaunchHint();
    case ScenarioStep::ExpectAnalytics:
        return ExpectAnalytics(command.name, command.number);
    case ScenarioStep::SetPref:
        SetPref(command.name, command.text);
        return {};
    case ScenarioStep::ExpectInteractable:
        return ExpectInteractable(command.name, true);
    case ScenarioStep::ExpectNotInteractable:
        return ExpectInteractable(command.name, false);
    case ScenarioStep::ExpectColour:
        return ExpectColour(command.name, command.colour);
    case ScenarioStep::Where:
        return Where(command.name);
    case ScenarioStep::WhereHint:
        return WhereHint();
    case ScenarioStep::SaveReplay:
        return SaveReplay(command.name);
    case ScenarioStep::WaitOnline:
        return WaitOnline();
    }
    // The switch has no default, so compilers that check enum switches can point out a step added
    // without a case; such a step would end up here and fail the script.
    return "this command is not known to the runner";
}

std::string ScenarioRunner::Aim(float degrees, int frames)
{
    return AimAndRelease(m_runtime, degrees, frames) ? std::string() : "there is no level with an aim launcher and a camera to aim in";
}

std::string ScenarioRunner::LevelHint(HintDesign& hint) const
{
    int scene = m_runtime.ActiveScene();
    // Scene 2 is level 1 and reads files[0]. Scenes 0 and 1 give levels -1 and 0, which the test
    // below must turn away before the index is formed. Pairing by position relies on LevelFiles
    // giving the files in level order.
    int level = SceneOrder::LevelOf(scene);
    std::vector<std::filesystem::path> files = LevelFiles(m_runtime.Config().assetDir);
    if (scene < SceneOrder::FirstLevel || level > static_cast<int>(files.size()))
        return "scene " + std::to_string(scene) + " is not a level";
    const std::filesystem::path& file = files[static_cast<std::size_t>(level - 1)];
    LevelReadResult read = ReadLevelFile(file);
    // The hint is read afresh from the file, not from the running level, so a file that no longer
    // reads well fails the command with its list of problems.
    if (!read.level)
        return DescribeProblems(file, read.problems);
    hint = read.level->hint;
    return {};
}

// A timed hint is launched as a player follows its cue: in the first span the cue shows, or the
// next one when the script comes to it later, at the span's middle, where the level checker flew the
// path the hint shows; the last frame aimed is the one at that moment. A script that comes to it after
// the last span has closed launches at once.
std::string ScenarioRunner::LaunchHint()
{
    HintDesign hint;
    if (std::string error = LevelHint(hint); !error.empty())
        return error;
    // A launch moment of 0 or less means the hint has no timing: the aim is held for five frames
    // and released without waiting for a cue.
    if (hint.launchAt <= 0)
        return Aim(hint.degrees, 5);
    // 1800 frames, which make 30 s at 60 frames a second. The bound keeps a script from hanging
    // when no cue ever starts.
    constexpr int LongestWait = 30 * 60;
    for (int frame = 0; frame < LongestWait; ++frame) {
        // Looked up again in each pass, since the frames run here may bring in the level and its
        // cue.
        if (HintCue* cue = HintCue::Instance(); cue && cue->Started()) {
            std::optional<HintSpan> span = cue->CurrentSpan();
            // Half a frame of tolerance picks the frame nearest to the moment. With frames of 1/60
            // s and launchAt 2.0, the test passes from about 1.992 s, so a small rounding error in
            // the clock does not cost a whole frame.
            if (!span || cue->SinceStart() >= span->launchAt - FrameSeconds / 2)
                return Aim(hint.degrees, 1);
        }
        m_runtime.RunFrame(FrameSeconds);
    }
    return "the level did not start within 30 s, so the hint's moment never came";
}

// Points on the 540x960 screen, for a driver outside the game (a real window) to press.
std::string ScenarioRunner::Where(const std::string& name) const
{
    // Uses the same search as Tap, so a printed point is one where the widget really takes the
    // pointer, and a covered widget fails here too.
    Vec2 point;
    if (std::string error = TapPoint(name, point); !error.empty())
        return error;
    // std::endl also flushes, so a driver reading through a pipe gets the point while the game is
    // still running.
    m_out << name << ' ' << point.x << ' ' << point.y << std::endl;
    return {};
}

std::string ScenarioRunner::WhereHint() const
{
    HintDesign hint;
    if (std::string error = LevelHint(hint); !error.empty())
        return error;
    // Only the hint's angle counts here; for a timed hint the driver has to find the moment
    // itself.
    std::optional<Vec2> point = AimPoint(hint.degrees);
    if (!point)
        return "there is no level with an aim launcher and a camera to aim in";
    m_out << "hint " << point->x << ' ' << point->y << std::endl;
    return {};
}

std::string ScenarioRunner::ExpectAnalytics(const std::string& event, int level) const
{
    // An event without a Level parameter reads as -1, so it cannot match a real level, which is
    // numbered from 1.
    for (const auto& sent : m_runtime.AnalyticsService().Sent())
        if (sent["event"] == event && sent["parameters"].value("Level", -1) == level)
            return {};
    std::string found;
    for (const auto& sent : m_runtime.AnalyticsService().Sent())
        found += (found.empty() ? "" : ", ") + sent.dump();
    return "no analytics event " + event + " for level " + std::to_string(level) + "; sent: " + (found.empty() ? "nothing" : found);
}

void ScenarioRunner::RunFrames(int count)
{
    // Each frame advances the game by the same FrameSeconds however long it really takes, so a
    // count stands for the same game time on a slow machine.
    for (int i = 0; i < count; ++i)
        m_runtime.RunFrame(FrameSeconds);
}

// The server answers in real time while the game runs on its virtual clock: frames go on until the
// answers are in, bounded by the wall clock so that a server that never answers fails the script.
std::string ScenarioRunner::WaitOnline()
{
    // A steady clock, so that a change of the system time neither cuts the wait short nor
    // stretches it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(OnlineSeconds);
    // The account is looked up again after each frame, since a frame may remove it. With no
    // account there is nothing to wait for, and the command succeeds.
    for (CloudAccount* account = CloudAccount::Instance(); account && account->Busy(); account = CloudAccount::Instance()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return "the server did not answer within " + std::to_string(OnlineSeconds) + " seconds";
        RunFrames(1);
        // Gives the processor away for a moment; without it the loop would race through frames
        // while the answer is on its way.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more frame after the last answer, so the game can act on it before the next command
    // looks.
    RunFrames(1);
    return {};
}

std::string ScenarioRunner::Tap(const std::string& name)
{
    Vec2 point;
    // Asked before the pointer is touched: a missing or covered widget fails the command without
    // leaving a press behind.
    if (std::string error = TapPoint(name, point); !error.empty())
        return error;
    // The press and the release get a frame each, so the game sees the pointer down before it sees
    // it lifted.
    m_runtime.pointer.Press(point);
    RunFrames(1);
    m_runtime.pointer.Release();
    RunFrames(1);
    return {};
}

std::string ScenarioRunner::TapPoint(const std::string& name, Vec2& point) const
{
    // Names need not be unique, so all matches are gathered first. The search then runs from the
    // back and takes the first widget that is hit at its own centre, which may be an earlier one
    // when the last is covered.
    std::vector<Widget*> named;
    for (Widget* widget : m_runtime.ui.ShownWidgets())
        if (widget->Owner().name == name)
            named.push_back(widget);
    if (named.empty())
        return "no shown widget is named " + Quoted(name) + "; the shown widgets are: " + Joined(ShownWidgetNames());
    // Of widgets sharing a name, the one drawn last is the one a player would see and tap.
    auto reachable = std::find_if(named.rbegin(), named.rend(),
        [this](Widget* widget) { return m_runtime.ui.WidgetAt(Centre(*widget)) == widget; });
    // The failure is explained by the last widget of that name: another widget at its centre is
    // reported as the cover, and none at all means that nothing there takes the pointer.
    if (reachable == named.rend()) {
        Vec2 centre = Centre(*named.back());
        if (Widget* cover = m_runtime.ui.WidgetAt(centre))
            return Quoted(name) + " is covered at its centre " + PointText(centre) + " by " + Quoted(cover->Owner().name);
        return Quoted(name) + " does not take the pointer at its centre " + PointText(centre)
            + " (it ignores the pointer or is faded out)";
    }
    point = Centre(**reachable);
    return {};
}

std::string ScenarioRunner::Load(const ScenarioCommand& command)
{
    GameManager* manager = GameManager::Instance();
    if (!manager)
        return "there is no GameManager to load scenes with";
    // Checked here because GameManager only logs a scene it turns away, and the script would go on
    // as if the scene were coming.
    if (command.number >= m_runtime.SceneCount())
        return "scene " + std::to_string(command.number) + " is not in the build list of "
            + std::to_string(m_runtime.SceneCount()) + " scenes";
    // This only starts the change, which takes more than a second of frames behind the overlay; a
    // script has to wait before it expects the new scene.
    manager->LoadScene(command.number, command.interstitial);
    return {};
}

std::string ScenarioRunner::LoadLevel(const ScenarioCommand& command)
{
    int levels = SceneOrder::LevelCount(m_runtime.SceneCount());
    if (levels < 1)
        return "this build has no levels";
    if (command.number < 1 || command.number > levels)
        return "level " + std::to_string(command.number) + " is not in this build, which has levels 1 to "
            + std::to_string(levels);
    // The copy keeps the command's interstitial flag and changes only the number. In a build of 6
    // scenes the levels are 1 to 3, and level 3 becomes scene 4.
    ScenarioCommand scene = command;
    scene.number = SceneOrder::OfLevel(command.number);
    return Load(scene);
}

std::string ScenarioRunner::Screenshot(const std::string& file)
{
    std::string error;
    if (!SaveScreenshot(m_runtime, file, error))
        return "cannot save the screenshot " + Quoted(file) + ": " + error;
    return {};
}

std::string ScenarioRunner::SaveReplay(const std::string& file) const
{
    ReplayRecorder* recorder = ReplayRecorder::Instance();
    // A missing recorder and a recorder without a replay both end as an empty optional, so one
    // message covers them.
    std::optional<Replay> replay = recorder ? recorder->LastReplay() : std::nullopt;
    if (!replay)
        return "there is no replay to save: no level has ended yet";
    if (std::string error = ReplaceFileContent(file, ReplayText(*replay)); !error.empty())
        return "cannot save the replay " + Quoted(file) + ": " + error;
    return {};
}

std::string ScenarioRunner::ExpectScene(int scene) const
{
    // While a scene change is running this can be the pass-through scene, not the target.
    if (m_runtime.ActiveScene() == scene)
        return {};
    return "the current scene is " + std::to_string(m_runtime.ActiveScene());
}

std::string ScenarioRunner::ExpectLog(const std::string& text, bool present) const
{
    const auto& lines = m_runtime.Log().Lines();
    // Looks through all the lines the log holds, not just those written since the last command,
    // and a line has to match in full.
    auto found = std::find(lines.begin(), lines.end(), text);
    if (present && found == lines.end())
        return "no log line is exactly " + Quoted(text);
    if (!present && found != lines.end())
        return "log line " + std::to_string(found - lines.begin() + 1) + " is exactly " + Quoted(text);
    return {};
}

std::string ScenarioRunner::ExpectPref(const std::string& key, const std::string& value) const
{
    auto stored = m_runtime.Store().ToJson();
    auto found = stored.find(key);
    if (found == stored.end())
        return "nothing is stored under " + Quoted(key);
    // Text is taken raw, as dump() would put quotes around it. The kinds are not told apart: a
    // stored number 5 and a stored text 5 both match an expected 5.
    std::string actual = found->is_string() ? found->get<std::string>() : found->dump();
    if (actual == value)
        return {};
    return Quoted(key) + " holds " + (found->is_string() ? "the text " + Quoted(actual) : "the number " + actual);
}

std::string ScenarioRunner::ExpectShown(const std::string& name, bool shown) const
{
    std::vector<Entity*> named = Named(m_runtime, name);
    if (named.empty())
        return "no object is named " + Quoted(name) + (shown ? "" : " (hidden needs the object to exist)");
    // One shown object is enough for "shown", while "hidden" needs every object of that name to be
    // hidden.
    auto visible = std::find_if(named.begin(), named.end(), [](Entity* entity) { return entity->IsShown(); });
    if (shown && visible == named.end())
        return WhyHidden(*named.front());
    if (!shown && visible != named.end())
        return Quoted(name) + " is shown";
    return {};
}

std::string ScenarioRunner::ExpectText(const std::string& name, const std::string& text) const
{
    std::vector<Entity*> named = Named(m_runtime, name);
    if (named.empty())
        return "no object is named " + Quoted(name);
    std::string texts;
    // Hidden objects count too, and a single label with the right text is enough.
    for (Entity* entity : named)
        if (const Label* label = entity->Get<Label>()) {
            if (label->text == text)
                return {};
            texts += (texts.empty() ? "" : ", ") + Quoted(label->text);
        }
    // A label with an empty text still adds its two quotes, so this is empty only if no object of
    // that name has a label.
    if (texts.empty())
        return Quoted(name) + " has no Label";
    return Quoted(name) + " shows " + texts;
}

// A whole number is stored as a number, anything else as text, as `prefs` would store them.
void ScenarioRunner::SetPref(const std::string& key, const std::string& value)
{
    int number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole value must be used up: 12 is stored as a number, while 12a, +5, an empty value and
    // a number too large for int are stored as text.
    if (error == std::errc {} && end == value.data() + value.size())
        m_runtime.Store().SetInt(key, number);
    else
        m_runtime.Store().SetString(key, value);
}

std::string ScenarioRunner::ExpectInteractable(const std::string& name, bool interactable) const
{
    std::vector<Entity*> named = Named(m_runtime, name);
    if (named.empty())
        return "no object is named " + Quoted(name);
    // The first button found decides, even if a later one of the same name would match. Only its
    // own flag is read, so a hidden or covered button can still count as pressable.
    for (Entity* entity : named)
        if (const Button* button = entity->Get<Button>()) {
            if (button->interactable == interactable)
                return {};
            return Quoted(name) + (interactable ? " cannot be pressed" : " can be pressed");
        }
    return Quoted(name) + " is not a button";
}

std::string ScenarioRunner::ExpectColour(const std::string& name, const int (&colour)[3]) const
{
    std::vector<Entity*> named = Named(m_runtime, name);
    if (named.empty())
        return "no object is named " + Quoted(name);
    std::string seen;
    for (Entity* entity : named)
        if (const Image* image = entity->Get<Image>()) {
            const float channels[] = { image->colour.r, image->colour.g, image->colour.b };
            bool same = true;
            std::string bytes;
            for (int i = 0; i < 3; ++i) {
                // Compared as bytes, since the float channels seldom match exactly: 0.5 gives
                // 127.5 and rounds to 128. Alpha is left out.
                long byte = std::lround(channels[i] * 255);
                // The loop goes on after a mismatch, so the message can show all three channels.
                same = same && byte == colour[i];
                bytes += (i ? " " : "") + std::to_string(byte);
            }
            if (same)
                return {};
            seen += (seen.empty() ? "" : ", ") + bytes;
        }
    if (seen.empty())
        return Quoted(name) + " has no image";
    return Quoted(name) + " has the colour " + seen;
}

void ScenarioRunner::PrintWidgets() const
{
    for (const std::string& name : ShownWidgetNames())
        m_out << name << '\n';
    m_out << std::flush;
}

// One name an object, though an object may carry more than one widget.
std::vector<std::string> ScenarioRunner::ShownWidgetNames() const
{
    std::vector<std::string> names;
    // Only neighbours are compared, which relies on the widgets of one object standing together in
    // the list. Two objects with the same name are both listed.
    const Entity* previous = nullptr;
    for (Widget* widget : m_runtime.ui.ShownWidgets()) {
        if (&widget->Owner() != previous)
            names.push_back(widget->Owner().name);
        previous = &widget->Owner();
    }
    return names;
}

std::string ScenarioRunner::Context() const
{
    const auto& lines = m_runtime.Log().Lines();
    std::string scene = " (scene " + std::to_string(m_runtime.ActiveScene()) + ")";
    if (lines.empty())
        return "  the log is empty" + scene + "\n";
    std::string context = "  the last log lines" + scene + ":\n";
    // Steps back from the end only when there are more than ContextLogLines lines, as going past
    // the beginning is undefined: of 20 lines the last 8 are shown, of 5 all.
    for (auto line = lines.size() > ContextLogLines ? lines.end() - ContextLogLines : lines.begin(); line != lines.end(); ++line)
        context += "    " + *line + '\n';
    return context;
}

}
