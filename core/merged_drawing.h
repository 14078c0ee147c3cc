#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "drawing/drawing_sink.h"

namespace zondar {

// The receiver of the tiles of one drawing made from several: each tile's entities go on to
// `entities` as they come, and its square waits until the tile is kept or dropped, so that
// the header can be written last with the union of the squares of the tiles kept.
class MergedDrawing : public DrawingSink {
public:
    explicit MergedDrawing(DrawingSink& entities) : entities_(entities) {}

    // The start of a tile: no prologue, which the drawing has once; its square is noted.
    void Begin(const DrawingExtents& extents, LayerNaming naming) override;
    void Polyline(std::string_view layer, std::span<const PlanePoint> vertices) override;
    void Polyline(std::string_view layer, std::span<const HundredthsPoint> vertices) override;
    void Insert(std::string_view layer, std::string_view block, PlanePoint at, double symbolScale,
                std::optional<long double> rotation) override;
    void Point(std::string_view layer, PlanePoint at) override;
    void Text(std::string_view layer, PlanePoint start, long double height, std::string_view text,
              long double angle) override;
    // The end of a tile: the drawing ends once, after the last.
    void Finish() override {}

    // The tile translated: its square, if it had one, joins the drawing's.
    void KeepTile();
    // The tile failed: its square is forgotten.
    void DropTile() { tile_.reset(); }

    // The union of the squares of the tiles kept; none before the first is kept.
    const std::optional<DrawingExtents>& Extents() const { return union_; }

private:
    DrawingSink& entities_;
    std::optional<DrawingExtents> tile_;
    std::optional<DrawingExtents> union_;
};

}  // namespace zondar
