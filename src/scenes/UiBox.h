#pragma once

namespace brimoza::ui {

// A widget's place on its parent: the centre and the size, in reference pixels, y down.
struct Box {
    float x { 0 };
    float y { 0 };
    float width { 100 };
    float height { 100 };
};

}
