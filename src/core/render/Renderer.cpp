#include "core/render/Renderer.h"
#include "core/Runtime.h"
#include "core/render/Camera.h"
#include "core/ui/Button.h"
#include "core/ui/DrawOrder.h"
#include <algorithm>
#include <cmath>
#include <numbers>

namespace brimoza {

namespace {
// A button that cannot be pressed shows greyed and see-through.
constexpr float DimmedShade = 0.78f;
constexpr float DimmedAlpha = 0.5f;
// A widget this faded draws nothing, so an overlay at rest costs no blending.
constexpr float InvisibleAlpha = 1 / 512.0f;

Uint8 Byte(float channel) { return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255)); }

SDL_Color ToSdl(Colour colour) { return { Byte(colour.r), Byte(colour.g), Byte(colour.b), Byte(colour.a) }; }

// How a widget's unit square lands on the output: centre, and its axes scaled and turned.
struct Placement {
    Vec2 centre;
    Vec2 xAxis;   // output pixels per unit along the sprite's x
    Vec2 yAxis;   // output pixels per unit along the sprite's y (up)

    static Placement Of(Vec2 centre, Vec2 size, float rotation, const Letterbox& letterbox)
    {
        float radians = rotation * std::numbers::pi_v<float> / 180;
        float c = std::cos(radians), s = std::sin(radians);
        float w = size.x * letterbox.scale, h = size.y * letterbox.scale;
        // Counter-clockwise on a screen whose y points down.
        return { letterbox.ToOutput(centre), { c * w, -s * w }, { -s * h, -c * h } };
    }
    Vec2 PixelsPerUnit() const { return { xAxis.Length(), yAxis.Length() }; }
    bool IsUpright() const { return std::fabs(xAxis.y) < 1e-3f && std::fabs(yAxis.x) < 1e-3f; }
    SDL_FPoint Map(Vec2 unit) const
    {
        return { centre.x + xAxis.x * unit.x + yAxis.x * unit.y, centre.y + xAxis.y * unit.x + yAxis.y * unit.y };
    }
};

void DrawBoxes(SDL_Renderer* target, const Mesh& mesh, const Placement& placement)
{
    for (const Box& box : mesh.boxes) {
        SDL_FPoint a = placement.Map(box.min), b = placement.Map(box.max);
        // Whole-pixel edges, so that boxes sharing an edge neither gap nor overlap.
        float left = std::round(std::min(a.x, b.x)), top = std::round(std::min(a.y, b.y));
        SDL_FRect rect { left, top, std::round(std::max(a.x, b.x)) - left, std::round(std::max(a.y, b.y)) - top };
        SDL_RenderFillRectF(target, &rect);
    }
}

