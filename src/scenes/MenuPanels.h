#pragma once
// The builders of the main menu's panels, and what they share: a rounded window under a top bar
// that has the way back on its left and the hints button on its right.
#include "core/Entity.h"
#include "i18n/EnglishText.h"
#include "menu/MainMenu.h"
#include "scenes/UiKit.h"
#include <functional>
#include <string>

namespace brimoza::menu {

// Buttons a little lighter than the windows they sit on.
inline constexpr Colour Raised = Colour::FromBytes(62, 72, 138);

// A hidden panel that pops in each time it is shown.
Entity& MakePanel(Entity& canvas, const std::string& name);
// A panel with the rounded window most panels share, its title and a back arrow to the main panel.
Entity& MakeWindowPanel(Entity& canvas, MainMenu& menu, const std::string& name, EnglishText title);
// Calls `operation` on the live menu.
std::function<void()> Call(MainMenu& menu, void (MainMenu::*operation)());

Entity& BuildLevelGrid(Entity& canvas, MainMenu& menu, int levelCount);
Entity& BuildBallShop(Entity& canvas, MainMenu& menu);
Entity& BuildLeaderboard(Entity& canvas, MainMenu& menu);
Entity& BuildSettings(Entity& canvas, MainMenu& menu);

}
