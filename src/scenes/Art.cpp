/*
 * Builds pictures as lists of flat shapes in a unit square centred on the origin, with y up and
 * angles counter-clockwise from the x axis. Small builders return one shape or append several to a
 * list, recipe functions stack them back to front, and Made wraps the finished list in a shared,
 * read-only sprite. Fixed sprites sit in function-local statics filled on first use, while those
 * cut to a wall's size sit in maps keyed by that size. A later shape covers an earlier one, so the
 * order within a list is part of the picture.
 */
#include "scenes/Art.h"
#include "core/DebugLog.h"
#include "core/Runtime.h"
#include <array>
#include <cmath>
#include <iostream>
#include <map>
#include <numbers>

namespace brimoza::art {

namespace {
// Multiplying by this turns degrees into radians; dividing an acos or atan2 result by it turns
// radians back into degrees.
constexpr float Degrees = std::numbers::pi_v<float> / 180;
// Corners of a full ellipse drawn as a polygon, 9 degrees apart. Drop uses half of them, so an
// even number divides without loss.
constexpr int CurveSides = 40;

using Shapes = std::vector<Shape>;

// Shades of the tint for the white sprites: opaque, so they cost the software renderer no blending.
constexpr Colour Shade { 0.8f, 0.8f, 0.8f, 1 };
constexpr Colour Light { 0.9f, 0.9f, 0.9f, 1 };
constexpr Colour Outline { 0.32f, 0.32f, 0.36f, 1 };

// The faces' own colours.
constexpr Colour FaceRim = Colour::FromBytes(226, 146, 24);
constexpr Colour FaceYellow = Colour::FromBytes(255, 206, 64);
constexpr Colour FaceShine = Colour::FromBytes(255, 232, 150);
constexpr Colour Ink = Colour::FromBytes(78, 46, 24);
constexpr Colour Tear = Colour::FromBytes(86, 172, 255);
constexpr Colour TearShine = Colour::FromBytes(200, 232, 255);
constexpr Colour Tongue = Colour::FromBytes(236, 92, 96);
constexpr Colour Teeth = Colour::FromBytes(255, 255, 250);
constexpr Colour Blush = Colour::FromBytes(255, 150, 90);

// A point at `radius` from the origin: 0 degrees is right, 90 is up, and angles past 360 or below
// 0 wrap round by themselves.
Vec2 Polar(float degrees, float radius) { return { std::cos(degrees * Degrees) * radius, std::sin(degrees * Degrees) * radius }; }

// Takes the full width and height, unlike TiltedOval and EllipseBand, which take radii.
Shape Oval(Vec2 centre, Vec2 size, Colour colour)
{
    return { .kind = Shape::Kind::Ellipse, .centre = centre, .size = size, .colour = colour };
}

Shape Disc(Vec2 centre, float diameter, Colour colour) { return Oval(centre, { diameter, diameter }, colour); }

// A slice of an ellipse from its centre.
Shape Pie(Vec2 centre, Vec2 size, float startAngle, float sweep, Colour colour)
{
    return { .kind = Shape::Kind::Ellipse, .centre = centre, .size = size, .startAngle = startAngle, .sweep = sweep, .colour = colour };
}

// A band whose middle runs at `radius` from the centre.
Shape Arc(Vec2 centre, float radius, float thickness, float startAngle, float sweep, Colour colour)
{
    // A ring is sized by its outer edge, which lies half a thickness beyond the middle line. The
    // light ball's rim, radius 0.478 and thickness 0.044, comes out at 2 * 0.478 + 0.044 = 1,
    // exactly the sprite's width.
    float diameter = 2 * radius + thickness;
    return { .kind = Shape::Kind::Ring, .centre = centre, .size = { diameter, diameter }, .thickness = thickness, .startAngle = startAngle, .sweep = sweep, .colour = colour };
}

Shape Rounded(Vec2 centre, Vec2 size, float cornerRadius, Colour colour)
{
    return { .kind = Shape::Kind::RoundedRectangle, .centre = centre, .size = size, .cornerRadius = cornerRadius, .colour = colour };
}

// The points must form a convex outline; the builders here list them counter-clockwise. A concave
// figure has to be split into several of these, as Star does.
Shape Convex(std::vector<Vec2> points, Colour colour) { return { .kind = Shape::Kind::Polygon, .points = std::move(points), .colour = colour }; }

// A straight line with round ends.
void Stroke(Shapes& shapes, Vec2 from, Vec2 to, float thickness, Colour colour)
{
    Vec2 along = (to - from).Normalized();
    // A quarter turn to the left of the line, half a thickness long. Subtracting it first and
    // adding it on the way back lists the corners counter-clockwise. The two points must differ,
    // since the direction comes from their difference.
    Vec2 side = Vec2 { -along.y, along.x } * (thickness / 2);
    shapes.push_back(Convex({ from - side, to - side, to + side, from + side }, colour));
    // The end discs overlap the bar by half their area, which stays hidden as long as the colour
    // is opaque. They also close the corner where two strokes share an end point.
    shapes.push_back(Disc(from, thickness, colour));
    shapes.push_back(Disc(to, thickness, colour));
}

// A curved line with round ends, along a circle.
void Curve(Shapes& shapes, Vec2 centre, float radius, float thickness, float startAngle, float sweep, Colour colour)
{
    shapes.push_back(Arc(centre, radius, thickness, startAngle, sweep, colour));
    // The caps sit on the band's middle line, so the drawn curve reaches half a thickness past
    // both the start angle and the end angle.
    shapes.push_back(Disc(centre + Polar(startAngle, radius), thickness, colour));
    shapes.push_back(Disc(centre + Polar(startAngle + sweep, radius), thickness, colour));
}

// An ellipse turned by `degrees`, as a polygon: ellipse shapes stay upright.
Shape TiltedOval(Vec2 centre, Vec2 radii, float degrees, Colour colour)
{
    std::vector<Vec2> points;
    float c = std::cos(degrees * Degrees), s = std::sin(degrees * Degrees);
    for (int i = 0; i < CurveSides; ++i) {
        Vec2 p = Polar(360.0f * i / CurveSides, 1);
        // Stretching comes before turning: a circle turned first and stretched afterwards would
        // still be an upright ellipse.
        p = { p.x * radii.x, p.y * radii.y };
        points.push_back(centre + Vec2 { p.x * c - p.y * s, p.x * s + p.y * c });
    }
    return Convex(std::move(points), colour);
}

// The part of a convex outline on one side of a level line, still convex and counter-clockwise.
std::vector<Vec2> CutAt(const std::vector<Vec2>& outline, float height, bool keepBelow)
{
    // Signed distance from the line, positive on the side that is kept, so the same walk serves
    // both directions.
    auto side = [&](Vec2 p) { return keepBelow ? height - p.y : p.y - height; };
    std::vector<Vec2> kept;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        Vec2 from = outline[i], to = outline[(i + 1) % outline.size()];
        float sideFrom = side(from), sideTo = side(to);
        // A corner exactly on the line counts as kept. An outline wholly on the other side yields
        // an empty list.
        if (sideFrom >= 0)
            kept.push_back(from);
        // The edge crosses the line, so the crossing point joins the outline. With distances 0.3
        // and -0.1 it lies 0.3 / 0.4 = 0.75 of the way along. One distance is negative and the
        // other is not, so the divisor cannot be zero.
        if ((sideFrom >= 0) != (sideTo >= 0))
            kept.push_back(from + (to - from) * (sideFrom / (sideFrom - sideTo)));
    }
    return kept;
}

// The band of an upright ellipse between two heights: teeth, a tongue, a sunglass lens.
Shape EllipseBand(Vec2 centre, Vec2 radii, float low, float high, Colour colour)
{
    std::vector<Vec2> outline;
    for (int i = 0; i < CurveSides; ++i) {
        Vec2 p = Polar(360.0f * i / CurveSides, 1);
        outline.push_back(centre + Vec2 { p.x * radii.x, p.y * radii.y });
    }
    // `low` and `high` are heights in the sprite, not offsets from the ellipse's centre. A limit
    // beyond the ellipse cuts nothing, which callers use to trim one side only.
    return Convex(CutAt(CutAt(outline, high, true), low, false), colour);
}

// A drop of water with its point up.
Shape Drop(Vec2 centre, float radius, float tipHeight, Colour colour)
{
    // The straight flanks leave the circle where they are tangent to it, at acos(radius /
    // tipHeight) from straight up. With radius 0.05 and tip height 0.1 that is 60 degrees, so the
    // round part runs from 150 to 390 degrees. The tip must lie farther out than the radius, or
    // acos has no answer.
    float spread = std::acos(radius / tipHeight) / Degrees;
    std::vector<Vec2> points { centre + Vec2 { 0, tipHeight } };
    // Both tangent points are included, hence the `<=`: 21 points in 20 equal steps, going
    // counter-clockwise from the left flank to the right one.
    for (int i = 0; i <= CurveSides / 2; ++i)
        points.push_back(centre + Polar(90 + spread + (360 - 2 * spread) * i / (CurveSides / 2), radius));
    return Convex(std::move(points), colour);
}

// A star is concave, so it is assembled from five triangular points and the pentagon between them.
void Star(Shapes& shapes, Vec2 centre, float outer, float inner, Colour colour)
{
    auto tip = [&](int k) { return centre + Polar(90 + 72.0f * k, outer); };
    // Notches lie midway between tips: tip 0 is at 90 degrees, notch 0 at 126 and tip 1 at 162.
    // Notch -1, at 54 degrees, is the same place as notch 4, which closes the ring.
    auto notch = [&](int k) { return centre + Polar(126 + 72.0f * k, inner); };
    std::vector<Vec2> middle;
    for (int k = 0; k < 5; ++k) {
        middle.push_back(notch(k));
        shapes.push_back(Convex({ notch(k - 1), tip(k), notch(k) }, colour));
    }
    shapes.push_back(Convex(std::move(middle), colour));
}

// A round outline whose radius wobbles by the given factors, one per corner, for a rock. The factors
// must change slowly enough from corner to corner to keep it convex.
Shape Lumpy(Vec2 centre, float radius, const std::vector<float>& factors, Colour colour)
{
    std::vector<Vec2> points;
    // Corners are spaced evenly for however many factors there are; the extra 10 degrees turns the
    // whole outline a little.
    for (std::size_t i = 0; i < factors.size(); ++i)
        points.push_back(centre + Polar(360.0f * i / factors.size() + 10, radius * factors[i]));
    return Convex(std::move(points), colour);
}

// The part of a circle about `centre` that falls within `reach` of the sprite's middle: a seam that
// runs from edge to edge of a ball.
Shape Seam(Vec2 centre, float radius, float reach, float thickness, Colour colour)
{
    float distance = centre.Length();
    float toMiddle = std::atan2(-centre.y, -centre.x) / Degrees;
    // Law of cosines in the triangle of the seam's centre, the sprite's middle and the point where
    // the seam ends. For the tennis ball, (0.36 + 0.64 - 0.2209) / 0.96 is about 0.81, so the arc
    // spans nearly 36 degrees either way from the direction to the middle. The circle must cross
    // the one of radius `reach`, and its centre must not be the sprite's middle.
    float half = std::acos((radius * radius + distance * distance - reach * reach) / (2 * radius * distance)) / Degrees;
    return Arc(centre, radius, thickness, toMiddle - half, 2 * half, colour);
}

// A spiral of half circles, each half a step wider than the one before.
void Spiral(Shapes& shapes, Vec2 centre, float step, int halves, float thickness, Colour colour)
{
    for (int k = 0; k < halves; ++k) {
        // Odd halves are centred half a step to the right so that the ends meet. The first half,
        // of radius `step`, ends one step left of `centre`; the second, of radius 1.5 steps about
        // the shifted centre, begins at that very point and ends two steps to the right, where the
        // third begins.
        Vec2 middle = k % 2 == 0 ? centre : centre + Vec2 { step / 2, 0 };
        shapes.push_back(Arc(middle, step * (1 + k * 0.5f), thickness, k % 2 == 0 ? 0 : 180, 180, colour));
    }
}

// `size` measures between the middles of the strokes, so the letter reaches half a thickness
// farther on every side.
void Zed(Shapes& shapes, Vec2 centre, float size, float thickness, Colour colour)
{
    float h = size / 2;
    Stroke(shapes, centre + Vec2 { -h, h }, centre + Vec2 { h, h }, thickness, colour);
    Stroke(shapes, centre + Vec2 { h, h }, centre + Vec2 { -h, -h }, thickness, colour);
    Stroke(shapes, centre + Vec2 { -h, -h }, centre + Vec2 { h, -h }, thickness, colour);
}

// A round ball: a darker rim, its face and a shine to the upper left, as if lit from there.
Shapes Ball(Colour rim, Colour face, Colour shine)
{
    // The rim fills the sprite, and the face is nudged up and left over it, leaving about 0.03 of
    // rim at the upper left and 0.07 at the lower right. The rim must stay first, since the ball's
    // trail takes its colour from the first shape.
    return { Disc({}, 1, rim), Disc({ -0.015f, 0.015f }, 0.9f, face), TiltedOval({ -0.17f, 0.2f }, { 0.14f, 0.08f }, 40, shine) };
}

// Opaque rings of light rather than see-through ones: on the dark sky a faded yellow turns muddy.
Shapes LightBall()
{
    // The outer ring covers radii 0.456 to 0.5 and the largest disc ends at 0.41, so a bare gap
    // between them sets the halo apart. The inner discs shift step by step to the upper left,
    // where the other balls have their shine.
    return { Arc({}, 0.478f, 0.044f, 0, 360, Colour::FromBytes(255, 234, 150)), Disc({}, 0.82f, Colour::FromBytes(255, 204, 84)),
        Disc({}, 0.7f, Colour::FromBytes(255, 224, 124)), Disc({ -0.01f, 0.01f }, 0.56f, Colour::FromBytes(255, 238, 170)),
        Disc({ -0.03f, 0.03f }, 0.4f, Colour::FromBytes(255, 248, 212)), Disc({ -0.07f, 0.07f }, 0.18f, colours::White) };
}

Shapes CricketBall()
{
    // A dark ball with a dark rim would melt into the night sky: its rim is lit instead.
    Shapes shapes = Ball(Colour::FromBytes(232, 128, 132), Colour::FromBytes(166, 22, 36), Colour::FromBytes(206, 78, 82));
    // The seam's circle is centred about 1.103 from the middle with a radius of 1.1, so the band
    // passes almost through the middle of the ball in a shallow curve.
    const Vec2 centre { 0.78f, 0.78f };
    constexpr float Radius = 1.1f;
    constexpr Colour Stitch = Colour::FromBytes(232, 196, 188);
    // Stitch lines run 0.085 to either side of the band's middle and stop a little sooner than it
    // does, at 0.44 against 0.47, because they lie nearer the ball's edge in width as well as
    // length.
    shapes.push_back(Seam(centre, Radius - 0.085f, 0.44f, 0.03f, Stitch));
    shapes.push_back(Seam(centre, Radius + 0.085f, 0.44f, 0.03f, Stitch));
    shapes.push_back(Seam(centre, Radius, 0.47f, 0.085f, Colour::FromBytes(250, 246, 238)));
    return shapes;
}

Shapes TennisBall()
{
    Shapes shapes = Ball(Colour::FromBytes(150, 186, 24), Colour::FromBytes(206, 232, 56), Colour::FromBytes(232, 248, 140));
    constexpr Colour Line = Colour::FromBytes(252, 252, 240);
    constexpr float Tilt = 30;
    // Two circles on opposite sides, 0.8 out with radius 0.6, come within 0.2 of the middle and
    // bow towards each other. Adding 180 to the tilt keeps them opposite at whatever angle the
    // ball is turned.
    shapes.push_back(Seam(Polar(180 + Tilt, 0.8f), 0.6f, 0.47f, 0.08f, Line));
    shapes.push_back(Seam(Polar(Tilt, 0.8f), 0.6f, 0.47f, 0.08f, Line));
    return shapes;
}

// A crater: a dark pit with a lit lower rim.
void Crater(Shapes& shapes, Vec2 centre, float diameter)
{
    shapes.push_back(Disc(centre + Vec2 { 0.012f, -0.012f }, diameter, Colour::FromBytes(146, 124, 106)));
    // The pit goes on second and is shifted up and left, so the lighter disc below it stays
    // visible along the lower right.
    shapes.push_back(Disc(centre + Vec2 { -0.008f, 0.008f }, diameter * 0.9f, Colour::FromBytes(58, 48, 44)));
}

Shapes Meteorite()
{
    // The largest factor is 1, which keeps the outermost layer, of radius 0.5, inside the sprite.
    // The four layers share these factors so that their corners line up and the glowing rims keep
    // an even look.
    const std::vector<float> outline { 1, 0.95f, 0.98f, 0.93f, 0.97f, 1, 0.94f, 0.96f, 0.99f, 0.93f, 0.97f };
    Shapes shapes { Lumpy({}, 0.5f, outline, Colour::FromBytes(255, 96, 24)),
        Lumpy({}, 0.46f, outline, Colour::FromBytes(255, 168, 56)),
        Lumpy({ -0.015f, 0.015f }, 0.42f, outline, Colour::FromBytes(84, 70, 64)),
        Lumpy({ -0.05f, 0.05f }, 0.3f, outline, Colour::FromBytes(110, 94, 82)) };
    Crater(shapes, { -0.12f, 0.1f }, 0.2f);
    Crater(shapes, { 0.16f, -0.1f }, 0.15f);
    Crater(shapes, { -0.06f, -0.2f }, 0.1f);
    Crater(shapes, { 0.14f, 0.2f }, 0.08f);
    return shapes;
}

Shapes HappyFace()
{
    Shapes shapes = Ball(FaceRim, FaceYellow, FaceShine);
    shapes.push_back(Oval({ -0.15f, 0.1f }, { 0.11f, 0.18f }, Ink));
    shapes.push_back(Oval({ 0.15f, 0.1f }, { 0.11f, 0.18f }, Ink));
    shapes.push_back(Disc({ -0.28f, -0.08f }, 0.12f, Blush));
    shapes.push_back(Disc({ 0.28f, -0.08f }, 0.12f, Blush));
    // From 210 to 330 degrees is the bottom of a circle, which reads as a smile; arcs through 90
    // degrees give the frowns.
    Curve(shapes, { 0, 0.02f }, 0.25f, 0.08f, 210, 120, Ink);
    return shapes;
}

Shapes AngryFace()
{
    constexpr Colour Dark = Colour::FromBytes(72, 12, 8);
    Shapes shapes = Ball(Colour::FromBytes(255, 128, 100), Colour::FromBytes(226, 62, 42), Colour::FromBytes(244, 120, 96));
    shapes.push_back(Oval({ -0.14f, 0.0f }, { 0.11f, 0.13f }, Dark));
    shapes.push_back(Oval({ 0.14f, 0.0f }, { 0.11f, 0.13f }, Dark));
    // The inner ends are lower than the outer ones, 0.1 against 0.22, the reverse of what Brows
    // draws with a positive lift.
    Stroke(shapes, { -0.3f, 0.22f }, { -0.06f, 0.1f }, 0.09f, Dark);
    Stroke(shapes, { 0.3f, 0.22f }, { 0.06f, 0.1f }, 0.09f, Dark);
    Curve(shapes, { 0, -0.42f }, 0.2f, 0.08f, 40, 100, Dark);
    return shapes;
}

// One row of the skin table. A plain function pointer lets the table be constexpr while the
// drawing waits until BallSkin first needs it.
struct BallSkinRecipe {
    const char* name;
    Shapes (*draw)();
    float speed;
};

// A skin's id is its position here, so reordering rows changes which skin an id gives. The rows
// must number BallSkinCount: a missing one would hold a null `draw`, which BallSkin calls.
constexpr std::array<BallSkinRecipe, BallSkinCount> BallSkins { {
    { "Light Ball", LightBall, 11 },
    { "Cricket Ball", CricketBall, 12 },
    { "Tennis Ball", TennisBall, 12.5f },
    { "Meteorite", Meteorite, 13.5f },
    { "Happy Face", HappyFace, 11.5f },
    { "Angry Face", AngryFace, 14 },
} };

// The bare yellow ball on which the emoji are drawn; features are appended after it so that they
// land on top.
Shapes Face() { return Ball(FaceRim, FaceYellow, FaceShine); }

void Eyes(Shapes& shapes, Vec2 size, float height = 0.08f)
{
    shapes.push_back(Oval({ -0.15f, height }, size, Ink));
    shapes.push_back(Oval({ 0.15f, height }, size, Ink));
}

// Brows whose inner ends sit `lift` higher than their outer ends.
void Brows(Shapes& shapes, float height, float lift)
{
    // `height` is the middle of the brow. A height of 0.25 with a lift of 0.08 puts the outer end
    // at 0.21 and the inner end at 0.29.
    Stroke(shapes, { -0.28f, height - lift / 2 }, { -0.08f, height + lift / 2 }, 0.05f, Ink);
    Stroke(shapes, { 0.28f, height - lift / 2 }, { 0.08f, height + lift / 2 }, 0.05f, Ink);
}

// `height` is where the line peaks and `width` is the circle's radius, not the distance across.
// For 0.22 and -0.16 the centre is at -0.38 and the ends fall at x = 0.156 either side, y =
// -0.224.
void Frown(Shapes& shapes, float width, float height) { Curve(shapes, { 0, height - width }, width, 0.055f, 45, 90, Ink); }

Shapes Crying()
{
    Shapes shapes = Face();
    Brows(shapes, 0.25f, 0.08f);
    // The bottom of a small circle, 200 to 340 degrees, makes a closed eye.
    Curve(shapes, { -0.15f, 0.14f }, 0.07f, 0.045f, 200, 140, Ink);
    Curve(shapes, { 0.15f, 0.14f }, 0.07f, 0.045f, 200, 140, Ink);
    shapes.push_back(Pie({ 0, -0.28f }, { 0.36f, 0.26f }, 0, 180, Ink));
    // The lower limit is the ellipse's own centre, which leaves its upper half standing on the
    // flat base of the mouth. The upper limit lies just above the ellipse and cuts nothing.
    shapes.push_back(EllipseBand({ 0, -0.28f }, { 0.12f, 0.07f }, -0.28f, -0.2f, Tongue));
    shapes.push_back(Drop({ -0.19f, -0.06f }, 0.065f, 0.13f, Tear));
    shapes.push_back(Drop({ 0.2f, -0.1f }, 0.05f, 0.1f, Tear));
    shapes.push_back(Disc({ -0.21f, -0.04f }, 0.03f, TearShine));
    return shapes;
}

Shapes Frowning()
{
    Shapes shapes = Face();
    Eyes(shapes, { 0.1f, 0.15f });
    Stroke(shapes, { -0.27f, 0.27f }, { -0.08f, 0.24f }, 0.045f, Ink);
    Stroke(shapes, { 0.27f, 0.27f }, { 0.08f, 0.24f }, 0.045f, Ink);
    Frown(shapes, 0.22f, -0.16f);
    return shapes;
}

Shapes Worried()
{
    Shapes shapes = Face();
    Brows(shapes, 0.26f, 0.1f);
    Eyes(shapes, { 0.1f, 0.14f }, 0.06f);
    const Vec2 wave[] { { -0.2f, -0.24f }, { -0.1f, -0.18f }, { 0, -0.24f }, { 0.1f, -0.18f }, { 0.2f, -0.24f } };
    // Neighbouring strokes share a point of the wave, and their round ends make smooth joins. The
    // 5 is the number of points in `wave` and must follow it.
    for (int i = 0; i + 1 < 5; ++i)
        Stroke(shapes, wave[i], wave[i + 1], 0.05f, Ink);
    shapes.push_back(Drop({ 0.31f, 0.22f }, 0.055f, 0.11f, Tear));
    return shapes;
}

Shapes Dizzy()
{
    Shapes shapes = Face();
    Spiral(shapes, { -0.17f, 0.1f }, 0.042f, 4, 0.028f, Ink);
    Spiral(shapes, { 0.15f, 0.1f }, 0.042f, 4, 0.028f, Ink);
    shapes.push_back(TiltedOval({ 0.02f, -0.22f }, { 0.09f, 0.065f }, 15, Ink));
    return shapes;
}

Shapes SleepySad()
{
    Shapes shapes = Face();
    Brows(shapes, 0.2f, 0.06f);
    Curve(shapes, { -0.15f, 0.08f }, 0.075f, 0.045f, 200, 140, Ink);
    Curve(shapes, { 0.15f, 0.08f }, 0.075f, 0.045f, 200, 140, Ink);
    Frown(shapes, 0.14f, -0.2f);
    shapes.push_back(Disc({ 0.12f, -0.1f }, 0.11f, Tear.WithAlpha(0.75f)));
    Zed(shapes, { 0.3f, 0.34f }, 0.1f, 0.035f, Ink);
    return shapes;
}

Shapes Shocked()
{
    Shapes shapes = Face();
    for (float x : { -0.15f, 0.15f }) {
        shapes.push_back(Disc({ x, 0.08f }, 0.2f, Ink));
        // Dark, white and dark discs of shrinking size leave an outline 0.025 wide and a pupil; in
        // another order the larger disc would hide the smaller.
        shapes.push_back(Disc({ x, 0.08f }, 0.15f, Teeth));
        shapes.push_back(Disc({ x, 0.08f }, 0.07f, Ink));
        Curve(shapes, { x, 0.16f }, 0.14f, 0.04f, 60, 60, Ink);
    }
    shapes.push_back(Oval({ 0, -0.22f }, { 0.16f, 0.2f }, Ink));
    return shapes;
}

// A wide open mouth: a half ellipse hanging from `top`.
void OpenMouth(Shapes& shapes, float top, Vec2 radii, bool teeth)
{
    const Vec2 centre { 0, top };
    // Pie takes a full size, hence the doubled radii, and the sweep from 180 to 360 degrees keeps
    // the lower half, so `top` is the straight edge of the mouth.
    shapes.push_back(Pie(centre, radii * 2, 180, 180, Ink));
    if (teeth)
        shapes.push_back(EllipseBand(centre, radii * 0.9f, top - radii.y * 0.3f, top - 0.01f, Teeth));
    // The limits are fractions of the mouth's depth, so the parts scale with it. For the big grin,
    // top -0.04 and depth 0.28, the teeth span -0.05 to -0.124 and the tongue -0.18 to about
    // -0.27, leaving dark between them and below.
    shapes.push_back(EllipseBand(centre + Vec2 { 0, -radii.y * 0.12f }, radii * 0.7f, top - radii.y * 0.84f, top - radii.y * 0.5f, Tongue));
}

Shapes BigGrin()
{
    Shapes shapes = Face();
    Eyes(shapes, { 0.11f, 0.19f }, 0.12f);
    OpenMouth(shapes, -0.04f, { 0.3f, 0.28f }, true);
    return shapes;
}

Shapes Wink()
{
    Shapes shapes = Face();
    shapes.push_back(Oval({ -0.15f, 0.1f }, { 0.11f, 0.18f }, Ink));
    Curve(shapes, { 0.15f, 0.06f }, 0.08f, 0.05f, 25, 130, Ink);
    Curve(shapes, { 0, 0.02f }, 0.26f, 0.055f, 215, 110, Ink);
    // Added after the smile so that the tongue overlaps the line of the mouth and hangs below it.
    shapes.push_back(Pie({ 0.06f, -0.23f }, { 0.15f, 0.18f }, 180, 180, Tongue));
    shapes.push_back(Disc({ -0.28f, -0.06f }, 0.1f, Blush));
    return shapes;
}

Shapes StarEyes()
{
    Shapes shapes = Face();
    constexpr Colour Red = Colour::FromBytes(232, 64, 52);
    Star(shapes, { -0.16f, 0.1f }, 0.14f, 0.06f, Red);
    Star(shapes, { 0.16f, 0.1f }, 0.14f, 0.06f, Red);
    OpenMouth(shapes, -0.1f, { 0.24f, 0.22f }, true);
    return shapes;
}

Shapes Laughing()
{
    Shapes shapes = Face();
    // Two strokes meeting at their inner ends form a squeezed eye that points at the nose; the
    // right eye mirrors it.
    Stroke(shapes, { -0.26f, 0.2f }, { -0.1f, 0.12f }, 0.05f, Ink);
    Stroke(shapes, { -0.1f, 0.12f }, { -0.26f, 0.04f }, 0.05f, Ink);
    Stroke(shapes, { 0.26f, 0.2f }, { 0.1f, 0.12f }, 0.05f, Ink);
    Stroke(shapes, { 0.1f, 0.12f }, { 0.26f, 0.04f }, 0.05f, Ink);
    OpenMouth(shapes, -0.04f, { 0.3f, 0.3f }, false);
    shapes.push_back(Drop({ -0.36f, 0.0f }, 0.05f, 0.1f, Tear));
    shapes.push_back(Drop({ 0.36f, 0.0f }, 0.05f, 0.1f, Tear));
    return shapes;
}

Shapes Cool()
{
    Shapes shapes = Face();
    constexpr Colour Glass = Colour::FromBytes(34, 30, 44);
    constexpr Colour Glint = Colour::FromBytes(120, 120, 150);
    shapes.push_back(Rounded({ 0, 0.15f }, { 0.84f, 0.06f }, 0.03f, Glass));
    for (float x : { -0.17f, 0.17f }) {
        // The upper cut at 0.17 gives the lens its flat top under the bar; the lower limit of -1
        // is far outside the ellipse and leaves its curve whole.
        shapes.push_back(EllipseBand({ x, 0.12f }, { 0.17f, 0.16f }, -1, 0.17f, Glass));
        Stroke(shapes, { x - 0.08f, 0.08f }, { x - 0.03f, 0.13f }, 0.03f, Glint);
    }
    // The arc runs from 235 to 325 degrees rather than evenly about 270, so its right end sits
    // about 0.05 higher than its left: a lopsided smile.
    Curve(shapes, { 0.03f, -0.02f }, 0.22f, 0.055f, 235, 90, Ink);
    return shapes;
}

// The position is the emoji's index. The first six are the sad faces counted by SadEmojiCount, so
// a face added to or moved between the groups must keep that split, and the rows must fill
// EmojiCount.
constexpr std::array<Shapes (*)(), EmojiCount> EmojiRecipes { Crying, Frowning, Worried, Dizzy, SleepySad, Shocked, BigGrin, Wink,
    StarEyes, Laughing, Cool };

// The pointing hand is drawn back to front, each part outlined, so that the folded fingers show apart.
void Outlined(Shapes& shapes, Shape part)
{
    constexpr float Border = 0.03f;
    Shape border = part;
    border.colour = Outline;
    if (part.kind == Shape::Kind::Polygon) {
        Vec2 middle {};
        for (Vec2 p : part.points)
            middle = middle + p * (1.0f / part.points.size());
        // Polygons have no size to enlarge, so each corner moves outwards from the average of the
        // corners. That average comes from the untouched `part`, before any border point moves.
        for (Vec2& p : border.points)
            p = p + (p - middle).Normalized() * Border;
    } else {
        border.size = border.size + Vec2 { 2 * Border, 2 * Border };
        // The corner radius grows by the same amount as each edge, which keeps the border equally
        // wide round the corners.
        border.cornerRadius += Border;
    }
    // The border is the larger shape and has to go in first, or it would cover the part.
    shapes.push_back(border);
    shapes.push_back(part);
}

Shapes PointingHand()
{
    Shapes shapes;
    // The cuff ends at -0.47 and its border at -0.5, the very edge of the sprite.
    Outlined(shapes, Rounded({ 0.06f, -0.42f }, { 0.4f, 0.1f }, 0.03f, Shade));
    Outlined(shapes, Rounded({ 0.04f, -0.17f }, { 0.5f, 0.4f }, 0.13f, colours::White));
    // Fingers are 0.09 apart but 0.11 wide, so each overlaps the one before it and its outline
    // draws the line between them.
    for (int i = 0; i < 3; ++i)
        Outlined(shapes, Rounded({ 0.08f + 0.09f * i, -0.015f * i }, { 0.11f, 0.18f }, 0.055f, colours::White));
    Outlined(shapes, TiltedOval({ -0.17f, -0.1f }, { 0.075f, 0.15f }, -35, Light));
    // The top of this finger is 0.17 + 0.52 / 2 = 0.43 at x = -0.07, the point HandFingertip
    // states in the header. Moving or resizing the finger means changing that constant too.
    Outlined(shapes, Rounded({ -0.07f, 0.17f }, { 0.15f, 0.52f }, 0.075f, colours::White));
    return shapes;
}

// The sprite is shared by everyone who asks for it, so it is held as const.
Sprite Made(std::string name, Shapes shapes) { return std::make_shared<const SpriteArt>(SpriteArt { std::move(name), std::move(shapes) }); }

// Sprites can be asked for without a Runtime, in which case there is no log and the message goes
// to the error stream.
void Report(const std::string& message)
{
    if (Runtime::Exists())
        Runtime::Current().Log().Write(message);
    else
        std::cerr << message << '\n';
}

// A point or a size in world units, in the unit square of a sprite drawn `size` across.
Vec2 InUnits(Vec2 world, Vec2 size) { return { world.x / size.x, world.y / size.y }; }

// The sprites drawn to a wall's own size are made once for each size (and band), as the other sprites
// are made once: a level played again draws the meshes it drew before.
using SizedSprites = std::map<std::array<float, 3>, Sprite>;

// Returns the cached sprite for this size and band, calling `make` only when there is none. Each
// drawing function passes a map of its own, so equal sizes do not mix up a saw with a dashed edge.
template <typename Make>
Sprite SizedOnce(SizedSprites& made, Vec2 size, float band, Make make)
{
    // Looking up an unknown key inserts a null sprite, which the next test fills in place. Keys
    // compare exactly, so sizes that differ by a rounding error get separate sprites.
    Sprite& sprite = made[{ size.x, size.y, band }];
    if (!sprite)
        sprite = make();
    return sprite;
}

// Turns an index that may be wrong into one that can be used on a table; the complaint is repeated
// on each bad call.
int Checked(int index, int count, const char* what)
{
    if (index >= 0 && index < count)
        return index;
    Report("No " + std::string(what) + " " + std::to_string(index) + " (there are " + std::to_string(count) + "): drawing the first one instead");
    return 0;
}
}

