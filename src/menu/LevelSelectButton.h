#pragma once
// One button of the menu's level grid: its number, its lock, three stars and the highlight of the
// newest unlocked level. It is built locked; the main menu unlocks it from the player's records.
#include "core/Component.h"
#include "core/ui/Button.h"
#include "core/ui/Label.h"
#include <vector>

namespace brimoza {

class LevelSelectButton : public Component {
public:
    int LevelNumber { 1 };
    Handle<Label> LevelNumberText;
    Handle<Entity> LockedImage;
    Handle<Button> button;
    std::vector<Handle<Entity>> Stars;
    Handle<Entity> StarPanel;

    static constexpr Colour NewestColour = Colour::FromBytes(176, 169, 73);

    void Unlock(int totalStars);
    void ChangeColor();
    void StartLevel();
    void SetStars(int total);

    void OnFirstFrame() override;
};

}
