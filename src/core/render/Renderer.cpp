#include "core/render/Renderer.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/Utf8.h"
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
constexpr std::size_t MostDrawnCharacters = 2000;
// Past this fraction of the screen changed under a veil since the veiled layer was kept, the whole
// layer is drawn again in one go.
constexpr long long MostVeiledChange = 2;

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

bool Touches(const SDL_FRect& shape, const SDL_Rect& area)
{
    return shape.x <= area.x + area.w && shape.x + shape.w >= area.x && shape.y <= area.y + area.h && shape.y + shape.h >= area.y;
}

// Whole-pixel edges, so that boxes sharing an edge neither gap nor overlap.
SDL_FRect PlaceBox(const Box& box, const Placement& placement)
{
    SDL_FPoint a = placement.Map(box.min), b = placement.Map(box.max);
    float left = std::round(std::min(a.x, b.x)), top = std::round(std::min(a.y, b.y));
    return { left, top, std::round(std::max(a.x, b.x)) - left, std::round(std::max(a.y, b.y)) - top };
}

SDL_Rect Whole(const SDL_FRect& rect)
{
    return { static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.w), static_cast<int>(rect.h) };
}

void DrawBoxes(SDL_Renderer* target, OutputSurface& output, const Mesh& mesh, const Placement& placement, SDL_Color colour, const SDL_Rect& area)
{
    for (const Box& box : mesh.boxes) {
        SDL_FRect rect = PlaceBox(box, placement);
        if (!Touches(rect, area))
            continue;
        if (colour.a == 255 || !output.BlendRect(Whole(rect), colour))
            SDL_RenderFillRectF(target, &rect);
    }
}