Sprite BallSkin(int id)
{
    // The first call draws all the skins and later ones hand out the same pointers, so even asking
    // for one skin pays for the set once.
    static const std::array<Sprite, BallSkinCount> skins = [] {
        std::array<Sprite, BallSkinCount> made;
        for (int i = 0; i < BallSkinCount; ++i)
            made[i] = Made(BallSkins[i].name, BallSkins[i].draw());
        return made;
    }();
    return skins[Checked(id, BallSkinCount, "ball skin")];
}

// Reads the table directly, so asking for a speed draws no sprites.
float BallSkinSpeed(int id) { return BallSkins[Checked(id, BallSkinCount, "ball skin")].speed; }

Sprite Emoji(int index)
{
    static const std::array<Sprite, EmojiCount> faces = [] {
        std::array<Sprite, EmojiCount> made;
        for (int i = 0; i < EmojiCount; ++i)
            made[i] = Made("emoji_" + std::to_string(i), EmojiRecipes[i]());
        return made;
    }();
    return faces[Checked(index, EmojiCount, "emoji")];
}

Sprite Wall()
{
    // The grey panel is inset by 0.03 at the sides and 0.05 at the bottom, which leaves the outer
    // edge pure white. The strip across its upper end is white again, as a highlight.
    static const Sprite sprite = Made("wall",
        { Rounded({}, { 1, 1 }, 0.2f, colours::White), Rounded({ 0, -0.05f }, { 0.94f, 0.8f }, 0.16f, Light),
            Rounded({ 0, 0.35f }, { 0.92f, 0.14f }, 0.07f, colours::White) });
    return sprite;
}

