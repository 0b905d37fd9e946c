// Every wall, the gate and each ball stands out at least 3:1 against the sky of its level, and the
// kinds of wall stay apart in colour also for the three common colour blindnesses: over whatever
// levels ship in assets/levels, each in the theme of its band.
//
// Contrast is WCAG's, (L1 + 0.05) / (L2 + 0.05) of relative luminances. What must stand out is a
// thing's edge: the opaque shapes of its sprites that reach the sprite's border. A see-through part
// lets the sky through and outlines nothing, so an open door is outlined by its dashes alone. The sky
// is every colour of the backdrop picture under the level's theme; the faint motes drifting over it
// are left out.
//
// Colour distance is CIEDE2000 between the walls' colours (an open door's as it shows over the sky),
// for normal vision and through the matrices of Machado, Oliveira and Fernandes (2009) at full
// severity for protanopia, deuteranopia and tritanopia, applied in linear sRGB. The floor is 5: about
// where two flat colours side by side stop reading as one. It asks no more because for a red-blind or
// blue-blind eye no red bright enough for 3:1 on the night sky lies much further from the doors'
// orange: there the killer's teeth and the door's dashes tell the two apart, and the test holds every
// two kinds to differ in shape as well. Plain and counted walls share their blue on purpose: the
// number tells them apart.
#include "core/Entity.h"
#include "core/render/SpriteRenderer.h"
#include "level/LevelFile.h"
#include "panels/Background.h"
#include "scenes/Art.h"
#include "scenes/Backdrop.h"
#include "scenes/LevelLooks.h"
#include "support/ShapeExtent.h"
#include "support/TestWorld.h"
#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <map>
#include <set>
#include <tuple>
#include <sstream>

namespace brimoza {
namespace {

using looks::WallLook;

constexpr double ContrastFloor = 3;
constexpr double DistanceFloor = 5;

// sRGB channels from 0 to 1.
struct Rgb {
    double r, g, b;
};

// The bytes the renderer draws: a sprite's shape colour times its tint, each channel rounded.
double Byte(double channel) { return std::lround(std::clamp(channel, 0.0, 1.0) * 255) / 255.0; }
Rgb Tinted(Colour shape, Colour tint) { return { Byte(shape.r * tint.r), Byte(shape.g * tint.g), Byte(shape.b * tint.b) }; }
Rgb Over(Colour colour, Rgb sky)
{
    double a = colour.a;
    return { Byte(colour.r * a + sky.r * (1 - a)), Byte(colour.g * a + sky.g * (1 - a)), Byte(colour.b * a + sky.b * (1 - a)) };
}

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
Rgb ToLinear(Rgb c) { return { Linear(c.r), Linear(c.g), Linear(c.b) }; }
double Luminance(Rgb c)
{
    Rgb l = ToLinear(c);
    return 0.2126 * l.r + 0.7152 * l.g + 0.0722 * l.b;
}
double Contrast(Rgb a, Rgb b)
{
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

using Matrix = std::array<std::array<double, 3>, 3>;
struct Vision {
    const char* name;
    Matrix matrix;
};
const Vision Visions[] = {
    { "normal vision", { { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } } } },
    { "protanopia", { { { 0.152286, 1.052583, -0.204868 }, { 0.114503, 0.786281, 0.099216 }, { -0.003882, -0.048116, 1.051998 } } } },
    { "deuteranopia", { { { 0.367322, 0.860646, -0.227968 }, { 0.280085, 0.672501, 0.047413 }, { -0.011820, 0.042940, 0.968881 } } } },
    { "tritanopia", { { { 1.255528, -0.076749, -0.178779 }, { -0.078411, 0.930809, 0.147602 }, { 0.004733, 0.691367, 0.303900 } } } },
};

struct Lab {
    double lightness, a, b;
};

// CIELAB under D65 of a colour as an eye with that vision sees it.
Lab Seen(Rgb colour, const Vision& vision)
{
    Rgb l = ToLinear(colour);
    const Matrix& m = vision.matrix;
    auto row = [&](int i) { return std::clamp(m[i][0] * l.r + m[i][1] * l.g + m[i][2] * l.b, 0.0, 1.0); };
    double r = row(0), g = row(1), b = row(2);
    double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return { 116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z)) };
}

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

