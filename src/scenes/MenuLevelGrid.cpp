/*
 * Builds the level selection window: pages of level buttons in rows of four, with arrows and a
 * page label beneath. Each button carries a LevelSelectButton that holds handles to its number,
 * lock, stars and play mark, and presses reach it through a handle. Buttons join the menu's list
 * in level order, across all pages, while LevelGridPages gets the pages themselves and shows the
 * first once everything is wired.
 */
#include "core/render/SpriteLibrary.h"
#include "core/ui/Widget.h"
#include "menu/LevelGridPages.h"
#include "menu/LevelSelectButton.h"
#include "scenes/MenuPanels.h"
#include "scenes/Palette.h"

namespace brimoza::menu {

namespace {
constexpr int Columns = 4;
constexpr float ButtonSize = 104;
// Centre to centre, so 104 wide buttons stand 14 apart and four of them span 458.
constexpr float Pitch = 118;
// The play mark sits on the button's top right corner, clear of a two-digit number and of the next
// buttons. Its hit area, grown to a fingertip's (SmallestTapTarget), takes the corner and the gap
// beside it; the button's centre, with its number, still plays the level.
constexpr float WatchMarkSize = 36;
// The mark covers 28 to 64 from the button's centre: past the button's edge at 52, but short of
// the next button's at 66.
constexpr float WatchMarkAt = 46;

// Built locked: the menu unlocks it from the records. A button past the build's last level stays so.
LevelSelectButton& MakeLevelButton(Entity& page, int level, Vec2 at)
{
    std::string number = std::to_string(level);
    Button& button = ui::MakeButton(page, "LevelButton" + number, { at.x, at.y, ButtonSize, ButtonSize }, Raised);
    button.interactable = false;
    Label& caption = ui::MakeLabel(button.Owner(), "LevelNumber" + number, { 0, -16, ButtonSize, 50 }, number, 38);
    caption.bold = true;
    Image& lock = ui::MakeImage(button.Owner(), "LevelLock" + number, { 0, 28, 30, 30 }, palette::Muted, "lock");
    // The lock and the stars lie over the button and let the pointer through, so a press on them
    // still reaches it.
    lock.catchesPointer = false;
    // The stars take the same place as the lock, so only one of the two can be shown at a time.
    Entity& stars = ui::MakeGroup(button.Owner(), "LevelStars" + number, { 0, 28 });
    stars.Hide();

    LevelSelectButton& select = button.Owner().Add<LevelSelectButton>();
    select.LevelNumber = level;
    select.LevelNumberText = HandleTo(caption);
    select.LockedImage = lock.Owner().GetHandle();
    select.button = HandleTo(button);
    select.StarPanel = stars.GetHandle();
    for (int star = 1; star <= 3; ++star) {
        // Stars 1, 2 and 3 land at -28, 0 and 28, and join the list from left to right.
        Image& picture = ui::MakeImage(stars, "LevelStar" + number + "_" + std::to_string(star), { (star - 2) * 28.0f, 0, 26, 26 },
            palette::Accent, "star");
        picture.catchesPointer = false;
        select.Stars.push_back(picture.Owner().GetHandle());
    }
    Handle<LevelSelectButton> self = HandleTo(select);
    button.WireFromScene([self] {
        if (LevelSelectButton* live = self.Get())
            live->StartLevel();
    });
    Button& watch = ui::MakeIconButton(button.Owner(), "LevelWatch" + number, { WatchMarkAt, -WatchMarkAt, WatchMarkSize, WatchMarkSize },
        palette::Calm, "play");
    watch.sprite = SpriteNamed("circle");
    watch.Owner().Hide();
    select.watchMark = watch.Owner().GetHandle();
    watch.WireFromScene([self] {
        if (LevelSelectButton* live = self.Get())
            live->WatchWinningShot();
    });
    return select;
}
}

// Sixteen levels a page, as many pages as the build's levels fill.
Entity& BuildLevelGrid(Entity& canvas, MainMenu& menu, int levelCount)
{
    Entity& panel = MakeWindowPanel(canvas, menu, "LevelSelectPanel", EnglishText::SelectLevel);
    menu.levelSelectPanel = panel.GetHandle();
    LevelGridPages& pages = panel.Add<LevelGridPages>();
    // Rounds up, so 17 levels need two pages; with no levels there is still one page to show.
    int pageCount = std::max(1, (levelCount + LevelGridPages::PageSize - 1) / LevelGridPages::PageSize);
    for (int page = 0; page < pageCount; ++page) {
        Entity& group = ui::MakeGroup(panel, "LevelPage" + std::to_string(page + 1), { 0, -180 });
        group.SetShown(page == 0);
        pages.pages.push_back(group.GetHandle());
        for (int i = 0; i < LevelGridPages::PageSize; ++i) {
            int level = page * LevelGridPages::PageSize + i + 1;
            // Button 5 of a page, counting from 0, is in column 1 and row 1, at -59 across and 118
            // down.
            Vec2 at { (i % Columns - 1.5f) * Pitch, static_cast<float>(i / Columns) * Pitch };
            menu.levelSelectButtons.push_back(HandleTo(MakeLevelButton(group, level, at)));
        }
    }
    Handle<LevelGridPages> self = HandleTo(pages);
    Button& previous = ui::MakeIconButton(panel, "LevelPagePrevious", { -130, 300, 96, 80 }, Raised, "previous");
    previous.WireFromScene([self] {
        if (LevelGridPages* live = self.Get())
            live->Previous();
    });
    Button& next = ui::MakeIconButton(panel, "LevelPageNext", { 130, 300, 96, 80 }, Raised, "next");
    next.WireFromScene([self] {
        if (LevelGridPages* live = self.Get())
            live->Next();
    });
    pages.previousButton = HandleTo(previous);
    pages.nextButton = HandleTo(next);
    pages.pageText = HandleTo(ui::MakeLabel(panel, "LevelPageText", { 0, 300, 140, 60 }, "", 30, palette::Muted));
    // Comes after the pages, arrows and label are handed over, so that none of them is still unset
    // when the first page is shown.
    pages.ShowPage(0);
    menu.levelPages = HandleTo(pages);
    return panel;
}

}
