#pragma once
// Widgets live on a canvas laid out on a 540x960 portrait reference screen, in pixels with the origin
// at the top left and y pointing down. A widget's object position is the centre of its rectangle.
#include "core/Colour.h"
#include "core/Component.h"
#include "core/Vector.h"

namespace brimoza {

struct Rect {
    float left { 0 };
    float top { 0 };
    float width { 0 };
    float height { 0 };
    bool Contains(Vec2 point) const
    {
        return point.x >= left && point.x <= left + width && point.y >= top && point.y <= top + height;
    }
};

inline constexpr float ReferenceWidth = 540;
inline constexpr float ReferenceHeight = 960;

// The smallest area a fingertip hits reliably, 44 CSS px, on the narrowest phone the canvas is laid
// out for: 360 CSS px across, two thirds of a px a unit.
inline constexpr float SmallestTapTarget = 66;

class Widget : public Component {
public:
    float width { 100 };
    float height { 100 };
    Colour colour { colours::White };
    // Whether the widget catches the pointer; a catching widget keeps the press from reaching the level.
    bool catchesPointer { true };
    // How far beyond its drawn rectangle the widget still catches the pointer, on the left and right
    // and at the top and bottom: a small button is as easy to hit as a large one, with the same art.
    Vec2 hitMargin {};

    Rect ScreenRect() const;
    // Where the widget catches the pointer: its screen rectangle grown by its margin.
    Rect HitRect() const;
    // Grows the margin so that the hit area is at least SmallestTapTarget each way.
    void GrowHitAreaToFingerSize();
    // The widget's own alpha times the fade of every animator above it.
    float EffectiveAlpha() const;
};

// The root of a widget tree. Canvases draw in rising order, later ones over earlier ones.
class Canvas : public Component {
public:
    int order { 0 };
};

}
