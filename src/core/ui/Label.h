#pragma once
#include "core/ui/Widget.h"
#include <string>

namespace brimoza {

class Label : public Widget {
public:
    enum class Align { Left, Centre, Right };

    Label() { catchesPointer = false; }

    std::string text;
    int fontSize { 32 };
    Align align { Align::Centre };
    bool bold { false };
};

}
