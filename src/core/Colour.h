/*
 * A plain colour value with exact comparison and a few named constants.
 */
#pragma once

namespace brimoza {

// Four channels from 0 to 1.
struct Colour {
    float r { 1 };
    float g { 1 };
    float b { 1 };
    float a { 1 };

    static constexpr Colour FromBytes(int red, int green, int blue, int alpha = 255)
    {
        // Maps 0 to 255 onto 0 to 1 without clamping: a byte of 51 becomes 0.2.
        return { red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f };
    }
    constexpr Colour WithAlpha(float alpha) const { return { r, g, b, alpha }; }
    bool operator==(const Colour&) const = default;
};

namespace colours {
inline constexpr Colour White { 1, 1, 1, 1 };
inline constexpr Colour Black { 0, 0, 0, 1 };
inline constexpr Colour Clear { 0, 0, 0, 0 };
}

}
