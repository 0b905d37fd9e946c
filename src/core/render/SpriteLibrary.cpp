/*
 * Makes the game's pictures in code: a name is looked up in a table of recipes, and the recipe
 * returns a list of shapes in the unit square. Small helpers make single shapes or append strokes
 * and crosses to a list, and the picture functions combine them at hand-placed coordinates. The
 * order within a list matters: what should appear on top comes later. SpriteNamed runs a recipe
 * when its name is first asked for and keeps the result, so later callers share one unchanging
 * sprite.
 */
#include "core/render/SpriteLibrary.h"
#include "core/DebugLog.h"
#include "core/Runtime.h"
#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <numbers>

namespace brimoza {

namespace {
constexpr float Degrees = std::numbers::pi_v<float> / 180;
// Darker and lighter parts are shades of the tint rather than see-through: opaque shapes cost the
// software renderer no blending, and overlapping parts show no seams.
// A button's lower lip.
constexpr Colour Shade { 0.78f, 0.78f, 0.78f, 1 };
// A hole such as a keyhole.
constexpr Colour Hollow { 0.62f, 0.62f, 0.62f, 1 };
// Parts that should not draw the eye, such as a bulb's rays.
constexpr Colour Soft { 0.82f, 0.82f, 0.82f, 1 };

using Shapes = std::vector<Shape>;

Shape Box(Vec2 centre, Vec2 size, Colour colour = colours::White)
{
    return { .kind = Shape::Kind::Rectangle, .centre = centre, .size = size, .colour = colour };
}

Shape Rounded(Vec2 centre, Vec2 size, float cornerRadius, Colour colour = colours::White)
{
    return { .kind = Shape::Kind::RoundedRectangle, .centre = centre, .size = size, .cornerRadius = cornerRadius, .colour = colour };
}

Shape Disc(Vec2 centre, float diameter, Colour colour = colours::White)
{
    return { .kind = Shape::Kind::Ellipse, .centre = centre, .size = { diameter, diameter }, .colour = colour };
}

// The band lies inward from the outer edge, so its centre line runs at diameter / 2 - thickness /
// 2. Spinner and Restart place their round end caps on that line.
Shape Arc(Vec2 centre, float diameter, float thickness, float startAngle, float sweep)
{
    return { .kind = Shape::Kind::Ring, .centre = centre, .size = { diameter, diameter }, .thickness = thickness, .startAngle = startAngle, .sweep = sweep };
}

// The points must form a convex outline in counter-clockwise order, as Shape asks. A picture with
// a dent, such as the star, has to be split into several of these.
Shape Convex(std::vector<Vec2> points, Colour colour = colours::White)
{
    return { .kind = Shape::Kind::Polygon, .points = std::move(points), .colour = colour };
}

// A straight stroke with round ends.
void Stroke(Shapes& shapes, Vec2 from, Vec2 to, float thickness, Colour colour = colours::White)
{
    Vec2 along = (to - from).Normalized();
    // `along` turned a quarter turn counter-clockwise and cut to half the thickness. A stroke to
    // the right of thickness 0.14 gets (0, 0.07), so starting on the minus side lists the corners
    // counter-clockwise.
    Vec2 side = Vec2 { -along.y, along.x } * (thickness / 2);
    shapes.push_back(Convex({ from - side, to - side, to + side, from + side }, colour));
    // The discs carry the stroke half a thickness past both ends. Where two strokes share an end,
    // they also fill the notch at the bend.
    shapes.push_back(Disc(from, thickness, colour));
    shapes.push_back(Disc(to, thickness, colour));
}

// An ellipse turned by `degrees`, as a many-sided polygon (ellipse shapes stay upright).
Shape TiltedOval(Vec2 centre, Vec2 radii, float degrees)
{
    constexpr int Sides = 40;
    std::vector<Vec2> points;
    float c = std::cos(degrees * Degrees), s = std::sin(degrees * Degrees);
    // 40 sides put a point at every 9 degrees, from 0 to 351, so the first point is not repeated
    // at the end. Each point is placed on the upright ellipse first and turned afterwards, which
    // is what tilts the oval.
    for (int i = 0; i < Sides; ++i) {
        float angle = 360.0f * i / Sides * Degrees;
        Vec2 p { radii.x * std::cos(angle), radii.y * std::sin(angle) };
        points.push_back(centre + Vec2 { p.x * c - p.y * s, p.x * s + p.y * c });
    }
    return Convex(std::move(points));
}

Shapes Panel() { return { Rounded({}, { 1, 1 }, 0.06f) }; }

// The face spans -0.42 to 0.5 in height, flush with the top, and leaves 0.08 of the lip showing
// below.
Shapes Button()
{
    // A darker lip along the bottom gives the button a little depth while staying flat.
    return { Rounded({}, { 1, 1 }, 0.22f, Shade), Rounded({ 0, 0.04f }, { 1, 0.92f }, 0.22f) };
}

Shapes Spinner()
{
    constexpr float Thickness = 0.14f;
    // The middle of the band, at radius 0.43. The arc runs from 90 degrees through 270 more to the
    // right-hand side, so its caps sit straight above and straight right of the centre, and the
    // upper right quarter stays open.
    constexpr float Middle = 0.5f - Thickness / 2;
    return { Arc({}, 1, Thickness, 90, 270), Disc({ 0, Middle }, Thickness), Disc({ Middle, 0 }, Thickness) };
}

Shapes Star()
{
    constexpr float Outer = 0.5f, Inner = 0.22f;
    // The tips of a five-pointed star reach lower on the sides than at the bottom: centre it by height.
    const Vec2 centre { 0, -0.05f };
    // Tip 0 points straight up and the others follow 72 degrees apart, with a notch 36 degrees
    // after its tip. From the lowered centre the top tip reaches 0.45 and the two bottom ones
    // about -0.45.
    auto tip = [&](int k) { return centre + Vec2 { std::cos((90 + 72.0f * k) * Degrees), std::sin((90 + 72.0f * k) * Degrees) } * Outer; };
    auto notch = [&](int k) { return centre + Vec2 { std::cos((126 + 72.0f * k) * Degrees), std::sin((126 + 72.0f * k) * Degrees) } * Inner; };
    Shapes shapes;
    std::vector<Vec2> middle;
    for (int k = 0; k < 5; ++k) {
        middle.push_back(notch(k));
        // One arm, between the notches on either side of its tip. For k = 0 the notch before is at
        // 54 degrees, the same place as notch 4 at 414.
        shapes.push_back(Convex({ notch(k - 1), tip(k), notch(k) }));
    }
    // The five notches in turn make the pentagon that the arms stand on, sharing an edge with each
    // of them.
    shapes.push_back(Convex(middle));
    return shapes;
}

Shapes Check()
{
    Shapes shapes;
    const Vec2 corner { -0.1f, -0.24f };
    Stroke(shapes, { -0.33f, 0.0f }, corner, 0.15f);
    Stroke(shapes, corner, { 0.35f, 0.26f }, 0.15f);
    return shapes;
}

// `half` measures to the ends of the centre lines; the round ends add 0.04. With 0.11 the cross
// reaches 0.15 from its centre each way.
void Cross(Shapes& shapes, Vec2 centre, float half)
{
    Stroke(shapes, centre + Vec2 { -half, -half }, centre + Vec2 { half, half }, 0.08f);
    Stroke(shapes, centre + Vec2 { -half, half }, centre + Vec2 { half, -half }, 0.08f);
}

Shapes Speaker()
{
    return { Rounded({ -0.31f, 0 }, { 0.16f, 0.26f }, 0.03f),
        Convex({ { -0.26f, -0.13f }, { -0.04f, -0.32f }, { -0.04f, 0.32f }, { -0.26f, 0.13f } }) };
}

Shapes SoundOn()
{
    Shapes shapes = Speaker();
    // Both waves share one centre and are symmetric about the horizontal: -45 to 45 degrees here,
    // -50 to 50 for the larger one.
    shapes.push_back(Arc({ -0.06f, 0 }, 0.42f, 0.07f, -45, 90));
    shapes.push_back(Arc({ -0.06f, 0 }, 0.78f, 0.07f, -50, 100));
    return shapes;
}

Shapes SoundOff()
{
    Shapes shapes = Speaker();
    // Takes the place of the waves, from 0.09 to 0.39 across, clear of the cone that ends at
    // -0.04.
    Cross(shapes, { 0.24f, 0 }, 0.11f);
    return shapes;
}

// A ball speeding to the right, with the lines it leaves behind.
Shapes MotionOn()
{
    Shapes shapes { Disc({ 0.22f, 0 }, 0.38f) };
    // The middle line starts further back than the other two. The lines stop at -0.06, short of
    // the ball's left edge at 0.03, so a gap remains even with their round ends.
    for (float y : { -0.15f, 0.0f, 0.15f })
        Stroke(shapes, { y == 0 ? -0.42f : -0.3f, y }, { -0.06f, y }, 0.07f);
    return shapes;
}

// The ball at rest, its lines gone.
Shapes MotionOff()
{
    Shapes shapes { Disc({ -0.12f, 0.06f }, 0.42f) };
    Cross(shapes, { 0.3f, -0.22f }, 0.1f);
    return shapes;
}

// Two beamed eighth notes, fitted into the square of `size` around `centre`.
Shapes Note(Vec2 centre, float size)
{
    // Maps a point of the full-size note to its place in the smaller square. Lengths that do not
    // go through it, such as the radii of the heads, must be multiplied by `size` separately.
    auto at = [&](float x, float y) { return centre + Vec2 { x, y } * size; };
    Vec2 heads = Vec2 { 0.15f, 0.11f } * size;
    // The width of a stem, taken leftwards from its right edge. Both stems end inside the slanted
    // beam, so their flat tops do not show.
    constexpr float Stem = 0.07f;
    return { TiltedOval(at(-0.24f, -0.3f), heads, 20), TiltedOval(at(0.22f, -0.22f), heads, 20),
        Convex({ at(-0.13f - Stem, -0.28f), at(-0.13f, -0.28f), at(-0.13f, 0.3f), at(-0.13f - Stem, 0.3f) }),
        Convex({ at(0.33f - Stem, -0.2f), at(0.33f, -0.2f), at(0.33f, 0.38f), at(0.33f - Stem, 0.38f) }),
        Convex({ at(-0.2f, 0.2f), at(0.33f, 0.28f), at(0.33f, 0.44f), at(-0.2f, 0.36f) }) };
}

Shapes MusicOn() { return Note({}, 1); }

Shapes MusicOff()
{
    // At 0.8 of its size and moved left, the note's stems end at about 0.12, which leaves the
    // lower right free for the cross from 0.16 on.
    Shapes shapes = Note({ -0.14f, 0 }, 0.8f);
    Cross(shapes, { 0.3f, -0.2f }, 0.1f);
    return shapes;
}

Shapes Hint()
{
    const Vec2 bulb { 0, 0.06f };
    Shapes shapes { Disc(bulb, 0.5f), Convex({ { -0.15f, -0.08f }, { -0.11f, -0.23f }, { 0.11f, -0.23f }, { 0.15f, -0.08f } }),
        Rounded({ 0, -0.28f }, { 0.25f, 0.06f }, 0.03f, Soft), Rounded({ 0, -0.36f }, { 0.21f, 0.06f }, 0.03f, Soft),
        Rounded({ 0, -0.42f }, { 0.1f, 0.05f }, 0.025f, Soft) };
    // The rays fan out evenly to both sides of straight up and leave out the downward directions,
    // where the socket is. They start 0.33 from the bulb's centre, outside its radius of 0.25, and
    // the top one ends at 0.485, still inside the unit square.
    for (float angle : { 20.0f, 60.0f, 90.0f, 120.0f, 160.0f }) {
        Vec2 direction { std::cos(angle * Degrees), std::sin(angle * Degrees) };
        Stroke(shapes, bulb + direction * 0.33f, bulb + direction * 0.4f, 0.05f, Soft);
    }
    return shapes;
}

Shapes Back()
{
    // The bar starts at -0.1, behind the arrowhead's flat side at -0.04, so the overlap hides the
    // joint.
    return { Convex({ { -0.42f, 0 }, { -0.04f, -0.36f }, { -0.04f, 0.36f } }), Rounded({ 0.15f, 0 }, { 0.5f, 0.2f }, 0.04f) };
}

Shapes Restart()
{
    const Vec2 centre { 0, -0.04f };
    constexpr float Thickness = 0.13f;
    constexpr float Middle = 0.4f - Thickness / 2;
    // The arrowhead sits on the band where the arc starts, at the top, and points right into the
    // gap. The arc ends 300 degrees on, at 390 or 30 degrees, where the disc rounds it off.
    Vec2 head = centre + Vec2 { 0, Middle };
    return { Arc(centre, 0.8f, Thickness, 90, 300),
        Convex({ head + Vec2 { -0.02f, -0.17f }, head + Vec2 { 0.2f, 0 }, head + Vec2 { -0.02f, 0.17f } }),
        Disc(centre + Vec2 { std::cos(30 * Degrees), std::sin(30 * Degrees) } * Middle, Thickness) };
}

Shapes Lock()
{
    // The half ring stops at height 0.18 and the body begins at 0.11. The two boxes bridge that
    // gap as the shackle's legs, centred at 0.18 to each side like the middle of the band.
    return { Arc({ 0, 0.18f }, 0.46f, 0.1f, 0, 180), Box({ -0.18f, 0.145f }, { 0.1f, 0.07f }), Box({ 0.18f, 0.145f }, { 0.1f, 0.07f }),
        Rounded({ 0, -0.17f }, { 0.72f, 0.56f }, 0.1f), Disc({ 0, -0.1f }, 0.14f, Hollow),
        Convex({ { -0.035f, -0.3f }, { 0.035f, -0.3f }, { 0.05f, -0.13f }, { -0.05f, -0.13f } }, Hollow) };
}

Shapes Grid()
{
    Shapes shapes;
    // A spacing of 0.3 with cells of 0.24 leaves gaps of 0.06.
    for (float y : { -0.3f, 0.0f, 0.3f })
        for (float x : { -0.3f, 0.0f, 0.3f })
            shapes.push_back(Rounded({ x, y }, { 0.24f, 0.24f }, 0.05f));
    return shapes;
}

Shapes Trophy()
{
    // The cup is the lower half of a disc, from 180 to 360 degrees, with a box on its flat side at
    // height 0.2. The stem overlaps both the cup and the base by 0.02, so no seam opens between
    // them.
    return { Shape { .kind = Shape::Kind::Ellipse, .centre = { 0, 0.2f }, .size = { 0.56f, 0.56f }, .startAngle = 180, .sweep = 180 }, Box({ 0, 0.32f }, { 0.56f, 0.24f }), Arc({ -0.28f, 0.22f }, 0.22f, 0.06f, 90, 180),
        Arc({ 0.28f, 0.22f }, 0.22f, 0.06f, -90, 180), Box({ 0, -0.16f }, { 0.1f, 0.2f }, Soft),
        Rounded({ 0, -0.34f }, { 0.4f, 0.12f }, 0.03f) };
}

Shapes Gear()
{
    Shapes shapes { Disc({}, 0.64f), Disc({}, 0.24f, Hollow) };
    for (int tooth = 0; tooth < 8; ++tooth) {
        float angle = tooth * 45.0f * Degrees;
        Vec2 along { std::cos(angle), std::sin(angle) };
        Vec2 side { -along.y, along.x };
        // Teeth go in at the front of the list so that the disc, and the hollow hub after it, stay
        // on top. Their roots at 0.26 lie within the disc's radius of 0.32 and are covered.
        shapes.insert(shapes.begin(), Convex({ along * 0.26f - side * 0.1f, along * 0.44f - side * 0.08f, along * 0.44f + side * 0.08f, along * 0.26f + side * 0.1f }));
    }
    return shapes;
}

// A screen with a play mark: an advert to watch.
Shapes Video()
{
    return { Rounded({}, { 0.9f, 0.64f }, 0.1f), Convex({ { -0.12f, -0.18f }, { 0.2f, 0 }, { -0.12f, 0.18f } }, Hollow) };
}

Shapes Next()
{
    Shapes shapes;
    Stroke(shapes, { -0.14f, 0.3f }, { 0.16f, 0 }, 0.14f);
    Stroke(shapes, { 0.16f, 0 }, { -0.14f, -0.3f }, 0.14f);
    return shapes;
}

// Next with the sign of each x turned round; a change to one needs the same change in the other.
Shapes Previous()
{
    Shapes shapes;
    Stroke(shapes, { 0.14f, 0.3f }, { -0.16f, 0 }, 0.14f);
    Stroke(shapes, { -0.16f, 0 }, { 0.14f, -0.3f }, 0.14f);
    return shapes;
}

Shapes Close()
{
    Shapes shapes;
    Stroke(shapes, { -0.28f, -0.28f }, { 0.28f, 0.28f }, 0.14f);
    Stroke(shapes, { -0.28f, 0.28f }, { 0.28f, -0.28f }, 0.14f);
    return shapes;
}

const std::map<std::string, std::function<Shapes()>>& Recipes()
{
    // Built on the first call. It holds functions rather than finished art, so a picture costs
    // nothing until it is asked for.
    static const std::map<std::string, std::function<Shapes()>> recipes {
        { "panel", Panel },
        { "button", Button },
        { "circle", [] { return Shapes { Disc({}, 1) }; } },
        { "ring", [] { return Shapes { Arc({}, 1, 0.12f, 0, 360) }; } },
        { "spinner", Spinner },
        { "bar", [] { return Shapes { Box({}, { 1, 1 }) }; } },
        { "star", Star },
        { "check", Check },
        { "sound_on", SoundOn },
        { "sound_off", SoundOff },
        { "music_on", MusicOn },
        { "music_off", MusicOff },
        { "motion_on", MotionOn },
        { "motion_off", MotionOff },
        { "hint", Hint },
        { "play", [] { return Shapes { Convex({ { -0.3f, -0.38f }, { 0.4f, 0 }, { -0.3f, 0.38f } }) }; } },
        { "pause", [] { return Shapes { Rounded({ -0.17f, 0 }, { 0.22f, 0.74f }, 0.05f), Rounded({ 0.17f, 0 }, { 0.22f, 0.74f }, 0.05f) }; } },
        { "back", Back },
        { "restart", Restart },
        { "lock", Lock },
        { "grid", Grid },
        { "trophy", Trophy },
        { "gear", Gear },
        { "video", Video },
        { "next", Next },
        { "previous", Previous },
        { "close", Close },
    };
    return recipes;
}

void ReportUnknown(const std::string& name)
{
    std::string message = "Unknown sprite \"" + name + "\": drawing a plain rectangle instead";
    // A sprite may be named before there is a runtime, and then there is no log to write to.
    if (Runtime::Exists())
        Runtime::Current().Log().Write(message);
    else
        std::cerr << message << '\n';
}
}

Sprite SpriteNamed(const std::string& name)
{
    // Keeps a reference to each built-in sprite once made, so the same name gives the same pointer
    // until the program ends.
    static std::map<std::string, Sprite> made;
    if (auto found = made.find(name); found != made.end())
        return found->second;
    auto recipe = Recipes().find(name);
    if (recipe == Recipes().end()) {
        ReportUnknown(name);
        return std::make_shared<const SpriteArt>(SpriteArt { name, { Box({}, { 1, 1 }) } });
    }
    // The right side is evaluated first, so a recipe that throws leaves no empty entry behind.
    return made[name] = std::make_shared<const SpriteArt>(SpriteArt { name, recipe->second() });
}

std::vector<std::string> BuiltInSpriteNames()
{
    std::vector<std::string> names;
    // The map is sorted by key, so the names come out in alphabetical order.
    for (const auto& [name, recipe] : Recipes())
        names.push_back(name);
    return names;
}

}
