/*
 * Tests the arithmetic behind the timed hint without running a level. SharedRoundTrip finds how
 * long the moving walls take to stand together as they did at the start, if they do so soon
 * enough; HintTiming uses that period to move the file's launch span on to the round a player can
 * still catch. Both answer with an empty optional when there is no such period or span.
 */
#include "level/HintTiming.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

// The wall's starting place is given apart from the ends of its path, so a case can start it
// midway or off the path.
WallDesign Gliding(Vec2 at, Vec2 a, Vec2 b, float speed)
{
    WallDesign wall;
    wall.at = at;
    wall.mover = MoverDesign { a, b, speed };
    return wall;
}

TEST(HintTimingTest, TheWallsComeRoundTogetherAfterTheirSharedRoundTripWithinReason)
{
    struct Case {
        const char* what;
        std::vector<WallDesign> walls;
        std::optional<double> roundTrip;
    };
    // A half unit at 1 a second takes 1 s there and back, so it fits twice into the other wall's 2
    // s. Starting halfway changes where the wall is in its round, not how long the round takes.
    const Case cases[] = {
        { "no moving walls", { WallDesign {} }, std::nullopt },
        { "one: a unit there and back at 1 a second", { Gliding({ 0, 0 }, { 0, 0 }, { 1, 0 }, 1) }, 2.0 },
        { "starting halfway along", { Gliding({ 0.5f, 0 }, { 0, 0 }, { 1, 0 }, 1) }, 2.0 },
        { "1 s and 2 s share 2 s", { Gliding({ 0, 0 }, { 0, 0 }, { 1, 0 }, 1), Gliding({ 0, 2 }, { 0, 2 }, { 0.5f, 2 }, 1) }, 2.0 },
        // 126 and 146 fixed steps meet only after 184 s.
        { "2.52 s and 2.92 s", { Gliding({ 0, 0 }, { 0, 0 }, { 1, 0 }, 0.8f), Gliding({ 0, 2 }, { 0, 2 }, { 1.45f, 2 }, 1) }, std::nullopt },
        { "starting off its path", { Gliding({ 0, 1 }, { 0, 0 }, { 1, 0 }, 1) }, std::nullopt },
    };
    for (const Case& test : cases) {
        std::optional<double> found = HintTiming::SharedRoundTrip(test.walls);
        // Asserted first, because the values may be read only when both optionals hold one.
        ASSERT_EQ(found.has_value(), test.roundTrip.has_value()) << test.what;
        if (found) {
            EXPECT_NEAR(*found, *test.roundTrip, 1e-9) << test.what;
        }
    }
}

TEST(HintTimingTest, TheSpansShownStartWithTheFirstThatOpensOnceTheLevelShows)
{
    HintDesign hint;
    // The span runs from 0.1 to 0.5 s, and with a 2 s round trip again from 2.1 to 2.5 and from
    // 4.1 to 4.5. So 2.45 is still inside the second round, while 2.55 has to wait for the third,
    // around 4.3.
    hint.launchAt = 0.3f;
    hint.launchWithin = 0.2f;
    struct Case {
        const char* what;
        std::optional<double> roundTrip;
        double from;
        std::optional<double> launchAt;
    };
    const Case cases[] = {
        { "under the overlay: the next round", 2.0, 0, 2.3 },
        { "open now", 2.0, 2.45, 2.3 },
        { "closed: the round after", 2.0, 2.55, 4.3 },
        { "a span that does not come round is the file's", std::nullopt, 0, 0.3 },
        { "and once it has closed it is too late", std::nullopt, 0.55, std::nullopt },
    };
    for (const Case& test : cases) {
        std::optional<HintSpan> span = HintTiming(hint, test.roundTrip).SpanFrom(test.from);
        ASSERT_EQ(span.has_value(), test.launchAt.has_value()) << test.what;
        if (span) {
            EXPECT_NEAR(span->launchAt, *test.launchAt, 1e-6) << test.what;
            // Moving to a later round must keep the width, twice 0.2 s.
            EXPECT_NEAR(span->closesAt - span->opensAt, 0.4, 1e-6) << test.what;
        }
    }
    // A round trip alone is not enough: without a launch time there is nothing to repeat.
    EXPECT_FALSE(HintTiming(HintDesign {}, 2.0).SpanFrom(0)) << "an untimed hint has no span";
}

}
}
