// Sines and cosines computed the same way on every system. A launch must fly the same path on the
// desktop and in a phone's browser, but each C library rounds the last bit of its sine differently,
// and Box2D turns every body's angle into a rotation through sinf and cosf each step. These
// definitions take the place of the C library's for the whole program (Box2D included): they use
// only additions and multiplications, which every IEEE machine rounds alike, and the compiler is
// told not to fold or merge such calls itself (CMakeLists.txt).
//
// No <cmath> here: its declarations of the same names differ in their exception specifications
// between C libraries.

namespace {

// pi/2 split so that n * PiOver2High is exact for the n a game angle can have.
constexpr double TwoOverPi = 6.36619772367581382433e-01;
constexpr double PiOver2High = 1.57079632673412561417e+00;
constexpr double PiOver2Low = 6.07710050650619224932e-11;
// Adding and subtracting this rounds a double of magnitude below 2^51 to the nearest integer.
constexpr double RoundingShift = 6755399441055744.0;

// Minimax polynomials for |x| <= pi/4, as in the classic freely distributable math library.
double KernelSine(double x)
{
    constexpr double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03,
                     S3 = -1.98412698298579493134e-04, S4 = 2.75573137070700676789e-06,
                     S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
    double z = x * x;
    double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
    return x + z * x * (S1 + z * r);
}

double KernelCosine(double x)
{
    constexpr double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03,
                     C3 = 2.48015872894767294178e-05, C4 = -2.75573143513906633035e-07,
                     C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;
    double z = x * x;
    double r = z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
    double half = 0.5 * z;
    double w = 1.0 - half;
    return w + (((1.0 - w) - half) + z * r);
}

struct SineCosine {
    double sine;
    double cosine;
};

SineCosine Both(double x)
{
    // Infinity and NaN give NaN, as the C library's do.
    if (x - x != 0)
        return { x - x, x - x };
    double n = (x * TwoOverPi + RoundingShift) - RoundingShift;
    // Past 2^50 quarter turns the angle has no meaningful fraction left; any result is as good.
    if (n > 1125899906842624.0 || n < -1125899906842624.0)
        n = 0;
    double y = (x - n * PiOver2High) - n * PiOver2Low;
    double s = KernelSine(y), c = KernelCosine(y);
    switch (static_cast<long long>(n) & 3) {
    case 0:
        return { s, c };
    case 1:
        return { c, -s };
    case 2:
        return { -s, -c };
    default:
        return { -c, s };
    }
}

}

extern "C" {

double sin(double x) { return Both(x).sine; }
double cos(double x) { return Both(x).cosine; }
float sinf(float x) { return static_cast<float>(Both(x).sine); }
float cosf(float x) { return static_cast<float>(Both(x).cosine); }

void sincos(double x, double* sine, double* cosine)
{
    SineCosine both = Both(x);
    *sine = both.sine;
    *cosine = both.cosine;
}

void sincosf(float x, float* sine, float* cosine)
{
    SineCosine both = Both(x);
    *sine = static_cast<float>(both.sine);
    *cosine = static_cast<float>(both.cosine);
}
}
