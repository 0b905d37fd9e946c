/*
 * Builds small scenes, renders them without a window and reads single pixels or patches of ink
 * back to check where widgets, text and sprites land. A scene starts with a Runtime and a canvas,
 * widgets are placed on it in units of a 540 by 960 screen, and the result comes back as a Picture
 * from a frame in memory or a saved PNG. Tests about what is redrawn or rasterised again keep one
 * Renderer or TextCache alive over several calls, since their subject is what it remembers. The
 * rest checks sprite shapes and the screen saver setting without drawing.
 */
#include "core/DebugLog.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/render/Display.h"
#include "core/render/Letterbox.h"
#include "core/render/Renderer.h"
#include "core/render/Screenshot.h"
#include "core/render/SpriteLibrary.h"
#include "core/render/TextCache.h"
#include "core/ui/Button.h"
#include "core/ui/Label.h"
#include "support/Picture.h"
#include "support/TestWorld.h"
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

namespace brimoza {
namespace {

using testing::InMemoryConfig;
using testing::TempFolder;

constexpr Colour Red = Colour::FromBytes(220, 40, 40);

using testing::Picture;
using testing::Pixel;
using testing::PixelOf;

// Widgets are placed as children of the entity returned here. Hiding it hides them together, which
// the test of a panel shown again depends on.
Entity& MakeCanvas(Runtime& runtime)
{
    Entity& canvas = runtime.Create("Canvas");
    canvas.Add<Canvas>();
    return canvas;
}

// Works for any widget type with width, height and colour fields. The widget comes back by
// reference so that a test can set the rest before drawing, and its entity stays reachable through
// Owner(). The centre counts from the top left corner with y downwards: centre 270, 200 and size
// 200, 100 cover x 170 to 370 and y 150 to 250.
template <class W>
W& Place(Entity& canvas, Vec2 centre, Vec2 size, Colour colour)
{
    Entity& entity = canvas.World().Create("Widget", &canvas);
    entity.SetPosition({ centre.x, centre.y, 0 });
    W& widget = entity.Add<W>();
    widget.width = size.x;
    widget.height = size.y;
    widget.colour = colour;
    return widget;
}

// Renders the scene as it stands, without running a frame of the game first. A failure is reported
// with EXPECT because googletest's ASSERT macros cannot be used in a function that returns a
// value, so the test carries on after it.
Picture Draw(Runtime& runtime, int width = int(ReferenceWidth), int height = int(ReferenceHeight))
{
    std::string error;
    SurfacePtr frame = RenderFrame(runtime, width, height, error);
    EXPECT_TRUE(frame) << error;
    return Picture(std::move(frame));
}

// Pixels in a rectangle that stand out from the background, and where they lie.
struct Ink {
    int count { 0 };
    // The bounds start inside out, so the first pixel found sets all four. With no ink they stay
    // that way, so they mean something only when count is above 0.
    int left { 1 << 30 }, right { -1 }, top { 1 << 30 }, bottom { -1 };
};

// Scans the area row by row, leaving out its right and bottom edges: top 260 and height 170 read
// rows 260 to 429. The area is in pixels of the picture, so a caller drawing at another size must
// scale it first.
Ink InkIn(const Picture& picture, Rect area)
{
    Ink ink;
    Pixel background = PixelOf(DefaultBackground);
    for (int y = int(area.top); y < int(area.top + area.height); ++y)
        for (int x = int(area.left); x < int(area.left + area.width); ++x) {
            Pixel p = picture.At(x, y);
            // The differences of the three channels are added up, so faint glyph edges do not
            // count as ink. A pixel 29 away in each channel sums to 87 and is skipped, one 30 away
            // sums to 90 and counts.
            if (std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) < 90)
                continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
}

TEST(RenderScreenshot, SavedPictureShowsImageTextAndBackground)
{
    Runtime runtime(InMemoryConfig());
    Entity& canvas = MakeCanvas(runtime);
    Place<Image>(canvas, { 270, 200 }, { 200, 100 }, Red);
    Label& label = Place<Label>(canvas, { 270, 500 }, { 500, 120 }, colours::White);
    label.text = "Привет, мир";
    label.fontSize = 48;
    // Covers y 700 to 900 but has an alpha of 0, so the pixel read at its centre further down must
    // still be plain background.
    Place<Image>(canvas, { 270, 800 }, { 300, 200 }, colours::White.WithAlpha(0));
    runtime.RunFrame(testing::Frame);
    TempFolder folder;
    std::string error;

    // The picture is read back from this file, so the test stops here if saving failed.
    ASSERT_TRUE(SaveScreenshot(runtime, folder.Path() / "frame.png", error)) << error;
    Picture picture(SurfacePtr(IMG_Load((folder.Path() / "frame.png").c_str())));

    ASSERT_TRUE(picture.Exists()) << IMG_GetError();
    ASSERT_EQ(picture.Width(), 540);
    ASSERT_EQ(picture.Height(), 960);
    EXPECT_EQ(picture.At(270, 200), PixelOf(Red));
    EXPECT_EQ(picture.At(0, 0), PixelOf(DefaultBackground)) << "no letterbox at the reference size";
    EXPECT_EQ(picture.At(539, 959), PixelOf(DefaultBackground));
    EXPECT_EQ(picture.At(270, 800), PixelOf(DefaultBackground)) << "a fully faded image leaves the background";
    // At the reference size the scale is 1 and there are no bars, so the label's rectangle can be
    // used as picture pixels unchanged.
    Ink text = InkIn(picture, label.ScreenRect());
    EXPECT_GT(text.count, 500);
    EXPECT_NEAR((text.left + text.right) / 2.0, 270, 6) << "centred across";
    EXPECT_NEAR((text.top + text.bottom) / 2.0, 500, 10) << "centred down";
    // The image ends at y 250 and the label's box begins at 500 - 60 = 440, so rows 260 to 429 lie
    // between them with ten to spare on either side.
    EXPECT_EQ(InkIn(picture, { 0, 260, 540, 170 }).count, 0) << "nothing drawn between the image and the text";
}

// A megabyte of text in a small box (a level file can say anything) is drawn as the start that
// could ever show, in the time of any other frame, not laid out whole.
TEST(RenderText, AHugeTextIsDrawnAsTheStartThatFitsItsBox)
{
    Runtime runtime(InMemoryConfig());
    Entity& canvas = MakeCanvas(runtime);
    // The box spans y 380 to 580. The check above it stops at row 369, so a glyph edge just over
    // the border is not taken for spilled text.
    Label& label = Place<Label>(canvas, { 270, 480 }, { 400, 200 }, colours::White);
    label.fontSize = 24;
    label.shrinkToFit = true;
    for (const char* words : { "long words ", "без_пробелов" })
        while (label.text.size() < 1'000'000)
            label.text += words;
    Picture picture = Draw(runtime);
    EXPECT_GT(InkIn(picture, label.ScreenRect()).count, 500);
    EXPECT_EQ(InkIn(picture, { 0, 0, 540, 370 }).count, 0) << "nothing drawn above the box";
}

// The width and height are those of the output in pixels, not of the label, whose box is the same
// in every case.
struct LongWordCase {
    const char* name;
    bool shrinkToFit;
    int width, height;
};

// googletest finds this overload through the namespace of its argument and prints the case's name
// in messages instead of its raw bytes. It has to stay in the same namespace as the type.
void PrintTo(const LongWordCase& test, std::ostream* out) { *out << test.name; }

// A word wider than its label stands whole on one line, on a small phone as on a large one; a label
// that shrinks to fit sets it smaller until it fits across.
class RenderLongWord : public ::testing::TestWithParam<LongWordCase> { };

TEST_P(RenderLongWord, IsNeverSplit)
{
    const LongWordCase& test = GetParam();
    Runtime runtime(InMemoryConfig());
    // The box is 200 wide about x 270, so it reaches from 170 to 370 in reference units. The
    // checks on the shrunk word multiply those two edges by the scale.
    Label& label = Place<Label>(MakeCanvas(runtime), { 270, 480 }, { 200, 160 }, colours::White);
    label.text = "Конфиденциальность";
    label.fontSize = 30;
    label.bold = true;
    label.shrinkToFit = test.shrinkToFit;
    Picture picture = Draw(runtime, test.width, test.height);
    float scale = Letterbox::Fit(test.width, test.height).scale;

    // The whole picture can be searched because the outputs used have the same 9:16 shape as the
    // reference. Black bars would otherwise count as ink, and the limits below would need the
    // letterbox offset added.
    Ink ink = InkIn(picture, { 0, 0, float(test.width), float(test.height) });
    const float lineHeight = 35 * scale;   // DejaVu Sans at 30 points
    // The ink of a single line is lower than the line height, while a second line would push the
    // bottom past it. The limit is about 23 pixels at 360 by 640 (scale 2/3) and 70 at 1080 by
    // 1920 (scale 2).
    EXPECT_LT(ink.bottom - ink.top, lineHeight) << "one line";
    if (test.shrinkToFit) {
        // At scale 2/3 the box runs from about 113.3 to 246.7 pixels. One pixel of slack on either
        // side allows for rounding.
        EXPECT_GE(ink.left, 170 * scale - 1);
        EXPECT_LE(ink.right, 370 * scale + 1);
    } else {
        // 250 is well over the box's 200, so a word that was shrunk or cut to its box fails here.
        EXPECT_GT(ink.right - ink.left, 250 * scale) << "at its own size, wider than its box";
    }
}

// The lambda's result becomes part of the test's name, so a case's name must be unique in its
// table and made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(Outputs, RenderLongWord,
    ::testing::Values(LongWordCase { "SmallPhone", false, 360, 640 }, LongWordCase { "SmallPhoneShrinking", true, 360, 640 },
        LongWordCase { "PhoneBrowser", false, 1080, 1920 }, LongWordCase { "PhoneBrowserShrinking", true, 1080, 1920 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderScreenshot, UnwritableFileIsAnError)
{
    Runtime runtime(InMemoryConfig());
    std::string error;

    EXPECT_FALSE(SaveScreenshot(runtime, "/nonexistent-folder/frame.png", error));
    // The message has to contain the path that could not be written, whatever else it says.
    EXPECT_NE(error.find("/nonexistent-folder/frame.png"), std::string::npos) << error;
}

struct FontCase {
    const char* name;
    const char* fontFileText;   // null: no font file at all
};

void PrintTo(const FontCase& test, std::ostream* out) { *out << test.name; }

class RenderFont : public ::testing::TestWithParam<FontCase> { };

// A temporary folder stands in as the asset folder, so the font is either absent or filled with
// plain text. Saving must still succeed: a bad font costs the text and a log line, not the frame.
TEST_P(RenderFont, UnusableFontIsReportedAndTextSkipped)
{
    TempFolder assets;
    if (GetParam().fontFileText) {
        std::filesystem::create_directories(assets.Path() / "fonts");
        assets.Write("fonts/DejaVuSans.ttf", GetParam().fontFileText);
    }
    Runtime runtime(RuntimeConfig { .dataDir = std::nullopt, .assetDir = assets.Path() });
    Entity& canvas = MakeCanvas(runtime);
    Place<Image>(canvas, { 270, 200 }, { 100, 100 }, Red);
    Place<Label>(canvas, { 270, 500 }, { 500, 100 }, colours::White).text = "Score";
    TempFolder out;
    std::string error;

    ASSERT_TRUE(SaveScreenshot(runtime, out.Path() / "frame.png", error)) << error;

    std::string expected = "Cannot open the font " + (assets.Path() / "fonts/DejaVuSans.ttf").string();
    const auto& lines = runtime.Log().Lines();
    // Only the start of the line is compared, which leaves the reason after the path free to
    // differ between a missing and a broken file.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(expected); }))
        << "no log line starts with: " << expected;
    Picture picture(SurfacePtr(IMG_Load((out.Path() / "frame.png").c_str())));
    ASSERT_TRUE(picture.Exists());
    // The image shares the canvas with the label that could not be drawn, and must come out as
    // usual.
    EXPECT_EQ(picture.At(270, 200), PixelOf(Red));
}

INSTANTIATE_TEST_SUITE_P(Files, RenderFont,
    ::testing::Values(FontCase { "Missing", nullptr }, FontCase { "Broken", "this is not a TrueType font" }),
    [](const auto& info) { return std::string(info.param.name); });

// The scale and offset are the expected letterbox: the largest scale at which 540 by 960 fits the
// output, and the bar on the left and at the top in whole pixels.
struct OutputCase {
    const char* name;
    int width, height;
    float scale;
    Vec2 offset;
};

void PrintTo(const OutputCase& test, std::ostream* out) { *out << test.name; }

class RenderLetterbox : public ::testing::TestWithParam<OutputCase> { };

TEST_P(RenderLetterbox, CanvasIsCentredWithBlackBarsAndPointerMapsBack)
{
    const OutputCase& output = GetParam();
    Runtime runtime(InMemoryConfig());
    Place<Image>(MakeCanvas(runtime), { 270, 480 }, { 540, 960 }, Red);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, output.width, output.height, 32, SDL_PIXELFORMAT_ARGB8888));
    // The software renderer draws straight into the surface, so the surface must outlive it.
    // Declared in this order, the renderer is destroyed first.
    RendererPtr software(SDL_CreateSoftwareRenderer(surface.get()));
    Renderer renderer(software.get(), *surface);

