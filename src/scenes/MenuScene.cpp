/*
 * Builds the menu as entities under one canvas: a main panel, the panels its buttons lead to, and
 * a language chooser. Panels made here start hidden, the main one included, and presses move
 * between them through MainMenu::SwitchTo. The callbacks capture handles and resolve them when
 * pressed, so a press does nothing once its target is gone. BuildMenuScene must make MainMenu
 * first, since the builders take it by reference, and the main panel after the panels it links to.
 */
#include "core/Runtime.h"
#include "core/render/SpriteLibrary.h"
#include "flow/PlayAnimation.h"
#include "menu/LanguagePanel.h"
#include "menu/LeaderboardPanel.h"
#include "scenes/Backdrop.h"
#include "scenes/MenuPanels.h"
#include "scenes/Palette.h"
#include "scenes/Scenes.h"

namespace brimoza {

namespace menu {

// The group stands at the middle of the panel, so children count from there: a child at { -210,
// -416 } lands at { 60, 64 } on the canvas.
Entity& MakePanel(Entity& canvas, const std::string& name)
{
    Entity& panel = ui::MakeGroup(canvas, name, { 270, 480 });
    panel.Hide();
    Animator& animator = ui::AddPanelAnimator(panel);
    PlayAnimation& play = panel.Add<PlayAnimation>();
    // The trigger has to match a clip name that AddPanelAnimator registers, here "Open".
    play.CanvasAnimator = HandleTo(animator);
    play.Trigger = "Open";
    return panel;
}

// Turns a MainMenu method without arguments into a button callback. The handle is looked up at the
// press, not here, so the callback may outlive the menu.
std::function<void()> Call(MainMenu& menu, void (MainMenu::*operation)())
{
    Handle<MainMenu> self = HandleTo(menu);
    return [self, operation] {
        if (MainMenu* live = self.Get())
            (live->*operation)();
    };
}

Entity& MakeWindowPanel(Entity& canvas, MainMenu& menu, const std::string& name, EnglishText title)
{
    Entity& panel = MakePanel(canvas, name);
    ui::MakeImage(panel, name + "Window", { 0, 45, 500, 810 }, palette::Panel, "panel").catchesPointer = false;
    ui::MakeText(panel, name + "Title", { 0, -300, 400, 64 }, title, 40, palette::Accent).bold = true;
    Handle<MainMenu> self = HandleTo(menu);
    Handle<Entity> own = panel.GetHandle();
    // MainPanel is read from the live menu at the press and must not be captured here: the window
    // panels are built before BuildMainPanel fills it in.
    ui::MakeIconButton(panel, name + "Back", { -210, -416, 88, 72 }, palette::Panel, "back").WireFromScene([self, own] {
        if (MainMenu* live = self.Get())
            live->SwitchTo(live->MainPanel, own, -1);
    });
    return panel;
}

}

namespace {
using menu::Call;

Entity& BuildMainPanel(Entity& canvas, MainMenu& menu, Entity& levels, Entity& shop, Entity& leaderboard, Entity& settings)
{
    Entity& panel = menu::MakePanel(canvas, "MainPanel");
    // The Back buttons of the window panels read this handle to find their way here.
    menu.MainPanel = panel.GetHandle();
    ui::MakeText(panel, "Title", { 0, -350, 480, 100 }, EnglishText::Brimoza, 72, palette::Accent).bold = true;
    ui::MakeImage(panel, "StarIcon", { -40, -270, 44, 44 }, palette::Accent, "star").catchesPointer = false;
    // The box is 90 wide around x 30, so left-aligned text begins at -15, just past the star,
    // whose right edge is at -18. A growing number then extends away from the star.
    Label& stars = ui::MakeLabel(panel, "TotalStars", { 30, -270, 90, 50 }, "0", 34);
    stars.align = Label::Align::Left;
    menu.TotalStarsText = { HandleTo(stars) };

    ui::MakeIconButton(panel, "PlayButton", { 0, -150, 200, 150 }, palette::Action, "play").WireFromScene(Call(menu, &MainMenu::Play));
    // Fits between the play button, which ends at y -75, and the speed run button, which begins at
    // -18. It starts hidden, and MainMenu keeps the handle to its entity.
    Label& speedRunNext = ui::MakeText(panel, "SpeedRunNext", { 0, -58, 300, 30 }, EnglishText::SpeedRun, 22, palette::Accent);
    speedRunNext.Owner().Hide();
    menu.speedRunNextMark = speedRunNext.Owner().GetHandle();

    // This button spans x -170 to 130 and the round of the next one 146 to 210, which leaves 16
    // between them.
    ui::MakeTextButton(panel, "SpeedRunButton", { -20, 20, 300, 76 }, palette::Panel, EnglishText::SpeedRun, 30)
        .WireFromScene(Call(menu, &MainMenu::SpeedRun));
    Button& about = ui::MakeButton(panel, "AboutSpeedRunButton", { 178, 20, 64, 64 }, palette::Panel);
    ui::MakeLabel(about.Owner(), "AboutSpeedRunMark", { 0, 0, 64, 64 }, "?", 36, palette::Accent).bold = true;
    about.WireFromScene(Call(menu, &MainMenu::AboutSpeedRun));

    Handle<MainMenu> self = HandleTo(menu);
    Handle<Entity> own = panel.GetHandle();
    struct Move {
        const char* name;
        EnglishText caption;
        Entity* panel;
        int background;
        float y;
    };
    // Rows are 90 apart and 76 high, so 14 stays free between them; the tutorial button at 380
    // continues the same step. The fourth value goes to SwitchTo as its last argument.
    const Move moves[] = { { "LevelsButton", EnglishText::SelectLevel, &levels, 0, 110 },
        { "ShopButton", EnglishText::ChangeBall, &shop, 4, 200 }, { "LeaderboardButton", EnglishText::Leaderboard, &leaderboard, 3, 290 } };
    for (const Move& move : moves) {
        // The callback outlives both the loop and the local array, so it takes a handle and plain
        // values instead of a reference to the move.
        Handle<Entity> target = move.panel->GetHandle();
        int background = move.background;
        bool isLeaderboard = move.panel == &leaderboard;
        bool isLevels = move.panel == &levels;
        ui::MakeTextButton(panel, move.name, { 0, move.y, 360, 76 }, menu::Raised, move.caption, 30).WireFromScene([self, own, target, background, isLeaderboard, isLevels] {
            MainMenu* live = self.Get();
            if (!live)
                return;
            // The page is chosen before the switch, so the level panel does not open on an older
            // page first.
            if (isLevels)
                live->ShowNewestLevelPage();
            // The leaderboard is opened after its panel has been switched to, and skipped when it
            // has no instance.
            live->SwitchTo(target, own, background);
            if (isLeaderboard)
                if (LeaderboardPanel* board = LeaderboardPanel::Instance())
                    board->Open();
        });
    }
    ui::MakeTextButton(panel, "TutorialButton", { 0, 380, 360, 76 }, palette::Panel, EnglishText::Tutorial, 30)
        .WireFromScene(Call(menu, &MainMenu::PlayTutorial));
    Handle<Entity> settingsPanel = settings.GetHandle();
    ui::MakeIconButton(panel, "SettingsButton", { -210, -416, 88, 72 }, palette::Panel, "gear").WireFromScene([self, own, settingsPanel] {
        if (MainMenu* live = self.Get())
            live->SwitchTo(settingsPanel, own, 2);
    });
    return panel;
}

// Repeats the set-up of MakePanel because the root here is the window image itself, not an empty
// group. There is no Back button: the OK button hands over to LanguagePanel::Submit.
Entity& BuildLanguagePanel(Entity& canvas)
{
    Image& window = ui::MakeImage(canvas, "LanguagePanel", { 270, 480, 460, 440 }, palette::Panel, "panel");
    Entity& panel = window.Owner();
    panel.Hide();
    Animator& animator = ui::AddPanelAnimator(panel);
    PlayAnimation& play = panel.Add<PlayAnimation>();
    play.CanvasAnimator = HandleTo(animator);
    play.Trigger = "Open";
    ui::MakeText(panel, "LanguageTitle", { 0, -160, 400, 70 }, EnglishText::Brimoza, 48, palette::Accent).bold = true;

    LanguagePanel& chooser = panel.Add<LanguagePanel>();
    chooser.panel = panel.GetHandle();
    Handle<LanguagePanel> self = HandleTo(chooser);
    // Names are literal text, not text keys, so each language stays readable whatever the current
    // one is. The position in the array is the id given to SetLanguage, so the order matters.
    const char* names[] = { "English", "русский язык" };
    const char* widgetNames[] = { "EnglishToggle", "RussianToggle" };
    for (int id = 0; id < 2; ++id) {
        Toggle& toggle = ui::MakeToggle(panel, widgetNames[id], { 0, -60.0f + id * 100, 380, 80 }, names[id], "language");
        // Switching a toggle off is ignored; the one switched on sets the language.
        toggle.WhenChanged([self, id](bool on) {
            if (LanguagePanel* live = self.Get(); live && on)
                live->SetLanguage(id);
        });
        // Pushed in id order, so Toggles[id] is the toggle of that language.
        chooser.Toggles.push_back(HandleTo(toggle));
    }
    // Has to follow the loop, since Toggles is empty before it.
    chooser.Toggles[0]->SetOn(true);
    ui::MakeTextButton(panel, "LanguageSubmit", { 0, 150, 240, 80 }, palette::Action, EnglishText::OK, 34).WireFromScene([self] {
        if (LanguagePanel* live = self.Get())
            live->Submit();
    });
    return panel;
}
}

void BuildMenuScene(Runtime& runtime)
{
    BuildSkyCamera(runtime, Sky::Still);
    Entity& canvas = ui::MakeCanvas(runtime, "MenuCanvas", 0);
    MainMenu& menu = runtime.Create("MainMenu").Add<MainMenu>();
    // The last argument follows the scene count: 43 scenes would give 40. Adding a scene of
    // another kind than those counted here means changing the 3.
    Entity& levels = menu::BuildLevelGrid(canvas, menu, runtime.SceneCount() - 3);
    Entity& shop = menu::BuildBallShop(canvas, menu);
    Entity& leaderboard = menu::BuildLeaderboard(canvas, menu);
    Entity& settings = menu::BuildSettings(canvas, menu);
    BuildMainPanel(canvas, menu, levels, shop, leaderboard, settings);
    // Set after the settings panel is built, which works because its language button reads the
    // handle when pressed.
    menu.LanguagePanel = BuildLanguagePanel(canvas).GetHandle();
}

}
