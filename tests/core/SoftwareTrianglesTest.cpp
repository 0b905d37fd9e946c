/*
 * Compares SoftwareTriangles byte for byte with SDL's own software renderer. Each trial builds a
 * shape's mesh, scales, turns and moves its points, then draws them into two equal striped
 * pictures: triangle by triangle through SDL in one, with a single Fill call in the other. Fill
 * may decline by returning false, and the caller then draws the triangles itself, so the pictures
 * must agree either way. A second test provokes that refusal by passing no renderer.
 */
#include "core/render/SdlHandles.h"
#include "core/render/ShapeMesh.h"
#include "core/render/SoftwareTriangles.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <random>

namespace brimoza {
namespace {

// A shape filled by SoftwareTriangles must look exactly as SDL's software renderer draws its triangles
// one by one: every shape kind the sprites use, at odd places, turns and sizes from a speck to most of
// the screen, opaque and see-through, cut by a clip, over a background of stripes so that every blend
// shows.
struct Target {
    // Declared before renderer so that it is released after it: the renderer draws into this
    // surface's pixels.
    SurfacePtr surface;
    RendererPtr renderer;
};

Target MakeTarget(Uint32 format)
{
    Target target;
    target.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, format));
    target.renderer.reset(SDL_CreateSoftwareRenderer(target.surface.get()));
    SDL_SetRenderDrawBlendMode(target.renderer.get(), SDL_BLENDMODE_NONE);
    for (int x = 0; x < 320; x += 8) {
        // Red and blue wrap round in the cast, for example 40 * 7 = 280 becomes 24, while green
        // falls from 255 to 99 and alpha rises from 128 to 232.
        SDL_SetRenderDrawColor(target.renderer.get(), Uint8(x), Uint8(255 - x / 2), Uint8(x * 7), Uint8(128 + x / 3));
        SDL_Rect stripe { x, 0, 8, 240 };
        SDL_RenderFillRect(target.renderer.get(), &stripe);
    }
    return target;
}

void DrawTriangleByTriangle(SDL_Renderer* renderer, const Mesh& mesh, const std::vector<SDL_FPoint>& placed, SDL_Color colour)
{
    // The blend mode set here also governs geometry without a texture: an opaque colour
    // overwrites, any other mixes with the stripes.
    SDL_SetRenderDrawBlendMode(renderer, colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        SDL_Vertex corners[3];
        for (std::size_t c = 0; c < 3; ++c)
            corners[c] = { placed[static_cast<std::size_t>(mesh.indices[i + c])], colour, {} };
        SDL_RenderGeometry(renderer, nullptr, corners, 3, nullptr, 0);
    }
}

bool SamePixels(const Target& a, const Target& b)
{
    // SDL may queue draw commands, so both renderers are flushed before their surfaces are read
    // directly.
    SDL_RenderFlush(a.renderer.get());
    SDL_RenderFlush(b.renderer.get());
    // Whole rows are compared, so a difference in alpha, or in the unused byte of RGB888, fails as
    // well.
    return std::memcmp(a.surface->pixels, b.surface->pixels, static_cast<std::size_t>(a.surface->pitch) * 240) == 0;
}

std::vector<Shape> EveryKind()
{
    Shape ellipse { .kind = Shape::Kind::Ellipse };
    Shape ring { .kind = Shape::Kind::Ring, .thickness = 0.3f };
    Shape disc { .kind = Shape::Kind::Ring, .thickness = 1 };
    Shape arc { .kind = Shape::Kind::Ring, .thickness = 0.2f, .startAngle = 30, .sweep = 250 };
    Shape pie { .kind = Shape::Kind::Ellipse, .startAngle = 10, .sweep = 120 };
    Shape wide { .kind = Shape::Kind::Ellipse, .startAngle = -20, .sweep = 300 };
    Shape rounded { .kind = Shape::Kind::RoundedRectangle, .cornerRadius = 0.25f };
    // Points are given in a box of side 1 around the origin; the trial's scale stretches them to
    // pixels.
    Shape diamond { .kind = Shape::Kind::Polygon, .points = { { 0, -0.5f }, { 0.5f, 0 }, { 0, 0.5f }, { -0.5f, 0 } } };
    return { ellipse, ring, disc, arc, pie, wide, rounded, diamond };
}

