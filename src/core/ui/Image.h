#pragma once
#include "core/render/Sprite.h"
#include "core/ui/Widget.h"

namespace brimoza {

class Image : public Widget {
public:
    enum class Fill {
        None,
        Horizontal,
        Radial
    };

    Sprite sprite;   // none: a plain rectangle of the widget's colour
    Fill fill { Fill::None };
    float fillAmount { 1 };   // 0 to 1, used when `fill` is not None
};

}
