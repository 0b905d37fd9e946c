#pragma once
// Sets a label's text as the renderer does on an output of a given size, through the renderer's own
// text cache, and tells whether it fits: every word whole on a line, no line wider than the label
// and the lines no taller than it, in the output's pixels.
#include "core/DebugLog.h"
#include "core/render/Letterbox.h"
#include "core/render/SdlHandles.h"
#include "core/render/TextCache.h"
#include "core/ui/Label.h"
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace brimoza::testing {

struct OutputSize {
    int width;
    int height;
};

// Phones 360, 390 and 412 CSS px across and a tablet, each at pixel ratio 1 and at the ratio such a
// device draws its browser at (3, 3, 2.625 and 2): the canvas comes out at two thirds of its size up
// to more than twice it.
inline constexpr OutputSize PhoneOutputs[] = { { 360, 640 }, { 390, 844 }, { 412, 915 }, { 768, 1024 }, { 1080, 1920 }, { 1170, 2532 },
    { 1082, 2402 }, { 1536, 2048 } };

inline std::string NameOf(OutputSize output) { return std::to_string(output.width) + "x" + std::to_string(output.height); }

inline std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

class TextFit {
public:
    TextFit(const std::filesystem::path& font, DebugLog& log, OutputSize output)
        : m_scale(Letterbox::Fit(output.width, output.height).scale)
        , m_surface(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888))
        , m_software(m_surface ? SDL_CreateSoftwareRenderer(m_surface.get()) : nullptr)
    {
        if (!m_software)
            throw std::runtime_error(std::string("cannot start the software renderer: ") + SDL_GetError());
        m_cache.emplace(m_software.get(), font, log);
    }
    ~TextFit() { m_cache.reset(); }
    TextFit(const TextFit&) = delete;
    TextFit& operator=(const TextFit&) = delete;

    // Why `label`, showing `text`, does not fit; nothing when it fits.
    std::optional<std::string> Problem(const Label& label, const std::string& text)
    {
        TextCache::Look look { .text = text,
            .fontSize = label.fontSize,
            .width = label.width,
            .height = label.height,
            .shrinkToFit = label.shrinkToFit,
            .scale = m_scale,
            .align = label.align,
            .bold = label.bold };
        TextCache::Text drawn = m_cache->Find(&label, look);
        const TextLines* laid = m_cache->LinesOf(&label);
        if (!drawn.texture || !laid)
            return std::string("it is not drawn");
        m_lines = laid->lines;
        std::vector<std::string> onLines;
        for (const std::string& line : laid->lines)
            for (const std::string& word : Words(line))
                onLines.push_back(word);
        if (onLines != Words(text))
            return "it is set as \"" + JoinLines(laid->lines) + "\", a word split or lost";
        if (drawn.width > label.width * m_scale)
            return "its widest line is " + std::to_string(drawn.width) + " px in a box " + std::to_string(label.width * m_scale) + " px wide";
        if (drawn.height > label.height * m_scale)
            return "its lines are " + std::to_string(drawn.height) + " px high in a box " + std::to_string(label.height * m_scale) + " px high";
        return std::nullopt;
    }
    // The lines of the text last asked about.
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    float m_scale;
    SurfacePtr m_surface;
    RendererPtr m_software;
    std::optional<TextCache> m_cache;
    std::vector<std::string> m_lines;
};

}