Sprite SawWall(Vec2 size)
{
    static SizedSprites made;
    return SizedOnce(made, size, 0, [size] {
        constexpr float Pitch = 0.22f;
        // Teeth are 0.1 deep, or less on thin walls: at 0.3 of the shorter side, two rows of teeth
        // still leave 0.4 of it for the core. A 2 x 0.3 wall gets a depth of 0.09 and a core of
        // 1.82 x 0.12.
        float depth = std::min(0.1f, 0.3f * std::min(size.x, size.y));
        Vec2 core = size - Vec2 { 2 * depth, 2 * depth };
        Shapes shapes { Shape { .size = InUnits(core, size), .colour = colours::White } };
        Vec2 face = core - Vec2 { depth, depth };
        if (face.x > 0 && face.y > 0)
            shapes.push_back(Shape { .size = InUnits(face, size), .colour = Light });
        // Each side of the core carries its teeth, bases on the core and tips on the wall's edge; the
        // corners stay notched, which is what makes the outline read as a saw from afar.
        for (Vec2 out : { Vec2 { 0, 1 }, Vec2 { -1, 0 }, Vec2 { 0, -1 }, Vec2 { 1, 0 } }) {
            // `out` turned a quarter clockwise. Going along the base this way and then out to the
            // tip lists a tooth's corners counter-clockwise on all four sides.
            Vec2 along { out.y, -out.x };
            // One component of each direction is zero, so the sum picks the core's width for the
            // top and bottom and its height for the sides.
            float length = std::fabs(along.x) * core.x + std::fabs(along.y) * core.y;
            Vec2 middle = out * ((std::fabs(out.x) * core.x + std::fabs(out.y) * core.y) / 2);
            // Whole teeth are fitted by adjusting their width: a length of 1.82 gives 8.27, so 8
            // teeth of 0.2275. A side shorter than half a pitch rounds to zero, and the minimum of
            // one keeps the division below valid.
            int teeth = std::max(1, static_cast<int>(std::lround(length / Pitch)));
            float width = length / teeth;
            for (int i = 0; i < teeth; ++i) {
                float from = -length / 2 + i * width;
                shapes.push_back(Convex({ InUnits(middle + along * from, size), InUnits(middle + along * (from + width), size),
                                            InUnits(middle + along * (from + width / 2) + out * depth, size) },
                    colours::White));
            }
        }
        return Made("saw_wall", std::move(shapes));
    });
}

