/*
 * Dresses one level button and starts its level, to play or to watch. The menu calls Unlock,
 * ChangeColor and OfferWinningShot from the player's records; a tap then sets up GameManager and
 * asks it for the level's scene.
 */
#include "menu/LevelSelectButton.h"
#include "core/DebugLog.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "flow/GameManager.h"

namespace brimoza {

void LevelSelectButton::OnFirstFrame()
{
    if (Label* label = LevelNumberText.Get())
        label->text = std::to_string(LevelNumber);
}

// Levels are only ever won with three stars; a count of 1 shows one star all the same.
void LevelSelectButton::SetStars(int total)
{
    if (Entity* panel = StarPanel.Get())
        panel->Show();
    // With a total of 2, stars 0 and 1 show and star 2 hides.
    for (std::size_t i = 0; i < Stars.size(); ++i)
        if (Entity* star = Stars[i].Get())
            star->SetShown(static_cast<int>(i) < total);
}

void LevelSelectButton::Unlock(int totalStars)
{
    SetStars(totalStars);
    if (Entity* lock = LockedImage.Get())
        lock->Hide();
    if (Button* tappable = button.Get())
        tappable->interactable = true;
}

void LevelSelectButton::ChangeColor()
{
    if (Button* tappable = button.Get())
        tappable->colour = NewestColour;
}

void LevelSelectButton::OfferWinningShot(const ReplayAttempt& shot)
{
    winningShot = shot;
    if (Entity* mark = watchMark.Get())
        mark->Show();
}

void LevelSelectButton::WatchWinningShot()
{
    GameManager* game = GameManager::Instance();
    // A shot without a launch has no step or direction to fly along.
    if (!game || !winningShot || !winningShot->launch)
        return;
    if (LevelNumber < 1 || LevelNumber > game->LevelCount()) {
        World().Log().Write("Level " + std::to_string(LevelNumber) + " is not in this build");
        return;
    }
    game->SpeedRun = false;
    // Set before the load, and read again by MainMenu::StartMenu, which reopens the grid on this
    // level's page and then clears it.
    game->watching = GameManager::ShotToWatch { LevelNumber, winningShot->ball, winningShot->launch->step, winningShot->launch->direction };
    // A look back at a shot of a few seconds is not worth an advert.
    game->LoadScene(SceneOrder::OfLevel(LevelNumber), false);
}

void LevelSelectButton::StartLevel()
{
    GameManager* game = GameManager::Instance();
    if (!game)
        return;
    if (LevelNumber < 1 || LevelNumber > game->LevelCount()) {
        World().Log().Write("Level " + std::to_string(LevelNumber) + " is not in this build");
        return;
    }
    game->SpeedRun = false;
    // Level 1 loads without an advert; from level 2 on the load allows one.
    game->LoadScene(SceneOrder::OfLevel(LevelNumber), LevelNumber > 1);
}

}
