#include "core/render/TextCache.h"
#include "core/DebugLog.h"
#include "core/Utf8.h"
#include <algorithm>
#include <cmath>
#include <iostream>
#include <string_view>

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
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &width, &height) != 0)
        width = height = 0;
    // Never less than the canvas itself, so that a small window still draws every label it can show.
    constexpr std::uint64_t CanvasPixels = 540 * 960;
    m_mostPixels = std::max<std::uint64_t>(CanvasPixels, static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height));
    m_ttfReady = TTF_Init() == 0;
    if (!m_ttfReady) {
        Report(std::string("Cannot start the font library (") + TTF_GetError() + "): text will not be drawn");
        m_fontBroken = true;
    }
}

TextCache::~TextCache()
{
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
    FontPtr& font = m_fonts[{ pointSize, bold }];
    if (font)
        return font.get();
    font.reset(TTF_OpenFont(m_fontFile.c_str(), pointSize));
    if (!font) {
        Report("Cannot open the font " + m_fontFile.string() + " (" + TTF_GetError() + "): text will not be drawn");
        m_fontBroken = true;
        return nullptr;
    }
    if (bold)
        TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
    return font.get();
}

// Measured line by line without rasterising anything: a text as wide as its lines laid end to end,
// wrapped into lines of the wrap width.
TextCache::Footprint TextCache::Measure(const Look& look, int pointSize)
{
    TTF_Font* font = Font(pointSize, look.bold);
    if (!font)
        return {};
    std::uint64_t widest = 0, lines = 0, total = 0;
    std::string_view text = look.text;
    while (true) {
        std::size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        int width = 0, height = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &width, &height) != 0)
            width = 0;
        auto span = static_cast<std::uint64_t>(std::max(0, width));
        total += span;
        if (look.wrapWidth > 0 && span > static_cast<std::uint64_t>(look.wrapWidth)) {
            auto wrap = static_cast<std::uint64_t>(look.wrapWidth);
            // A line broken between words may end well short of the wrap width: twice as many.
            lines += 2 * (span / wrap) + 1;
            widest = std::max(widest, wrap);
        } else {
            lines += 1;
            widest = std::max(widest, span);
        }
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    auto lineHeight = static_cast<std::uint64_t>(std::max(1, TTF_FontLineSkip(font)));
    return { widest * lines * lineHeight, total * lineHeight / 2 };
}

// The size to start from: the label's own, or smaller when the text would take more than a screenful.
int TextCache::SizeWithinBudget(const Look& look, int pointSize)
{
    constexpr int SmallestSize = 6;
    int size = pointSize;
    for (Footprint footprint = Measure(look, size); footprint.atMost > m_mostPixels && size > SmallestSize;
         footprint = Measure(look, size))
        size = std::max(SmallestSize, static_cast<int>(size * std::sqrt(static_cast<double>(m_mostPixels) / footprint.atMost)) - 1);
    if (size < pointSize)
        Report("The text \"" + ClippedUtf8(look.text, 40) + "\" would take more than a screen at size " + std::to_string(pointSize)
            + "; it is drawn at size " + std::to_string(size));
    return size;
}

SurfacePtr TextCache::Render(const Look& look, int pointSize)
{
    TTF_Font* font = Font(pointSize, look.bold);
    if (!font)
        return nullptr;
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
    int size = SizeWithinBudget(look, look.pointSize);
    SurfacePtr surface = Render(look, size);
    // A few steps down in size are enough for any caption; each is paid once, when the text changes.
    // A size at which the text could not fit in its box even packed edge to edge is not rasterised.
    constexpr int SmallestSize = 6;
    auto box = static_cast<std::uint64_t>(std::max(0, look.wrapWidth)) * static_cast<std::uint64_t>(std::max(0, look.fitHeight));
    while (surface && look.fitHeight > 0 && size > SmallestSize) {
        bool fits = surface->h <= look.fitHeight && (look.wrapWidth == 0 || surface->w <= look.wrapWidth);
        if (fits)
            break;
        size = std::max(SmallestSize, size * 9 / 10);
        while (look.wrapWidth > 0 && size > SmallestSize && Measure(look, size).atLeast > box)
            size = std::max(SmallestSize, size * 9 / 10);
        surface = Render(look, size);
    }
    if (m_fontBroken && !surface)
        return entry;
    if (surface)
        entry.texture.reset(SDL_CreateTextureFromSurface(m_renderer, surface.get()));
    if (!entry.texture) {
        Report("Cannot draw the text \"" + look.text + "\": " + SDL_GetError());
        return entry;
    }
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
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
    found->second.used = true;
    return found->second.text;
}

void TextCache::ForgetUnused()
{
    if (m_entries.size() > KeptTextures)
        std::erase_if(m_entries, [](const auto& entry) { return !entry.second.used; });
    for (auto& [owner, entry] : m_entries)
        entry.used = false;
}

}
