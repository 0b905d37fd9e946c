/*
 * Builds the shop panel where the player picks a ball. BuildBallShop lays the cards out in a grid,
 * and MakeCard makes one card with its picture, lock, speed bar, price tag and selection mark. The
 * card's BallSelector gets handles to those parts along with its price and speed, and a press on
 * the card goes to that selector. The menu keeps the selectors in ball order.
 */
#include "menu/BallSelector.h"
#include "scenes/Art.h"
#include "scenes/MenuPanels.h"
#include "scenes/Palette.h"

namespace brimoza::menu {

namespace {
// Star totals that let the player take each ball. They come before the totals that unlock the next
// ball by themselves after a level (32, 64, 96, 128, 144), so the shop is the quicker way.
constexpr int Prices[art::BallSkinCount] = { 0, 12, 32, 64, 96, 144 };
// Indexed by ball number, like Prices and the art's skins, so a new ball needs an entry at the
// same place in each.
constexpr EnglishText Names[art::BallSkinCount] = { EnglishText::LightBall, EnglishText::CricketBall, EnglishText::TennisBall,
    EnglishText::Meteorite, EnglishText::HappyFace, EnglishText::AngryFace };

// The bar spans launch speeds of 10 (empty) to 14 world units a second (full), shown on the card's
// scale of 20 to 50.
float DisplaySpeed(int ball) { return 20 + (art::BallSkinSpeed(ball) - 10) * 7.5f; }

// The parts are children of the button's entity. The pictures give up the pointer, so that a press
// on one of them still reaches the card.
BallSelector& MakeCard(Entity& panel, int ball, Vec2 at)
{
    std::string id = std::to_string(ball);
    Button& card = ui::MakeButton(panel, "BallCard" + id, { at.x, at.y, 220, 200 }, Raised);
    Entity& owner = card.Owner();
    ui::MakeImage(owner, "BallPicture" + id, { 0, -46, 84, 84 }, colours::White).sprite = art::BallSkin(ball);
    // The line above ends in the sprite assignment, so the picture is found again by name. Both
    // names must stay alike, or there is nothing to dereference.
    owner.FindChild("BallPicture" + id)->Get<Image>()->catchesPointer = false;
    Entity& lock = ui::MakeImage(owner, "BallLock" + id, { 0, -46, 92, 92 }, palette::Night.WithAlpha(0.75f), "circle").Owner();
    lock.Get<Image>()->catchesPointer = false;
    ui::MakeImage(lock, "BallLockIcon" + id, { 0, 0, 44, 44 }, palette::Text, "lock").catchesPointer = false;
    ui::MakeText(owner, "BallName" + id, { 0, 16, 210, 32 }, Names[ball], 22).bold = true;

    Label& speed = ui::MakeText(owner, "BallSpeedCaption" + id, { -52, 48, 96, 24 }, EnglishText::Speed, 16, palette::Muted);
    speed.align = Label::Align::Right;
    ui::MakeImage(owner, "BallSpeedTrack" + id, { 48, 48, 90, 10 }, palette::Night, "bar").catchesPointer = false;
    // Has the same box as the track and is made after it, so the dark track shows wherever the bar
    // is not filled.
    Image& fill = ui::MakeImage(owner, "BallSpeedBar" + id, { 48, 48, 90, 10 }, palette::Calm, "bar");
    fill.catchesPointer = false;
    fill.fill = Image::Fill::Horizontal;

    Entity& price = ui::MakeImage(owner, "BallPriceTag" + id, { 0, 80, 130, 30 }, palette::Night, "button").Owner();
    price.Get<Image>()->catchesPointer = false;
    // Starts empty; the selector gets this label and the price as a number.
    Label& priceText = ui::MakeLabel(price, "BallPrice" + id, { -10, 0, 70, 30 }, "", 22, palette::Accent);
    priceText.bold = true;
    priceText.align = Label::Align::Right;
    ui::MakeImage(price, "BallPriceStar" + id, { 42, 0, 24, 24 }, palette::Accent, "star").catchesPointer = false;

    Entity& selected = ui::MakeImage(owner, "BallSelected" + id, { 82, -76, 40, 40 }, palette::Calm, "circle").Owner();
    selected.Get<Image>()->catchesPointer = false;
    ui::MakeImage(selected, "BallSelectedMark" + id, { 0, 0, 28, 28 }, palette::Text, "check").catchesPointer = false;
    selected.Hide();

    BallSelector& selector = owner.Add<BallSelector>();
    selector.BallNumber = ball;
    selector.SpeedFillImage = HandleTo(fill);
    selector.LockedImage = lock.GetHandle();
    selector.SelectedImage = selected.GetHandle();
    selector.UnlockPanel = price.GetHandle();
    selector.priceText = HandleTo(priceText);
    selector.TotalStarsToUnlock = Prices[ball];
    // A skin speed of 12 becomes 20 + 2 * 7.5 = 35, the middle of the scale.
    selector.BallSpeed = DisplaySpeed(ball);
    // The press holds a handle and not a reference, so it does nothing once the selector is gone.
    Handle<BallSelector> self = HandleTo(selector);
    card.WireFromScene([self] {
        if (BallSelector* live = self.Get())
            live->SelectThisBall();
    });
    return selector;
}
}

// Six cards, two a row.
Entity& BuildBallShop(Entity& canvas, MainMenu& menu)
{
    Entity& panel = MakeWindowPanel(canvas, menu, "BallShopPanel", EnglishText::ChangeBall);
    for (int ball = 0; ball < art::BallSkinCount; ++ball) {
        // Even balls go left and odd ones right, and the whole-number division gives the row: ball
        // 3 lands at x 118, y -150 + 1 * 216 = 66.
        Vec2 at { (ball % 2 == 0 ? -118.0f : 118.0f), -150.0f + (ball / 2) * 216.0f };
        menu.BallSelectors.push_back(HandleTo(MakeCard(panel, ball, at)));
    }
    return panel;
}

}
