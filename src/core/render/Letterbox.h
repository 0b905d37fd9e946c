#pragma once
// The canvas is laid out on the portrait reference screen and shown as large as the output allows
// without distortion, centred, with black bars filling the rest.
#include "core/Vector.h"
#include "core/ui/Widget.h"
#include <algorithm>
#include <cmath>

namespace brimoza {

struct Letterbox {
    float scale { 1 };
    Vec2 offset;   // output pixel of the reference screen's top left corner

    static Letterbox Fit(int outputWidth, int outputHeight)
    {
        // A minimised window has no pixels; the identity keeps the pointer mapping finite.
        if (outputWidth <= 0 || outputHeight <= 0)
            return {};
        float scale = std::min(outputWidth / ReferenceWidth, outputHeight / ReferenceHeight);
        // Whole-pixel offsets keep text and edges crisp.
        return { scale, { std::round((outputWidth - ReferenceWidth * scale) / 2), std::round((outputHeight - ReferenceHeight * scale) / 2) } };
    }

    Vec2 ToOutput(Vec2 reference) const { return offset + reference * scale; }
    Vec2 ToReference(Vec2 output) const { return (output - offset) * (1 / scale); }
    bool operator==(const Letterbox&) const = default;
};

}
