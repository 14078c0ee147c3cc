#include "window/contrast.h"

#include <algorithm>
#include <cmath>

namespace zondar::window {

namespace {

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Rgb c) {
    return 0.2126 * Linear(c.Red) + 0.7152 * Linear(c.Green) + 0.0722 * Linear(c.Blue);
}

int Between(int from, int to, int step, int steps) {
    return from + static_cast<int>(std::lround(double(to - from) * step / steps));
}

}  // namespace

double ContrastRatio(Rgb a, Rgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb Readable(Rgb colour, Rgb ground, Rgb toward, double ratio) {
    constexpr int kSteps = 64;
    for (int step = 0; step <= kSteps; ++step) {
        const Rgb mixed{Between(colour.Red, toward.Red, step, kSteps),
                        Between(colour.Green, toward.Green, step, kSteps),
                        Between(colour.Blue, toward.Blue, step, kSteps)};
        if (ContrastRatio(mixed, ground) >= ratio) return mixed;
    }
    return toward;
}

}  // namespace zondar::window
