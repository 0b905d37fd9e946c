#pragma once
// The local speed-run results, best first, on the offline tab; the world tab only says it is coming.
// Rows are built once for the panel's life, on the first Open that finds scores.
#include "core/Animator.h"
#include "core/Colour.h"
#include "core/Component.h"
#include "core/Template.h"
#include "core/ui/Button.h"
#include "core/ui/Label.h"
#include "i18n/EnglishText.h"
#include <string>

namespace brimoza {

class LeaderboardPanel : public Component {
public:
    Handle<Animator> animator;
    Template PlayerRankTemplate;
    Handle<Entity> Ranks;
    Handle<Entity> Grid;
    // Rows stack downwards from the top of the grid, this far apart.
    float rowSpacing { 56 };
    Handle<Label> InfoText;
    Handle<Button> OfflineButton;
    Handle<Button> WorldButton;
    Colour SelectedColor;
    Colour DeSelectedColor;
    bool OfflineSelected { true };
    bool Initialized { false };

    static LeaderboardPanel* Instance();
    // A score's time: seconds and milliseconds, with minutes (and hours along with minutes) in front.
    static std::string TimeText(float seconds);

    void Open();
    void Close();
    void OpenOffline();
    void OpenWorld();

    void OnCreated() override;

private:
    void Tint(bool offline);
    void ShowInfo(EnglishText key);
    void BuildRows();
};

}
