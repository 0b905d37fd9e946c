#pragma once
// Measures a label's text as the renderer lays it out: in the game's font at the label's size, bold
// or not, wrapped at the label's width. A text fits when its lines fit the label's height and no
// word is wider than the label (a longer word would be broken or cut).
#include <SDL_ttf.h>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace brimoza::testing {

class TextFit {
public:
    explicit TextFit(std::filesystem::path font)
        : m_font(std::move(font))
    {
        if (TTF_Init() != 0)
            throw std::runtime_error(std::string("cannot start the font library: ") + TTF_GetError());
    }
    ~TextFit()
    {
        m_fonts.clear();
        TTF_Quit();
    }
    TextFit(const TextFit&) = delete;
    TextFit& operator=(const TextFit&) = delete;

    // Why `text` does not fit a box of `width` x `height` at `pointSize`; nothing when it fits.
    std::optional<std::string> Problem(const std::string& text, int pointSize, bool bold, float width, float height)
    {
        TTF_Font* font = Font(pointSize, bold);
        std::istringstream words(text);
        for (std::string word; words >> word;) {
            int w = 0, h = 0;
            TTF_SizeUTF8(font, word.c_str(), &w, &h);
            if (w > width)
                return "the word \"" + word + "\" is " + std::to_string(w) + " px wide in a box " + std::to_string(int(width)) + " px wide";
        }
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
            TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color { 255, 255, 255, 255 }, static_cast<Uint32>(width)), SDL_FreeSurface);
        if (!surface)
            return std::string("cannot lay out the text: ") + TTF_GetError();
        if (surface->h > height)
            return "its lines are " + std::to_string(surface->h) + " px high in a box " + std::to_string(int(height)) + " px high";
        return std::nullopt;
    }

private:
    TTF_Font* Font(int pointSize, bool bold)
    {
        auto& font = m_fonts[{ pointSize, bold }];
        if (!font) {
            font.reset(TTF_OpenFont(m_font.c_str(), pointSize));
            if (!font)
                throw std::runtime_error("cannot open the font " + m_font.string());
            if (bold)
                TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
        }
        return font.get();
    }

    struct CloseFont {
        void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    };
    std::filesystem::path m_font;
    std::map<std::pair<int, bool>, std::unique_ptr<TTF_Font, CloseFont>> m_fonts;
};

}
