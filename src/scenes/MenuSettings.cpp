/*
 * Builds the settings panel and connects its buttons to what carries them out. The components for
 * sound, motion, progress transfer and links are added to the panel entity itself, and the buttons
 * reach them through handles checked at each press. BuildSettings starts from the shared window
 * panel, which brings the title and the Back button, then places the rows from top to bottom. The
 * icon buttons depend on the child names that the widget builders give.
 */
#include "audio/ToggleSounds.h"
#include "core/render/SpriteLibrary.h"
#include "menu/ProgressTransfer.h"
#include "menu/ToggleMotion.h"
#include "menu/URLOpener.h"
#include "online/CloudAccount.h"
#include "scenes/MenuPanels.h"
#include "scenes/Palette.h"
#include "settings/GameSettings.h"

namespace brimoza::menu {

namespace {
void BuildSoundButtons(Entity& panel, float y)
{
    Button& sound = ui::MakeIconButton(panel, "SoundButton", { -140, y, 110, 96 }, Raised, "sound_on");
    Button& music = ui::MakeIconButton(panel, "MusicButton", { 0, y, 110, 96 }, Raised, "music_on");
    ToggleSounds& toggles = panel.Add<ToggleSounds>();
    toggles.SelfControlButton = true;
    // MakeIconButton names its glyph after the button plus "Icon". The result of the search is
    // used unchecked, so renaming the button means changing this string as well; the same holds
    // for the music button.
    toggles.SoundButtonImage = { HandleTo(sound.Owner().FindChild("SoundButtonIcon")->Get<Image>()) };
    // The "on" sprite comes first and the "off" sprite second, in all three pairs of this panel.
    toggles.SoundIconSprites = { SpriteNamed("sound_on"), SpriteNamed("sound_off") };
    toggles.MusicButtonImage = { HandleTo(music.Owner().FindChild("MusicButtonIcon")->Get<Image>()) };
    toggles.MusicIconSprites = { SpriteNamed("music_on"), SpriteNamed("music_off") };
    // The same colour that MakeIconButton gives a new glyph, so the icon does not change its tint
    // when the component takes over.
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

// A ball with speed lines says less than a speaker or a note does, so its switch is named under it.
void BuildMotionButton(Entity& panel, float y)
{
    Button& motion = ui::MakeIconButton(panel, "MotionButton", { 140, y, 110, 96 }, Raised, "motion_on");
    // The button reaches 48 below its centre and the caption begins at 51, so 3 stay free. With y
    // at -190 the caption ends at -109, above the language button, which begins at -98.
    ui::MakeText(panel, "MotionButtonText", { 140, y + 66, 150, 30 }, EnglishText::Motion, 20, palette::Muted).shrinkToFit = true;
    ToggleMotion& toggle = panel.Add<ToggleMotion>();
    // Found by the glyph's name, as for the sound button, and just as dependent on the button's
    // own name.
    toggle.motionButtonImage = HandleTo(motion.Owner().FindChild("MotionButtonIcon")->Get<Image>());
    toggle.motionIconSprites = { SpriteNamed("motion_on"), SpriteNamed("motion_off") };
    toggle.IconColor = palette::Text;
    Handle<ToggleMotion> handle = HandleTo(toggle);
    motion.WireFromScene([handle] {
        if (ToggleMotion* live = handle.Get())
            live->Toggle();
    });
}


// Progress taken to another device and back, side by side: each caption shrinks to its half.
void BuildProgressButtons(Entity& panel, float y)
{
    ProgressTransfer& transfer = panel.Add<ProgressTransfer>();
    Handle<ProgressTransfer> handle = HandleTo(transfer);
    struct Half {
        const char* name;
        float x;
        EnglishText caption;
        void (ProgressTransfer::*operation)();
    };
    // Two buttons of 196 around -102 and 102 cover -200 to -4 and 4 to 200: together as wide as
    // the 400 of the other rows, with a gap of 8.
    for (const Half& half : { Half { "ExportButton", -102, EnglishText::ExportProgress, &ProgressTransfer::Export },
             Half { "ImportButton", 102, EnglishText::ImportProgress, &ProgressTransfer::Import } }) {
        Button& button = ui::MakeTextButton(panel, half.name, { half.x, y, 196, 76 }, Raised, half.caption, 26);
        button.Owner().FindChild(std::string(half.name) + "Caption")->Get<Label>()->shrinkToFit = true;
        // The method pointer is copied into the callback because `half` ends with its turn of the
        // loop, long before a press.
        button.WireFromScene([handle, operation = half.operation] {
            if (ProgressTransfer* live = handle.Get())
                (live->*operation)();
        });
    }
}
}

// Sound, music, motion and language; the privacy page; the account on the game's server and
// progress export and import; and what is not there yet.
Entity& BuildSettings(Entity& canvas, MainMenu& menu)
{
    // From the language button at -60 down, rows are 85 apart and 76 high, which leaves 9 between
    // them. The last one ends at 403, inside the window, whose lower edge is at 450.
    Entity& panel = MakeWindowPanel(canvas, menu, "SettingsPanel", EnglishText::Settings);
    BuildSoundButtons(panel, -190);
    BuildMotionButton(panel, -190);

    Handle<MainMenu> self = HandleTo(menu);
    Handle<Entity> own = panel.GetHandle();
    Button& language = ui::MakeButton(panel, "LanguageButton", { 0, -60, 400, 76 }, Raised);
    // A plain label with no text key, empty at first; MainMenu gets the handle and with it the
    // means to set the text.
    menu.LanguageButtonText = HandleTo(ui::MakeLabel(language.Owner(), "LanguageButtonText", { 0, 0, 380, 76 }, "", 30));
    // LanguagePanel is read at the press because BuildMenuScene sets it after this panel is built;
    // a copy captured here would miss it.
    language.WireFromScene([self, own] {
        if (MainMenu* live = self.Get())
            live->SwitchTo(live->LanguagePanel, own, -1);
    });

    URLOpener& opener = panel.Add<URLOpener>();
    Handle<URLOpener> link = HandleTo(opener);
    // The address is taken from the settings at the press, so it is not fixed when the panel is
    // built.
    ui::MakeTextButton(panel, "PrivacyButton", { 0, 25, 400, 76 }, Raised, EnglishText::PrivacyPolicy, 30).WireFromScene([link] {
        if (URLOpener* live = link.Get())
            live->OpenURL(GameSettings::Get().privacyPolicyUrl);
    });
    ui::MakeTextButton(panel, "AboutButton", { 0, 110, 400, 76 }, Raised, EnglishText::About, 30).WireFromScene(Call(menu, &MainMenu::ComingSoon));
    // Nothing is captured: the account is looked up at each press, and without one the press does
    // nothing.
    ui::MakeTextButton(panel, "ConnectButton", { 0, 195, 400, 76 }, Raised, EnglishText::Connect, 30).WireFromScene([] {
        if (CloudAccount* account = CloudAccount::Instance())
            account->Connect();
    });
    BuildProgressButtons(panel, 280);
    ui::MakeTextButton(panel, "SignOutButton", { 0, 365, 400, 76 }, palette::Night, EnglishText::SignOut, 30)
        .WireFromScene(Call(menu, &MainMenu::SignOutConfirmation));
    return panel;
}

}
