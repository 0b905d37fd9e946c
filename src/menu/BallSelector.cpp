/*
 * Runs one ball card: shows whether its ball is owned and chosen, and handles a tap on it. The
 * player record decides ownership when the card first appears; after that the lock image decides
 * what a tap does. Choosing a ball marks this card and clears the mark on the others through the
 * main menu's list.
 */
#include "menu/BallSelector.h"
#include "core/Entity.h"
#include "flow/GameManager.h"
#include "i18n/LanguageManager.h"
#include "level/BallSpawner.h"
#include "menu/MainMenu.h"
#include "panels/InformationPanel.h"
#include "progress/DataSaver.h"
#include <algorithm>

namespace brimoza {

namespace {
void Show(const Handle<Entity>& entity, bool shown)
{
    if (Entity* live = entity.Get())
        live->SetShown(shown);
}

void ChooseBall(int number)
{
    // With a spawner present the choice goes through it; otherwise it goes straight to the player
    // record.
    if (BallSpawner* spawner = BallSpawner::Instance())
        spawner->CurrentBall(number);
    else
        DataSaver::PlayerData().CurrentBall(number);
}
}

bool BallSelector::IsOwned() const
{
    const std::vector<Ball>& owned = DataSaver::PlayerData().Balls;
    return std::any_of(owned.begin(), owned.end(), [this](const Ball& ball) { return ball.id == BallNumber; });
}

void BallSelector::ShowOwned()
{
    Show(LockedImage, false);
    Show(UnlockPanel, false);
}

void BallSelector::OnFirstFrame()
{
    if (Image* bar = SpeedFillImage.Get())
        bar->fillAmount = (BallSpeed - 20) / 30;
    if (IsOwned()) {
        ShowOwned();
        if (DataSaver::PlayerData().CB == BallNumber) {
            Show(SelectedImage, true);
            ChooseBall(BallNumber);
        }
    }
    if (Label* price = priceText.Get())
        price->text = std::to_string(TotalStarsToUnlock);
}

void BallSelector::SelectThisBall()
{
    // A card without a lock image counts as unlocked.
    Entity* lock = LockedImage.Get();
    if (!lock || !lock->IsShownSelf()) {
        ChooseBall(BallNumber);
        Show(SelectedImage, true);
        DeselectOthers();
        return;
    }
    GameManager* game = GameManager::Instance();
    int stars = game ? game->TotalStars : 0;
    if (stars < TotalStarsToUnlock) {
        InformationPanel* panel = InformationPanel::Instance();
        if (!panel)
            return;
        // The keyed message has to be set first, because its text is read back below and extended
        // with the price and the word for stars.
        panel->ShowKeyedMessage(EnglishText::UnlockWith);
        LanguageManager* language = LanguageManager::Instance();
        std::string stars = language ? language->GetText(EnglishText::StarsAfterPrice) : "Stars";
        panel->InformationText(panel->InformationText() + " " + std::to_string(TotalStarsToUnlock) + " " + stars);
        return;
    }
    ShowOwned();
    Show(SelectedImage, true);
    // A ball already in the record is only chosen, so it is not added twice.
    if (IsOwned()) {
        ChooseBall(BallNumber);
    } else {
        // Bought and chosen reach the store together: a game killed in between must not leave the
        // ball owned while the old one is still chosen.
        DataSaver::Batch oneWrite;
        PlayerData& record = DataSaver::PlayerData();
        record.AddBall(Ball(BallNumber));
        record.CB = BallNumber;
        DataSaver::OnPlayerDataValueChanged();
    }
    DeselectOthers();
}

void BallSelector::DeSelect() { Show(SelectedImage, false); }

void BallSelector::DeselectOthers()
{
    MainMenu* menu = MainMenu::Instance();
    if (!menu)
        return;
    const auto& cards = menu->GetBallSelectors();
    // A card's place in the menu's list must equal its BallNumber, or the wrong card keeps its
    // mark.
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (static_cast<int>(i) != BallNumber)
            if (BallSelector* card = cards[i].Get())
                card->DeSelect();
}

}