// Only the triangles that reach into `area` are drawn: the software renderer's cost is mostly per
// triangle, clipped away or not.
void DrawMesh(SDL_Renderer* target, SoftwareTriangles& software, OutputSurface& output, const Mesh& mesh, const Placement& placement, SDL_Color colour,
    const SDL_Rect& area, MeshScratch& scratch)
{
    if (colour.a == 0)
        return;
    // Opaque shapes skip blending, which the software renderer does at a real cost.
    SDL_SetRenderDrawBlendMode(target, colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(target, colour.r, colour.g, colour.b, colour.a);
    DrawBoxes(target, output, mesh, placement, colour, area);
    scratch.placed.clear();
    for (Vec2 point : mesh.points)
        scratch.placed.push_back(placement.Map(point));
    if (software.Fill(mesh, scratch.placed, colour, area))
        return;
    std::vector<SDL_FPoint>& corners = scratch.corners;
    corners.clear();
    for (std::size_t first = 0; first + 2 < mesh.indices.size(); first += 3) {
        const SDL_FPoint triangle[3] { scratch.placed[static_cast<std::size_t>(mesh.indices[first])],
            scratch.placed[static_cast<std::size_t>(mesh.indices[first + 1])], scratch.placed[static_cast<std::size_t>(mesh.indices[first + 2])] };
        float left = std::min({ triangle[0].x, triangle[1].x, triangle[2].x }), top = std::min({ triangle[0].y, triangle[1].y, triangle[2].y });
        SDL_FRect around { left, top, std::max({ triangle[0].x, triangle[1].x, triangle[2].x }) - left,
            std::max({ triangle[0].y, triangle[1].y, triangle[2].y }) - top };
        if (Touches(around, area))
            corners.insert(corners.end(), std::begin(triangle), std::end(triangle));
    }
    // SDL_RenderGeometry merges two consecutive triangles that share an edge into a rectangle when it
    // thinks they make one, and misjudges the thin slivers of a convex outline. Every other triangle
    // in one batch, then the rest in another: neighbours in a strip or fan are then never consecutive.
    std::size_t triangles = corners.size() / 3;
    for (std::size_t parity : { 0u, 1u }) {
        scratch.vertices.clear();
        for (std::size_t triangle = parity; triangle < triangles; triangle += 2)
            for (std::size_t corner = 0; corner < 3; ++corner)
                scratch.vertices.push_back({ corners[triangle * 3 + corner], colour, {} });
        if (!scratch.vertices.empty())
            SDL_RenderGeometry(target, nullptr, scratch.vertices.data(), static_cast<int>(scratch.vertices.size()), nullptr, 0);
    }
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

Colour Tint(const Image& image, const Button* button)
{
    Colour tint = image.colour.WithAlpha(image.EffectiveAlpha());
    if (button && !button->interactable)
        tint = { tint.r * DimmedShade, tint.g * DimmedShade, tint.b * DimmedShade, tint.a * DimmedAlpha };
    return tint;
}
}

Renderer::Renderer(SDL_Renderer* target, Uint32 pixelFormat)
    : m_target(target)
    , m_pixelFormat(pixelFormat)
    , m_output(target)
    , m_triangles(target, pixelFormat, &m_output)
{
}

Renderer::Renderer(SDL_Renderer* software, SDL_Surface& output)
    : m_target(software)
    , m_pixelFormat(output.format->format)
    , m_output(software, &output)
    , m_triangles(software, output.format->format, &m_output)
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
    bool whole = !m_haveDrawn || letterbox != m_drawnLetterbox || background != m_drawnBackground;
    if (!whole && m_items == m_drawnItems)
        return false;
    PlaceItems(letterbox);
    SDL_Rect canvas = CanvasRect(letterbox);
    m_changed.Clear();
    if (whole) {
        m_baseCount = 0;
        m_steadyCount = 0;
        m_veiledItems.clear();
        DrawBars(canvas);
        Repaint(canvas, covered, letterbox, 0, m_items.size());
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(m_target, &width, &height);
        m_changed.Add({ 0, 0, width, height });
    } else {
        m_changed.AddDifferences<Item>(m_drawnItems, m_drawnBounds, m_items, m_bounds);
        m_changed.Settle(canvas);
        std::size_t under = m_changed.Areas().empty() ? 0 : KeepBase(canvas, covered, letterbox);
        if (!RepaintOverVeil(canvas, covered, letterbox, under))
            for (const SDL_Rect& area : m_changed.Areas())
                Repaint(area, covered, letterbox, under, m_items.size());
    }
    m_text->ForgetUnused();
    m_meshes.EndFrame();
    std::swap(m_items, m_drawnItems);
    std::swap(m_bounds, m_drawnBounds);
    m_haveDrawn = true;
    m_drawnLetterbox = letterbox;
    m_drawnBackground = background;
    return !m_changed.Areas().empty();
}

// Everything the area shows is drawn again from the background up, clipped to the area: what lies
// outside it is left as the last frame drew it. The first `under` items come from the base layer, and
// the items from `to` on are left out.
void Renderer::Repaint(const SDL_Rect& area, bool covered, const Letterbox& letterbox, std::size_t under, std::size_t to)
{
    SDL_RenderSetClipRect(m_target, &area);
    if (under > 0) {
        SDL_RenderCopy(m_target, m_base.get(), &area, &area);
    } else if (!covered) {
        SDL_Color colour = ToSdl(background);
        SDL_SetRenderDrawBlendMode(m_target, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_target, colour.r, colour.g, colour.b, 255);
        SDL_RenderFillRect(m_target, &area);
    }
    DrawItems(area, letterbox, under, to);
}

void Renderer::DrawItems(const SDL_Rect& area, const Letterbox& letterbox, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i) {
        if (!SDL_HasIntersection(&m_bounds[i], &area))
            continue;
        if (m_items[i].label)
            DrawLabel(m_items[i], m_labels[i]);
        else
            DrawImage(m_items[i], letterbox, area);
    }
}

