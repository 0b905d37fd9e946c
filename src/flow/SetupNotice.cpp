#include "flow/SetupNotice.h"
#include "core/Runtime.h"
#include "core/platform/Persistence.h"
#include "flow/GameManager.h"
#include "menu/InformationPanel.h"

namespace brimoza {

void SetupNotice::OnFrame()
{
    if (m_toldAboutStore && m_toldAboutLevels)
        return;
    KeyValueStore::Health health = World().Store().GetHealth();
    GameManager* game = GameManager::Instance();
    // A copy of the game that another one keeps from writing may not have tried to write yet.
    bool storeTrouble = !m_toldAboutStore && (health != KeyValueStore::Health::Saving || DataFolderKeptElsewhere());
    bool noLevels = !m_toldAboutLevels && game && game->LevelCount() <= 0;
    if (!storeTrouble && !noLevels)
        return;
    InformationPanel* panel = InformationPanel::Instance();
    if (!game || game->IsChangingScene() || World().ActiveScene() < GameManager::MainMenuScene || !panel)
        return;
    // One message at a time; the other waits for a later frame.
    if (noLevels) {
        m_toldAboutLevels = true;
        panel->ShowKeyedMessage(EnglishText::NoLevelsFound);
        panel->InformationText(panel->InformationText() + " " + (World().Config().assetDir / "levels").string());
        return;
    }
    m_toldAboutStore = true;
    if (DataFolderKeptElsewhere())
        panel->ShowKeyedMessage(EnglishText::GameOpenElsewhere);
    else
        panel->ShowKeyedMessage(health == KeyValueStore::Health::NotRead ? EnglishText::ProgressNotRead : EnglishText::ProgressNotKept);
}

}