TEST(SoftwareTriangles, FillsTheSamePixelsAsTheTrianglesDrawnOneByOne)
{
    // The fixed seed repeats the same trials on each run, so a failing placement can be
    // reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0, 1);
    int drawn = 0, opaqueHandedBack = 0;
    // Through a scratch picture, and straight into the output.
    for (bool direct : { false, true })
        for (Uint32 format : { SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888 })
            for (const Shape& shape : EveryKind())
                for (int placement = 0; placement < 60; ++placement) {
                    SCOPED_TRACE(testing::Message() << (direct ? "direct" : "scratch") << ", format " << SDL_GetPixelFormatName(format) << ", kind "
                                                    << int(shape.kind) << ", placement " << placement);
                    // The first 20 placements are specks of 1 to 7 pixels, the others 6 to 266,
                    // before each axis is stretched by its own factor of 0.4 to 1.4.
                    float size = placement < 20 ? 1 + unit(random) * 6 : 6 + unit(random) * 260;
                    Vec2 scale { size * (0.4f + unit(random)), size * (0.4f + unit(random)) };
                    float turn = unit(random) * 6.283f;
                    // The centre may lie up to 20 pixels outside the 320 by 240 picture, so some
                    // shapes are cut by its edges.
                    SDL_FPoint centre { -20 + unit(random) * 360, -20 + unit(random) * 280 };
                    Mesh mesh;
                    AppendShape(shape, scale, mesh);
                    std::vector<SDL_FPoint> placed;
                    for (Vec2 p : mesh.points) {
                        // The mesh has y pointing up and the screen has it pointing down, hence
                        // the minus. Scaling must come before turning, or uneven scales would skew
                        // the shape.
                        float x = p.x * scale.x, y = -p.y * scale.y;
                        placed.push_back({ centre.x + x * std::cos(turn) - y * std::sin(turn), centre.y + x * std::sin(turn) + y * std::cos(turn) });
                    }
                    // Every third placement is opaque; the others get an alpha of 1 to 254, so
                    // neither 0 nor 255 slips in among the see-through ones.
                    SDL_Color colour { Uint8(random() % 256), Uint8(random() % 256), Uint8(random() % 256), Uint8(placement % 3 == 0 ? 255 : 1 + random() % 254) };
                    SDL_Rect clip = placement % 4 == 0 ? SDL_Rect { 30, 20, 200, 150 } : SDL_Rect { 0, 0, 320, 240 };

                    Target expected = MakeTarget(format), actual = MakeTarget(format);
                    SDL_RenderSetClipRect(expected.renderer.get(), &clip);
                    SDL_RenderSetClipRect(actual.renderer.get(), &clip);
                    SDL_SetRenderDrawColor(expected.renderer.get(), colour.r, colour.g, colour.b, colour.a);
                    DrawTriangleByTriangle(expected.renderer.get(), mesh, placed, colour);
                    OutputSurface output(actual.renderer.get(), actual.surface.get());
                    SoftwareTriangles fill(actual.renderer.get(), format, direct ? &output : nullptr);
                    // After a refusal the fallback repeats the reference drawing, so the
                    // comparison also shows that Fill left the picture untouched.
                    if (!fill.Fill(mesh, placed, colour, clip)) {
                        DrawTriangleByTriangle(actual.renderer.get(), mesh, placed, colour);
                        opaqueHandedBack += colour.a == 255;
                    } else
                        ++drawn;
                    ASSERT_TRUE(SamePixels(expected, actual));
                }
    // Most shapes are filled here, not handed back.
    EXPECT_GT(drawn, 2 * 2 * 8 * 60 * 3 / 4);
    // Refusals are tolerated for see-through colours only; an opaque shape must be filled each
    // time.
    EXPECT_EQ(opaqueHandedBack, 0);
}

TEST(SoftwareTriangles, LeavesOtherRenderersToDrawTheirOwn)
{
    // A renderer that is not the software one (here a target-less stand-in: no info at all) gets the
    // triangles handed back rather than a picture of pixels it does not have.
    Mesh mesh;
    AppendShape(Shape { .kind = Shape::Kind::Ellipse }, { 40, 40 }, mesh);
    // Holds one position for each mesh point, because the mesh's indices are used to look up
    // placed as well.
    std::vector<SDL_FPoint> placed(mesh.points.size(), SDL_FPoint { 10, 10 });
    SoftwareTriangles fill(nullptr, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_FALSE(fill.Fill(mesh, placed, { 255, 255, 255, 128 }, { 0, 0, 100, 100 }));
}

}
}
