#include "audio/ToggleSounds.h"
#include "core/render/SpriteLibrary.h"
#include "flow/PlayAnimation.h"
#include "i18n/LanguagePanel.h"
#include "menu/MainMenu.h"
#include "scenes/Palette.h"
#include "scenes/Scenes.h"
#include "scenes/UiKit.h"

namespace brimoza {

namespace {
// Panels pop in each time they are shown.
void AnimateWhenShown(Entity& panel)
{
    Animator& animator = ui::AddPanelAnimator(panel);
    PlayAnimation& play = panel.Add<PlayAnimation>();
    play.CanvasAnimator = HandleTo(animator);
    play.Trigger = "Open";
}

void BuildSoundButtons(Entity& panel)
{
    Button& sound = ui::MakeIconButton(panel, "SoundButton", { -60, 340, 88, 88 }, palette::Panel, "sound_on");
    Button& music = ui::MakeIconButton(panel, "MusicButton", { 60, 340, 88, 88 }, palette::Panel, "music_on");
    ToggleSounds& toggles = panel.Add<ToggleSounds>();
    toggles.SelfControlButton = true;
    toggles.SoundButtonImage = { HandleTo(sound.Owner().FindChild("SoundButtonIcon")->Get<Image>()) };
    toggles.SoundIconSprites = { SpriteNamed("sound_on"), SpriteNamed("sound_off") };
    toggles.MusicButtonImage = { HandleTo(music.Owner().FindChild("MusicButtonIcon")->Get<Image>()) };
    toggles.MusicIconSprites = { SpriteNamed("music_on"), SpriteNamed("music_off") };
    toggles.IconColor = palette::Text;
    Handle<ToggleSounds> handle = HandleTo(toggles);
    sound.WireFromScene([handle] {
        if (ToggleSounds* live = handle.Get())
            live->ToggleSound();
    });
    music.WireFromScene([handle] {
        if (ToggleSounds* live = handle.Get())
            live->ToggleMusic();
    });
}

Entity& BuildMainPanel(Entity& canvas, MainMenu& menu)
{
    Entity& panel = ui::MakeGroup(canvas, "MainPanel", { 270, 480 });
    panel.Hide();
    AnimateWhenShown(panel);
    ui::MakeText(panel, "Title", { 0, -300, 480, 100 }, EnglishText::Brimoza, 72, palette::Accent).bold = true;

    ui::MakeImage(panel, "StarIcon", { -40, -205, 44, 44 }, palette::Accent, "star").catchesPointer = false;
    Label& stars = ui::MakeLabel(panel, "TotalStars", { 30, -205, 90, 50 }, "0", 34);
    stars.align = Label::Align::Left;
    menu.TotalStarsText = { HandleTo(stars) };

    Handle<MainMenu> self = HandleTo(menu);
    auto call = [self](void (MainMenu::*operation)()) {
        return [self, operation] {
            if (MainMenu* live = self.Get())
                (live->*operation)();
        };
    };
    ui::MakeIconButton(panel, "PlayButton", { 0, -60, 200, 160 }, palette::Action, "play").WireFromScene(call(&MainMenu::PlayGame));
    ui::MakeTextButton(panel, "SpeedRunButton", { 0, 90, 360, 84 }, palette::Panel, EnglishText::SpeedRun, 32)
        .WireFromScene(call(&MainMenu::SpeedRun));
    ui::MakeTextButton(panel, "TutorialButton", { 0, 190, 360, 84 }, palette::Panel, EnglishText::Tutorial, 32)
        .WireFromScene(call(&MainMenu::PlayTutorial));

    Button& language = ui::MakeButton(panel, "LanguageButton", { 0, 260, 300, 56 }, palette::Night);
    menu.LanguageButtonText = HandleTo(ui::MakeLabel(language.Owner(), "LanguageButtonText", { 0, 0, 280, 56 }, "", 26, palette::Muted));
    language.WireFromScene([self] {
        MainMenu* live = self.Get();
        if (!live)
            return;
        live->OpenAndClosePanel();
        live->OpenPanel(live->LanguagePanel);
        live->ClosePanel(live->MainPanel);
    });
    BuildSoundButtons(panel);
    return panel;
}

Entity& BuildLanguagePanel(Entity& canvas)
{
    Image& window = ui::MakeImage(canvas, "LanguagePanel", { 270, 480, 460, 440 }, palette::Panel, "panel");
    Entity& panel = window.Owner();
    panel.Hide();
    AnimateWhenShown(panel);
    ui::MakeText(panel, "LanguageTitle", { 0, -160, 400, 70 }, EnglishText::Brimoza, 48, palette::Accent).bold = true;

    LanguagePanel& chooser = panel.Add<LanguagePanel>();
    chooser.panel = panel.GetHandle();
    Handle<LanguagePanel> self = HandleTo(chooser);
    const char* names[] = { "English", "русский язык" };
    const char* widgetNames[] = { "EnglishToggle", "RussianToggle" };
    for (int id = 0; id < 2; ++id) {
        Toggle& toggle = ui::MakeToggle(panel, widgetNames[id], { 0, -60.0f + id * 100, 380, 80 }, names[id], "language");
        toggle.WhenChanged([self, id](bool on) {
            if (LanguagePanel* live = self.Get(); live && on)
                live->SetLanguage(id);
        });
        chooser.Toggles.push_back(HandleTo(toggle));
    }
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
    Entity& canvas = ui::MakeCanvas(runtime, "MenuCanvas", 0);
    ui::MakeImage(canvas, "MenuBackground", { 270, 480, ReferenceWidth, ReferenceHeight }, palette::Night).catchesPointer = false;
    MainMenu& menu = runtime.Create("MainMenu").Add<MainMenu>();
    menu.MainPanel = BuildMainPanel(canvas, menu).GetHandle();
    menu.LanguagePanel = BuildLanguagePanel(canvas).GetHandle();
}

}