// The items at the bottom of the frame that have stayed the same (a level's backdrop while its motes
// drift over it) are drawn once into the base layer; a changed area then starts from a copy of it
// rather than drawing them again. The layer is made again when they change, once they have held
// still for a frame, so that a bottom that changes every frame is simply drawn.
std::size_t Renderer::KeepBase(const SDL_Rect& canvas, bool covered, const Letterbox& letterbox)
{
    if (m_baseCount > 0 && m_baseCount <= m_items.size() && std::equal(m_baseItems.begin(), m_baseItems.begin() + static_cast<std::ptrdiff_t>(m_baseCount), m_items.begin()))
        return m_baseCount;
    m_baseCount = 0;
    std::size_t steady = 0;
    while (steady < m_items.size() && steady < m_drawnItems.size() && m_items[steady] == m_drawnItems[steady])
        ++steady;
    bool held = steady > 0 && steady == m_steadyCount;
    m_steadyCount = steady;
    if (!held || !MakeLayer(m_base))
        return 0;
    SDL_SetRenderTarget(m_target, m_base.get());
    SDL_RenderSetClipRect(m_target, &canvas);
    if (!covered) {
        SDL_Color colour = ToSdl(background);
        SDL_SetRenderDrawBlendMode(m_target, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_target, colour.r, colour.g, colour.b, 255);
        SDL_RenderFillRect(m_target, &canvas);
    }
    DrawItems(canvas, letterbox, 0, steady);
    SDL_SetRenderTarget(m_target, nullptr);
    m_baseItems.assign(m_items.begin(), m_items.begin() + static_cast<std::ptrdiff_t>(steady));
    m_baseCount = steady;
    return steady;
}

// The same size and pixel format as the output, so that a copy from it is exactly what drawing
// there would have made; made again when the output's size changed. False if it cannot be made.
bool Renderer::MakeLayer(TexturePtr& layer)
{
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(m_target, &width, &height);
    int haveWidth = 0, haveHeight = 0;
    if (layer && SDL_QueryTexture(layer.get(), nullptr, nullptr, &haveWidth, &haveHeight) == 0 && haveWidth == width && haveHeight == height)
        return true;
    layer.reset(SDL_CreateTexture(m_target, m_pixelFormat, SDL_TEXTUREACCESS_TARGET, width, height));
    if (layer)
        SDL_SetTextureBlendMode(layer.get(), SDL_BLENDMODE_NONE);
    return layer != nullptr;
}