Sprite DashedEdge(Vec2 size)
{
    static SizedSprites made;
    return SizedOnce(made, size, 0, [size] {
        constexpr float Dash = 0.24f;
        constexpr float Gap = 0.14f;
        float thickness = std::min(0.07f, 0.25f * std::min(size.x, size.y));
        Shapes shapes;
        // A side's first and last dashes sit in its corners, so that every corner is drawn.
        auto side = [&](Vec2 centre, Vec2 along, float length) {
            // A run of n dashes has n - 1 gaps, so adding one gap to the length makes it a
            // multiple of dash plus gap. For a length of 2, 2.14 / 0.38 rounds to 6 dashes.
            int dashes = std::max(1, static_cast<int>(std::lround((length + Gap) / (Dash + Gap))));
            // The gaps stay exact and the dashes absorb the difference: (2 - 5 * 0.14) / 6 is
            // about 0.217 each.
            float dash = (length - (dashes - 1) * Gap) / dashes;
            Vec2 across { std::fabs(along.y) * thickness, std::fabs(along.x) * thickness };
            for (int i = 0; i < dashes; ++i) {
                Vec2 middle = centre + along * (-length / 2 + dash / 2 + i * (dash + Gap));
                shapes.push_back(Shape { .centre = InUnits(middle, size), .size = InUnits(along * dash + across, size), .colour = colours::White });
            }
        };
        // Middle lines of the dashes, half a thickness in from the edge, so that the marks stay
        // inside the wall.
        float top = (size.y - thickness) / 2, right = (size.x - thickness) / 2;
        side({ 0, top }, { 1, 0 }, size.x);
        side({ 0, -top }, { 1, 0 }, size.x);
        side({ -right, 0 }, { 0, 1 }, size.y);
        side({ right, 0 }, { 0, 1 }, size.y);
        return Made("dashed_edge", std::move(shapes));
    });
}

