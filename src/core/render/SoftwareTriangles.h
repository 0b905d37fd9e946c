#pragma once
// Fills a shape's triangles on SDL's software renderer with exactly the pixels its own triangles would
// give, for a fraction of the cost. The software renderer tests every pixel of each triangle's bounding
// box, and blends a see-through triangle through a picture made for it alone: a trail's circle of a
// few dozen slivers made and blended a few dozen pictures. Here the outlines the triangles were cut
// from are filled row by row: an opaque shape straight onto the output, a see-through one into a
// scratch picture that is then blended over in one go.
#include "core/render/OutputSurface.h"
#include "core/render/PixelRuns.h"
#include "core/render/ShapeMesh.h"
#include "core/render/SdlHandles.h"
#include <SDL.h>
#include <vector>

namespace brimoza {

class SoftwareTriangles {
public:
    // Draws through `target` (which must outlive this) onto an output of `pixelFormat`, and blends
    // see-through shapes straight into `output` (if given, it must outlive this) where it can.
    SoftwareTriangles(SDL_Renderer* target, Uint32 pixelFormat, OutputSurface* output = nullptr);

    // Fills the triangles of `mesh`, whose points lie at `placed` on the output, in `colour` inside
    // `clip`. False when it cannot (another renderer, or no scratch picture) or would not gain (a
    // see-through shape spread thin over a wide box, such as a ring, where there is no output to
    // blend into straight): the caller then draws the triangles itself.
    bool Fill(const Mesh& mesh, const std::vector<SDL_FPoint>& placed, SDL_Color colour, const SDL_Rect& clip);

private:
    // The runs of the mesh's outlines; false if one is no longer convex once cut to whole pixels.
    bool AppendOutlines(const Mesh& mesh, const std::vector<SDL_FPoint>& placed, const SDL_Rect& clip);
    void FillOpaque(SDL_Color colour);
    bool Blend(const Mesh& mesh, const std::vector<SDL_FPoint>& placed, SDL_Color colour, const SDL_Rect& clip);
    static SDL_Rect Around(const std::vector<PixelRun>& runs);
    bool BlendOnce(Uint32 value);
    bool FitScratch(int width, int height);

    SDL_Renderer* m_target;
    OutputSurface* m_output;
    bool m_software { false };
    // What the software renderer blends a see-through triangle from: the output's own format where it
    // has alpha, else 32-bit ARGB.
    PixelFormatPtr m_scratchFormat;
    TexturePtr m_scratch;
    int m_scratchWidth { 0 };
    int m_scratchHeight { 0 };
    std::vector<SDL_FPoint> m_outline;
    std::vector<PixelRun> m_runs;
    std::vector<SDL_Rect> m_rows;
    std::vector<PixelRun> m_again;   // pixels of a see-through shape that its triangles cover once more
};

}
