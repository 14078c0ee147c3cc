/*
 * Forwards each entity of a tile straight to the wrapped sink, but holds the tile's extents apart.
 * KeepTile folds them into the running union and DropTile forgets them, so each tile goes Begin,
 * its entities, then one of the two.
 */
#include "core/merged_drawing.h"

#include <algorithm>

namespace zondar {

// Only the square is noted; a second Begin before KeepTile or DropTile replaces the first tile's
// square unseen.
void MergedDrawing::Begin(const DrawingExtents& extents, LayerNaming) { tile_ = extents; }

void MergedDrawing::Polyline(std::string_view layer, std::span<const PlanePoint> vertices) {
    entities_.Polyline(layer, vertices);
}

void MergedDrawing::Polyline(std::string_view layer, std::span<const HundredthsPoint> vertices) {
    entities_.Polyline(layer, vertices);
}

void MergedDrawing::Insert(std::string_view layer, std::string_view block, PlanePoint at,
                           double symbolScale, std::optional<long double> rotation) {
    entities_.Insert(layer, block, at, symbolScale, rotation);
}

void MergedDrawing::Point(std::string_view layer, PlanePoint at) { entities_.Point(layer, at); }

void MergedDrawing::Text(std::string_view layer, PlanePoint start, long double height,
                         std::string_view text, long double angle) {
    entities_.Text(layer, start, height, text, angle);
}

// A tile that never began adds nothing. The first kept square becomes the union outright; later
// ones widen it coordinate by coordinate, so ExtMin (0,5) and (3,2) give (0,2).
void MergedDrawing::KeepTile() {
    if (!tile_) return;
    if (!union_) {
        union_ = tile_;
    } else {
        const auto lower = [](ExtentPoint& a, const ExtentPoint& b) {
            a = {std::min(a.x, b.x), std::min(a.y, b.y)};
        };
        const auto upper = [](ExtentPoint& a, const ExtentPoint& b) {
            a = {std::max(a.x, b.x), std::max(a.y, b.y)};
        };
        lower(union_->ExtMin, tile_->ExtMin);
        lower(union_->LimMin, tile_->LimMin);
        upper(union_->ExtMax, tile_->ExtMax);
        upper(union_->LimMax, tile_->LimMax);
    }
    tile_.reset();
}

}  // namespace zondar
