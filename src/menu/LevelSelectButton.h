#pragma once
// One button of the menu's level grid: its number, its lock, three stars and the highlight of the
// newest unlocked level. It is built locked; the main menu unlocks it from the player's records.
// A won level whose winning shot is kept also shows a small play mark in its corner, a button of
// its own: a tap there watches the shot, a tap anywhere else on the button plays the level.
#include "core/Component.h"
#include "core/ui/Button.h"
#include "core/ui/Label.h"
#include "replay/Replay.h"
#include <optional>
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
    Handle<Entity> watchMark;
    std::optional<ReplayAttempt> winningShot;

    static constexpr Colour NewestColour = Colour::FromBytes(176, 169, 73);

    void Unlock(int totalStars);
    void ChangeColor();
    void StartLevel();
    void SetStars(int total);
    void OfferWinningShot(const ReplayAttempt& shot);
    // Plays the level along its winning shot, for the player to watch; nothing of it is kept.
    void WatchWinningShot();

    void OnFirstFrame() override;
};

}