// A see-through cover fading over the whole screen (a scene change's overlay, the dimming behind a
// panel) changes every pixel each frame, while what lies under it mostly holds still: the motes drift
// in a few small places. What lies under it is kept in the veiled layer: each frame draws it again
// only where it changed, straight onto the output, and keeps those places in the layer; the frame
// is then a copy of the layer with the veil and what lies over it drawn on top. The same pixels as
// drawing it all, at a fraction of the cost. False, and nothing drawn, when the frame has no veil or
// does not change in full, or the output is another renderer's (the browser's).
bool Renderer::RepaintOverVeil(const SDL_Rect& canvas, bool covered, const Letterbox& letterbox, std::size_t under)
{
    const std::vector<SDL_Rect>& areas = m_changed.Areas();
    if (areas.size() != 1 || !SDL_RectEquals(&areas.front(), &canvas))
        return false;
    auto found = std::find_if(m_items.rbegin(), m_items.rend(), IsVeil);
    if (found == m_items.rend())
        return false;
    auto veil = static_cast<std::size_t>(m_items.rend() - found) - 1;
    // The layer is kept from what is drawn onto the output, so only where its pixels can be read.
    if (veil == 0 || under > veil || !m_output.Reachable())
        return false;
    const SDL_Surface* before = m_veiled.get();
    if (!m_output.FitLayer(m_veiled)) {
        m_veiledItems.clear();
        return false;
    }
    bool kept = m_veiled.get() == before && !m_veiledItems.empty();
    m_veilChanges.Clear();
    if (kept) {
        m_veilChanges.AddDifferences<Item>(m_veiledItems, m_veiledBounds, { m_items.data(), veil }, { m_bounds.data(), veil });
        m_veilChanges.Settle(canvas);
        long long changed = 0;
        for (const SDL_Rect& area : m_veilChanges.Areas())
            changed += static_cast<long long>(area.w) * area.h;
        kept = changed <= static_cast<long long>(canvas.w) * canvas.h / MostVeiledChange;
    }
    if (!kept) {
        m_veilChanges.Clear();
        m_veilChanges.Add(canvas);
    }
    auto drawAfresh = [&] {
        m_veiledItems.clear();
        Repaint(canvas, covered, letterbox, under, m_items.size());
        return true;
    };
    for (const SDL_Rect& area : m_veilChanges.Areas()) {
        Repaint(area, covered, letterbox, under, veil);
        if (!m_output.CopyInto(*m_veiled, area))
            return drawAfresh();
    }
    m_veiledItems.assign(m_items.begin(), m_items.begin() + static_cast<std::ptrdiff_t>(veil));
    m_veiledBounds.assign(m_bounds.begin(), m_bounds.begin() + static_cast<std::ptrdiff_t>(veil));
    SDL_RenderSetClipRect(m_target, &canvas);
    // The veil is blended on as the layer is copied back, in one pass over the screen.
    std::size_t over = veil;
    if (kept) {
        std::optional<FilledBox> box = PlainBox(m_items[veil], letterbox);
        SDL_Rect both;
        bool blended = box && SDL_IntersectRect(&box->rect, &canvas, &both) && SDL_RectEquals(&both, &canvas);
        if (!m_output.CopyFrom(*m_veiled, canvas, blended ? box->colour : SDL_Color {}))
            return drawAfresh();
        over += blended ? 1 : 0;
    }
    DrawItems(canvas, letterbox, over, m_items.size());
    ++m_framesOverVeil;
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

Renderer::CanvasPart Renderer::PartOf(const Component& component)
{
    const std::type_info* type = &typeid(component);
    for (const auto& [known, part] : m_parts)
        if (known == type)
            return part;
    CanvasPart part = dynamic_cast<const Button*>(&component) ? CanvasPart::Button
        : dynamic_cast<const Image*>(&component)              ? CanvasPart::Image
        : dynamic_cast<const Label*>(&component)              ? CanvasPart::Label
                                                              : CanvasPart::None;
    m_parts.emplace_back(type, part);
    return part;
}

void Renderer::Collect(Runtime& runtime)
{
    m_itemCount = 0;
    CollectWorld(runtime);
    // An object's images go under its labels: an image on a label's own object is its backing.
    ForEachInDrawOrder(runtime, [&](Entity& entity) {
        bool hasLabel = false;
        for (const auto& component : entity.Components()) {
            CanvasPart part = PartOf(*component);
            hasLabel |= part == CanvasPart::Label;
            if (part != CanvasPart::Image && part != CanvasPart::Button)
                continue;
            const auto& image = static_cast<const Image&>(*component);
            Colour tint = Tint(image, part == CanvasPart::Button ? &static_cast<const Button&>(image) : nullptr);
            if (tint.a < InvisibleAlpha)
                continue;
            Item& item = NextItem(entity, { image.width, image.height }, tint);
            item.sprite = image.sprite;
            item.fill = image.fill;
            item.fillAmount = image.fillAmount;
        }
        if (!hasLabel)
            return;
        for (const auto& component : entity.Components()) {
            if (PartOf(*component) != CanvasPart::Label)
                continue;
            const auto& label = static_cast<const Label&>(*component);
            float alpha = label.EffectiveAlpha();
            if (label.text.empty() || alpha < InvisibleAlpha)
                continue;
            Item& item = NextItem(entity, { label.width, label.height }, label.colour.WithAlpha(alpha));
            item.label = &label;
            // Far more than any label's box can show; drawing then costs the same however long the
            // text is (a wrapped text is laid out anew whenever it changes).
            item.text = ClippedUtf8(label.text, MostDrawnCharacters);
            item.fontSize = label.fontSize;
            item.align = label.align;
            item.bold = label.bold;
            item.shrinkToFit = label.shrinkToFit;
        }
    });
    m_items.resize(m_itemCount);
}

// A plain rectangle of one colour, upright and uncut, over the whole reference screen.
bool Renderer::SpansScreen(const Item& item)
{
    Vec2 half { std::fabs(item.size.x * item.scale.x) / 2, std::fabs(item.size.y * item.scale.y) / 2 };
    return !item.label && item.rotation == 0 && IsOpaqueRectangle(item.sprite) && (item.fill == Image::Fill::None || item.fillAmount >= 1)
        && item.centre.x - half.x <= 0 && item.centre.y - half.y <= 0 && item.centre.x + half.x >= ReferenceWidth
        && item.centre.y + half.y >= ReferenceHeight;
}

bool Renderer::CoversScreen(const Item& item) { return Byte(item.colour.a) == 255 && SpansScreen(item); }

bool Renderer::IsVeil(const Item& item) { return Byte(item.colour.a) < 255 && SpansScreen(item); }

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

SDL_Rect Renderer::CanvasRect(const Letterbox& letterbox)
{
    return { static_cast<int>(letterbox.offset.x), static_cast<int>(letterbox.offset.y),
        static_cast<int>(std::lround(ReferenceWidth * letterbox.scale)), static_cast<int>(std::lround(ReferenceHeight * letterbox.scale)) };
}

void Renderer::DrawBars(const SDL_Rect& canvas)
{
    if (canvas.x <= 0 && canvas.y <= 0)
        return;
    SDL_RenderSetClipRect(m_target, nullptr);
    SDL_SetRenderDrawBlendMode(m_target, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_target, 0, 0, 0, 255);
    SDL_RenderClear(m_target);
}

// Where each item lands on the output, a little generously: shapes are cut and rounded to pixels
// after their corners are placed.
void Renderer::PlaceItems(const Letterbox& letterbox)
{
    constexpr float Margin = 2;
    m_bounds.resize(m_items.size());
    m_labels.resize(m_items.size());
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        Vec2 centre, reach;
        if (item.label) {
            m_labels[i] = PlaceLabel(item, letterbox);
            const LabelPlace& place = m_labels[i];
            if (!place.text.texture) {
                m_bounds[i] = {};
                continue;
            }
            float radians = item.rotation * std::numbers::pi_v<float> / 180;
            float c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
            float w = place.destination.w, h = place.destination.h;
            centre = { place.destination.x + place.pivot.x, place.destination.y + place.pivot.y };
            // The turn is about the pivot: the farthest corner from it sets the reach.
            float dx = std::max(place.pivot.x, w - place.pivot.x), dy = std::max(place.pivot.y, h - place.pivot.y);
            reach = { c * dx + s * dy, s * dx + c * dy };
        } else {
            Placement placement = Placement::Of(item.centre, { item.size.x * item.scale.x, item.size.y * item.scale.y }, item.rotation, letterbox);
            centre = placement.centre;
            reach = { (std::fabs(placement.xAxis.x) + std::fabs(placement.yAxis.x)) / 2, (std::fabs(placement.xAxis.y) + std::fabs(placement.yAxis.y)) / 2 };
        }
        int left = static_cast<int>(std::floor(centre.x - reach.x - Margin)), top = static_cast<int>(std::floor(centre.y - reach.y - Margin));
        int right = static_cast<int>(std::ceil(centre.x + reach.x + Margin)), bottom = static_cast<int>(std::ceil(centre.y + reach.y + Margin));
        m_bounds[i] = { left, top, right - left, bottom - top };
    }
}

