/*
 * Shows at most one untold trouble per frame in the information panel. WhatIsUntold weighs what
 * the store, the level count and DataSaver report against the told flags, and CanTellNow says
 * whether the panel may be used. OnFrame sets a trouble's flag as it shows the message, so the
 * others follow in later frames. QuietFor applies the same two tests, so it returns 0 just when
 * OnFrame would have something to show.
 */
#include "panels/SetupNotice.h"
#include "core/Runtime.h"
#include "core/platform/Persistence.h"
#include "flow/GameManager.h"
#include "panels/InformationPanel.h"
#include "progress/DataSaver.h"

namespace brimoza {

SetupNotice::Untold SetupNotice::WhatIsUntold() const
{
    const KeyValueStore& store = World().Store();
    GameManager* game = GameManager::Instance();
    return Untold {
        .noLevels = !m_toldAboutLevels && game && game->LevelCount() <= 0,
        // A copy of the game that another one keeps from writing may not have tried to write yet.
        .storeTrouble = !m_toldAboutStore && (store.GetHealth() != KeyValueStore::Health::Saving || DataFolderKeptElsewhere()),
        .damaged = !m_toldAboutDamage && store.DamagedCopy(),
        .setAside = !m_toldAboutSetAside && DataSaver::SetAsideThisRun(),
    };
}

bool SetupNotice::CanTellNow() const
{
    GameManager* game = GameManager::Instance();
    InformationPanel* panel = InformationPanel::Instance();
    // One message at a time: the next waits until the player has closed the one before.
    return game && !game->IsChangingScene() && World().ActiveScene() >= SceneOrder::MainMenu && panel && !panel->IsOpen();
}

double SetupNotice::QuietFor() const { return WhatIsUntold().Any() && CanTellNow() ? 0 : QuietForever; }

void SetupNotice::OnFrame()
{
    const Untold untold = WhatIsUntold();
    if (!untold.Any() || !CanTellNow())
        return;
    const KeyValueStore& store = World().Store();
    InformationPanel* panel = InformationPanel::Instance();
    // The order of the branches is the order of telling: with no levels and a damaged store, the
    // damaged copy waits until the message about levels is closed.
    if (untold.noLevels) {
        m_toldAboutLevels = true;
        panel->ShowKeyedMessage(EnglishText::NoLevelsFound);
        // The message has to be shown first, because the path is added to the text it put in the
        // panel.
        panel->InformationText(panel->InformationText() + " " + (World().Config().assetDir / "levels").string());
    } else if (untold.storeTrouble) {
        // One flag covers all three store messages, so a player told that the game is open
        // elsewhere gets neither of the other two later.
        m_toldAboutStore = true;
        if (DataFolderKeptElsewhere())
            panel->ShowKeyedMessage(EnglishText::GameOpenElsewhere);
        else
            panel->ShowKeyedMessage(store.GetHealth() == KeyValueStore::Health::NotRead ? EnglishText::ProgressNotRead
                                                                                        : EnglishText::ProgressNotKept);
    } else if (untold.damaged) {
        m_toldAboutDamage = true;
        panel->ShowKeyedMessage(EnglishText::DamagedProgressSetAside);
        // DamagedCopy() tested true in WhatIsUntold earlier in this call, so it can be
        // dereferenced.
        panel->InformationText(panel->InformationText() + " " + store.DamagedCopy()->filename().string());
    } else {
        m_toldAboutSetAside = true;
        panel->ShowKeyedMessage(EnglishText::UnreadableProgressSetAside);
    }
}

}
