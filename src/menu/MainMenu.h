#pragma once
// The main menu scene's controller. Everything starts with StartMenu, which the scene change calls
// once the menu is loaded. Moving between menu panels always runs behind the loading overlay.
#include "core/Component.h"
#include "core/ui/Label.h"
#include <vector>

namespace brimoza {

class BallSelector;
class LevelGridPages;
class LevelSelectButton;

class MainMenu : public Component {
public:
    Handle<Entity> MainPanel;
    Handle<Entity> LanguagePanel;
    std::vector<Handle<LevelSelectButton>> levelSelectButtons;
    std::vector<Handle<Label>> TotalStarsText;
    std::vector<Handle<BallSelector>> BallSelectors;
    Handle<Label> LanguageButtonText;
    // Shown while the next Play goes on a speed run.
    Handle<Entity> speedRunNextMark;
    Handle<Entity> levelSelectPanel;
    Handle<LevelGridPages> levelPages;
    Handle<Entity> openPanel;
    Handle<Entity> closePanel;
    bool openAdded { false };
    bool closeAdded { false };
    int CurrentBackground { -1 };

    static MainMenu* Instance();

    void StartMenu();
    void InitializeButtons();
    void OfferWinningShots();
    void PlayGame();
    void SpeedRun();
    void PlayTutorial();
    void AboutSpeedRun();
    void ComingSoon();
    void SignOutConfirmation();
    void OpenLoadingPanel();
    void CloseLoadingPanel();
    const std::vector<Handle<BallSelector>>& GetBallSelectors() const { return BallSelectors; }

    // The big play control: a player with more than the first level picks one on the grid, opened
    // at the newest level; a player with only the first level goes straight into it.
    void Play();

    // The panel switch: one tap calls OpenAndClosePanel, then OpenPanel and ClosePanel in either order.
    void OpenAndClosePanel();
    void OpenPanel(Handle<Entity> panel);
    void ClosePanel(Handle<Entity> panel);
    void ChangeBackground(int id) { CurrentBackground = id; }
    // One tap's whole switch from the panel on show to `panel`, with its background theme.
    void SwitchTo(Handle<Entity> panel, Handle<Entity> from, int background);
    void ShowNewestLevelPage();

private:
    Routine WaitforOpenAndCloseRoutine();
    int m_newestLevel { 1 };
    RoutineId m_switch {};
};

}