void DrawMesh(SDL_Renderer* target, const Mesh& mesh, const Placement& placement, SDL_Color colour, std::vector<SDL_Vertex>& vertices)
{
    if (colour.a == 0)
        return;
    // Opaque shapes skip blending, which the software renderer does at a real cost.
    SDL_SetRenderDrawBlendMode(target, colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(target, colour.r, colour.g, colour.b, colour.a);
    DrawBoxes(target, mesh, placement);
    // The software renderer merges two consecutive triangles that share an edge into a rectangle when
    // it thinks they make one, and misjudges the thin slivers of a convex outline. Every other triangle
    // first, then the rest: neighbours in a strip or fan are then never consecutive.
    vertices.clear();
    std::size_t triangles = mesh.indices.size() / 3;
    for (std::size_t parity : { 0u, 1u })
        for (std::size_t triangle = parity; triangle < triangles; triangle += 2)
            for (std::size_t corner = 0; corner < 3; ++corner)
                vertices.push_back({ placement.Map(mesh.points[mesh.indices[triangle * 3 + corner]]), colour, {} });
    if (!vertices.empty())
        SDL_RenderGeometry(target, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

const std::vector<Shape>& PlainRectangle()
{
    static const std::vector<Shape> shapes { Shape {} };
    return shapes;
}

// A plain opaque rectangle with no fill cut, upright, over the whole reference screen: nothing drawn
// before it can show.
bool IsOpaqueRectangle(const Sprite& sprite)
{
    if (!sprite)
        return true;
    if (sprite->shapes.size() != 1)
        return false;
    const Shape& shape = sprite->shapes.front();
    return shape.kind == Shape::Kind::Rectangle && shape.centre.x == 0 && shape.centre.y == 0 && shape.size.x >= 1
        && shape.size.y >= 1 && Byte(shape.colour.a) == 255;
}

Colour Tint(const Image& image)
{
    Colour tint = image.colour.WithAlpha(image.EffectiveAlpha());
    if (const auto* button = dynamic_cast<const Button*>(&image); button && !button->interactable)
        tint = { tint.r * DimmedShade, tint.g * DimmedShade, tint.b * DimmedShade, tint.a * DimmedAlpha };
    return tint;
}
}

Renderer::Renderer(SDL_Renderer* target)
    : m_target(target)
{
}

Letterbox Renderer::CurrentLetterbox() const
{
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(m_target, &width, &height);
    return Letterbox::Fit(width, height);
}

Vec2 Renderer::ToReference(Vec2 outputPixel) const { return CurrentLetterbox().ToReference(outputPixel); }

bool Renderer::Draw(Runtime& runtime)
{
    if (runtime.Id() != m_runtimeId || !m_text) {
        m_runtimeId = runtime.Id();
        m_text = std::make_unique<TextCache>(m_target, runtime.AssetPath("fonts/DejaVuSans.ttf"), runtime.Log());
        m_haveDrawn = false;
    }
    Letterbox letterbox = CurrentLetterbox();
    Collect(runtime);
    bool covered = DropCoveredItems();
    if (m_haveDrawn && letterbox == m_drawnLetterbox && background == m_drawnBackground && m_items == m_drawnItems)
        return false;
    DrawBackground(letterbox, covered);
    for (const Item& item : m_items) {
        if (item.label)
            DrawLabel(item, letterbox);
        else
            DrawImage(item, letterbox);
    }
    m_text->ForgetUnused();
    std::swap(m_items, m_drawnItems);
    m_haveDrawn = true;
    m_drawnLetterbox = letterbox;
    m_drawnBackground = background;
    return true;
}

Renderer::Item& Renderer::NextItem(const Entity& owner, Vec2 size, Colour colour)
{
    return NextItem(owner.WorldPosition().XY(), owner.WorldScale(), owner.WorldRotation(), size, colour);
}

Renderer::Item& Renderer::NextItem(Vec2 centre, Vec2 scale, float rotation, Vec2 size, Colour colour)
{
    if (m_itemCount == m_items.size())
        m_items.emplace_back();
    Item& item = m_items[m_itemCount++];
    // Every field is set afresh: a reused slot compared with the last frame must hold nothing stale,
    // or a steady screen never counts as unchanged. The text keeps its buffer.
    item.label = nullptr;
    item.sprite.reset();
    item.centre = centre;
    item.scale = scale;
    item.rotation = rotation;
    item.size = size;
    item.colour = colour;
    item.fill = Image::Fill::None;
    item.fillAmount = 1;
    item.text.clear();
    item.fontSize = 0;
    item.align = Label::Align::Centre;
    item.bold = false;
    item.shrinkToFit = false;
    return item;
}

// The level's world lies under every canvas. Its sprites are mapped through the main camera onto the
// reference screen and then drawn like images, so a moving sprite also counts as a change of frame.
void Renderer::CollectWorld(const Runtime& runtime)
{
    const Camera* camera = MainCamera(runtime);
    if (!camera)
        return;
    CollectWorldSprites(runtime, m_world);
    float pixels = camera->PixelsPerUnit();
    for (const WorldSprite& sprite : m_world) {
        if (sprite.colour.a < InvisibleAlpha)
            continue;
        Item& item = NextItem(sprite.onCamera ? camera->WorldToScreen(sprite.centre) : camera->DrawnAt(sprite.centre), { 1, 1 }, sprite.rotation,
            sprite.size * pixels, sprite.colour);
        item.sprite = sprite.sprite;
    }
}

void Renderer::Collect(Runtime& runtime)
{
    m_itemCount = 0;
    CollectWorld(runtime);
    // An object's images go under its labels: an image on a label's own object is its backing.
    ForEachInDrawOrder(runtime, [&](Entity& entity) {
        for (const auto& component : entity.Components())
            if (const auto* image = dynamic_cast<const Image*>(component.get())) {
                Colour tint = Tint(*image);
                if (tint.a < InvisibleAlpha)
                    continue;
                Item& item = NextItem(entity, { image->width, image->height }, tint);
                item.sprite = image->sprite;
                item.fill = image->fill;
                item.fillAmount = image->fillAmount;
            }
        for (const auto& component : entity.Components())
            if (const auto* label = dynamic_cast<const Label*>(component.get())) {
                float alpha = label->EffectiveAlpha();
                if (label->text.empty() || alpha < InvisibleAlpha)
                    continue;
                Item& item = NextItem(entity, { label->width, label->height }, label->colour.WithAlpha(alpha));
                item.label = label;
                item.text = label->text;
                item.fontSize = label->fontSize;
                item.align = label->align;
                item.bold = label->bold;
                item.shrinkToFit = label->shrinkToFit;
            }
    });
    m_items.resize(m_itemCount);
}

bool Renderer::CoversScreen(const Item& item)
{
    Vec2 half { std::fabs(item.size.x * item.scale.x) / 2, std::fabs(item.size.y * item.scale.y) / 2 };
    return !item.label && item.rotation == 0 && Byte(item.colour.a) == 255 && IsOpaqueRectangle(item.sprite)
        && (item.fill == Image::Fill::None || item.fillAmount >= 1) && item.centre.x - half.x <= 0 && item.centre.y - half.y <= 0
        && item.centre.x + half.x >= ReferenceWidth && item.centre.y + half.y >= ReferenceHeight;
}

// What lies under a full-screen cover (the level's backdrop, the menu's background, an overlay) is
// neither drawn nor compared: a spinner turning under the menu then leaves the screen still.
bool Renderer::DropCoveredItems()
{
    for (std::size_t i = m_items.size(); i-- > 0;)
        if (CoversScreen(m_items[i])) {
            m_items.erase(m_items.begin(), m_items.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    return false;
}

void Renderer::DrawBackground(const Letterbox& letterbox, bool covered)
{
    SDL_Rect canvas { static_cast<int>(letterbox.offset.x), static_cast<int>(letterbox.offset.y),
        static_cast<int>(std::lround(ReferenceWidth * letterbox.scale)), static_cast<int>(std::lround(ReferenceHeight * letterbox.scale)) };
    SDL_RenderSetClipRect(m_target, nullptr);
    SDL_SetRenderDrawBlendMode(m_target, SDL_BLENDMODE_NONE);
    if (canvas.x > 0 || canvas.y > 0) {
        SDL_SetRenderDrawColor(m_target, 0, 0, 0, 255);
        SDL_RenderClear(m_target);
    }
    if (!covered) {
        SDL_Color colour = ToSdl(background);
        SDL_SetRenderDrawColor(m_target, colour.r, colour.g, colour.b, 255);
        SDL_RenderFillRect(m_target, &canvas);
    }
    // Nothing a widget draws past the reference screen's edge may spill into the bars.
    SDL_RenderSetClipRect(m_target, &canvas);
}

void Renderer::DrawImage(const Item& item, const Letterbox& letterbox)
{
    Placement placement = Placement::Of(item.centre, { item.size.x * item.scale.x, item.size.y * item.scale.y }, item.rotation, letterbox);
    const std::vector<Shape>& shapes = item.sprite ? item.sprite->shapes : PlainRectangle();
    for (const Shape& shape : shapes) {
        m_shape.Clear();
        AppendShape(shape, placement.PixelsPerUnit(), m_shape);
        ClipToFill(m_shape, item.fill, item.fillAmount, m_clipped);
        if (!placement.IsUpright())
            m_clipped.TurnBoxesIntoTriangles();
        Colour colour { shape.colour.r * item.colour.r, shape.colour.g * item.colour.g, shape.colour.b * item.colour.b, shape.colour.a * item.colour.a };
        DrawMesh(m_target, m_clipped, placement, ToSdl(colour), m_vertices);
    }
}

void Renderer::DrawLabel(const Item& item, const Letterbox& letterbox)
{
    SDL_Color colour = ToSdl(item.colour);
    // Rasterised at the canvas scale only: a label growing with a pop animation stretches its texture
    // rather than rasterising every frame.
    TextCache::Look look { .text = item.text,
        .pointSize = std::max(1, static_cast<int>(std::lround(item.fontSize * letterbox.scale))),
        .wrapWidth = std::max(0, static_cast<int>(std::lround(item.size.x * letterbox.scale))),
        .fitHeight = item.shrinkToFit ? std::max(1, static_cast<int>(std::lround(item.size.y * letterbox.scale))) : 0,
        .align = item.align,
        .bold = item.bold,
        .red = colour.r,
        .green = colour.g,
        .blue = colour.b };
    TextCache::Text text = m_text->Find(item.label, look);
    if (!text.texture)
        return;
    Vec2 centre = letterbox.ToOutput(item.centre);
    float boxWidth = item.size.x * item.scale.x * letterbox.scale;
    float width = text.width * item.scale.x, height = text.height * item.scale.y;
    float left = centre.x - width / 2;
    if (item.align == Label::Align::Left)
        left = centre.x - boxWidth / 2;
    else if (item.align == Label::Align::Right)
        left = centre.x + boxWidth / 2 - width;
    // Whole pixels keep the glyphs as sharp as they were rasterised.
    SDL_FRect destination { std::round(left), std::round(centre.y - height / 2), width, height };
    SDL_SetTextureAlphaMod(text.texture, colour.a);
    if (item.rotation == 0) {
        SDL_RenderCopyF(m_target, text.texture, nullptr, &destination);
        return;
    }
    SDL_FPoint pivot { centre.x - destination.x, centre.y - destination.y };
    SDL_RenderCopyExF(m_target, text.texture, nullptr, &destination, -item.rotation, &pivot, SDL_FLIP_NONE);
}

}
