/*
 * Sorts entity boxes into a square grid by their centres, as a counting sort: counts per cell, a
 * running sum turning counts into starts, then each index written into its cell's run, so that
 * Visit reads a cell's entities from start_[cell] to start_[cell + 1].
 */
#include "window/scene_grid.h"

#include <algorithm>
#include <cmath>

namespace zondar::window {

namespace {

// Some tens of entities a cell: few enough to skip what is out of view, and few cells enough
// that testing them all costs nothing beside the drawing.
constexpr double kEntitiesPerCell = 32;
constexpr int kMaxSide = 256;

}  // namespace

void SceneGrid::Build(const std::vector<SceneBox>& boxes) {
    SceneBox centres;
    for (const SceneBox& box : boxes) centres.Add((box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2);
    // About kEntitiesPerCell a cell: 1000 boxes give ceil(sqrt(31.25)) = 6, so 36 cells, and no
    // boxes still give one.
    const int side =
        std::clamp(static_cast<int>(
                       std::ceil(std::sqrt(static_cast<double>(boxes.size()) / kEntitiesPerCell))),
                   1, kMaxSide);
    // The floor keeps cells of nonzero size when every centre shares one x or one y.
    const float cellWidth = std::max(centres.Width(), 1e-3f) / side;
    const float cellHeight = std::max(centres.Height(), 1e-3f) / side;
    const auto cellOf = [&](const SceneBox& box) {
        // A centre on the far edge divides to side, so the clamp puts it in the last cell.
        const int column = std::clamp(
            static_cast<int>(((box.x0 + box.x1) / 2 - centres.x0) / cellWidth), 0, side - 1);
        const int row = std::clamp(
            static_cast<int>(((box.y0 + box.y1) / 2 - centres.y0) / cellHeight), 0, side - 1);
        return static_cast<std::size_t>(row) * side + column;
    };

    const std::size_t cells = static_cast<std::size_t>(side) * side;
    start_.assign(cells + 1, 0);
    cellBoxes_.assign(cells, SceneBox{});
    for (const SceneBox& box : boxes) {
        const std::size_t cell = cellOf(box);
        // Each count goes one slot after its cell, so the running sum leaves start_[cell] at the
        // cell's first entry.
        ++start_[cell + 1];
        cellBoxes_[cell].Add(box);
    }
    for (std::size_t cell = 0; cell < cells; ++cell) start_[cell + 1] += start_[cell];
    entities_.assign(boxes.size(), 0);
    std::vector<std::uint32_t> next(start_.begin(), start_.end() - 1);
    for (std::uint32_t i = 0; i < boxes.size(); ++i) entities_[next[cellOf(boxes[i])]++] = i;
}

}  // namespace zondar::window
