#pragma once
// How a label's text is set. Lines break between words only, never inside a word; a label that
// shrinks to fit is set smaller until its longest word fits its width and its lines fit its height.
//
// The lines and the size are decided in canvas units, at the label's own point sizes, so a text
// breaks the same way on every screen. Glyphs are rasterised at the output's pixel size, where a
// word's width does not follow the scale exactly (hinting rounds each glyph to whole pixels, a few
// per cent either way on a small screen), so the size drawn on the output is only ever lowered from
// the scaled one, as far as the lines decided on the canvas need to fit the box there too.
#include <SDL_ttf.h>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brimoza {

// The game's font at a point size, bold or not; none when the font cannot be had.
using FontAt = std::function<TTF_Font*(int pointSize, bool bold)>;

// A label's text and box, in canvas units.
struct TextBox {
    std::string_view text;
    int fontSize { 0 };
    bool bold { false };
    float width { 0 };   // 0 breaks only at line breaks
    float height { 0 };
    bool shrinkToFit { false };
    bool operator==(const TextBox&) const = default;
};

struct TextLines {
    std::vector<std::string> lines;
    int fontSize { 0 };   // canvas units
    // Every line fits the box's width and all of them its height, at `fontSize`.
    bool fits { false };
};

inline constexpr int SmallestFontSize = 6;

TextLines LayOutText(const TextBox& box, const FontAt& font);
// The point size at which `laid` is drawn on an output of `scale` pixels a canvas unit: the scaled
// size, or smaller where the lines would not fit the box there.
int OutputPointSize(const TextBox& box, const TextLines& laid, float scale, const FontAt& font);
// How tall `lines` lines of `font` stand, as the font library lays them out.
int LinesHeight(TTF_Font* font, std::size_t lines);
std::string JoinLines(const std::vector<std::string>& lines);

}