Sprite Frame(Vec2 size, float band)
{
    static SizedSprites made;
    return SizedOnce(made, size, band, [size, band] {
        // The side bands fit between the top and bottom ones, so no corner is covered twice, which
        // would show under a see-through tint. A 2 x 1 wall with a band of 0.1 has sides 0.8 high.
        // The band must be narrower than half the height for anything to remain.
        float inner = size.y - 2 * band;
        return Made("frame",
            { Shape { .centre = InUnits({ 0, (size.y - band) / 2 }, size), .size = InUnits({ size.x, band }, size) },
                Shape { .centre = InUnits({ 0, -(size.y - band) / 2 }, size), .size = InUnits({ size.x, band }, size) },
                Shape { .centre = InUnits({ -(size.x - band) / 2, 0 }, size), .size = InUnits({ band, inner }, size) },
                Shape { .centre = InUnits({ (size.x - band) / 2, 0 }, size), .size = InUnits({ band, inner }, size) } });
    });
}

Sprite Gate()
{
    // The ring reaches from radius 0.34 to 0.5, and the larger disc ends at 0.39, tucked under the
    // ring so that no gap shows. The two see-through discs add up in the middle, which glows more
    // strongly.
    static const Sprite sprite = Made("gate",
        { Disc({}, 0.78f, colours::White.WithAlpha(0.3f)), Disc({}, 0.5f, colours::White.WithAlpha(0.25f)),
            Arc({}, 0.42f, 0.16f, 0, 360, colours::White) });
    return sprite;
}

