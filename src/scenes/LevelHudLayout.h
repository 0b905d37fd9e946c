#pragma once
// Where the level's top bar stands on the 540x960 screen. The level HUD and the boot scene's hints
// button are placed at these boxes, and check-levels keeps every wall, gate and launcher out from
// under them, so a box moved here moves both.
#include "scenes/UiBox.h"
#include <array>

namespace brimoza::hud {

// A dark backing under a HUD text, a little larger than the text on each side.
constexpr ui::Box Backing(ui::Box text, float extraWidth, float extraHeight)
{
    return { text.x, text.y, text.width + extraWidth, text.height + extraHeight };
}

inline constexpr ui::Box PauseButton { 56, 64, 80, 72 };
inline constexpr ui::Box RestartButton { 146, 64, 80, 72 };
inline constexpr ui::Box LevelTitle { 271, 64, 140, 56 };
inline constexpr ui::Box LevelTitleBacking = Backing(LevelTitle, 16, 16);
// The speed-run clock, shown under the title in a speed run only.
inline constexpr ui::Box TimeText { 271, 118, 200, 34 };
inline constexpr ui::Box TimeTextBacking = Backing(TimeText, 16, 4);
// The hints button at its anchor on a level screen; its count sits on its lower right corner,
// reaching a little beyond it.
inline constexpr ui::Box HintsButton { 480, 64, 88, 72 };
inline constexpr ui::Box HintsCount { 30, 22, 36, 30 };   // on the hints button

// Under the restart button, while a flight has gone on a long time with nothing counted.
inline constexpr ui::Box RestartSuggestion { 146, 118, 180, 28 };
inline constexpr ui::Box RestartSuggestionBacking = Backing(RestartSuggestion, 12, 4);

struct CoveredBox {
    const char* name;
    ui::Box box;   // on the screen
};

// Everything the top bar draws over the level, in any band, language or mode (the clock shows only
// in a speed run, the pause button not on a newcomer's first level).
inline constexpr std::array<CoveredBox, 7> Covered { {
    { "pause button", PauseButton },
    { "restart button", RestartButton },
    { "level title", LevelTitleBacking },
    { "speed-run clock", TimeTextBacking },
    { "restart suggestion", RestartSuggestionBacking },
    { "hints button", HintsButton },
    { "hints count", { HintsButton.x + HintsCount.x, HintsButton.y + HintsCount.y, HintsCount.width, HintsCount.height } },
} };

}
