#include "panels/SetupNotice.h"
#include "core/Runtime.h"
#include "core/platform/Persistence.h"
#include "core/store/KeyValueStore.h"
#include "flow/GameManager.h"
#include "panels/InformationPanel.h"
#include "progress/DataSaver.h"

namespace brimoza {

void SetupNotice::OnFrame()
{
    const KeyValueStore& store = World().Store();
    GameManager* game = GameManager::Instance();
    bool noLevels = !m_toldAboutLevels && game && game->LevelCount() <= 0;
    // A copy of the game that another one keeps from writing may not have tried to write yet.
    bool storeTrouble = !m_toldAboutStore && (store.GetHealth() != KeyValueStore::Health::Saving || DataFolderKeptElsewhere());
    bool damaged = !m_toldAboutDamage && store.DamagedCopy();
    bool setAside = !m_toldAboutSetAside && DataSaver::SetAsideThisRun();
    if (!noLevels && !storeTrouble && !damaged && !setAside)
        return;
    InformationPanel* panel = InformationPanel::Instance();
    if (!game || game->IsChangingScene() || World().ActiveScene() < SceneOrder::MainMenu || !panel)
        return;
    // One message at a time: the next waits until the player has closed the one before.
    if (panel->IsOpen())
        return;
    if (noLevels) {
        m_toldAboutLevels = true;
        panel->ShowKeyedMessage(EnglishText::NoLevelsFound);
        panel->InformationText(panel->InformationText() + " " + (World().Config().assetDir / "levels").string());
    } else if (storeTrouble) {
        m_toldAboutStore = true;
        if (DataFolderKeptElsewhere())
            panel->ShowKeyedMessage(EnglishText::GameOpenElsewhere);
        else
            panel->ShowKeyedMessage(store.GetHealth() == KeyValueStore::Health::NotRead ? EnglishText::ProgressNotRead
                                                                                        : EnglishText::ProgressNotKept);
    } else if (damaged) {
        m_toldAboutDamage = true;
        panel->ShowKeyedMessage(EnglishText::DamagedProgressSetAside);
        panel->InformationText(panel->InformationText() + " " + store.DamagedCopy()->filename().string());
    } else {
        m_toldAboutSetAside = true;
        panel->ShowKeyedMessage(EnglishText::UnreadableProgressSetAside);
    }
}

}