    EXPECT_FLOAT_EQ(renderer.CurrentLetterbox().scale, output.scale);
    EXPECT_EQ(renderer.CurrentLetterbox().offset, output.offset);
    EXPECT_EQ(renderer.ToReference(output.offset), (Vec2 { 0, 0 }));
    // The far corner of the canvas on the output must map back to 540, 960. In the Wide case that
    // is x 656 + 607.5 = 1263.5, y 1080. The small tolerance covers float rounding in the scaling
    // there and back.
    Vec2 bottomRight = renderer.ToReference(output.offset + Vec2 { 540, 960 } * output.scale);
    EXPECT_NEAR(bottomRight.x, 540, 1e-3);
    EXPECT_NEAR(bottomRight.y, 960, 1e-3);

    Picture picture = Draw(runtime, output.width, output.height);
    EXPECT_EQ(picture.At(output.offset), PixelOf(Red));
    EXPECT_EQ(picture.At(output.offset + Vec2 { 539, 959 } * output.scale), PixelOf(Red));
    // Without a bar the offset is 0 and the pixel before it would be at -1, outside the picture,
    // so the bar is only looked for where there is one.
    if (output.offset.x > 0) {
        EXPECT_EQ(picture.At(output.offset.x - 1, output.height / 2), (Pixel { 0, 0, 0 })) << "bar on the left";
    }
    if (output.offset.y > 0) {
        EXPECT_EQ(picture.At(output.width / 2, output.offset.y - 1), (Pixel { 0, 0, 0 })) << "bar at the top";
    }
}

// Wide is limited by its height: 1080 / 960 = 1.125, the canvas is 607.5 wide, and half of the
// remaining 1312.5 is 656.25, expected as 656. Narrow is limited by its width: 270 / 540 = 0.5,
// the canvas is 480 high, and (960 - 480) / 2 leaves 240 above it.
INSTANTIATE_TEST_SUITE_P(Sizes, RenderLetterbox,
    ::testing::Values(OutputCase { "Reference", 540, 960, 1, { 0, 0 } }, OutputCase { "Double", 1080, 1920, 2, { 0, 0 } },
        OutputCase { "Wide", 1920, 1080, 1.125f, { 656, 0 } }, OutputCase { "Tall", 540, 1200, 1, { 0, 120 } },
        OutputCase { "Narrow", 270, 960, 0.5f, { 0, 240 } }),
    [](const auto& info) { return std::string(info.param.name); });

struct FillCase {
    const char* name;
    Image::Fill fill;
    float amount;
    std::vector<Vec2> shown;   // offsets from the image's centre
    std::vector<Vec2> hidden;
};

void PrintTo(const FillCase& test, std::ostream* out) { *out << test.name; }

class RenderFill : public ::testing::TestWithParam<FillCase> { };

// The cases fix the direction of filling: horizontal grows from the left, radial runs clockwise
// from the top. A radial 0.25 therefore shows only the upper right quarter and 0.75 everything but
// the upper left. The image reaches 200 from its centre, so the offsets, at most 190, stay inside
// it and a hidden point is hidden by the fill alone.
TEST_P(RenderFill, ShowsOnlyTheFilledPart)
{
    Runtime runtime(InMemoryConfig());
    Image& image = Place<Image>(MakeCanvas(runtime), { 270, 480 }, { 400, 400 }, Red);
    image.fill = GetParam().fill;
    image.fillAmount = GetParam().amount;

    Picture picture = Draw(runtime);

    for (Vec2 offset : GetParam().shown)
        EXPECT_EQ(picture.At(Vec2 { 270, 480 } + offset), PixelOf(Red)) << "at " << offset.x << ", " << offset.y;
    for (Vec2 offset : GetParam().hidden)
        EXPECT_EQ(picture.At(Vec2 { 270, 480 } + offset), PixelOf(DefaultBackground)) << "at " << offset.x << ", " << offset.y;
}

// Offsets are on screen: y grows downwards.
INSTANTIATE_TEST_SUITE_P(Amounts, RenderFill,
    ::testing::Values(FillCase { "HorizontalHalf", Image::Fill::Horizontal, 0.5f, { { -100, -150 }, { -100, 150 } }, { { 100, -150 }, { 100, 150 } } },
        FillCase { "HorizontalEmpty", Image::Fill::Horizontal, 0, {}, { { -190, 0 }, { 0, 0 } } },
        FillCase { "RadialQuarter", Image::Fill::Radial, 0.25f, { { 100, -100 } }, { { -100, -100 }, { 100, 100 }, { -100, 100 } } },
        FillCase { "RadialThreeQuarters", Image::Fill::Radial, 0.75f, { { 100, -100 }, { 100, 100 }, { -100, 100 } }, { { -100, -100 } } },
        FillCase { "RadialFull", Image::Fill::Radial, 1, { { -100, -100 }, { 100, 100 } }, {} }),
    [](const auto& info) { return std::string(info.param.name); });

// Lying flat, the 300 by 40 bar reaches 150 sideways and 20 up. Turned by 90 degrees it covers the
// point 120 above the centre and no longer the one 120 to the right.
TEST(RenderImage, TurnsWithItsObject)
{
    Runtime runtime(InMemoryConfig());
    Image& bar = Place<Image>(MakeCanvas(runtime), { 270, 480 }, { 300, 40 }, Red);
    bar.Owner().SetRotation(90);

    Picture picture = Draw(runtime);

    EXPECT_EQ(picture.At(270, 480 - 120), PixelOf(Red));
    EXPECT_EQ(picture.At(270 + 120, 480), PixelOf(DefaultBackground));
}

TEST(RenderImage, ButtonThatCannotBePressedIsDimmed)
{
    Runtime runtime(InMemoryConfig());
    Entity& canvas = MakeCanvas(runtime);
    Place<Button>(canvas, { 170, 480 }, { 150, 150 }, Red);
    Place<Button>(canvas, { 370, 480 }, { 150, 150 }, Red).interactable = false;

    Picture picture = Draw(runtime);

    EXPECT_EQ(picture.At(170, 480), PixelOf(Red));
    // Only a clear drop in red is asked for, below 220 - 40 = 180, so the exact strength of the
    // dimming can change without breaking this.
    EXPECT_LT(picture.At(370, 480).r, PixelOf(Red).r - 40);
}

// The disc has a radius of 150. A point 140 to the left is inside, while one 140 left and 140 up
// is about 198 from the centre: outside the disc, though still in the image's box.
TEST(RenderImage, SpriteShapesAreTinted)
{
    Runtime runtime(InMemoryConfig());
    Image& disc = Place<Image>(MakeCanvas(runtime), { 270, 480 }, { 300, 300 }, Red);
    disc.sprite = SpriteNamed("circle");

    Picture picture = Draw(runtime);

    EXPECT_EQ(picture.At(270, 480), PixelOf(Red));
    EXPECT_EQ(picture.At(270 - 140, 480), PixelOf(Red));
    EXPECT_EQ(picture.At(270 - 140, 480 - 140), PixelOf(DefaultBackground)) << "the corner is outside the circle";
}

// A null sprite leaves the image as the plain rectangle it is by default.
struct EvenCase {
    const char* name;
    const char* sprite;
    float rotation;
};

void PrintTo(const EvenCase& test, std::ostream* out) { *out << test.name; }

class RenderSeeThrough : public ::testing::TestWithParam<EvenCase> { };

// The pieces a shape is cut into must neither overlap nor leave gaps, or a fading panel shows seams.
TEST_P(RenderSeeThrough, ShapeIsOneEvenColour)
{
    Runtime runtime(InMemoryConfig());
    // Half transparent white makes mistakes visible: where two pieces overlap it is blended twice
    // and comes out lighter, and a gap lets the background through.
    Image& image = Place<Image>(MakeCanvas(runtime), { 270, 480 }, { 300, 300 }, colours::White.WithAlpha(0.5f));
    if (GetParam().sprite)
        image.sprite = SpriteNamed(GetParam().sprite);
    image.Owner().SetRotation(GetParam().rotation);

    Picture picture = Draw(runtime);

    Pixel centre = picture.At(270, 480);
    // Without this, a picture with nothing drawn would be perfectly even and pass.
    EXPECT_NE(centre, PixelOf(DefaultBackground));
    // The scan covers a square reaching 100 from the centre. Its corners are about 141 away,
    // within the circle's radius of 150 and so also within the plain square at any rotation.
    // Edges, which may be blended, are left out.
    for (int y = 380; y <= 580; y += 4)
        for (int x = 170; x <= 370; x += 4)
            ASSERT_EQ(picture.At(x, y), centre) << "at " << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Sprites, RenderSeeThrough,
    ::testing::Values(EvenCase { "Panel", "panel", 0 }, EvenCase { "TurnedPanel", "panel", 20 }, EvenCase { "Circle", "circle", 0 },
        EvenCase { "Plain", nullptr, 0 }, EvenCase { "TurnedPlain", nullptr, 35 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderText, TextIsRasterisedAgainOnlyWhenItsLookChanges)
{
    Runtime runtime(InMemoryConfig());
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr software(SDL_CreateSoftwareRenderer(surface.get()));
    TextCache cache(software.get(), runtime.AssetPath("fonts/DejaVuSans.ttf"), runtime.Log());
    // Only the address is used, as the key under which the cache keeps this text. The variable's
    // value does not matter.
    int owner = 0;
    TextCache::Look look { .text = "Уровень 1", .fontSize = 32, .width = 400, .height = 300 };

    TextCache::Text first = cache.Find(&owner, look);
    TextCache::Text again = cache.Find(&owner, look);
    look.red = 0;
    TextCache::Text recoloured = cache.Find(&owner, look);
    look.text = "Уровень 12: пройдите его без единого лишнего отскока";
    TextCache::Text rewritten = cache.Find(&owner, look);
    // Copied before the next Find for the same owner, so that the lines at the old scale can be
    // compared with those at the new one.
    std::vector<std::string> lines = cache.LinesOf(&owner)->lines;
    look.scale = 2;
    TextCache::Text rescaled = cache.Find(&owner, look);

    ASSERT_NE(first.texture, nullptr);
    EXPECT_EQ(again.texture, first.texture);
    EXPECT_NE(recoloured.texture, first.texture);
    EXPECT_NE(rewritten.texture, recoloured.texture);
    EXPECT_GT(rewritten.height, first.height) << "the longer text wraps onto more lines";
    EXPECT_GT(lines.size(), 1u);
    // Somewhat under 2, since glyph widths are rounded at each size and do not double exactly.
    EXPECT_GT(rescaled.width, rewritten.width * 1.8) << "drawn at twice the size";
    EXPECT_EQ(cache.LinesOf(&owner)->lines, lines) << "in the same lines";
}

TEST(RenderText, AMonstrousTextIsDrawnSmallerThanAScreenful)
{
    Runtime runtime(InMemoryConfig());
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr software(SDL_CreateSoftwareRenderer(surface.get()));
    TextCache cache(software.get(), runtime.AssetPath("fonts/DejaVuSans.ttf"), runtime.Log());
    std::string words;
    // Gives 7000 characters, which at size 96 would be far larger than the screen in one line or
    // wrapped.
    for (int i = 0; i < 1000; ++i)
        words += "Bounce ";
    int owner = 0;
    for (float wrapWidth : { 0.0f, 480.0f }) {
        TextCache::Text text = cache.Find(&owner, { .text = words, .fontSize = 96, .width = wrapWidth });
        ASSERT_NE(text.texture, nullptr) << wrapWidth;
        // The product is computed in 64 bits because the sides of an unlimited text could overflow
        // an int when multiplied. The limit is 540 * 960 = 518400 pixels.
        EXPECT_LE(static_cast<std::int64_t>(text.width) * text.height, 540 * 960) << wrapWidth;
    }
}

// The count must stay at 2 over three draws, so the cached texts have to survive a frame in which
// their labels are hidden.
TEST(RenderText, TheTextsOfAPanelShownAgainAreNotRasterisedAgain)
{
    Runtime runtime(InMemoryConfig());
    Entity& panel = MakeCanvas(runtime);
    Place<Label>(panel, { 270, 400 }, { 300, 50 }, colours::White).text = "Сменить мяч";
    Place<Label>(panel, { 270, 500 }, { 300, 50 }, colours::White).text = "Leaderboard";
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr software(SDL_CreateSoftwareRenderer(surface.get()));
    Renderer renderer(software.get(), *surface);

    renderer.Draw(runtime);
    EXPECT_EQ(renderer.TextsRasterised(), 2u);
    panel.Hide();
    renderer.Draw(runtime);
    panel.Show();
    renderer.Draw(runtime);
    EXPECT_EQ(renderer.TextsRasterised(), 2u);
}

TEST(RenderFrame, UnchangedFrameIsNotDrawnAgain)
{
    Runtime runtime(InMemoryConfig());
    Image& image = Place<Image>(MakeCanvas(runtime), { 270, 480 }, { 200, 200 }, Red);
    Place<Label>(image.Owner(), {}, { 200, 50 }, colours::White).text = "Пауза";
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr software(SDL_CreateSoftwareRenderer(surface.get()));
    Renderer renderer(software.get(), *surface);

    EXPECT_TRUE(renderer.Draw(runtime));
    // Running a frame in which nothing changes must not by itself cause a redraw.
    runtime.RunFrame(testing::Frame);
    EXPECT_FALSE(renderer.Draw(runtime));
    image.Owner().SetPosition(image.Owner().Position() + Vec3 { 1, 0, 0 });
    EXPECT_TRUE(renderer.Draw(runtime)) << "a moved widget";
    image.colour = colours::White;
    EXPECT_TRUE(renderer.Draw(runtime)) << "a recoloured widget";
    // Nothing changed since the last draw, so this also shows that the new colour was remembered
    // as drawn and not just noticed.
    EXPECT_FALSE(renderer.Draw(runtime));
    renderer.Invalidate();
    EXPECT_TRUE(renderer.Draw(runtime)) << "an output that lost its pixels";
    image.Owner().Hide();
    EXPECT_TRUE(renderer.Draw(runtime)) << "a hidden widget";
    // SDL may hold drawing commands back in a batch. The surface is read directly below, past the
    // renderer, so they have to be carried out first.
    SDL_RenderFlush(software.get());
    // Picture takes over the surface it is given and would free it, while this one still belongs
    // to the test and its renderer. It therefore gets a duplicate.
    EXPECT_EQ(Picture(SurfacePtr(SDL_DuplicateSurface(surface.get()))).At(270, 480), PixelOf(DefaultBackground));
}

// A slot that held a label last frame and an image now must not carry the label's font along: the
// two frame buffers would then differ for ever and a still screen would be drawn every frame.
TEST(RenderFrame, StillScreenIsNotDrawnAgainAfterWidgetsChangeKind)
{
    Runtime runtime(InMemoryConfig());
    Entity& canvas = MakeCanvas(runtime);
    // Placed before the image, so that the image moves up into the title's slot once the title is
    // hidden.
    Label& title = Place<Label>(canvas, { 270, 200 }, { 400, 80 }, colours::White);
    title.text = "Меню";
    title.fontSize = 40;
    title.bold = true;
    title.align = Label::Align::Left;
    Place<Image>(canvas, { 270, 480 }, { 200, 200 }, Red);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr software(SDL_CreateSoftwareRenderer(surface.get()));
    Renderer renderer(software.get(), *surface);

    EXPECT_TRUE(renderer.Draw(runtime));
    title.Owner().Hide();
    int drawn = 0;
    // The first of the four draws takes up the hidden title and counts 1. The other three see the
    // same screen and must add nothing, so a difference left in either frame buffer would raise
    // the total.
    for (int frame = 0; frame < 4; ++frame)
        drawn += renderer.Draw(runtime) ? 1 : 0;
    EXPECT_EQ(drawn, 1) << "only the frame in which the title went";
}

TEST(RenderScreenshot, WindowPictureIsWhatTheRendererDrew)
{
    Runtime runtime(InMemoryConfig());
    Place<Image>(MakeCanvas(runtime), { 270, 480 }, { 540, 960 }, Red);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr software(SDL_CreateSoftwareRenderer(surface.get()));
    // The temporary Renderer is gone after this statement, but its pixels stay in the SDL
    // renderer's target, which is what gets saved.
    Renderer(software.get()).Draw(runtime);
    TempFolder folder;
    std::string error;

    ASSERT_TRUE(SaveWindowScreenshot(software.get(), folder.Path() / "window.png", error)) << error;

    Picture picture(SurfacePtr(IMG_Load((folder.Path() / "window.png").c_str())));
    ASSERT_TRUE(picture.Exists()) << IMG_GetError();
    // The saved picture has the output's own size, twice the reference, so its centre is at 540,
    // 960.
    EXPECT_EQ(picture.Width(), 1080);
    EXPECT_EQ(picture.At(540, 960), PixelOf(Red));
}

TEST(RenderSprites, UnknownNameIsLoggedAndDrawnAsRectangle)
{
    // SpriteNamed is not given a runtime, yet its message is expected in this one's log, so the
    // runtime must exist before the call.
    Runtime runtime(InMemoryConfig());

    Sprite sprite = SpriteNamed("no_such_sprite");

    ASSERT_TRUE(sprite);
    ASSERT_EQ(sprite->shapes.size(), 1u);
    EXPECT_EQ(sprite->shapes[0].kind, Shape::Kind::Rectangle);
    EXPECT_EQ(sprite->shapes[0].size, (Vec2 { 1, 1 }));
    EXPECT_TRUE(runtime.Log().Contains("Unknown sprite \"no_such_sprite\": drawing a plain rectangle instead"));
}

TEST(RenderSprites, GameArtIsAllThere)
{
    std::vector<std::string> names = BuiltInSpriteNames();
    // Names are looked up in the list because SpriteNamed answers an unknown name with a rectangle
    // and would hide a missing sprite. Further built-in sprites do not fail the test.
    for (const char* name : { "panel", "button", "circle", "ring", "spinner", "bar", "star", "check", "sound_on", "sound_off",
             "music_on", "music_off", "hint", "play", "pause", "back", "restart", "lock" }) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
        EXPECT_EQ(SpriteNamed(name), SpriteNamed(name)) << name << " is made once and shared";
    }
}

// Twice the signed area of the triangle a, b, c: positive when the path turns one way at b,
// negative when it turns the other, 0 when the points are in line. For (0,0), (1,0), (1,1) it is 1
// * 1 - 0 * 1 = 1.
float Cross(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// The square is centred on the origin, from -0.5 to 0.5 both ways. The slack absorbs rounding in
// points computed as floats.
bool InUnitSquare(Vec2 p) { return std::fabs(p.x) <= 0.5f + 1e-4f && std::fabs(p.y) <= 0.5f + 1e-4f; }

class RenderSpriteArt : public ::testing::TestWithParam<std::string> { };

TEST_P(RenderSpriteArt, ShapesAreConvexAndInsideTheUnitSquare)
{
    Sprite sprite = SpriteNamed(GetParam());
    ASSERT_FALSE(sprite->shapes.empty());
    for (const Shape& shape : sprite->shapes) {
        Vec2 half = shape.size * 0.5f;
        if (shape.kind != Shape::Kind::Polygon) {
            // Shapes other than polygons are given by centre and size, so two opposite corners
            // inside the square put the whole box inside it.
            EXPECT_TRUE(InUnitSquare(shape.centre + half) && InUnitSquare(shape.centre - half));
            continue;
        }
        ASSERT_GE(shape.points.size(), 3u);
        for (std::size_t i = 0; i < shape.points.size(); ++i) {
            const auto& p = shape.points;
            EXPECT_TRUE(InUnitSquare(p[i])) << p[i].x << ", " << p[i].y;
            // The indices wrap round, so the corners at the first and last points are checked too:
            // with four points, i = 3 takes points 3, 0 and 1. Turning the same way at every
            // corner is what makes the outline convex, and 0 lets points lie along a straight
            // edge.
            EXPECT_GE(Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]), 0) << "corner " << i + 1 << " turns clockwise";
        }
    }
}

// The cases come from the library's own list, so a newly added sprite is checked without touching
// this test. With no naming function given, googletest numbers the cases from 0.
INSTANTIATE_TEST_SUITE_P(BuiltIn, RenderSpriteArt, ::testing::ValuesIn(BuiltInSpriteNames()));

TEST(RenderDisplay, ScreenStaysAwakeAsAskedOnceVideoRuns)
{
    // Asked before SDL's video is up, so the wish has to be remembered until ApplyScreenAwake
    // passes it on.
    KeepScreenAwake(true);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ApplyScreenAwake();
    bool awakeKept = !SDL_IsScreenSaverEnabled();
    KeepScreenAwake(false);
    // Needs no ApplyScreenAwake in between: with video running, the request takes effect at once.
    // Both answers are read before video is shut down, as the screen saver setting belongs to
    // SDL's video device.
    bool sleepAllowed = SDL_IsScreenSaverEnabled();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    EXPECT_TRUE(awakeKept) << "asked before the window existed";
    EXPECT_TRUE(sleepAllowed) << "asked while it exists";
}

}
}