// Sharma, Wu and Dalal's statement of CIEDE2000 (kL = kC = kH = 1).
double Ciede2000(Lab one, Lab two)
{
    double meanChroma = (std::hypot(one.a, one.b) + std::hypot(two.a, two.b)) / 2;
    double g = 0.5 * (1 - std::sqrt(std::pow(meanChroma, 7) / (std::pow(meanChroma, 7) + std::pow(25.0, 7))));
    double a1 = (1 + g) * one.a, a2 = (1 + g) * two.a;
    double c1 = std::hypot(a1, one.b), c2 = std::hypot(a2, two.b);
    auto hue = [](double a, double b) { return a == 0 && b == 0 ? 0 : std::fmod(std::atan2(b, a) * 180 / std::numbers::pi + 360, 360); };
    double h1 = hue(a1, one.b), h2 = hue(a2, two.b);
    double dh = c1 * c2 == 0 ? 0 : std::abs(h2 - h1) <= 180 ? h2 - h1
        : h2 - h1 > 180                                     ? h2 - h1 - 360
                                                            : h2 - h1 + 360;
    double dL = two.lightness - one.lightness, dC = c2 - c1, dH = 2 * std::sqrt(c1 * c2) * std::sin(Radians(dh / 2));
    double meanL = (one.lightness + two.lightness) / 2, meanC = (c1 + c2) / 2;
    double meanH = c1 * c2 == 0 ? h1 + h2 : std::abs(h1 - h2) <= 180 ? (h1 + h2) / 2
        : h1 + h2 < 360                                              ? (h1 + h2 + 360) / 2
                                                                     : (h1 + h2 - 360) / 2;
    double t = 1 - 0.17 * std::cos(Radians(meanH - 30)) + 0.24 * std::cos(Radians(2 * meanH)) + 0.32 * std::cos(Radians(3 * meanH + 6))
        - 0.20 * std::cos(Radians(4 * meanH - 63));
    double sL = 1 + 0.015 * (meanL - 50) * (meanL - 50) / std::sqrt(20 + (meanL - 50) * (meanL - 50));
    double sC = 1 + 0.045 * meanC, sH = 1 + 0.015 * meanC * t;
    double rT = -2 * std::sqrt(std::pow(meanC, 7) / (std::pow(meanC, 7) + std::pow(25.0, 7)))
        * std::sin(Radians(60 * std::exp(-std::pow((meanH - 275) / 25, 2))));
    return std::sqrt(std::pow(dL / sL, 2) + std::pow(dC / sC, 2) + std::pow(dH / sH, 2) + rT * (dC / sC) * (dH / sH));
}

TEST(ColourMeasures, AgreeWithPublishedValues)
{
    EXPECT_NEAR(Contrast({ 1, 1, 1 }, { 0, 0, 0 }), 21, 1e-9);
    EXPECT_NEAR(Contrast({ 0.5, 0.5, 0.5 }, { 1, 1, 1 }), 3.98, 0.01);
    // Pairs 1, 7, 17 and 25 of Sharma, Wu and Dalal's test data.
    EXPECT_NEAR(Ciede2000({ 50, 2.6772, -79.7751 }, { 50, 0, -82.7485 }), 2.0425, 1e-4);
    EXPECT_NEAR(Ciede2000({ 50, 0, 0 }, { 50, -1, 2 }), 2.3669, 1e-4);
    EXPECT_NEAR(Ciede2000({ 50, 2.5, 0 }, { 73, 25, -18 }), 27.1492, 1e-4);
    EXPECT_NEAR(Ciede2000({ 60.2574, -34.0099, 36.2677 }, { 60.4626, -34.1751, 39.4387 }), 1.2644, 1e-4);
    Lab white = Seen({ 1, 1, 1 }, Visions[0]);
    EXPECT_NEAR(white.lightness, 100, 1e-3);
    EXPECT_NEAR(std::hypot(white.a, white.b), 0, 0.05);
    // Each simulation keeps white white: the matrices' rows sum to 1.
    for (const Vision& vision : Visions)
        EXPECT_NEAR(Ciede2000(Seen({ 1, 1, 1 }, vision), white), 0, 0.05) << vision.name;
}

