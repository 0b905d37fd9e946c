#include "core/render/SoftwareTriangles.h"
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace brimoza {

namespace {
Uint32 ScratchFormatFor(Uint32 outputFormat) { return SDL_ISPIXELFORMAT_ALPHA(outputFormat) ? outputFormat : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888); }

long long Pixels(const SDL_Rect& rect) { return static_cast<long long>(rect.w) * rect.h; }

// The part of a triangle's bounding box inside `clip`: what the software renderer blends for it.
long long BlendedBox(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, const SDL_Rect& clip)
{
    auto whole = [](float v) { return static_cast<int>(v); };
    int left = std::min({ whole(a.x), whole(b.x), whole(c.x) }), top = std::min({ whole(a.y), whole(b.y), whole(c.y) });
    SDL_Rect box { left, top, std::max({ whole(a.x), whole(b.x), whole(c.x) }) - left, std::max({ whole(a.y), whole(b.y), whole(c.y) }) - top };
    SDL_Rect inside;
    return SDL_IntersectRect(&box, &clip, &inside) ? Pixels(inside) : 0;
}
}

SoftwareTriangles::SoftwareTriangles(SDL_Renderer* target, Uint32 pixelFormat, OutputSurface* output)
    : m_target(target)
    , m_output(output)
    , m_scratchFormat(SDL_AllocFormat(ScratchFormatFor(pixelFormat)))
{
    SDL_RendererInfo info;
    m_software = SDL_GetRendererInfo(target, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) && m_scratchFormat
        && m_scratchFormat->BytesPerPixel == 4;
}

bool SoftwareTriangles::Fill(const Mesh& mesh, const std::vector<SDL_FPoint>& placed, SDL_Color colour, const SDL_Rect& clip)
{
    if (!m_software || (mesh.outlineEnds.empty() && !mesh.indices.empty()))
        return false;
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(m_target, &width, &height);
    SDL_Rect output { 0, 0, width, height }, inside;
    if (!SDL_IntersectRect(&clip, &output, &inside))
        return true;
    if (!AppendOutlines(mesh, placed, inside)) {
        // An outline cut to whole pixels bent inwards: its triangles may overlap or stray outside it,
        // so each is filled on its own. The software renderer would test every pixel of each one's
        // box, and a tall wall's slivers each reach across the whole wall.
        m_runs.clear();
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
            AppendTriangleRuns(placed[static_cast<std::size_t>(mesh.indices[i])], placed[static_cast<std::size_t>(mesh.indices[i + 1])],
                placed[static_cast<std::size_t>(mesh.indices[i + 2])], inside, m_runs);
    }
    if (m_runs.empty())
        return true;
    if (colour.a == 255) {
        FillOpaque(colour);
        return true;
    }
    return Blend(mesh, placed, colour, inside);
}

bool SoftwareTriangles::AppendOutlines(const Mesh& mesh, const std::vector<SDL_FPoint>& placed, const SDL_Rect& clip)
{
    m_runs.clear();
    std::size_t start = 0;
    for (std::size_t end : mesh.outlineEnds) {
        m_outline.clear();
        for (std::size_t i = start; i < end; ++i)
            m_outline.push_back(placed[static_cast<std::size_t>(mesh.outlinePoints[i])]);
        if (!AppendConvexRuns(m_outline, clip, m_runs))
            return false;
        start = end;
    }
    return true;
}

