#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/site_box.h"
#include "drawing/drawing_sink.h"

namespace zondar {

// The receiver of a drawing cut to a box, in front of another receiver: a line is cut where it
// crosses the box's edge and the parts inside go on as polylines of their own; a symbol, a
// point or a name goes on when its insertion point (a name's placed start), as the drawing
// writes it to the hundredth, is inside the box or on its edge. The drawing's extents and limits
// become the box.
class ClippedDrawing : public DrawingSink {
public:
    ClippedDrawing(DrawingSink& inside, const SiteBox& box) : inside_(inside), box_(box) {}

    void Begin(const DrawingExtents& extents, LayerNaming naming) override;
    void Polyline(std::string_view layer, std::span<const PlanePoint> vertices) override;
    void Polyline(std::string_view layer, std::span<const HundredthsPoint> vertices) override;
    void Insert(std::string_view layer, std::string_view block, PlanePoint at, double symbolScale,
                std::optional<long double> rotation) override;
    void Point(std::string_view layer, PlanePoint at) override;
    void Text(std::string_view layer, PlanePoint start, long double height, std::string_view text,
              long double angle) override;
    void Finish() override { inside_.Finish(); }

private:
    // Sends on the parts of the line inside the box; false, sending nothing, when the whole
    // line is inside, so that the caller sends it as it came.
    bool SendParts(std::string_view layer, std::span<const PlanePoint> vertices);
    void SendPart(std::string_view layer);

    DrawingSink& inside_;
    SiteBox box_;
    std::vector<PlanePoint> points_;  // a line in hundredths, in metres
    std::vector<PlanePoint> part_;    // the part being gathered
};

}  // namespace zondar
