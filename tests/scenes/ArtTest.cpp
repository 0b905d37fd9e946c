/*
 * Checks the drawn art in two ways: as shapes and as pixels. One list of every sprite feeds the
 * parameterized tests of sharing, outline and size, while separate cases cover names, speeds and
 * indexes out of range. For looks, a sheet of sprites is rendered once in a runtime of its own,
 * then its cells are compared with one another and sampled for colour.
 */
#include "core/DebugLog.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/render/Screenshot.h"
#include "core/ui/Image.h"
#include "scenes/Art.h"
#include "support/ShapeExtent.h"
#include "support/TestWorld.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace brimoza {
namespace {

using testing::Extent;
using testing::InMemoryConfig;

// The label becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores. The sprite is made by a function so that each test asks for it itself.
struct ArtCase {
    std::string label;
    std::function<Sprite()> make;
};

std::vector<ArtCase> AllArt()
{
    std::vector<ArtCase> cases;
    // The lambda captures the id by value, because it is called long after the loop has ended.
    for (int id = 0; id < art::BallSkinCount; ++id)
        cases.push_back({ "BallSkin" + std::to_string(id), [id] { return art::BallSkin(id); } });
    for (int index = 0; index < art::EmojiCount; ++index)
        cases.push_back({ "Emoji" + std::to_string(index), [index] { return art::Emoji(index); } });
    cases.push_back({ "Wall", art::Wall });
    // A wide, a tall and a tiny size. Tenths keep the decimal point out of the label: 3 by 0.4
    // becomes 30x4, and 0.2 by 6 becomes 2x60.
    for (Vec2 size : { Vec2 { 3, 0.4f }, Vec2 { 0.2f, 6 }, Vec2 { 0.1f, 0.1f } }) {
        std::string across = std::to_string(int(size.x * 10)) + "x" + std::to_string(int(size.y * 10));
        cases.push_back({ "SawWall" + across, [size] { return art::SawWall(size); } });
        cases.push_back({ "DashedEdge" + across, [size] { return art::DashedEdge(size); } });
        cases.push_back({ "Frame" + across, [size] { return art::Frame(size, 0.04f); } });
    }
    cases.push_back({ "Gate", art::Gate });
    cases.push_back({ "Dot", art::Dot });
    cases.push_back({ "Hand", art::Hand });
    cases.push_back({ "Spark", art::Spark });
    return cases;
}

// GoogleTest finds this by argument type, so it must stay in the namespace of ArtCase. Without it
// a failure would print the raw bytes of the case.
void PrintTo(const ArtCase& art, std::ostream* out) { *out << art.label; }

// Twice the signed area of the triangle a, b, c: positive when the path turns counter-clockwise
// with y pointing up, zero when the points lie on a line. (0,0), (1,0), (0,1) gives 1.
float Cross(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// The small allowance is for float rounding in points meant to lie exactly on the border.
bool InUnitSquare(Vec2 p) { return std::fabs(p.x) <= 0.5f + 1e-4f && std::fabs(p.y) <= 0.5f + 1e-4f; }

class ArtSprite : public ::testing::TestWithParam<ArtCase> { };

TEST_P(ArtSprite, IsMadeOnceAndShared)
{
    Sprite sprite = GetParam().make();

    ASSERT_TRUE(sprite);
    EXPECT_FALSE(sprite->name.empty());
    EXPECT_FALSE(sprite->shapes.empty());
    EXPECT_EQ(GetParam().make(), sprite);
}

TEST_P(ArtSprite, PolygonsAreConvexAndCounterClockwise)
{
    for (const Shape& shape : GetParam().make()->shapes) {
        if (shape.kind != Shape::Kind::Polygon)
            continue;
        const std::vector<Vec2>& p = shape.points;
        ASSERT_GE(p.size(), 3u);
        float area = 0;
        for (std::size_t i = 0; i < p.size(); ++i) {
            // The indexes wrap round, so the corners at the seam are tested too. The slack below
            // zero allows rounding and corners lying on a straight edge.
            EXPECT_GE(Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]), -1e-6f) << "corner " << i + 1 << " turns clockwise";
            // Sums signed triangles fanned out from the origin, which gives the outline's area
            // wherever the origin lies. A square of side 1 centred there adds 0.25 four times. The
            // total catches what the corner test lets by: an outline flattened to a line, whose
            // turns are all zero.
            area += Cross({}, p[i], p[(i + 1) % p.size()]) / 2;
        }
        EXPECT_GT(area, 0) << "an outline with " << p.size() << " corners";
    }
}