// Where opaque outlines overlap they fill a pixel twice with the same colour, as their triangles do.
void SoftwareTriangles::FillOpaque(SDL_Color colour)
{
    if (m_output && m_output->FillRuns(m_runs, colour))
        return;
    m_rows.clear();
    for (const PixelRun& run : m_runs)
        m_rows.push_back(run.Rect());
    SDL_SetRenderDrawBlendMode(m_target, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_target, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRects(m_target, m_rows.data(), static_cast<int>(m_rows.size()));
}

// Triangles blended one by one blend a pixel they share once for each. Straight into the output, each
// run is blended on its own, which does just that. Otherwise the scratch picture is blended
// over once with every pixel covered, then again with those covered twice, and so on. A shape whose
// scratch picture would hold more pixels than the triangles' own pictures do is left to them.
bool SoftwareTriangles::Blend(const Mesh& mesh, const std::vector<SDL_FPoint>& placed, SDL_Color colour, const SDL_Rect& clip)
{
    if (m_output && m_output->BlendRuns(m_runs, colour))
        return true;
    long long separateCost = 0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        separateCost += BlendedBox(placed[static_cast<std::size_t>(mesh.indices[i])], placed[static_cast<std::size_t>(mesh.indices[i + 1])],
            placed[static_cast<std::size_t>(mesh.indices[i + 2])], clip);
    if (Pixels(Around(m_runs)) > separateCost)
        return false;
    Uint32 value = SDL_MapRGBA(m_scratchFormat.get(), colour.r, colour.g, colour.b, colour.a);
    // Once the first layer is blended the shape cannot go back to the caller, who would blend it
    // again; a later layer lies inside the first one's box, so it needs no bigger picture.
    for (bool first = true; !m_runs.empty(); first = false) {
        if (!BlendOnce(value))
            return !first;
        m_runs.swap(m_again);
    }
    return true;
}

SDL_Rect SoftwareTriangles::Around(const std::vector<PixelRun>& runs)
{
    SDL_Rect box = runs.front().Rect();
    for (const PixelRun& run : runs) {
        SDL_Rect rect = run.Rect();
        SDL_UnionRect(&box, &rect, &box);
    }
    return box;
}

// Blends the pixels of the runs over once; a pixel met again goes to m_again, one run for each time.
bool SoftwareTriangles::BlendOnce(Uint32 value)
{
    SDL_Rect box = Around(m_runs);
    if (!FitScratch(box.w, box.h))
        return false;
    SDL_Rect scratchArea { 0, 0, box.w, box.h };
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(m_scratch.get(), &scratchArea, &pixels, &pitch) != 0)
        return false;
    auto* bytes = static_cast<std::uint8_t*>(pixels);
    for (int row = 0; row < box.h; ++row)
        std::memset(bytes + static_cast<std::ptrdiff_t>(row) * pitch, 0, static_cast<std::size_t>(box.w) * 4);
    m_again.clear();
    for (const PixelRun& run : m_runs) {
        SDL_Rect rect = run.Rect();
        for (int y = rect.y; y < rect.y + rect.h; ++y) {
            auto* line = reinterpret_cast<Uint32*>(bytes + static_cast<std::ptrdiff_t>(y - box.y) * pitch) - box.x;
            for (int x = rect.x; x < rect.x + rect.w; ++x) {
                if (line[x] == value)
                    m_again.push_back({ y, x, x + 1 });
                line[x] = value;
            }
        }
    }
    SDL_UnlockTexture(m_scratch.get());
    return SDL_RenderCopy(m_target, m_scratch.get(), &scratchArea, &box) == 0;
}

bool SoftwareTriangles::FitScratch(int width, int height)
{
    if (m_scratch && width <= m_scratchWidth && height <= m_scratchHeight)
        return true;
    int newWidth = std::max(width, m_scratchWidth), newHeight = std::max(height, m_scratchHeight);
    m_scratch.reset(SDL_CreateTexture(m_target, m_scratchFormat->format, SDL_TEXTUREACCESS_STREAMING, newWidth, newHeight));
    if (!m_scratch) {
        m_scratchWidth = m_scratchHeight = 0;
        return false;
    }
    SDL_SetTextureBlendMode(m_scratch.get(), SDL_BLENDMODE_BLEND);
    m_scratchWidth = newWidth;
    m_scratchHeight = newHeight;
    return true;
}

}