void Renderer::DrawImage(const Item& item, const Letterbox& letterbox, const SDL_Rect& area)
{
    Placement placement = Placement::Of(item.centre, { item.size.x * item.scale.x, item.size.y * item.scale.y }, item.rotation, letterbox);
    std::size_t shapes = item.sprite ? item.sprite->shapes.size() : 1;
    for (std::size_t i = 0; i < shapes; ++i) {
        const Mesh* mesh = &m_meshes.For(item.sprite, i, placement.PixelsPerUnit());
        if (item.fill != Image::Fill::None && item.fillAmount < 1) {
            ClipToFill(*mesh, item.fill, item.fillAmount, m_clipped);
            mesh = &m_clipped;
        }
        if (!placement.IsUpright() && !mesh->boxes.empty()) {
            if (mesh != &m_clipped)
                m_clipped = *mesh;
            m_clipped.TurnBoxesIntoTriangles();
            mesh = &m_clipped;
        }
        DrawMesh(m_target, m_triangles, m_output, *mesh, placement, ShapeColour(item, i), area, m_meshScratch);
    }
}

SDL_Color Renderer::ShapeColour(const Item& item, std::size_t shape)
{
    const Colour& tint = item.sprite ? item.sprite->shapes[shape].colour : colours::White;
    return ToSdl({ tint.r * item.colour.r, tint.g * item.colour.g, tint.b * item.colour.b, tint.a * item.colour.a });
}

