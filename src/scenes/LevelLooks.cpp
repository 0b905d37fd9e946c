/*
 * Sorts a wall's design into a look, and gives each look its name and its picture, so that
 * everything that shows or describes walls can agree on them.
 */
#include "scenes/LevelLooks.h"
#include "level/Wall.h"
#include "scenes/Art.h"

namespace brimoza::looks {

// A door's look follows its trigger state whatever else it is: a killer door takes the trigger hit
// first.
WallLook FirstLookOf(const WallDesign& design)
{
    if (design.trigger)
        return design.visible ? WallLook::Door : WallLook::OpenDoor;
    // Killer wins over a hit count: a killer wall with 3 hits still looks like a killer.
    if (design.killer)
        return WallLook::Killer;
    return design.hits > 0 ? WallLook::Counted : WallLook::Plain;
}

// Gives every look the wall can have in play. A door can be shut or open, whichever it starts as;
// other walls keep their first look.
std::vector<WallLook> LooksOf(const WallDesign& design)
{
    if (design.trigger)
        return { WallLook::Door, WallLook::OpenDoor };
    return { FirstLookOf(design) };
}

std::string NameOf(WallLook look)
{
    switch (look) {
    case WallLook::Plain:
        return "plain wall";
    case WallLook::Counted:
        return "counted wall";
    case WallLook::Killer:
        return "killer wall";
    case WallLook::Door:
        return "shut door";
    case WallLook::OpenDoor:
        return "open door";
    }
    return "wall";
}

WallPicture PictureOf(WallLook look, Vec2 size)
{
    switch (look) {
    case WallLook::Killer:
        return { art::SawWall(size), KillerColour, nullptr, {} };
    case WallLook::Door:
        return { art::Wall(), Wall::OriginalColor, art::DashedEdge(size), DashColour };
    case WallLook::OpenDoor:
        return { art::Wall(), Wall::TriggerColor, art::DashedEdge(size), DashColour };
    case WallLook::Plain:
    // Counted walls share the plain picture, and size plays no part in it.
    case WallLook::Counted:
        break;
    }
    return { art::Wall(), WallColour, nullptr, {} };
}

}