TEST_P(ArtSprite, ShapesStayInsideTheUnitSquare)
{
    for (const Shape& shape : GetParam().make()->shapes) {
        if (shape.kind == Shape::Kind::Ring) {
            EXPECT_GT(shape.thickness, 0);
            // A band thicker than half the width would reach past the ring's centre.
            EXPECT_LE(shape.thickness, shape.size.x / 2);
        }
        for (Vec2 point : Extent(shape))
            EXPECT_TRUE(InUnitSquare(point)) << "shape of kind " << int(shape.kind) << " reaches " << point.x << ", " << point.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Art, ArtSprite, ::testing::ValuesIn(AllArt()), [](const auto& info) { return info.param.label; });

struct SkinCase {
    int id;
    const char* name;
    float speed;
};

TEST(ArtBallSkins, HaveTheShownNamesAndTheirSpeeds)
{
    // Names and speeds are written out here on purpose, so a change to a skin must be made in both
    // places.
    const SkinCase skins[] { { 0, "Light Ball", 11 }, { 1, "Cricket Ball", 12 }, { 2, "Tennis Ball", 12.5f }, { 3, "Meteorite", 13.5f },
        { 4, "Happy Face", 11.5f }, { 5, "Angry Face", 14 } };
    for (const SkinCase& skin : skins) {
        EXPECT_EQ(art::BallSkin(skin.id)->name, skin.name);
        EXPECT_FLOAT_EQ(art::BallSkinSpeed(skin.id), skin.speed) << skin.name;
    }
}

TEST(ArtEmoji, AreNamedByIndex)
{
    for (int index = 0; index < art::EmojiCount; ++index)
        EXPECT_EQ(art::Emoji(index)->name, "emoji_" + std::to_string(index));
}

// The check is a function because it must run while a runtime exists: the test then looks for the
// message in that runtime's log.
struct OutOfRangeCase {
    const char* name;
    std::function<bool()> fellBackToFirst;
    const char* logged;
};

void PrintTo(const OutOfRangeCase& test, std::ostream* out) { *out << test.name; }

class ArtOutOfRange : public ::testing::TestWithParam<OutOfRangeCase> { };

TEST_P(ArtOutOfRange, IsLoggedAndDrawnAsTheFirst)
{
    Runtime runtime(InMemoryConfig());

    EXPECT_TRUE(GetParam().fellBackToFirst());
    EXPECT_TRUE(runtime.Log().Contains(GetParam().logged));
}

// Indexes start at 0, so 6 skins end at 5 and 11 emoji end at 10. Both counts are just past the
// end, and -1 is just before the start. The speed lookup must fall back and log like the drawing
// does.
INSTANTIATE_TEST_SUITE_P(Art, ArtOutOfRange,
    ::testing::Values(OutOfRangeCase { "SkinPastTheEnd", [] { return art::BallSkin(6) == art::BallSkin(0); },
                          "No ball skin 6 (there are 6): drawing the first one instead" },
        OutOfRangeCase { "NegativeSkin", [] { return art::BallSkin(-1) == art::BallSkin(0); },
            "No ball skin -1 (there are 6): drawing the first one instead" },
        OutOfRangeCase { "SkinSpeed", [] { return art::BallSkinSpeed(40) == art::BallSkinSpeed(0); },
            "No ball skin 40 (there are 6): drawing the first one instead" },
        OutOfRangeCase { "Emoji", [] { return art::Emoji(11) == art::Emoji(0); }, "No emoji 11 (there are 11): drawing the first one instead" }),
    [](const auto& info) { return std::string(info.param.name); });

// The sprites drawn side by side at the size of a ball on a large phone, read back pixel by pixel.
class Sheet {
public:
    static constexpr int Cell = 64;

    // Places one image per sprite, runs a frame and renders it. The runtime ends with the
    // constructor; the rendered surface is kept, and all later reading goes to it.
    explicit Sheet(const std::vector<Sprite>& sprites)
    {
        Runtime runtime(InMemoryConfig());
        Entity& canvas = runtime.Create("Canvas");
        canvas.Add<Canvas>();
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            Entity& entity = runtime.Create("Art", &canvas);
            // The position is the image's centre, while Left and Top give the cell's corner, hence
            // the half cell. Sprite 7 has its corner at 80, 80 and its centre at 112, 112.
            entity.SetPosition({ Left(i) + Cell / 2.0f, Top(i) + Cell / 2.0f, 0 });
            Image& image = entity.Add<Image>();
            image.width = image.height = Cell;
            image.sprite = sprites[i];
        }
        runtime.RunFrame(testing::Frame);
        std::string error;
        // Rendered at the reference size so that canvas units and pixels match, which At needs to
        // find a cell from Left and Top.
        m_frame = RenderFrame(runtime, int(ReferenceWidth), int(ReferenceHeight), error);
        EXPECT_TRUE(m_frame) << error;
    }

    // Red, green and blue of the pixel at x, y inside the cell of sprite `i`.
    std::array<int, 3> At(std::size_t i, int x, int y) const
    {
        // The pitch is a row's length in bytes and may include padding. Divided by 4 it counts
        // 32-bit pixels, so this holds only for a surface with 4 bytes a pixel.
        Uint32 value = static_cast<const Uint32*>(m_frame->pixels)[(Top(i) + y) * m_frame->pitch / 4 + Left(i) + x];
        Uint8 r, g, b;
        SDL_GetRGB(value, m_frame->format, &r, &g, &b);
        return { r, g, b };
    }

    // How many pixels of two cells differ clearly.
    int Differences(std::size_t a, std::size_t b) const
    {
        int count = 0;
        for (int y = 0; y < Cell; ++y)
            for (int x = 0; x < Cell; ++x) {
                auto p = At(a, x, y), q = At(b, x, y);
                // The three channel differences are summed before the comparison, and the result
                // adds 0 or 1. A shift of 20 in each channel makes 60 and is not counted; 21 in
                // each makes 63 and is.
                count += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
            }
        return count;
    }

private:
    // Six cells to a row with 16 pixels between them, so that neighbours do not touch.
    static int Left(std::size_t i) { return int(i % 6) * (Cell + 16); }
    static int Top(std::size_t i) { return int(i / 6) * (Cell + 16); }

    SurfacePtr m_frame;
};

