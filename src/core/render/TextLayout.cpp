/*
 * Breaks a label's text into lines and picks the point size it is set at. LayOutText starts at the
 * box's own size and, while shrinking is allowed, goes down a point at a time, breaking and
 * measuring the text afresh. OutputPointSize later takes those lines as decided and looks for a
 * size at which they fit the scaled box. Both judge the fit through LinesFit.
 */
#include "core/render/TextLayout.h"
#include <algorithm>
#include <climits>
#include <cmath>

namespace brimoza {

namespace {
// A text the font cannot measure counts as too wide for any box: it is set at the smallest size,
// where drawing it reports what is wrong.
int WidthOf(TTF_Font* font, const std::string& text)
{
    int width = 0, height = 0;
    return TTF_SizeUTF8(font, text.c_str(), &width, &height) == 0 ? width : INT_MAX;
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// Each paragraph filled greedily: a word goes on the line while the line still fits, and a word
// wider than the box stands on a line of its own.
std::vector<std::string> BreakLines(std::string_view text, TTF_Font* font, float width)
{
    std::vector<std::string> lines;
    for (std::string_view paragraph : Split(text, '\n')) {
        std::string line;
        for (std::string_view word : Split(paragraph, ' ')) {
            // Split yields an empty part between neighbouring spaces, so a run of spaces shrinks
            // to one.
            if (word.empty())
                continue;
            std::string longer = line.empty() ? std::string(word) : line + ' ' + std::string(word);
            if (line.empty() || width <= 0 || WidthOf(font, longer) <= width)
                line = std::move(longer);
            else {
                lines.push_back(std::move(line));
                line = std::string(word);
            }
        }
        // Pushed even when empty, so a blank line in the text keeps its place and height.
        lines.push_back(std::move(line));
    }
    return lines;
}

bool LinesFit(const std::vector<std::string>& lines, TTF_Font* font, float width, float height)
{
    if (static_cast<float>(LinesHeight(font, lines.size())) > height)
        return false;
    return width <= 0 || std::all_of(lines.begin(), lines.end(), [&](const std::string& line) { return WidthOf(font, line) <= width; });
}
}

int LinesHeight(TTF_Font* font, std::size_t lines)
{
    if (lines == 0)
        return 0;
    // The last line counts with its full height, the others with the skip to the next: three lines
    // at skip 20 and height 18 stand 2 * 20 + 18 = 58.
    return static_cast<int>(lines - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font);
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string joined;
    for (const std::string& line : lines) {
        if (&line != &lines.front())
            joined += '\n';
        joined += line;
    }
    return joined;
}

TextLines LayOutText(const TextBox& box, const FontAt& font)
{
    int size = std::max(1, box.fontSize);
    for (;;) {
        TTF_Font* face = font(size, box.bold);
        if (!face)
            return { { std::string(box.text) }, size, false };
        // Broken again at each size, since smaller glyphs may let more words share a line.
        TextLines laid { BreakLines(box.text, face, box.width), size, false };
        laid.fits = LinesFit(laid.lines, face, box.width, box.height);
        if (laid.fits || !box.shrinkToFit || size <= SmallestFontSize)
            return laid;
        --size;
    }
}

int OutputPointSize(const TextBox& box, const TextLines& laid, float scale, const FontAt& font)
{
    // Size 15 at scale 1.5 is 22.5 and rounds to 23; the loop below then tries 23, 22 and so on,
    // ending at 1 even if the lines still do not fit.
    int size = std::max(1, static_cast<int>(std::lround(laid.fontSize * scale)));
    if (!laid.fits)
        return size;
    for (; size > 1; --size) {
        TTF_Font* face = font(size, box.bold);
        if (!face || LinesFit(laid.lines, face, box.width * scale, box.height * scale))
            break;
    }
    return size;
}

}
