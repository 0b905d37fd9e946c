#pragma once
// Label text, rasterised once into a texture per label and drawn from it every frame. A label's
// texture is made again only when its text, size, style, colour, box or the output's scale changes,
// and its lines are broken again only when its text, size, style or box changes (TextLayout.h);
// fades are applied when drawing. An idle screen rasterises no text at all, and the texts of a
// hidden panel are kept for when it shows again, up to a few hundred unused ones.
#include "core/render/SdlHandles.h"
#include "core/render/TextLayout.h"
#include "core/ui/Label.h"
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
        int fontSize { 0 };   // canvas units, as the label's box
        float width { 0 };    // 0 breaks lines only at line breaks
        float height { 0 };
        bool shrinkToFit { false };
        float scale { 1 };   // output pixels a canvas unit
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
    // The lines the text of `owner` was last set in, in canvas units; none before its first Find.
    const TextLines* LinesOf(const void* owner) const;
    // Ends a frame: when more textures are kept than the cap, frees those of owners that were not
    // looked up since the last call.
    void ForgetUnused();
    // How many texts were rasterised so far.
    std::size_t Rasterised() const { return m_rasterised; }

    static constexpr std::size_t KeptTextures = 384;

private:
    struct Entry {
        Look look {};
        TextLines laid {};
        TexturePtr texture {};
        Text text {};
        bool used { true };
    };

    TTF_Font* Font(int pointSize, bool bold);
    static TextBox BoxOf(const Look& look);
    SurfacePtr Render(const Look& look, const std::string& lines, int pointSize);
    int WithinAScreenful(const Look& look, const std::vector<std::string>& lines, int pointSize);
    void Report(const std::string& message);
    // `before` is what the owner showed until now, if anything: its lines serve again when only the
    // colour or the output's scale changed.
    Entry Rasterise(const Look& look, const Entry* before);

    SDL_Renderer* m_renderer;
    std::filesystem::path m_fontFile;
    DebugLog& m_log;
    bool m_ttfReady { false };
    bool m_fontBroken { false };
    std::map<std::pair<int, bool>, FontPtr> m_fonts;
    std::map<const void*, Entry> m_entries;
    std::size_t m_rasterised { 0 };
};

}
