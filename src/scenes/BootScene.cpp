/*
 * Builds the boot scene: one canvas with the hints, the yes/no question, the message box and the
 * loading overlay, then the ball spawner, ads, sound and game manager as entities of their own.
 * Each builder makes its widgets first, then adds the component that runs them and gives it
 * handles to those widgets. Calls from one component to another go through small callbacks that
 * look the target up when they run and do nothing if it is not there. So the scene can be wired
 * before any menu or level exists.
 */
#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "core/Runtime.h"
#include "core/audio/AudioSource.h"
#include "flow/GameManager.h"
#include "flow/LoadingPanel.h"
#include "flow/PlayAnimation.h"
#include "i18n/LanguageText.h"
#include "level/BallSpawner.h"
#include "level/LevelController.h"
#include "menu/MainMenu.h"
#include "online/CloudAccount.h"
#include "panels/ConfirmationPanel.h"
#include "panels/HintsPanel.h"
#include "panels/InformationPanel.h"
#include "panels/SetupNotice.h"
#include "replay/ReplayRecorder.h"
#include "scenes/Art.h"
#include "scenes/BallTemplates.h"
#include "scenes/LevelHudLayout.h"
#include "scenes/Palette.h"
#include "scenes/Scenes.h"
#include "scenes/UiKit.h"

