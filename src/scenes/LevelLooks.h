#pragma once
// How the things a level is played with look, chosen for every eye. Each kind of wall has a mark of
// its own besides its colour (a killer's saw teeth, a door's dashed edge, a counted wall's number, a
// plain wall none), so that no two kinds are told apart by colour alone: red and orange, or grey and
// the night sky, look alike to many players. Every wall, the gate and each ball stands out at least
// 3:1 against the sky of every band (a test measures it over the shipped levels).
#include "core/Colour.h"
#include "core/render/Sprite.h"
#include "level/LevelFile.h"
#include <string>
#include <vector>

namespace brimoza::looks {

inline constexpr Colour WallColour = Colour::FromBytes(104, 146, 255);
// Crimson rather than a plain red: a plain red bright enough for the night sky is the doors' orange to
// a red-blind eye.
inline constexpr Colour KillerColour = Colour::FromBytes(255, 60, 120);
inline constexpr Colour DashColour = Colour::FromBytes(214, 218, 232);
inline constexpr Colour GateColour = Colour::FromBytes(62, 196, 160);

// A door shows both of its looks in play: it opens into a see-through ghost and shuts again.
enum class WallLook {
    Plain,
    Counted,
    Killer,
    Door,
    OpenDoor
};

WallLook FirstLookOf(const WallDesign& design);
std::vector<WallLook> LooksOf(const WallDesign& design);
std::string NameOf(WallLook look);

// A wall's body tinted by its colour, and the mark drawn over it in a colour of its own (none on
// walls whose body is the mark, or that have none).
struct WallPicture {
    Sprite body;
    Colour colour;
    Sprite mark;
    Colour markColour;
};

WallPicture PictureOf(WallLook look, Vec2 size);

}
