/*
 * Converts the digitised point of a text into the left end of its baseline, from the measured text
 * length and the digitising position.
 */
#include "dxf/text_placement.h"

#include <cmath>

#include "core/errors.h"
#include "core/ntf_fields.h"
#include "dxf/number_format.h"

namespace zondar {

void PlaceText(TranslationState& state, MeasureText& measure) {
    double x = ReadCoordinate(state.PointX);
    double y = ReadCoordinate(state.PointY);
    const double boxHeight = static_cast<double>(state.TextHeight * 1.6L);
    const TextExtent extent = measure.Measure(state.TextString);
    if (extent.height == 0) throw NtfFormatError("text measured with no height");
    const double ratio = static_cast<double>(extent.width) / static_cast<double>(extent.height);
    // The measured shape scaled to the box height gives the length: a text measuring 300 by 100 in
    // a box 16 high is 48 long.
    const double length = boxHeight * ratio;
    const double angle = static_cast<double>(state.TextAngle * 0.017453292519943295769L);

    // A digitising position outside 0 to 8 has no offsets of its own and is placed as 0 is.
    const int position =
        state.TextPosition >= 0 && state.TextPosition <= 8 ? state.TextPosition : 0;
    if (position != 0) {
        // Position / 3 chooses the offset along the text and position % 3 the one across it. At
        // angle 0, position 5 moves x back by length/2 and y down by a whole boxHeight.
        const double along = (position / 3) * length / 2;      // back along the baseline
        const double across = (position % 3) * boxHeight / 2;  // down across it
        const double s = std::sin(angle);
        const double c = std::cos(angle);
        x += across * s - along * c;
        y += -along * s - across * c;
    }
    state.PointX.clear();
    AppendFixed2(state.PointX, x);
    state.PointY.clear();
    AppendFixed2(state.PointY, y);
}

}  // namespace zondar
