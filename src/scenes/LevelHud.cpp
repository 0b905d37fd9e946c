#include "scenes/LevelHud.h"
#include "core/render/SpriteLibrary.h"
#include "core/ui/ColumnLayout.h"
#include "flow/PlayAnimation.h"
#include "i18n/LanguageText.h"
#include "level/LevelController.h"
#include "level/RestartSuggestion.h"
#include "menu/MotionSetting.h"
#include "scenes/LevelHudLayout.h"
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

// Rows are laid out top to bottom by the panel's ColumnLayout each time it shows.
Entity& MakePanel(Entity& canvas, const std::string& name)
{
    Entity& panel = ui::MakeImage(canvas, name, { 270, 480, 460, 400 }, palette::Panel, "panel").Owner();
    panel.Hide();
    Animator& animator = ui::AddPanelAnimator(panel);
    PlayAnimation& play = panel.Add<PlayAnimation>();
    play.CanvasAnimator = HandleTo(animator);
    play.Trigger = "Open";
    panel.Add<ColumnLayout>();
    return panel;
}

void AddRow(Entity& panel, Entity& row, float height) { panel.Get<ColumnLayout>()->rows.push_back({ row.GetHandle(), height }); }

// A label whose text is its own size at most: a longer caption in one language gets smaller.
Label& Fitted(Label& label)
{
    label.shrinkToFit = true;
    return label;
}

Label& MakeTitle(Entity& panel, const std::string& name, EnglishText key)
{
    Label& title = Fitted(ui::MakeText(panel, name, { 0, 0, 420, 64 }, key, 40, palette::Accent));
    title.bold = true;
    AddRow(panel, title.Owner(), 64);
    return title;
}

Label& MakeLine(Entity& panel, const std::string& name, EnglishText key)
{
    Label& line = Fitted(ui::MakeText(panel, name, { 0, 0, 420, 48 }, key, 30));
    AddRow(panel, line.Owner(), 48);
    return line;
}

// A label the level controller fills: it must not fill itself again when its panel first shows.
Label& FilledByTheLevel(Label& label)
{
    label.Owner().Get<LanguageText>()->SetWithScript = true;
    return label;
}

// A dark backing under a HUD text, so that it reads over any wall or gate that passes behind it.
void AddBacking(Label& label, ui::Box box)
{
    Image& backing = label.Owner().Add<Image>();
    backing.width = box.width;
    backing.height = box.height;
    backing.colour = palette::Panel.WithAlpha(0.85f);
    backing.sprite = SpriteNamed("panel");
    backing.catchesPointer = false;
}

// Restart and menu sit side by side at the bottom of every panel.
void AddLeaveButtons(Entity& panel, LevelController& controller, Operation restart = &LevelController::RestartLevel)
{
    Entity& row = ui::MakeGroup(panel, panel.name + "Buttons", {});
    Control(ui::MakeIconButton(row, panel.name + "Restart", { -80, 0, 120, 96 }, palette::Night, "restart"), controller, restart);
    Control(ui::MakeIconButton(row, panel.name + "Menu", { 80, 0, 120, 96 }, palette::Night, "back"), controller, &LevelController::Menu);
    AddRow(panel, row, 96);
}

// Pause, restart, the level's title and the hints button (kept by the boot scene, at its level
// anchor) share the top band; the title takes the room between restart and hints.
void BuildTopBar(Entity& canvas, LevelController& controller)
{
    controller.PauseButton = Control(ui::MakeIconButton(canvas, "PauseButton", hud::PauseButton, palette::Panel, "pause"), controller,
        &LevelController::PauseLevel)
                                 .Owner()
                                 .GetHandle();
    controller.RestartButton = Control(ui::MakeIconButton(canvas, "RestartButton", hud::RestartButton, palette::Panel, "restart"),
        controller, &LevelController::RestartLevel)
                                   .Owner()
                                   .GetHandle();
    Label& title = Fitted(FilledByTheLevel(ui::MakeText(canvas, "LevelTitle", hud::LevelTitle, EnglishText::Level, 32)));
    title.bold = true;
    AddBacking(title, hud::LevelTitleBacking);
    controller.LevelNumberText.push_back(title.Owner().GetHandle());
    Label& clock = Fitted(ui::MakeLabel(canvas, "TimeText", hud::TimeText, "0 : 0", 26, palette::Accent));
    AddBacking(clock, hud::TimeTextBacking);
    clock.Owner().Hide();
    controller.TimeText = HandleTo(clock);
    // A watched shot says so where a speed run's clock would be: a speed run never watches.
    Label& watching = Fitted(ui::MakeText(canvas, "WatchingText", hud::TimeText, EnglishText::WatchingWinningShot, 24, palette::Calm));
    AddBacking(watching, hud::TimeTextBacking);
    watching.Owner().Hide();
    controller.watchingText = watching.Owner().GetHandle();
}

