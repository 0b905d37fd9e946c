#include "core/DebugLog.h"
#include "core/Runtime.h"
#include "flow/GameManager.h"
#include "level/LevelController.h"
#include "level/LevelFile.h"
#include "replay/ReplayRecorder.h"
#include "replay/WinningShots.h"
#include "scenes/LevelHud.h"
#include "scenes/LevelWorld.h"
#include "scenes/Palette.h"
#include "scenes/Scenes.h"
#include "scenes/UiKit.h"

namespace brimoza {

namespace {
constexpr std::size_t ShownProblems = 5;

// A level whose file does not read says so on screen and leads back to the menu.
void BuildBrokenLevel(Entity& canvas, const std::string& problems)
{
    Label& text = ui::MakeLabel(canvas, "LevelProblem", { 270, 420, 480, 300 }, problems, 20, palette::Muted);
    text.shrinkToFit = true;   // never over the Back button
    ui::MakeIconButton(canvas, "BackToMenu", { 270, 640, 120, 100 }, palette::Panel, "back").WireFromScene([] {
        if (GameManager* game = GameManager::Instance())
            game->LoadScene(SceneOrder::MainMenu, false);
    });
}
}

void BuildLevelScene(Runtime& runtime, const std::filesystem::path& file, Effects effects)
{
    BuildLevelScene(runtime, file, ReadLevelFile(file), effects);
}

void BuildLevelScene(Runtime& runtime, const std::filesystem::path& file, const LevelReadResult& read, Effects effects)
{
    Entity& canvas = ui::MakeCanvas(runtime, "LevelCanvas", 10);
    if (!read.level) {
        // The first few say what is wrong; check-levels lists every one.
        std::string problems = DescribeProblems(file, read.problems, ShownProblems);
        runtime.Log().Write(problems);
        BuildBrokenLevel(canvas, problems);
        return;
    }
    LevelController& controller = runtime.Create("LevelController").Add<LevelController>();
    // The level tools fly thousands of launches that are nobody's: they keep no winning shot.
    controller.tellMoment = [level = file.filename().string(), digest = read.digest, effects](const LevelMoment& moment) {
        if (ReplayRecorder* recorder = ReplayRecorder::Instance())
            recorder->Record(level, digest, moment);
        if (effects == Effects::On)
            WinningShots::Tell(level, digest, moment);
    };
    BuildLevelWorld(runtime, *read.level, canvas, controller, effects);
    BuildLevelHud(canvas, controller, effects);
}

}
