#pragma once

namespace zondar::window {

// A colour of the screen, 0 to 255 a channel.
struct Rgb {
    int Red = 0;
    int Green = 0;
    int Blue = 0;
    bool operator==(const Rgb&) const = default;
};

// The contrast ratio of two colours as the web's accessibility guidelines reckon it, from 1
// (the same) to 21 (black on white). Text needs 4.5, the outline of a control 3.
double ContrastRatio(Rgb a, Rgb b);

inline constexpr double kTextContrast = 4.5;
inline constexpr double kOutlineContrast = 3.0;

// `colour` as it is when it stands `ratio` against `ground`; otherwise the colour nearest to
// it on the way to `toward` that does (`toward` itself when none before it does). Themes keep
// their own colours wherever they are readable.
Rgb Readable(Rgb colour, Rgb ground, Rgb toward, double ratio);

// How far apart two colours look, whatever their lightness: the distance of the two in the
// CIE L*a*b* space (CIE76), 0 for the same colour, about 2.3 for a difference an eye can just
// tell, above 50 for colours told apart at a glance.
double ColourDifference(Rgb a, Rgb b);

}  // namespace zondar::window
