#pragma once
// The main menu scene's controller. Everything starts with StartMenu, which the scene change calls
// once the menu is loaded. Moving between menu panels always runs behind the loading overlay.
#include "core/Component.h"
#include "core/Entity.h"
#include "core/ui/Label.h"
#include <vector>

namespace brimoza {

class MainMenu : public Component {
public:
    Handle<Entity> MainPanel;
    Handle<Entity> LanguagePanel;
    std::vector<Handle<Label>> TotalStarsText;
    Handle<Label> LanguageButtonText;
    Handle<Entity> openPanel;
    Handle<Entity> closePanel;
    bool openAdded { false };
    bool closeAdded { false };
    int CurrentBackground { -1 };

    static MainMenu* Instance();

    void StartMenu();
    void InitializeButtons();
    void PlayGame();
    void SpeedRun();
    void PlayTutorial();
    void OpenLoadingPanel();
    void CloseLoadingPanel();

    // The panel switch: one tap calls OpenAndClosePanel, then OpenPanel and ClosePanel in either order.
    void OpenAndClosePanel();
    void OpenPanel(Handle<Entity> panel);
    void ClosePanel(Handle<Entity> panel);
    void ChangeBackground(int id) { CurrentBackground = id; }

private:
    Routine WaitforOpenAndCloseRoutine();
};

}