void ExpectAllDifferent(const Sheet& sheet, std::size_t count, const char* what)
{
    // A twentieth of the cell: 4096 / 20 is 204 in whole numbers, so two sprites must differ in at
    // least 205 pixels.
    constexpr int Clearly = Sheet::Cell * Sheet::Cell / 20;
    // Starting b after a compares each pair once and no sprite with itself: 15 pairs for 6 skins.
    for (std::size_t a = 0; a < count; ++a)
        for (std::size_t b = a + 1; b < count; ++b)
            EXPECT_GT(sheet.Differences(a, b), Clearly) << what << " " << a << " and " << b << " look alike";
}

TEST(ArtLook, EveryBallSkinLooksDifferent)
{
    std::vector<Sprite> skins;
    for (int id = 0; id < art::BallSkinCount; ++id)
        skins.push_back(art::BallSkin(id));

    Sheet sheet(skins);

    ExpectAllDifferent(sheet, skins.size(), "ball skins");
}

TEST(ArtLook, EveryFaceLooksDifferentAndIsMostlyYellow)
{
    std::vector<Sprite> faces;
    for (int index = 0; index < art::EmojiCount; ++index)
        faces.push_back(art::Emoji(index));

    Sheet sheet(faces);

    ExpectAllDifferent(sheet, faces.size(), "emoji");
    for (std::size_t i = 0; i < faces.size(); ++i) {
        int yellow = 0, inside = 0;
        for (int y = 0; y < Sheet::Cell; ++y)
            for (int x = 0; x < Sheet::Cell; ++x) {
                // Measured from the pixel's middle, so the disc is centred: columns 31 and 32 lie
                // half a pixel to either side. Its radius of 25.6 stays inside the 32 of the half
                // cell and leaves out the border and the background in the corners.
                float dx = x + 0.5f - Sheet::Cell / 2.0f, dy = y + 0.5f - Sheet::Cell / 2.0f;
                if (std::hypot(dx, dy) > Sheet::Cell * 0.4f)
                    continue;
                auto p = sheet.At(i, x, y);
                ++inside;
                // Yellow here means strong red and green with weak blue. Eyes, mouths and other
                // details may fail this, so only more than half of the disc has to pass.
                yellow += p[0] > 200 && p[1] > 150 && p[2] < 140;
            }
        EXPECT_GT(yellow, inside / 2) << "emoji " << i;
    }
}

}
}
