/*
 * Turns label text into textures with SDL_ttf and keeps one entry per owner, so an unchanged label
 * costs a map lookup. Find compares the wanted look with the stored one and on a difference calls
 * Rasterise, which gets a surface from Render, which in turn gets its font from Font. Once a font
 * fails to open, m_fontBroken stays set and newly rasterised texts have no texture. ForgetUnused
 * ends the round of lookups that Find has marked.
 */
#include "core/render/TextCache.h"
#include "core/DebugLog.h"
#include <algorithm>
#include <iostream>

namespace brimoza {

namespace {
int WrappedAlign(Label::Align align)
{
    switch (align) {
    case Label::Align::Left:
        return TTF_WRAPPED_ALIGN_LEFT;
    case Label::Align::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    case Label::Align::Centre:
        break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}
}

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile, DebugLog& log)
    : m_renderer(renderer)
    , m_fontFile(std::move(fontFile))
    , m_log(log)
{
    m_ttfReady = TTF_Init() == 0;
    if (!m_ttfReady) {
        Report(std::string("Cannot start the font library (") + TTF_GetError() + "): text will not be drawn");
        m_fontBroken = true;
    }
}

TextCache::~TextCache()
{
    // Fonts must be closed before TTF_Quit, and members would be destroyed only after this body.
    m_entries.clear();
    m_fonts.clear();
    if (m_ttfReady)
        TTF_Quit();
}

void TextCache::Report(const std::string& message)
{
    m_log.Write(message);
    std::cerr << message << '\n';
}

TTF_Font* TextCache::Font(int pointSize, bool bold)
{
    if (m_fontBroken)
        return nullptr;
    // Bold is part of the key because the style is set on the font object itself.
    FontPtr& font = m_fonts[{ pointSize, bold }];
    if (font)
        return font.get();
    font.reset(TTF_OpenFont(m_fontFile.c_str(), pointSize));
    if (!font) {
        Report("Cannot open the font " + m_fontFile.string() + " (" + TTF_GetError() + "): text will not be drawn");
        // Stops every later attempt at any size, so the failure is reported once.
        m_fontBroken = true;
        return nullptr;
    }
    if (bold)
        TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
    return font.get();
}

SurfacePtr TextCache::Render(const Look& look, int pointSize)
{
    TTF_Font* font = Font(pointSize, look.bold);
    if (!font)
        return nullptr;
    // The alignment is state of the shared font, so it is set again before each rendering.
    TTF_SetFontWrappedAlign(font, WrappedAlign(look.align));
    SDL_Color colour { look.red, look.green, look.blue, 255 };
    return SurfacePtr(TTF_RenderUTF8_Blended_Wrapped(font, look.text.c_str(), colour, static_cast<Uint32>(look.wrapWidth)));
}

TextCache::Entry TextCache::Rasterise(const Look& look)
{
    Entry entry { .look = look };
    ++m_rasterised;
    if (look.text.empty())
        return entry;
    SurfacePtr surface = Render(look, look.pointSize);
    // A few steps down in size are enough for any caption; each is paid once, when the text changes.
    constexpr int SmallestSize = 6;
    for (int size = look.pointSize; surface && look.fitHeight > 0 && size > SmallestSize;) {
        bool fits = surface->h <= look.fitHeight && (look.wrapWidth == 0 || surface->w <= look.wrapWidth);
        if (fits)
            break;
        // Integer division still shrinks every step: 20 gives 18, 16, 14, 12, 10, 9, 8, 7, 6. At 6
        // the loop ends whether or not the text fits.
        size = std::max(SmallestSize, size * 9 / 10);
        surface = Render(look, size);
    }
    // Font has already reported this failure.
    if (m_fontBroken && !surface)
        return entry;
    if (surface)
        entry.texture.reset(SDL_CreateTextureFromSurface(m_renderer, surface.get()));
    if (!entry.texture) {
        Report("Cannot draw the text \"" + look.text + "\": " + SDL_GetError());
        return entry;
    }
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    // A borrowed pointer: it holds only while the entry keeps its texture.
    entry.text = { entry.texture.get(), surface->w, surface->h };
    return entry;
}

TextCache::Text TextCache::Find(const void* owner, const Look& look)
{
    auto found = m_entries.find(owner);
    // Keyed by address, so a new label made where a freed one was gets its own texture unless it
    // looks exactly the same, in which case the old texture is right.
    if (found == m_entries.end() || !(found->second.look == look))
        found = m_entries.insert_or_assign(owner, Rasterise(look)).first;
    // Marks the entry as looked up, which spares it in the next ForgetUnused.
    found->second.used = true;
    return found->second.text;
}

void TextCache::ForgetUnused()
{
    if (m_entries.size() > KeptTextures)
        std::erase_if(m_entries, [](const auto& entry) { return !entry.second.used; });
    // Marks are cleared even below the cap, so they speak only for lookups since the last call.
    for (auto& [owner, entry] : m_entries)
        entry.used = false;
}

}
