/*
 * Turns the stored records, leaderboard and settings into a text code, and merges such a code back
 * in. Export and Import only move the text; ImportCode reads it, drops unusable settings, merges,
 * stores, refreshes the parts that outlive the scene and loads the menu again. Reading comes
 * before any storing, so a refused code leaves this device as it was.
 */
#include "menu/ProgressTransfer.h"
#include "audio/SoundManager.h"
#include "core/DebugLog.h"
#include "core/Instance.h"
#include "core/Runtime.h"
#include "core/platform/TextTransfer.h"
#include "core/store/KeyValueStore.h"
#include "flow/GameManager.h"
#include "flow/SceneOrder.h"
#include "i18n/LanguageManager.h"
#include "i18n/LanguageText.h"
#include "menu/MotionSetting.h"
#include "panels/HintsPanel.h"
#include "panels/InformationPanel.h"
#include "progress/DataSaver.h"
#include "progress/ProgressCode.h"
#include <algorithm>

namespace brimoza {

namespace {
// The stored settings a code carries, with the values each may hold.
struct CarriedSetting {
    const char* key;
    int lowest;
    int highest;
};
// This table decides both what goes out and what is let in: a setting without a row does not
// travel. Both bounds are inclusive, so the highest language is the last index of LanguageNames.
const CarriedSetting CarriedSettings[] = {
    { LanguageManager::LANGUAGE, 0, static_cast<int>(LanguageNames.size()) - 1 },
    { SoundManager::SOUND, 0, 1 },
    { SoundManager::MUSIC, 0, 1 },
    { MotionSetting::ReducedMotion, 0, 1 },
    { GameManager::ISTUTORIAL, 1, 2 },
};
constexpr int TutorialPassed = 2;

// A key that was never stored is left out rather than sent as a default, so a player who never
// chose less motion does not export a choice.
ProgressSnapshot StoredProgress()
{
    KeyValueStore& store = World().Store();
    ProgressSnapshot snapshot { DataSaver::PlayerData(), DataSaver::OfflineLeaderboard(), {} };
    for (const CarriedSetting& setting : CarriedSettings)
        if (store.HasKey(setting.key))
            snapshot.settings[setting.key] = store.GetInt(setting.key);
    return snapshot;
}

// The kept-alive parts read their settings once; the menu scene, loaded again, reads the rest.
void ApplyToKeptParts()
{
    // The language comes first, because the canvas texts set next depend on it.
    if (LanguageManager* language = LanguageManager::Instance())
        language->Init();
    GameManager* game = GameManager::Instance();
    if (Entity* canvas = game ? game->StaticCanvas.Get() : nullptr)
        SetTexts(*canvas);
    if (SoundManager* sound = SoundManager::Instance())
        sound->FollowStoredSwitches();
    if (HintsPanel* hints = HintsPanel::Instance())
        hints->Initialize();
}
}

ProgressTransfer* ProgressTransfer::Instance() { return FindInstance<ProgressTransfer>(); }

std::string ProgressTransfer::ProgressCode() { return MakeProgressCode(StoredProgress()); }

void ProgressTransfer::Export()
{
    TextHandedOut out = HandOutText(ProgressCode(), FileName, World().Config().dataDir);
    World().Log().Write("Progress exported" + std::string(out.copied ? " to the clipboard" : "")
        + (out.file.empty() ? "" : " to " + out.file) + (out.problem.empty() ? "" : "; " + out.problem));
    // One way out is enough for success; only when both the clipboard and the file fail is the
    // problem shown.
    if (!out.copied && out.file.empty()) {
        Tell({ EnglishText::ProgressCodeNotSaved }, out.problem);
        return;
    }
    std::vector<EnglishText> keys;
    if (out.copied)
        keys.push_back(EnglishText::ProgressCodeCopied);
    if (!out.file.empty())
        keys.push_back(EnglishText::ProgressCodeFile);
    Tell(keys, out.file);
}

void ProgressTransfer::Import()
{
    std::string ask = LanguageManager::Instance() ? LanguageManager::Instance()->GetText(EnglishText::PasteProgressCode) : "";
    TextTakenIn in = TakeInText(ProgressCodeMark, FileName, World().Config().dataDir, ask);
    // A player who backed out gets no message, unlike one whose code was not found.
    if (in.cancelled)
        return;
    if (!in.text) {
        World().Log().Write("No progress code to import: none on the clipboard, nor in " + in.lookedIn);
        Tell({ EnglishText::NoProgressCode }, in.lookedIn);
        return;
    }
    ImportCode(*in.text);
}

void ProgressTransfer::ImportCode(const std::string& text)
{
    std::optional<ProgressSnapshot> imported = ReadProgressCode(text);
    if (!imported) {
        World().Log().Write("Progress code refused: it is damaged or incomplete (" + std::to_string(text.size()) + " characters)");
        Tell({ EnglishText::ProgressCodeDamaged }, "");
        return;
    }
    ProgressSnapshot mine = StoredProgress();
    // One bad setting does not spoil the code: a sound value of 7 is logged and erased, and the
    // rest still counts. Taking the iterator that erase returns keeps the loop valid after a
    // removal.
    for (auto setting = imported->settings.begin(); setting != imported->settings.end();) {
        const CarriedSetting* known = std::find_if(std::begin(CarriedSettings), std::end(CarriedSettings),
            [&](const CarriedSetting& carried) { return setting->first == carried.key; });
        bool usable = known != std::end(CarriedSettings) && setting->second >= known->lowest && setting->second <= known->highest;
        if (!usable)
            World().Log().Write("Progress code: setting \"" + setting->first + "\" = " + std::to_string(setting->second) + " is not one of this game's; left out");
        setting = usable ? std::next(setting) : imported->settings.erase(setting);
    }
    // Worked out from both sides before the merge, since an imported 1 must not undo a tutorial
    // passed here. Looking up a missing key adds it as 0, which does not count as passed; the line
    // after the merge overwrites it with 1 or 2.
    bool tutorialPassed = mine.settings[GameManager::ISTUTORIAL] == TutorialPassed
        || imported->settings[GameManager::ISTUTORIAL] == TutorialPassed;
    ProgressSnapshot merged = MergeProgress(mine, *imported);
    merged.settings[GameManager::ISTUTORIAL] = tutorialPassed ? TutorialPassed : 1;

    {
        // The block ends the batch before the leaderboard and the settings are stored.
        DataSaver::Batch oneWrite;
        DataSaver::PlayerData() = merged.player;
        DataSaver::OnPlayerDataValueChanged();
    }
    DataSaver::OfflineLeaderboard().Scores(merged.leaderboard.scores);
    for (const auto& [key, value] : merged.settings)
        World().Store().SetInt(key, value);
    World().Log().Write("Progress imported: " + std::to_string(merged.player.LevelsProperty.size()) + " levels, "
        + std::to_string(merged.player.Balls.size()) + " balls");
    // Has to follow the SetInt calls, as these parts read their settings from the store again.
    ApplyToKeptParts();

    // The wording is put in place here, but opening waits for OpenAfterSceneChange below, because
    // the load requested in between replaces the menu.
    InformationPanel* panel = InformationPanel::Instance();
    if (panel)
        if (LanguageText* binder = panel->languageText.Get()) {
            binder->englishText = EnglishText::ProgressImported;
            binder->SetText();
            panel->SetInfoText();
        }
    GameManager* game = GameManager::Instance();
    if (game) {
        game->ShowInterstitial = false;
        game->LoadScene(SceneOrder::MainMenu, false);
    }
    if (panel)
        panel->OpenAfterSceneChange();
}

void ProgressTransfer::Tell(const std::vector<EnglishText>& keys, const std::string& detail)
{
    InformationPanel* panel = InformationPanel::Instance();
    LanguageManager* language = LanguageManager::Instance();
    if (!panel || keys.empty())
        return;
    panel->ShowKeyedMessage(keys.front());
    std::string text = panel->InformationText();
    // The first key is already on the panel, so this starts at 1. After an export that worked both
    // ways the text is the clipboard message, the file message and the file's path, parted by
    // spaces. Without a language manager the key's name stands in.
    for (std::size_t i = 1; i < keys.size(); ++i)
        text += " " + (language ? language->GetText(keys[i]) : std::string(NameOf(keys[i])));
    if (!detail.empty())
        text += " " + detail;
    panel->InformationText(text);
}

}
