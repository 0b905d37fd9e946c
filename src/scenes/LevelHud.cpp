#include "scenes/LevelHud.h"
#include "flow/PlayAnimation.h"
#include "i18n/LanguageText.h"
#include "level/LevelController.h"
#include "scenes/Palette.h"
#include "scenes/UiKit.h"

namespace brimoza {

namespace {
using Operation = void (LevelController::*)();

std::function<void()> Call(LevelController& controller, Operation operation)
{
    Handle<LevelController> handle = HandleTo(controller);
    return [handle, operation] {
        if (LevelController* live = handle.Get())
            (live->*operation)();
    };
}

// Every control of the level carries the tag that keeps its press from starting an aim.
Button& Control(Button& button, LevelController& controller, Operation operation)
{
    button.Owner().tag = "ButtonTag";
    button.WireFromScene(Call(controller, operation));
    return button;
}

Entity& MakePanel(Entity& canvas, const std::string& name, float height)
{
    Entity& panel = ui::MakeImage(canvas, name, { 270, 480, 460, height }, palette::Panel, "panel").Owner();
    panel.Hide();
    Animator& animator = ui::AddPanelAnimator(panel);
    PlayAnimation& play = panel.Add<PlayAnimation>();
    play.CanvasAnimator = HandleTo(animator);
    play.Trigger = "Open";
    return panel;
}

Label& MakeTitle(Entity& panel, const std::string& name, EnglishText key, float y)
{
    Label& title = ui::MakeText(panel, name, { 0, y, 420, 70 }, key, 40, palette::Accent);
    title.bold = true;
    return title;
}

// A label the level controller fills: it must not fill itself again when its panel first shows.
Label& FilledByTheLevel(Label& label)
{
    label.Owner().Get<LanguageText>()->SetWithScript = true;
    return label;
}

// Restart and menu sit at the bottom of every panel.
void AddLeaveButtons(Entity& panel, LevelController& controller, float y, Operation restart = &LevelController::RestartLevel)
{
    Control(ui::MakeIconButton(panel, panel.name + "Restart", { -80, y, 120, 96 }, palette::Night, "restart"), controller, restart);
    Control(ui::MakeIconButton(panel, panel.name + "Menu", { 80, y, 120, 96 }, palette::Night, "back"), controller, &LevelController::Menu);
}

void BuildTopBar(Entity& canvas, LevelController& controller)
{
    controller.PauseButton = Control(ui::MakeIconButton(canvas, "PauseButton", { 56, 64, 80, 72 }, palette::Panel, "pause"), controller,
        &LevelController::PauseLevel)
                                 .Owner()
                                 .GetHandle();
    controller.RestartButton = Control(ui::MakeIconButton(canvas, "RestartButton", { 146, 64, 80, 72 }, palette::Panel, "restart"),
        controller, &LevelController::RestartLevel)
                                   .Owner()
                                   .GetHandle();
    Label& title = FilledByTheLevel(ui::MakeText(canvas, "LevelTitle", { 270, 64, 180, 60 }, EnglishText::Level, 32));
    title.bold = true;
    controller.LevelNumberText.push_back(title.Owner().GetHandle());
    Label& clock = ui::MakeLabel(canvas, "TimeText", { 270, 124, 260, 44 }, "0 : 0", 28, palette::Accent);
    clock.Owner().Hide();
    controller.TimeText = HandleTo(clock);
}

// Three dim star places; the star trigger sends a gold star flying into each, one after another.
Animator& BuildStars(Entity& panel)
{
    Entity& stars = ui::MakeGroup(panel, "Stars", { 0, -70 });
    Animator& row = stars.Add<Animator>();
    for (int i = 0; i < 3; ++i) {
        ui::Box place { -110.0f + i * 110, i == 1 ? -16.0f : 0, 96, 96 };
        ui::MakeImage(stars, "StarPlace" + std::to_string(i), place, palette::Night.WithAlpha(0.6f), "star").catchesPointer = false;
        Image& star = ui::MakeImage(stars, "Star" + std::to_string(i), place, palette::Accent, "star");
        star.catchesPointer = false;
        Animator& flight = star.Owner().Add<Animator>();
        flight.SetAlpha(0);
        flight.clips["2"] = Clip { .duration = 0.35,
            .delay = 0.3 * i,
            .alpha = Clip::Between(0, 1),
            .scale = Clip::Between(2.2f, 1),
            .offsetY = Clip::Between(-60, 0),
            .rotation = Clip::Between(-45, 0) };
        row.relays.push_back(HandleTo(flight));
    }
    return row;
}

void BuildCompletePanel(Entity& canvas, LevelController& controller)
{
    Entity& panel = MakePanel(canvas, "LevelCompletePanel", 520);
    Label& title = FilledByTheLevel(MakeTitle(panel, "LevelCompleteTitle", EnglishText::Level, -190));
    controller.LevelNumberText.push_back(title.Owner().GetHandle());
    controller.StarAnimator = HandleTo(BuildStars(panel));
    controller.NextLevelButton = Control(ui::MakeIconButton(panel, "NextLevelButton", { 0, 70, 200, 110 }, palette::Action, "play"), controller,
        &LevelController::PlayNextLevel)
                                     .Owner()
                                     .GetHandle();
    AddLeaveButtons(panel, controller, 190);
    controller.LevelCompletePanel = panel.GetHandle();
}

void BuildFailedPanel(Entity& canvas, LevelController& controller)
{
    Entity& panel = MakePanel(canvas, "LevelFailedPanel", 460);
    MakeTitle(panel, "LevelFailedTitle", EnglishText::LevelFailed, -160);
    controller.SkipLevelButton = Control(ui::MakeTextButton(panel, "SkipLevelButton", { 0, -20, 360, 96 }, palette::Calm,
                                             EnglishText::SkipByVideo, 30),
        controller, &LevelController::SkipLevel)
                                     .Owner()
                                     .GetHandle();
    AddLeaveButtons(panel, controller, 140);
    controller.LevelFailedPanel = panel.GetHandle();
}

void BuildPausedPanel(Entity& canvas, LevelController& controller)
{
    Entity& panel = MakePanel(canvas, "LevelPausedPanel", 440);
    MakeTitle(panel, "LevelPausedTitle", EnglishText::GamePaused, -150);
    controller.ResumeButton = Control(ui::MakeIconButton(panel, "ResumeButton", { 0, -10, 200, 110 }, palette::Action, "play"), controller,
        &LevelController::ResumeLevel)
                                  .Owner()
                                  .GetHandle();
    AddLeaveButtons(panel, controller, 130);
    controller.LevelPausedPanel = panel.GetHandle();
}

void BuildSpeedRunPanel(Entity& canvas, LevelController& controller)
{
    Entity& panel = MakePanel(canvas, "SpeedRunCompletePanel", 480);
    controller.SpeedRunPanelTitle = HandleTo(FilledByTheLevel(MakeTitle(panel, "SpeedRunPanelTitle", EnglishText::SpeedRun, -170)));
    controller.SpeedRunTimeText = HandleTo(FilledByTheLevel(ui::MakeText(panel, "SpeedRunTimeText", { 0, -60, 420, 56 }, EnglishText::TimeTaken, 30)));
    controller.SpeedRunLevelCompletedText = HandleTo(
        FilledByTheLevel(ui::MakeText(panel, "SpeedRunLevelCompletedText", { 0, 10, 420, 56 }, EnglishText::LevelsCompleted, 30)));
    // The run is over when this panel shows; its restart starts a new one.
    AddLeaveButtons(panel, controller, 150, &LevelController::PlaySpeedRunAgain);
    controller.SpeedRunCompletePanel = panel.GetHandle();
}
}

void BuildLevelHud(Entity& canvas, LevelController& controller)
{
    BuildTopBar(canvas, controller);
    BuildCompletePanel(canvas, controller);
    BuildFailedPanel(canvas, controller);
    BuildPausedPanel(canvas, controller);
    BuildSpeedRunPanel(canvas, controller);
}

}
