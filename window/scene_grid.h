#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace zondar::window {

// A rectangle of the scene; an empty one holds nothing and meets nothing.
struct SceneBox {
    float x0 = std::numeric_limits<float>::max();
    float y0 = std::numeric_limits<float>::max();
    float x1 = std::numeric_limits<float>::lowest();
    float y1 = std::numeric_limits<float>::lowest();

    bool Empty() const { return x0 > x1 || y0 > y1; }
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
    void Add(float x, float y) {
        if (x < x0) x0 = x;
        if (x > x1) x1 = x;
        if (y < y0) y0 = y;
        if (y > y1) y1 = y;
    }
    void Add(const SceneBox& box) {
        if (box.Empty()) return;
        Add(box.x0, box.y0);
        Add(box.x1, box.y1);
    }
    bool Intersects(const SceneBox& other) const {
        return x0 <= other.x1 && other.x0 <= x1 && y0 <= other.y1 && other.y0 <= y1;
    }
};

// The entities of one kind sorted into the cells of a grid by the centres of their boxes, so
// that a view visits only the cells whose contents reach into it.
class SceneGrid {
public:
    void Build(const std::vector<SceneBox>& boxes);

    // Calls `visit` with the index of every entity of a cell whose contents meet `view`: a
    // superset of the entities in view, cell by cell, each cell in the order of the entities.
    template <typename Visitor>
    void Visit(const SceneBox& view, Visitor visit) const {
        for (std::size_t cell = 0; cell < cellBoxes_.size(); ++cell) {
            if (!cellBoxes_[cell].Intersects(view)) continue;
            for (std::uint32_t i = start_[cell]; i < start_[cell + 1]; ++i) visit(entities_[i]);
        }
    }

    std::size_t MemoryBytes() const {
        return (start_.capacity() + entities_.capacity()) * sizeof(std::uint32_t) +
               cellBoxes_.capacity() * sizeof(SceneBox);
    }

private:
    std::vector<std::uint32_t> start_;     // the first entry of each cell, and the end
    std::vector<std::uint32_t> entities_;  // entity indices, cell after cell
    std::vector<SceneBox> cellBoxes_;      // the union of each cell's entity boxes
};

}  // namespace zondar::window