// The colours of the sky behind level `number`: the real backdrop under the theme its level controller
// sets.
std::vector<Rgb> SkyOf(Runtime& runtime, int number)
{
    Entity& camera = BuildSkyCamera(runtime, Sky::Still);
    Entity& backdrop = *camera.FindChild("Backdrop");
    SpriteRenderer& picture = *backdrop.Get<SpriteRenderer>();
    if (std::optional<int> theme = Background::ThemeOfLevel(number))
        backdrop.Get<Background>()->SetBackground(*theme);
    std::vector<Rgb> sky;
    for (const Shape& shape : picture.sprite->shapes)
        sky.push_back(Tinted(shape.colour, picture.colour));
    runtime.Destroy(camera);
    return sky;
}

// The colours a sprite tinted `tint` shows along its border, of the shapes it draws opaque.
std::vector<Rgb> OpaqueEdge(const Sprite& sprite, Colour tint, bool round)
{
    std::vector<Rgb> edge;
    for (const Shape& shape : sprite->shapes) {
        bool reaches = false;
        for (Vec2 p : testing::Extent(shape))
            reaches |= (round ? p.Length() : std::max(std::fabs(p.x), std::fabs(p.y))) >= 0.495f;
        if (reaches && shape.colour.a * tint.a >= 0.999f)
            edge.push_back(Tinted(shape.colour, tint));
    }
    return edge;
}

struct Part {
    Sprite sprite;
    Colour tint;
};

struct Thing {
    std::string name;
    std::vector<Part> parts;
    bool round { false };
};

std::vector<Thing> GateAndBalls()
{
    std::vector<Thing> things { { "closed gate", { { art::Gate(), looks::GateColour } }, true },
        { "open gate", { { art::Gate(), colours::White } }, true } };
    for (int id = 0; id < art::BallSkinCount; ++id)
        things.push_back({ art::BallSkin(id)->name, { { art::BallSkin(id), colours::White } }, true });
    return things;
}

Thing WallThing(WallLook look, Vec2 size)
{
    looks::WallPicture picture = looks::PictureOf(look, size);
    Thing thing { looks::NameOf(look), { { picture.body, picture.colour } } };
    if (picture.mark)
        thing.parts.push_back({ picture.mark, picture.markColour });
    return thing;
}

struct ShippedLevel {
    int number;
    LevelDesign design;
};

std::vector<ShippedLevel> ShippedLevels()
{
    std::vector<ShippedLevel> levels;
    for (const std::filesystem::path& file : LevelFiles(BRIMOZA_ASSET_DIR)) {
        LevelReadResult read = ReadLevelFile(file);
        EXPECT_TRUE(read.level) << file;
        if (read.level)
            levels.push_back({ static_cast<int>(levels.size()) + 1, *read.level });
    }
    EXPECT_FALSE(levels.empty());
    return levels;
}

std::string Band(int number)
{
    std::optional<int> theme = Background::ThemeOfLevel(number);
    return "theme " + std::to_string(theme.value_or(-1));
}

// The least of something over the levels, with the level it was least on.
struct Least {
    double value { 1e9 };
    int level { 0 };
    void Take(double measured, int number)
    {
        if (measured < value)
            *this = { measured, number };
    }
};

