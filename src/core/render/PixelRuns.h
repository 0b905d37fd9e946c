#pragma once
// The pixels a flat convex shape covers on SDL's software renderer, as runs along pixel rows. The
// software renderer fills each triangle of a shape on its own, testing every pixel of the triangle's
// bounding box, and blends a see-through triangle through a picture made for it alone. Filling the
// outline the triangles were cut from, row by row, covers exactly the same pixels: corners are cut to
// whole pixels, a pixel centre is never on a corner, and of the triangles meeting at an inner edge only
// one takes a pixel centre on it.
#include <SDL.h>
#include <vector>

namespace brimoza {

// Pixels from <= x < to of row `line`, or from <= y < to of column `line`.
struct PixelRun {
    int line;
    int from;
    int to;
    bool column { false };
    SDL_Rect Rect() const { return column ? SDL_Rect { line, from, 1, to - from } : SDL_Rect { from, line, to - from, 1 }; }
};

// Appends the runs inside `clip` that the software renderer fills for the triangles of the convex
// outline `corners` (output pixels, in order round it), covered as it covers them: corners cut to whole
// pixels towards zero, and a pixel filled when its centre lies inside or on a top or left edge. False
// (and nothing appended) when the outline is not convex once its corners are cut to whole pixels: its
// triangles may then overlap, and only they tell what is filled.
bool AppendConvexRuns(const std::vector<SDL_FPoint>& corners, const SDL_Rect& clip, std::vector<PixelRun>& runs);

// Appends the runs inside `clip` that the software renderer fills for one triangle a, b, c: along
// columns for a triangle taller than it is wide (the slivers a round outline is cut into).
void AppendTriangleRuns(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, const SDL_Rect& clip, std::vector<PixelRun>& runs);

}
