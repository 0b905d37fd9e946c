#pragma once
// Draws a frame of the runtime: the background, the level's world through its main camera, then every
// shown widget of every shown canvas in draw order, laid out on the reference screen and letterboxed
// onto the output.
//
// A frame that would look exactly like the last one drawn is not drawn again: an idle menu then costs
// a walk over its widgets instead of a full redraw, which the software renderer cannot do cheaply
// (filling 540x960 pixels once takes it over half a millisecond).
#include "core/Colour.h"
#include "core/render/FrameChanges.h"
#include "core/render/Letterbox.h"
#include "core/render/MeshCache.h"
#include "core/render/OutputSurface.h"
#include "core/render/ShapeMesh.h"
#include "core/render/SoftwareTriangles.h"
#include "core/render/SpriteRenderer.h"
#include "core/render/TextCache.h"
#include "core/ui/Image.h"
#include "core/ui/Label.h"
#include <SDL.h>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace brimoza {

class Runtime;
class Entity;

// The game's night blue, under everything the canvases draw.
inline constexpr Colour DefaultBackground = Colour::FromBytes(24, 28, 58);

class Renderer {
public:
    // Draws through `target`, which must outlive this renderer, whose output has `pixelFormat`.
    explicit Renderer(SDL_Renderer* target, Uint32 pixelFormat = SDL_PIXELFORMAT_ARGB8888);
    // Draws through a software renderer made over `output`; both must outlive this renderer.
    Renderer(SDL_Renderer* software, SDL_Surface& output);

    Colour background { DefaultBackground };

    // Draws the frame without presenting it, unless it would look like the last one drawn: then it
    // draws nothing and returns false, and the output still shows that frame. Only the parts of the
    // output that changed are drawn again; the rest keeps what the last frame left there.
    bool Draw(Runtime& runtime);
    // The parts of the output the last Draw that returned true changed, in output pixels: all a
    // window needs to send to the screen.
    const std::vector<SDL_Rect>& ChangedAreas() const { return m_changed.Areas(); }
    // The output lost its pixels (a window uncovered, a back buffer swapped): draw the next frame.
    void Invalidate() { m_haveDrawn = false; }

    // Where an output pixel (a mouse or finger position) lies on the reference screen.
    Vec2 ToReference(Vec2 outputPixel) const;
    Letterbox CurrentLetterbox() const;
    // How many label texts were rasterised so far (a still screen and a panel shown again make none).
    std::size_t TextsRasterised() const { return m_text ? m_text->Rasterised() : 0; }
    // How many frames were drawn over the layer kept under a see-through cover fading over the screen.
    std::size_t FramesOverVeil() const { return m_framesOverVeil; }

private:
    // What one widget puts on the screen, in reference pixels: its size before its object's scale.
    struct Item {
        const Label* label { nullptr };   // none: an image
        Sprite sprite {};
        Vec2 centre {};
        Vec2 scale {};
        float rotation { 0 };
        Vec2 size {};
        Colour colour {};   // with the widget's effective alpha, and dimmed for a button that cannot be pressed
        Image::Fill fill { Image::Fill::None };
        float fillAmount { 1 };
        std::string text {};
        int fontSize { 0 };
        Label::Align align { Label::Align::Centre };
        bool bold { false };
        bool shrinkToFit { false };
        bool operator==(const Item&) const = default;
    };

    // What a component draws on a canvas, found by a cast once for each kind of component and then
    // by its type alone: a cast that fails compares type names, and each frame asks this of every
    // component of every shown widget.
    enum class CanvasPart : std::uint8_t {
        None,
        Image,
        Button,
        Label
    };
    CanvasPart PartOf(const Component& component);

    void Collect(Runtime& runtime);
    void CollectWorld(const Runtime& runtime);
    Item& NextItem(const Entity& owner, Vec2 size, Colour colour);
    Item& NextItem(Vec2 centre, Vec2 scale, float rotation, Vec2 size, Colour colour);
    // A label's text as rasterised, and where it goes on the output.
    struct LabelPlace {
        TextCache::Text text {};
        SDL_FRect destination {};
        SDL_FPoint pivot {};
        Uint8 alpha { 255 };
    };

    static bool SpansScreen(const Item& item);
    static bool CoversScreen(const Item& item);
    static bool IsVeil(const Item& item);
    // True when something opaque covers the whole screen: what lay under it is gone from the list.
    bool DropCoveredItems();
    static SDL_Rect CanvasRect(const Letterbox& letterbox);
    void PlaceItems(const Letterbox& letterbox);
    LabelPlace PlaceLabel(const Item& item, const Letterbox& letterbox);
    void DrawBars(const SDL_Rect& canvas);
    void Repaint(const SDL_Rect& area, bool covered, const Letterbox& letterbox, std::size_t under, std::size_t to);
    bool RepaintOverVeil(const SDL_Rect& canvas, bool covered, const Letterbox& letterbox, std::size_t under);
    void DrawItems(const SDL_Rect& area, const Letterbox& letterbox, std::size_t from, std::size_t to);
    std::size_t KeepBase(const SDL_Rect& canvas, bool covered, const Letterbox& letterbox);
    bool MakeLayer(TexturePtr& layer);
    void DrawImage(const Item& item, const Letterbox& letterbox, const SDL_Rect& area);
    static SDL_Color ShapeColour(const Item& item, std::size_t shape);
    // What an item that is one upright box draws, as DrawImage fills it; none for any other item.
    struct FilledBox {
        SDL_Rect rect;
        SDL_Color colour;
    };
    std::optional<FilledBox> PlainBox(const Item& item, const Letterbox& letterbox);
    void DrawLabel(const Item& item, const LabelPlace& place);

    SDL_Renderer* m_target;
    Uint32 m_pixelFormat;
    std::uint64_t m_runtimeId { 0 };
    std::unique_ptr<TextCache> m_text;
    // Items are reused from frame to frame so that a steady frame allocates nothing.
    std::vector<Item> m_items;
    std::size_t m_itemCount { 0 };
    std::vector<Item> m_drawnItems;
    // Where each item of m_items and m_drawnItems lies on the output; labels' placing, this frame.
    std::vector<SDL_Rect> m_bounds;
    std::vector<SDL_Rect> m_drawnBounds;
    std::vector<LabelPlace> m_labels;
    FrameChanges m_changed;
    // The base layer: the first m_baseCount items, drawn as m_baseItems were; and how many bottom
    // items stayed the same in the last frame drawn.
    TexturePtr m_base;
    std::vector<Item> m_baseItems;
    std::size_t m_baseCount { 0 };
    std::size_t m_steadyCount { 0 };
    // The veiled layer: what lies under the see-through cover over the whole screen, as m_veiledItems
    // (none when it must be drawn afresh) drew it.
    SurfacePtr m_veiled;
    std::vector<Item> m_veiledItems;
    std::vector<SDL_Rect> m_veiledBounds;
    FrameChanges m_veilChanges;
    std::size_t m_framesOverVeil { 0 };
    std::vector<WorldSprite> m_world;
    std::vector<std::pair<const std::type_info*, CanvasPart>> m_parts;
    bool m_haveDrawn { false };
    Letterbox m_drawnLetterbox;
    Colour m_drawnBackground;
    MeshCache m_meshes;
    Mesh m_clipped;
    OutputSurface m_output;
    SoftwareTriangles m_triangles;
    MeshScratch m_meshScratch;
};

}