Sprite Dot()
{
    // A solid core of radius 0.32 inside a faint halo that fills the sprite.
    static const Sprite sprite = Made("dot", { Disc({}, 1, colours::White.WithAlpha(0.35f)), Disc({}, 0.64f, colours::White) });
    return sprite;
}

Sprite Hand()
{
    static const Sprite sprite = Made("hand", PointingHand());
    return sprite;
}

Sprite Spark()
{
    static const Sprite sprite = Made("spark", { Disc({}, 1, colours::White) });
    return sprite;
}

// Bands from a lighter blue at the top to the deep night at the bottom, with a faint moon glow. Even
// its lightest band is dark enough that every wall, the gate and each ball stands out 3:1 against it.
Sprite Backdrop()
{
    static const Sprite sprite = [] {
        constexpr int Bands = 8;
        constexpr Colour Top = Colour::FromBytes(36, 42, 88);
        constexpr Colour Bottom = Colour::FromBytes(14, 16, 38);
        Shapes shapes;
        for (int band = 0; band < Bands; ++band) {
            // Dividing by one less than the number of bands lets the last band reach the bottom
            // colour exactly.
            float t = band / float(Bands - 1);
            Colour colour { Top.r + (Bottom.r - Top.r) * t, Top.g + (Bottom.g - Top.g) * t, Top.b + (Bottom.b - Top.b) * t, 1 };
            // Bands are stacked downwards from a centre of 0.4375 to one of -0.4375. The extra
            // 0.002 of height makes neighbours overlap, so rounding cannot open a line between
            // them.
            shapes.push_back(Shape { .centre = { 0, 0.5f - (band + 0.5f) / Bands }, .size = { 1, 1.0f / Bands + 0.002f }, .colour = colour });
        }
        shapes.push_back(Oval({ 0.22f, 0.34f }, { 0.5f, 0.28f }, Colour::FromBytes(42, 49, 97)));
        // The smaller, brighter oval follows the larger one about the same centre; both are
        // opaque, so the reverse order would hide it.
        shapes.push_back(Oval({ 0.22f, 0.34f }, { 0.3f, 0.17f }, Colour::FromBytes(48, 55, 104)));
        return Made("backdrop", std::move(shapes));
    }();
    return sprite;
}

}
