#pragma once
#include "core/ui/Widget.h"
#include <string>

namespace brimoza {

class Label : public Widget {
public:
    enum class Align {
        Left,
        Centre,
        Right
    };

    Label() { catchesPointer = false; }

    std::string text;
    int fontSize { 32 };
    Align align { Align::Centre };
    bool bold { false };
    // Lines break between words only. With `shrinkToFit` the text is drawn at the largest size up
    // to `fontSize` at which its longest word fits the width and its lines the height: a caption
    // that is longer in one language gets smaller there rather than spilling or wrapping.
    bool shrinkToFit { false };
};

}
