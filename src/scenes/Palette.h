/*
 * Gives the scene builders one shared set of compile-time colours.
 */
#pragma once
#include "core/Colour.h"

namespace brimoza::palette {

inline constexpr Colour Night = Colour::FromBytes(24, 28, 58);
inline constexpr Colour Panel = Colour::FromBytes(40, 46, 92);
inline constexpr Colour Accent = Colour::FromBytes(255, 181, 71);
inline constexpr Colour Action = Colour::FromBytes(76, 111, 255);
inline constexpr Colour Calm = Colour::FromBytes(62, 196, 160);
/* UiKit.h repeats these bytes as its default label colour, so a change here has to be made there
   too. */
inline constexpr Colour Text = Colour::FromBytes(245, 246, 255);
inline constexpr Colour Muted = Colour::FromBytes(160, 168, 214);

}
