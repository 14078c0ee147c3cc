#include "core/text_placement.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "dxf/number_format.h"
#include "ntf/ntf_errors.h"
#include "ntf/ntf_fields.h"

namespace zondar {

namespace {

// The point as the drawing writes it, to the hundredth: the text moves from there.
double AsWritten(double value) {
    char written[kFixed2MaxSize];
    const std::string_view text(written,
                                static_cast<std::size_t>(WriteFixed2(written, value) - written));
    // The text's hundredths as a whole number below 2^53 are exact in a double, and dividing
    // them by 100 rounds once, to the double nearest the text, as reading it would.
    const bool negative = text.starts_with('-');
    const std::size_t digitsStart = negative ? 1 : 0;
    if (text.size() >= digitsStart + 4 && text.size() <= digitsStart + 18 &&
        text[text.size() - 3] == '.') {
        std::uint64_t hundredths = 0;
        bool plain = true;
        for (std::size_t i = digitsStart; i < text.size(); ++i) {
            if (i == text.size() - 3) continue;
            const char c = text[i];
            if (c < '0' || c > '9') {
                plain = false;
                break;
            }
            hundredths = hundredths * 10 + static_cast<std::uint64_t>(c - '0');
        }
        if (plain && hundredths < (std::uint64_t{1} << 53)) {
            const double magnitude = static_cast<double>(hundredths) / 100;
            return negative ? -magnitude : magnitude;
        }
    }
    return ReadCoordinate(text);
}

}  // namespace

PlanePoint PlaceText(const FeatureState& name, MeasureText& measure) {
    double x = AsWritten(name.Point.x);
    double y = AsWritten(name.Point.y);
    // The text's box is taken as 1.6 times its height, a whole line of the measuring font
    // against its letters; every placed name of every drawing so far depends on that factor.
    const double boxHeight = static_cast<double>(name.TextHeight * 1.6L);
    const TextExtent extent = measure.Measure(name.TextString);
    if (extent.height == 0) throw NtfFormatError("text measured with no height");
    const double ratio = static_cast<double>(extent.width) / static_cast<double>(extent.height);
    const double length = boxHeight * ratio;
    const double angle = static_cast<double>(name.TextAngle * 0.017453292519943295769L);

    // A digitising position outside 0 to 8 has no offsets of its own and is placed as 0 is.
    const int position = name.TextPosition >= 0 && name.TextPosition <= 8 ? name.TextPosition : 0;
    if (position != 0) {
        const double along = (position / 3) * length / 2;      // back along the baseline
        const double across = (position % 3) * boxHeight / 2;  // down across it
        const double s = std::sin(angle);
        const double c = std::cos(angle);
        x += across * s - along * c;
        y += -along * s - across * c;
    }
    return {x, y};
}

}  // namespace zondar