std::optional<Renderer::FilledBox> Renderer::PlainBox(const Item& item, const Letterbox& letterbox)
{
    if (item.label || (item.sprite && item.sprite->shapes.size() != 1) || (item.fill != Image::Fill::None && item.fillAmount < 1))
        return std::nullopt;
    Placement placement = Placement::Of(item.centre, { item.size.x * item.scale.x, item.size.y * item.scale.y }, item.rotation, letterbox);
    if (!placement.IsUpright())
        return std::nullopt;
    const Mesh& mesh = m_meshes.For(item.sprite, 0, placement.PixelsPerUnit());
    if (mesh.boxes.size() != 1 || !mesh.indices.empty())
        return std::nullopt;
    return FilledBox { Whole(PlaceBox(mesh.boxes.front(), placement)), ShapeColour(item, 0) };
}

Renderer::LabelPlace Renderer::PlaceLabel(const Item& item, const Letterbox& letterbox)
{
    SDL_Color colour = ToSdl(item.colour);
    // Rasterised at the canvas scale only: a label growing with a pop animation stretches its texture
    // rather than rasterising every frame.
    TextCache::Look look { .text = item.text,
        .fontSize = item.fontSize,
        .width = std::max(0.0f, item.size.x),
        .height = std::max(0.0f, item.size.y),
        .shrinkToFit = item.shrinkToFit,
        .scale = letterbox.scale,
        .align = item.align,
        .bold = item.bold,
        .red = colour.r,
        .green = colour.g,
        .blue = colour.b };
    LabelPlace place;
    place.text = m_text->Find(item.label, look);
    place.alpha = colour.a;
    Vec2 centre = letterbox.ToOutput(item.centre);
    float boxWidth = item.size.x * item.scale.x * letterbox.scale;
    float width = place.text.width * item.scale.x, height = place.text.height * item.scale.y;
    float left = centre.x - width / 2;
    if (item.align == Label::Align::Left)
        left = centre.x - boxWidth / 2;
    else if (item.align == Label::Align::Right)
        left = centre.x + boxWidth / 2 - width;
    // Whole pixels keep the glyphs as sharp as they were rasterised.
    place.destination = { std::round(left), std::round(centre.y - height / 2), width, height };
    place.pivot = { centre.x - place.destination.x, centre.y - place.destination.y };
    return place;
}

void Renderer::DrawLabel(const Item& item, const LabelPlace& place)
{
    if (!place.text.texture)
        return;
    SDL_SetTextureAlphaMod(place.text.texture, place.alpha);
    if (item.rotation == 0) {
        SDL_RenderCopyF(m_target, place.text.texture, nullptr, &place.destination);
        return;
    }
    SDL_RenderCopyExF(m_target, place.text.texture, nullptr, &place.destination, -item.rotation, &place.pivot, SDL_FLIP_NONE);
}

}
