#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zondar {

class DxfWriter;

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

// What a translated tile becomes, one call per section or entity, in plain values. The DXF
// drawing is one receiver; anything else that wants the same picture (a preview) is another.
class DrawingSink {
public:
    virtual ~DrawingSink() = default;

    // HEADER, TABLES and BLOCKS, then the start of the ENTITIES section.
    virtual void Begin(const DrawingExtents& extents, LayerNaming naming) = 0;
    virtual void Polyline(std::string_view layer, std::span<const PlanePoint> vertices) = 0;
    // The same line in hundredths; a receiver that does not take them as they are gets the
    // points in metres.
    virtual void Polyline(std::string_view layer, std::span<const HundredthsPoint> vertices);
    // symbolScale is the X and Y factor as the survey scale names it ("0.13"); an insertion
    // without an orientation has none, which the drawing writes as "0" rather than "0.0".
    virtual void Insert(std::string_view layer, std::string_view block, PlanePoint at,
                        std::string_view symbolScale, std::optional<long double> rotation) = 0;
    virtual void Point(std::string_view layer, PlanePoint at) = 0;
    virtual void Text(std::string_view layer, PlanePoint start, long double height,
                      std::string_view text, long double angle) = 0;
    // The end of the ENTITIES section and of the file.
    virtual void Finish() = 0;
};

// The release-12 DXF drawing, written line by line through a checked writer.
class DxfDrawing : public DrawingSink {
public:
    explicit DxfDrawing(DxfWriter& out) : out_(out) {}

    void Begin(const DrawingExtents& extents, LayerNaming naming) override;
    void Polyline(std::string_view layer, std::span<const PlanePoint> vertices) override;
    void Polyline(std::string_view layer, std::span<const HundredthsPoint> vertices) override;
    void Insert(std::string_view layer, std::string_view block, PlanePoint at,
                std::string_view symbolScale, std::optional<long double> rotation) override;
    void Point(std::string_view layer, PlanePoint at) override;
    void Text(std::string_view layer, PlanePoint start, long double height, std::string_view text,
              long double angle) override;
    void Finish() override;

private:
    void Coordinates(PlanePoint at);

    DxfWriter& out_;
    std::string blocks_;  // the BLOCKS section as every drawing has it, once made
};

}  // namespace zondar