void Print(const std::string& title, const std::map<std::string, std::map<std::string, Least>>& table)
{
    std::ostringstream out;
    out << title << '\n'
        << std::fixed << std::setprecision(2);
    for (const auto& [row, columns] : table) {
        out << "  " << std::left << std::setw(34) << row;
        for (const auto& [column, least] : columns)
            out << "  " << column << ' ' << std::setw(6) << least.value << " (level " << least.level << ")";
        out << '\n';
    }
    std::cout << out.str();
}

TEST(LevelLooks, EveryWallGateAndBallStandsOutThreeToOneAgainstTheSkyOfItsLevel)
{
    Runtime runtime(testing::InMemoryConfig());
    std::map<std::string, std::map<std::string, Least>> table;
    for (const ShippedLevel& level : ShippedLevels()) {
        std::vector<Rgb> sky = SkyOf(runtime, level.number);
        std::vector<Thing> things = GateAndBalls();
        for (const WallDesign& wall : level.design.walls)
            for (WallLook look : looks::LooksOf(wall))
                things.push_back(WallThing(look, wall.size));
        for (const Thing& thing : things) {
            std::vector<Rgb> edge;
            for (const Part& part : thing.parts)
                for (Rgb colour : OpaqueEdge(part.sprite, part.tint, thing.round))
                    edge.push_back(colour);
            EXPECT_FALSE(edge.empty()) << thing.name << " on level " << level.number << " has no opaque edge";
            for (Rgb colour : edge)
                for (Rgb behind : sky)
                    table[thing.name][Band(level.number)].Take(Contrast(colour, behind), level.number);
        }
    }
    Print("Least contrast against the sky, by band:", table);
    for (const auto& [thing, bands] : table)
        for (const auto& [band, least] : bands)
            EXPECT_GE(least.value, ContrastFloor) << thing << " in " << band << " on level " << least.level;
}

// What a wall shows besides its colour: its body, its mark, its number and whether the sky shows
// through it.
std::tuple<std::string, std::string, bool, bool> ShapeOf(WallLook look)
{
    looks::WallPicture picture = looks::PictureOf(look, { 3, 0.4f });
    return { picture.body->name, picture.mark ? picture.mark->name : "", look == WallLook::Counted, picture.colour.a < 1 };
}

TEST(LevelLooks, KindsOfWallStayApartInColourForEveryEyeAndDifferInShape)
{
    Runtime runtime(testing::InMemoryConfig());
    std::map<std::string, std::map<std::string, Least>> table;
    for (const ShippedLevel& level : ShippedLevels()) {
        std::set<WallLook> present;
        for (const WallDesign& wall : level.design.walls)
            for (WallLook look : looks::LooksOf(wall))
                present.insert(look);
        std::vector<Rgb> sky = SkyOf(runtime, level.number);
        for (WallLook one : present)
            for (WallLook two : present) {
                if (one >= two)
                    continue;
                EXPECT_NE(ShapeOf(one), ShapeOf(two)) << looks::NameOf(one) << " and " << looks::NameOf(two) << " look alike but for colour";
                if (one == WallLook::Plain && two == WallLook::Counted)
                    continue;
                std::string pair = looks::NameOf(one) + " / " + looks::NameOf(two);
                Colour first = looks::PictureOf(one, { 1, 1 }).colour, second = looks::PictureOf(two, { 1, 1 }).colour;
                for (const Vision& vision : Visions)
                    for (Rgb behind : sky)
                        table[pair][vision.name].Take(Ciede2000(Seen(Over(first, behind), vision), Seen(Over(second, behind), vision)), level.number);
            }
    }
    Print("Least CIEDE2000 between kinds of wall:", table);
    EXPECT_FALSE(table.empty());
    for (const auto& [pair, visions] : table)
        for (const auto& [vision, least] : visions)
            EXPECT_GE(least.value, DistanceFloor) << pair << " for " << vision << " on level " << least.level;
}

}
}
