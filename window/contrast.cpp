/*
 * Measures sRGB colours for the window's themes. Linear undoes a channel's gamma; Luminance and
 * ContrastRatio follow the accessibility guidelines' formula; LabOf turns the linear colour into
 * L*a*b* for ColourDifference; Readable mixes a colour toward another until it contrasts enough
 * with a ground.
 */
#include "window/contrast.h"

#include <algorithm>
#include <cmath>

namespace zondar::window {

namespace {

double Linear(int channel) {
    const double c = channel / 255.0;
    // The curve is straight below 0.04045: channel 10 gives 10 / 255 / 12.92, about 0.0030.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Rgb c) {
    return 0.2126 * Linear(c.Red) + 0.7152 * Linear(c.Green) + 0.0722 * Linear(c.Blue);
}

// The colour in CIE L*a*b* under daylight (D65).
struct Lab {
    double L, a, b;
};

Lab LabOf(Rgb c) {
    const double r = Linear(c.Red);
    const double g = Linear(c.Green);
    const double b = Linear(c.Blue);
    // x and z are divided by the daylight white's X and Z, so white gives x = y = z of about 1 and
    // L of 100.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const auto f = [](double t) {
        constexpr double kEpsilon = 216.0 / 24389.0;
        constexpr double kKappa = 24389.0 / 27.0;
        return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16) / 116;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

int Between(int from, int to, int step, int steps) {
    // Rounded to the nearest: step 32 of 64 from 0 to 255 gives 127.5, so 128.
    return from + static_cast<int>(std::lround(double(to - from) * step / steps));
}

}  // namespace

double ContrastRatio(Rgb a, Rgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double ColourDifference(Rgb a, Rgb b) {
    const Lab p = LabOf(a);
    const Lab q = LabOf(b);
    return std::sqrt((p.L - q.L) * (p.L - q.L) + (p.a - q.a) * (p.a - q.a) +
                     (p.b - q.b) * (p.b - q.b));
}

Rgb Readable(Rgb colour, Rgb ground, Rgb toward, double ratio) {
    constexpr int kSteps = 64;
    for (int step = 0; step <= kSteps; ++step) {
        const Rgb mixed{Between(colour.Red, toward.Red, step, kSteps),
                        Between(colour.Green, toward.Green, step, kSteps),
                        Between(colour.Blue, toward.Blue, step, kSteps)};
        // The first mix that reaches `ratio` is kept, so step 0 returns `colour` itself when it
        // already does; 65 mixes at most.
        if (ContrastRatio(mixed, ground) >= ratio) return mixed;
    }
    // Reached only when even `toward` misses the ratio.
    return toward;
}

}  // namespace zondar::window