// Small words right under the restart button, above the playfield and clear of the bar's buttons and
// title. Made after the level's own texts, so that it is drawn over any of them up there. The speed
// run's clock shares the band, but a speed run never suggests a restart.
void BuildRestartSuggestion(Entity& canvas, LevelController& controller)
{
    Label& words = Fitted(
        ui::MakeText(canvas, "RestartSuggestionText", hud::RestartSuggestion, EnglishText::RestartWhenStuck, 20, palette::Accent));
    AddBacking(words, hud::RestartSuggestionBacking);
    words.Owner().Hide();
    RestartSuggestion& suggestion = ui::MakeGroup(canvas, "RestartSuggestion", {}).Add<RestartSuggestion>();
    suggestion.RestartButton = controller.RestartButton;
    suggestion.caption = words.Owner().GetHandle();
    suggestion.pulses = !MotionSetting::IsReduced();
}

// Three dim star places; the star trigger sends a gold star flying into each, one after another.
// Where no star trigger comes (the last level), the stars fade in by themselves a second after the
// panel opens: the trigger, due 0.4 s after the opening, takes over before that.
Animator& BuildStars(Entity& panel)
{
    Animator& opening = *panel.Get<Animator>();
    Entity& stars = ui::MakeGroup(panel, "Stars", {});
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
        flight.clips["Open"] = Clip { .duration = 0.4, .delay = 1, .alpha = Clip::Between(0, 1) };
        row.relays.push_back(HandleTo(flight));
        opening.relays.push_back(HandleTo(flight));
    }
    return row;
}

void BuildCompletePanel(Entity& canvas, LevelController& controller)
{
    Entity& panel = MakePanel(canvas, "LevelCompletePanel");
    Label& title = FilledByTheLevel(MakeTitle(panel, "LevelCompleteTitle", EnglishText::Level));
    controller.LevelNumberText.push_back(title.Owner().GetHandle());
    Animator& stars = BuildStars(panel);
    AddRow(panel, stars.Owner(), 112);
    controller.StarAnimator = HandleTo(stars);
    Button& next = Control(ui::MakeIconButton(panel, "NextLevelButton", { 0, 0, 200, 110 }, palette::Action, "play"), controller,
        &LevelController::PlayNextLevel);
    AddRow(panel, next.Owner(), 110);
    controller.NextLevelButton = next.Owner().GetHandle();
    AddLeaveButtons(panel, controller);
    controller.LevelCompletePanel = panel.GetHandle();
}

void BuildFailedPanel(Entity& canvas, LevelController& controller)
{
    Entity& panel = MakePanel(canvas, "LevelFailedPanel");
    MakeTitle(panel, "LevelFailedTitle", EnglishText::LevelFailed);
    Button& skip = Control(ui::MakeTextButton(panel, "SkipLevelButton", { 0, 0, 360, 96 }, palette::Calm, EnglishText::SkipByVideo, 30),
        controller, &LevelController::SkipLevel);
    AddRow(panel, skip.Owner(), 96);
    controller.SkipLevelButton = skip.Owner().GetHandle();
    AddLeaveButtons(panel, controller);
    controller.LevelFailedPanel = panel.GetHandle();
}

void BuildPausedPanel(Entity& canvas, LevelController& controller)
{
    Entity& panel = MakePanel(canvas, "LevelPausedPanel");
    MakeTitle(panel, "LevelPausedTitle", EnglishText::GamePaused);
    Button& resume = Control(ui::MakeIconButton(panel, "ResumeButton", { 0, 0, 200, 110 }, palette::Action, "play"), controller,
        &LevelController::ResumeLevel);
    AddRow(panel, resume.Owner(), 110);
    controller.ResumeButton = resume.Owner().GetHandle();
    AddLeaveButtons(panel, controller);
    controller.LevelPausedPanel = panel.GetHandle();
}

void BuildSpeedRunPanel(Entity& canvas, LevelController& controller)
{
    Entity& panel = MakePanel(canvas, "SpeedRunCompletePanel");
    controller.SpeedRunPanelTitle = HandleTo(FilledByTheLevel(MakeTitle(panel, "SpeedRunPanelTitle", EnglishText::SpeedRun)));
    controller.SpeedRunTimeText = HandleTo(FilledByTheLevel(MakeLine(panel, "SpeedRunTimeText", EnglishText::TimeTaken)));
    controller.SpeedRunLevelCompletedText = HandleTo(FilledByTheLevel(MakeLine(panel, "SpeedRunLevelCompletedText", EnglishText::LevelsCompleted)));
    // The run is over when this panel shows; its restart starts a new one.
    AddLeaveButtons(panel, controller, &LevelController::PlaySpeedRunAgain);
    controller.SpeedRunCompletePanel = panel.GetHandle();
}
}

void BuildLevelHud(Entity& canvas, LevelController& controller, Effects effects)
{
    BuildTopBar(canvas, controller);
    BuildRestartSuggestion(canvas, controller);
    if (effects == Effects::Off)
        return;
    BuildCompletePanel(canvas, controller);
    BuildFailedPanel(canvas, controller);
    BuildPausedPanel(canvas, controller);
    BuildSpeedRunPanel(canvas, controller);
}

}
