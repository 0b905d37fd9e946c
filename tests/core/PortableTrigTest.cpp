// The sines and cosines that replace the C library's for the whole game (and Box2D) must be as good
// as the library's: checked against the long-double ones, which are not replaced.
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(PortableTrig, DoublesAreWithinAFewUnitsOfTheLastPlaceOverGameAngles)
{
    double worst = 0;
    for (int i = 0; i <= 20000; ++i) {
        double x = -100 + i * 0.01 + 1e-7 * i;
        worst = std::max(worst, std::fabs(std::sin(x) - static_cast<double>(sinl(x))));
        worst = std::max(worst, std::fabs(std::cos(x) - static_cast<double>(cosl(x))));
    }
    EXPECT_LT(worst, 4 * std::numeric_limits<double>::epsilon());
}

TEST(PortableTrig, FloatsAreTheNearestOrNextFloat)
{
    for (int i = 0; i <= 20000; ++i) {
        float x = -10 + i * 0.001f;
        float sine = std::sin(x), cosine = std::cos(x);
        float exactSine = static_cast<float>(sinl(x)), exactCosine = static_cast<float>(cosl(x));
        EXPECT_LE(std::fabs(sine - exactSine), std::nextafter(std::fabs(exactSine), 2.0f) - std::fabs(exactSine)) << x;
        EXPECT_LE(std::fabs(cosine - exactCosine), std::nextafter(std::fabs(exactCosine), 2.0f) - std::fabs(exactCosine)) << x;
    }
}

TEST(PortableTrig, SpecialValues)
{
    EXPECT_EQ(std::sin(0.0), 0.0);
    EXPECT_EQ(std::cos(0.0), 1.0);
    EXPECT_EQ(std::cos(0.0f), 1.0f);
    // Objects under an unturned parent are placed with exactly these, without asking (Entity).
    volatile float negativeZero = -0.0f;
    EXPECT_FALSE(std::signbit(std::sin(negativeZero)));
    EXPECT_FALSE(std::signbit(std::sin(0.0f)));
    EXPECT_EQ(std::cos(negativeZero), 1.0f);
    EXPECT_TRUE(std::isnan(std::sin(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(std::cos(std::numeric_limits<float>::quiet_NaN())));
    // A quarter turn lands on the axis to within the rounding of pi/2 itself.
    EXPECT_NEAR(std::cos(M_PI / 2), 0.0, 1e-16);
    EXPECT_EQ(std::sin(static_cast<float>(M_PI / 2)), 1.0f);
}

}