namespace brimoza {

namespace {
// The source sits on a child entity of its own, so that one parent can hold several, each with its
// own clip and volume. The caller gets a handle to keep, not a reference.
Handle<AudioSource> MakeSource(Entity& parent, const std::string& name, const std::string& clip, bool loops, float volume)
{
    Entity& entity = parent.World().Create(name, &parent);
    AudioSource& source = entity.Add<AudioSource>();
    source.clip = clip;
    source.loops = loops;
    source.volume = volume;
    return HandleTo(source);
}

void BuildSoundManager(Runtime& runtime)
{
    Entity& entity = runtime.Create("SoundManager");
    SoundManager& sound = entity.Add<SoundManager>();
    // Music is the only source that loops, and at 0.45 it is set well below the effects, which lie
    // between 0.7 and 0.9.
    sound.musicSource = MakeSource(entity, "Music", "music", true, 0.45f);
    sound.CollectSound = MakeSource(entity, "Collect", "collect", false, 0.9f);
    sound.WallCollisionSound = MakeSource(entity, "WallCollision", "wall", false, 0.8f);
    sound.BallDeathSound = MakeSource(entity, "BallDeath", "death", false, 0.8f);
    sound.ToggleWallSound = MakeSource(entity, "ToggleWall", "toggle", false, 0.7f);
}

// Covers the screen from the first frame; the first scene change fades it out over the menu. The
// title, spinner and progress bar are what a scene load shows: a panel swap covers the screen with
// the plain backing only, so that nothing of the overlay blends into the panel coming in.
void BuildLoadingOverlay(Entity& canvas)
{
    // Boxes are placed by their centre, so 270, 480 with the full reference size covers the
    // 540x960 screen. Children count from the centre of their parent, which is why the title
    // stands at a negative y, above the middle.
    Image& cover = ui::MakeImage(canvas, "LoadingPanel", { 270, 480, ReferenceWidth, ReferenceHeight }, palette::Night);
    Entity& overlay = cover.Owner();
    Animator& animator = overlay.Add<Animator>();
    animator.clips["Open"] = Clip { .duration = 0.4, .alpha = Clip::To(1) };
    // The length comes from LoadingPanel, so that the fade and the code that counts on it cannot
    // drift apart.
    animator.clips["Close"] = Clip { .duration = LoadingPanel::UncoverSeconds, .alpha = Clip::To(0) };
    Entity& loading = ui::MakeGroup(overlay, "LoadingContent", {});
    ui::MakeText(loading, "LoadingTitle", { 0, -120, 480, 90 }, EnglishText::Brimoza, 64, palette::Accent).bold = true;

    Image& spinner = ui::MakeImage(loading, "RotatingImage", { 0, 60, 96, 96 }, palette::Accent, "spinner");
    spinner.catchesPointer = false;
    // The spinner has its own animator, apart from the one that fades the overlay, and starts by
    // itself. It makes one full turn a second, and as -360 degrees looks the same as 0, the loop
    // shows no jump.
    Animator& spin = spinner.Owner().Add<Animator>();
    spin.clips["Spin"] = Clip { .duration = 1.0, .loops = true, .rotation = Clip::Between(0, -360) };
    spin.startClip = "Spin";

    Image& track = ui::MakeImage(loading, "LoadingTrack", { 0, 180, 300, 10 }, palette::Panel, "bar");
    track.catchesPointer = false;
    // The fill has the same box as the track and is made after it, so that it is drawn on top. It
    // starts empty.
    Image& fill = ui::MakeImage(loading, "LoadingFill", { 0, 180, 300, 10 }, palette::Accent, "bar");
    fill.catchesPointer = false;
    fill.fill = Image::Fill::Horizontal;
    fill.fillAmount = 0;

    LoadingPanel& panel = overlay.Add<LoadingPanel>();
    panel.animator = HandleTo(animator);
    // This is the whole content group and not just the spinner, so the title and the bar are
    // switched together with it while the plain cover stays.
    panel.RotatingImage = loading.GetHandle();
    panel.loadingImageFilled = HandleTo(fill);
}

// A wide button with an icon and what it does to the count.
Button& HintControl(Entity& window, const std::string& name, float y, Colour colour, const std::string& icon, const std::string& change)
{
    // Icon and caption are placed from the button's centre: the icon spans -72 to -8 and the
    // caption 10 to 90, so they do not touch. The icon lets the pointer through, so that a tap on
    // it still reaches the button.
    Button& button = ui::MakeButton(window, name, { 0, y, 300, 100 }, colour);
    ui::MakeImage(button.Owner(), name + "Icon", { -40, 0, 64, 64 }, palette::Text, icon).catchesPointer = false;
    ui::MakeLabel(button.Owner(), name + "Caption", { 50, 0, 80, 50 }, change, 34).bold = true;
    return button;
}

// The hints button moves between its anchor on the menu and its anchor on a level screen. Its
// controls carry the tag that keeps a tap on them from aiming in a level.
void BuildHints(Entity& canvas)
{
    Entity& menuAnchor = ui::MakeGroup(canvas, "HintsButtonMainMenuAnchor", { 480, 64 });
    // The level anchor takes its place from the shared HUD layout, which is also what the level
    // check uses. A number typed in here would let the button drift over walls.
    Entity& levelAnchor = ui::MakeGroup(canvas, "HintsButtonGameplayAnchor", { hud::HintsButton.x, hud::HintsButton.y });
    Button& button = ui::MakeIconButton(canvas, "HintsButton", hud::HintsButton, palette::Accent, "hint");
    button.Owner().tag = "ButtonTag";
    button.Owner().Hide();
    // The count's box is relative to the button: 30, 22 on a button at 480, 64 puts it at 510, 86
    // on the screen.
    Label& count = ui::MakeLabel(button.Owner(), "HintsCount", hud::HintsCount, "0", 24, palette::Night);
    count.bold = true;

    // The panel dims the screen behind its window; the free hint comes first, as the use button is
    // hidden on the menu.
    Image& dim = ui::MakeImage(canvas, "HintsPanelWindow", { 270, 480, ReferenceWidth, ReferenceHeight }, palette::Night.WithAlpha(0.7f));
    Entity& panel = dim.Owner();
    // The dim backing needs the tag as well as the window, since it fills the screen and a tap
    // beside the window lands on it.
    panel.tag = "ButtonTag";
    panel.Hide();
    Animator& pop = ui::AddPanelAnimator(panel);
    PlayAnimation& play = panel.Add<PlayAnimation>();
    play.CanvasAnimator = HandleTo(pop);
    play.Trigger = "Open";
    Entity& window = ui::MakeImage(panel, "HintsPanelBox", { 0, 0, 440, 480 }, palette::Panel, "panel").Owner();
    window.tag = "ButtonTag";
    ui::MakeText(window, "HintsPanelTitle", { 0, -180, 300, 64 }, EnglishText::HintsTitle, 40, palette::Accent).bold = true;
    ui::MakeImage(window, "HintsPanelIcon", { 0, -95, 88, 88 }, palette::Accent, "hint").catchesPointer = false;
    // With y as the centre and a height of 100, this button spans -15 to 85 and the next one 110
    // to 210, both inside the window's lower edge at 240.
    Button& free = HintControl(window, "FreeHintButton", 35, palette::Action, "video", "+1");
    Button& use = HintControl(window, "UseHintButton", 160, palette::Calm, "hint", "-1");
    Button& close = ui::MakeIconButton(window, "HintsPanelClose", { 170, -190, 64, 64 }, palette::Night, "close");
    for (Button* control : { &use, &free, &close })
        control->Owner().tag = "ButtonTag";

    // The component lives on an entity beside the panel, not on the panel itself, so hiding the
    // window does not hide the entity that has to open it again.
    HintsPanel& hints = canvas.World().Create("HintsPanel", &canvas).Add<HintsPanel>();
    hints.hintsButton = button.Owner().GetHandle();
    hints.HintsButtonMainMenuTransform = menuAnchor.GetHandle();
    hints.HintsButtonGameplayTransform = levelAnchor.GetHandle();
    hints.panel = panel.GetHandle();
    hints.UseHintButton = use.Owner().GetHandle();
    Handle<HintsPanel> self = HandleTo(hints);
    // Turns a HintsPanel method into a callback without arguments. The handle and the method
    // pointer are copied in, so the callback can outlive this function, and each press first asks
    // whether the panel is still there.
    auto call = [self](void (HintsPanel::*operation)()) {
        return [self, operation] {
            if (HintsPanel* live = self.Get())
                (live->*operation)();
        };
    };
    button.WireFromScene(call(&HintsPanel::HintsButtonOnClick));
    use.WireFromScene(call(&HintsPanel::UseHint));
    free.WireFromScene(call(&HintsPanel::GetFreeHint));
    close.WireFromScene(call(&HintsPanel::CloseHintsPanel));
    hints.pauseTheLevel = [] {
        if (LevelController* level = LevelController::Instance())
            level->PauseLevel();
    };
    // Both calls go to the one controller found, and the level is disabled before it is restarted.
    // Outside a level nothing happens.
    hints.restartTheLevel = [] {
        if (LevelController* level = LevelController::Instance()) {
            level->DisableLevel();
            level->RestartLevel();
        }
    };
}

// The yes/no question rests faded out like the message box.
void BuildConfirmationPanel(Entity& canvas)
{
    Image& dim = ui::MakeImage(canvas, "ConfirmationPanel", { 270, 480, ReferenceWidth, ReferenceHeight }, palette::Night.WithAlpha(0.7f));
    Entity& root = dim.Owner();
    Animator& animator = root.Add<Animator>();
    animator.clips["Open"] = Clip { .duration = 0.25, .alpha = Clip::To(1) };
    animator.clips["Close"] = Clip { .duration = 0.2, .alpha = Clip::To(0) };
    // The panel is faded to nothing rather than hidden, unlike the hints window, and its Open clip
    // brings it back from there.
    animator.SetAlpha(0);
    Entity& window = ui::MakeImage(root, "ConfirmationWindow", { 0, 0, 460, 360 }, palette::Panel, "panel").Owner();
    // Starts empty because the question differs with each use; the panel gets the label through
    // infoText.
    Label& question = ui::MakeLabel(window, "ConfirmationText", { 0, -60, 400, 160 }, "", 30);
    Button& yes = ui::MakeTextButton(window, "ConfirmationYes", { -100, 100, 170, 80 }, palette::Action, EnglishText::Yes, 32);
    Button& no = ui::MakeTextButton(window, "ConfirmationNo", { 100, 100, 170, 80 }, palette::Night, EnglishText::No, 32);

    ConfirmationPanel& panel = root.Add<ConfirmationPanel>();
    panel.animator = HandleTo(animator);
    panel.infoText = HandleTo(question);
    panel.YesButton = HandleTo(yes);
    panel.NoButton = HandleTo(no);
    panel.signOut = [] {
        if (CloudAccount* account = CloudAccount::Instance())
            account->SignOut();
    };
}

// The message box rests faded out, letting the pointer through, until something opens it.
void BuildInformationPanel(Entity& canvas)
{
    Image& dim = ui::MakeImage(canvas, "InformationPanel", { 270, 480, ReferenceWidth, ReferenceHeight }, palette::Night.WithAlpha(0.7f));
    Entity& root = dim.Owner();
    Animator& animator = root.Add<Animator>();
    animator.clips["Open"] = Clip { .duration = 0.25, .alpha = Clip::To(1) };
    animator.clips["Close"] = Clip { .duration = 0.2, .alpha = Clip::To(0) };
    // These two end at the same alpha as Open and Close but take no time. Their keys are the
    // panel's own constants, so that both sides name the same clip.
    animator.clips[InformationPanel::OpenAtOnce] = Clip { .duration = 0, .alpha = Clip::To(1) };
    animator.clips[InformationPanel::CloseAtOnce] = Clip { .duration = 0, .alpha = Clip::To(0) };
    animator.SetAlpha(0);
    Entity& window = ui::MakeImage(root, "InformationWindow", { 0, 0, 460, 480 }, palette::Panel, "panel").Owner();

    // The texts keep clear of the close cross in the window's top corner.
    Label& info = ui::MakeText(window, "InformationText", { 0, -36, 400, 256 }, EnglishText::OK, 28);
    // The panel writes this text itself, so LanguageText must not put its own over it. The OK key
    // given above is only a placeholder.
    info.Owner().Get<LanguageText>()->SetWithScript = true;
    // The width is tight: the right edge lies at 155 and the close cross starts at 158. A wider
    // box would run under the cross.
    Label& unlock = ui::MakeText(window, "UnlockText", { 0, -160, 310, 100 }, EnglishText::CongratsYouUnlockedSomething, 28, palette::Accent);
    unlock.Owner().Get<LanguageText>()->SetWithScript = true;
    Image& item = ui::MakeImage(window, "ItemImage", { 0, -30, 140, 140 }, colours::White);
    item.catchesPointer = false;
    // The name is a child of the picture, so hiding the picture hides both.
    Label& itemName = ui::MakeLabel(item.Owner(), "ItemNameText", { 0, 100, 360, 50 }, "", 30);
    item.Owner().Hide();

    Button& ok = ui::MakeTextButton(window, "InformationOK", { 0, 170, 220, 80 }, palette::Action, EnglishText::OK, 32);
    ok.Owner().Hide();
    Button& cross = ui::MakeButton(window, "InformationClose", { 190, -200, 64, 64 }, palette::Night);
    ui::MakeLabel(cross.Owner(), "InformationCloseMark", { 0, 0, 64, 64 }, "\u2715", 30);

    InformationPanel& panel = root.Add<InformationPanel>();
    panel.animator = HandleTo(animator);
    panel.infoText = HandleTo(info);
    panel.UnlockText = HandleTo(unlock);
    panel.ItemImage = HandleTo(item);
    panel.ItemNameText = HandleTo(itemName);
    // Sprites and names are matched by position, so the two lists must keep the same order and
    // length. Ball id 3 lies at index 2 in both, which gives Meteorite. Id 0 is left out, so an
    // index is always the id less one.
    for (int id = 1; id <= 5; ++id)
        panel.ItemSprites.push_back(art::BallSkin(id));
    panel.itemNames = { EnglishText::CricketBall, EnglishText::TennisBall, EnglishText::Meteorite, EnglishText::HappyFace,
        EnglishText::AngryFace };
    panel.OKButton = HandleTo(ok);
    panel.CrossButton = cross.Owner().GetHandle();
    panel.chooseBall = [](int ball) {
        if (BallSpawner* spawner = BallSpawner::Instance())
            spawner->CurrentBall(ball);
    };
    Handle<InformationPanel> self = HandleTo(panel);
    cross.WireFromScene([self] {
        if (InformationPanel* live = self.Get())
            live->Close();
    });
}
}

// The order on the canvas matters: what is made later is drawn over what came before, so the
// loading overlay comes last to cover every panel. The effects setting reaches only the ball
// templates here.
void BuildBootScene(Runtime& runtime, Effects effects)
{
    Entity& canvas = ui::MakeCanvas(runtime, "StaticCanvas", 100);
    BuildHints(canvas);
    BuildConfirmationPanel(canvas);
    BuildInformationPanel(canvas);
    BuildLoadingOverlay(canvas);
    runtime.Create("BallSpawner").Add<BallSpawner>().characters = BallTemplates(effects);

    runtime.Create("AdsManager").Add<AdsManager>();
    BuildSoundManager(runtime);
    Entity& manager = runtime.Create("GameManager");
    GameManager& game = manager.Add<GameManager>();
    game.StaticCanvas = canvas.GetHandle();
    game.loadHintCount = [] {
        if (HintsPanel* hints = HintsPanel::Instance())
            hints->Initialize();
    };
    // No main menu or level controller is made in this scene, so these callbacks must look for one
    // at the time of the call and not keep a pointer now.
    game.startMenuScreen = [] {
        if (MainMenu* menu = MainMenu::Instance())
            menu->StartMenu();
    };
    game.startLevelScreen = [] {
        if (LevelController* level = LevelController::Instance())
            level->StartLevel();
    };
    manager.Add<SetupNotice>();
    manager.Add<ReplayRecorder>();
    manager.Add<CloudAccount>();
}

}
