#pragma once
// Label text, rasterised once into a texture per label and drawn from it every frame. A label's
// texture is made again only when its text, size, style, colour or wrap width changes; fades are
// applied when drawing. An idle screen rasterises no text at all, and the texts of a hidden panel
// are kept for when it shows again, up to a few hundred unused ones.
#include "core/render/SdlHandles.h"
#include "core/ui/Label.h"
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace brimoza {

class DebugLog;

class TextCache {
public:
    struct Look {
        std::string text;
        int pointSize { 0 };   // output pixels
        int wrapWidth { 0 };   // output pixels; 0 breaks lines only at line breaks
        // Output pixels; when set, the text is made smaller until it is no taller than this and no
        // wider than the wrap width.
        int fitHeight { 0 };
        Label::Align align { Label::Align::Centre };
        bool bold { false };
        // The colour is rasterised in: tinting a texture while drawing is several times slower in the
        // software renderer than a plain copy.
        Uint8 red { 255 }, green { 255 }, blue { 255 };
        bool operator==(const Look&) const = default;
    };
    struct Text {
        SDL_Texture* texture { nullptr };
        int width { 0 };
        int height { 0 };
    };

    TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile, DebugLog& log);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The text of `owner` (a label) as it looks now; no texture when the font cannot be had.
    Text Find(const void* owner, const Look& look);
    // Ends a frame: when more textures are kept than the cap, frees those of owners that were not
    // looked up since the last call.
    void ForgetUnused();
    // How many texts were rasterised so far.
    std::size_t Rasterised() const { return m_rasterised; }
    // The most pixels one label's text may take: a screenful of the output, which no label that can
    // be read needs. A larger one is drawn smaller.
    std::uint64_t MostPixels() const { return m_mostPixels; }

    static constexpr std::size_t KeptTextures = 384;

private:
    struct Entry {
        Look look {};
        TexturePtr texture {};
        Text text {};
        bool used { true };
    };

    struct Footprint {
        std::uint64_t atMost { 0 };    // pixels, allowing for lines that wrap early
        std::uint64_t atLeast { 0 };
    };

    TTF_Font* Font(int pointSize, bool bold);
    Footprint Measure(const Look& look, int pointSize);
    int SizeWithinBudget(const Look& look, int pointSize);
    SurfacePtr Render(const Look& look, int pointSize);
    void Report(const std::string& message);
    Entry Rasterise(const Look& look);

    SDL_Renderer* m_renderer;
    std::filesystem::path m_fontFile;
    DebugLog& m_log;
    bool m_ttfReady { false };
    bool m_fontBroken { false };
    std::map<std::pair<int, bool>, FontPtr> m_fonts;
    std::map<const void*, Entry> m_entries;
    std::size_t m_rasterised { 0 };
    std::uint64_t m_mostPixels { 0 };
};

}
