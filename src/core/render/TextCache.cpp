/*
 * Turns label text into textures and keeps one entry per owner. Find compares the wanted look with
 * the stored one and calls Rasterise when they differ; that breaks the text into lines, picks a
 * point size for the output, renders a surface and uploads it. Fonts are opened on demand and
 * shared by all entries. ForgetUnused belongs at the end of a frame, after the Find calls, because
 * it relies on the marks they leave.
 */
#include "core/render/TextCache.h"
#include "core/DebugLog.h"
#include "core/Utf8.h"
#include "core/ui/Widget.h"
#include <algorithm>
#include <cmath>
#include <iostream>

namespace brimoza {

namespace {
// Centre leaves the switch and shares the final return, which also serves a value outside the
// enum.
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
        // Makes Font return null from now on, so the failure is reported once instead of for each
        // label.
        m_fontBroken = true;
    }
}

TextCache::~TextCache()
{
    // The fonts must be closed before TTF_Quit, and members would be destroyed only after this
    // body. The textures need the renderer, which must still exist here.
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
    // Bold is a style set on the open font, so plain and bold of one size are kept as separate
    // fonts.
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

// Leaves out scale, alignment and colour, which do not affect where lines break; Rasterise
// compares these boxes to see whether old lines still fit.
TextBox TextCache::BoxOf(const Look& look)
{
    return { look.text, look.fontSize, look.bold, look.width, look.height, look.shrinkToFit };
}

SurfacePtr TextCache::Render(const Look& look, const std::string& lines, int pointSize)
{
    TTF_Font* font = Font(pointSize, look.bold);
    if (!font)
        return nullptr;
    // The alignment is a setting of the shared font, so it is set before each render, whatever the
    // last label left there.
    TTF_SetFontWrappedAlign(font, WrappedAlign(look.align));
    SDL_Color colour { look.red, look.green, look.blue, 255 };
    // A wrap width of 0 breaks only where the layout put line breaks.
    return SurfacePtr(TTF_RenderUTF8_Blended_Wrapped(font, lines.c_str(), colour, 0));
}

// No label's picture may be larger than the whole output: a text that would be is drawn smaller, and
// said so, rather than taking a picture of hundreds of megabytes.
int TextCache::WithinAScreenful(const Look& look, const std::vector<std::string>& lines, int pointSize)
{
    const double screenful = static_cast<double>(ReferenceWidth * look.scale) * (ReferenceHeight * look.scale);
    // The widest line times the height of all lines, in pixels. Without a font it is 0, which ends
    // the loop below.
    auto area = [&](int size) {
        TTF_Font* font = Font(size, look.bold);
        if (!font)
            return 0.0;
        int widest = 0;
        for (const std::string& line : lines) {
            int width = 0, height = 0;
            if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &width, &height) == 0)
                widest = std::max(widest, width);
        }
        return static_cast<double>(widest) * LinesHeight(font, lines.size());
    };
    int size = pointSize;
    // Area shrinks roughly with the square of the size, hence the root: at 100 points and four
    // times the allowed area, the next try is 100 * 0.5 - 1 = 49. The -1 makes every round
    // smaller, so the loop ends, at the smallest size if need be.
    for (double taken = area(size); taken > screenful && size > SmallestFontSize; taken = area(size))
        size = std::max(SmallestFontSize, static_cast<int>(size * std::sqrt(screenful / taken)) - 1);
    if (size < pointSize)
        Report("The text \"" + ClippedUtf8(look.text, 40) + "\" would take more than a screen at size " + std::to_string(pointSize)
            + "; it is drawn at size " + std::to_string(size));
    return size;
}

TextCache::Entry TextCache::Rasterise(const Look& look, const Entry* before)
{
    Entry entry { .look = look };
    ++m_rasterised;
    if (look.text.empty())
        return entry;
    FontAt font = [this](int pointSize, bool bold) { return Font(pointSize, bold); };
    TextBox box = BoxOf(look);
    // `before` is still intact here, since Find replaces the entry only after this returns.
    entry.laid = before && BoxOf(before->look) == box ? before->laid : LayOutText(box, font);
    std::string lines = JoinLines(entry.laid.lines);
    // Spaces alone show nothing, and the font library makes no picture of them.
    if (lines.find_first_not_of('\n') == std::string::npos)
        return entry;
    SurfacePtr surface = Render(look, lines, WithinAScreenful(look, entry.laid.lines, OutputPointSize(box, entry.laid, look.scale, font)));
    // Font has already reported this failure.
    if (m_fontBroken && !surface)
        return entry;
    if (surface)
        entry.texture.reset(SDL_CreateTextureFromSurface(m_renderer, surface.get()));
    // Reached when either the surface or the texture failed. The entry is stored without a
    // texture, so the text is not tried again until its look changes.
    if (!entry.texture) {
        Report("Cannot draw the text \"" + look.text + "\": " + SDL_GetError());
        return entry;
    }
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    // The pointer is borrowed from the entry and dies with it, when the look changes or
    // ForgetUnused drops the owner.
    entry.text = { entry.texture.get(), surface->w, surface->h };
    return entry;
}

TextCache::Text TextCache::Find(const void* owner, const Look& look)
{
    auto found = m_entries.find(owner);
    // Keyed by address, so a new label made where a freed one was gets its own texture unless it
    // looks exactly the same, in which case the old texture is right.
    if (found == m_entries.end())
        found = m_entries.emplace(owner, Rasterise(look, nullptr)).first;
    else if (!(found->second.look == look))
        found->second = Rasterise(look, &found->second);
    found->second.used = true;
    return found->second.text;
}

const TextLines* TextCache::LinesOf(const void* owner) const
{
    auto found = m_entries.find(owner);
    return found == m_entries.end() ? nullptr : &found->second.laid;
}

void TextCache::ForgetUnused()
{
    // Nothing is freed up to the cap. Above it all unused entries go at once: of 400 entries with
    // 30 in use, 30 remain.
    if (m_entries.size() > KeptTextures)
        std::erase_if(m_entries, [](const auto& entry) { return !entry.second.used; });
    // Cleared after the erase, so the marks of the frame just ended decide what stays.
    for (auto& [owner, entry] : m_entries)
        entry.used = false;
}

}
