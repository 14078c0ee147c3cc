#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "drawing/drawing_sink.h"

namespace zondar {

class DxfWriter;

// The release-12 DXF drawing, written line by line through a checked writer: Begin writes the
// HEADER, TABLES and BLOCKS sections and opens ENTITIES, Finish ends the file.
class DxfDrawing : public DrawingSink {
public:
    explicit DxfDrawing(DxfWriter& out) : out_(out) {}

    void Begin(const DrawingExtents& extents, LayerNaming naming) override;
    void Polyline(std::string_view layer, std::span<const PlanePoint> vertices) override;
    void Polyline(std::string_view layer, std::span<const HundredthsPoint> vertices) override;
    void Insert(std::string_view layer, std::string_view block, PlanePoint at, double symbolScale,
                std::optional<long double> rotation) override;
    void Point(std::string_view layer, PlanePoint at) override;
    void Text(std::string_view layer, PlanePoint start, long double height, std::string_view text,
              long double angle) override;
    void Finish() override;

private:
    void Coordinates(PlanePoint at);
    std::string_view ScaleText(double symbolScale);

    DxfWriter& out_;
    double scale_ = 0;
    char scaleText_[32];
    std::size_t scaleLength_ = 0;
};

}  // namespace zondar
