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

class Widget : public Component {
public:
    float width { 100 };
    float height { 100 };
    Colour colour { colours::White };
    // Whether the widget catches the pointer; a catching widget keeps the press from reaching the level.
    bool catchesPointer { true };

    Rect ScreenRect() const;
    // The widget's own alpha times the fade of every animator above it.
    float EffectiveAlpha() const;
};

// The root of a widget tree. Canvases draw in rising order, later ones over earlier ones.
class Canvas : public Component {
public:
    int order { 0 };
};

}
