#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zondar {

// A point of the drawing in metres of the National Grid, as the record reading computed it.
struct PlanePoint {
    double x = 0;
    double y = 0;
};

// The same in whole hundredths of a metre, the unit of every coordinate the drawing writes.
struct HundredthsPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// A corner of the drawing's extents or limits.
struct ExtentPoint {
    long double x = 0;
    long double y = 0;
};

struct DrawingExtents {
    ExtentPoint ExtMin, ExtMax, LimMin, LimMax;
};

// The two styles of layer names: "G8010001", or the layer table's "Building_outline".
enum class LayerNaming { Standard, Descriptive };

// What a translated tile becomes, one call per drawing, tile or entity, in plain values. The
// DXF drawing is one receiver; anything else that wants the same picture (a preview, a drawing
// of several tiles) is another.
class DrawingSink {
public:
    virtual ~DrawingSink() = default;

    // The start of a tile's drawing: its square and the style of its layer names.
    virtual void Begin(const DrawingExtents& extents, LayerNaming naming) = 0;
    virtual void Polyline(std::string_view layer, std::span<const PlanePoint> vertices) = 0;
    // The same line in hundredths; a receiver that does not take them as they are gets the
    // points in metres.
    virtual void Polyline(std::string_view layer, std::span<const HundredthsPoint> vertices) {
        std::vector<PlanePoint> points;
        points.reserve(vertices.size());
        for (const HundredthsPoint& vertex : vertices) {
            points.push_back(
                {static_cast<double>(vertex.x) / 100, static_cast<double>(vertex.y) / 100});
        }
        Polyline(layer, points);
    }
    // symbolScale is the X and Y factor of the survey scale (0.13, 0.25 or 1); an insertion
    // without an orientation has no rotation.
    virtual void Insert(std::string_view layer, std::string_view block, PlanePoint at,
                        double symbolScale, std::optional<long double> rotation) = 0;
    virtual void Point(std::string_view layer, PlanePoint at) = 0;
    virtual void Text(std::string_view layer, PlanePoint start, long double height,
                      std::string_view text, long double angle) = 0;
    // The end of the tile's drawing.
    virtual void Finish() = 0;
};

}  // namespace zondar
