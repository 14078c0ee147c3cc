/*
 * Builds the preview's compact scene from drawing callbacks. Begin records a checkpoint and the
 * tile's square, and each entity method appends floats relative to the first tile's origin,
 * together with a box for the entity. Finish builds the three lookup grids and the overall bounds.
 * Abandon truncates every array back to the checkpoint, so a failed tile leaves earlier tiles
 * intact, and then calls Finish again. Layers are interned to 16-bit indices through a map, with a
 * one-entry cache of the last name.
 */
#include "window/preview_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "dxf/block_figures.h"
#include "dxf/layer_table.h"

namespace zondar::window {

namespace {

// The distance from a block's base point to the farthest point it draws, in block units.
float Reach(const BlockFigure& figure) {
    // The stroke width is added on each axis, so the edge of a thick line stays inside the reach.
    double reach = 0;
    for (const BlockStroke& stroke : figure.strokes) {
        for (const PlanePoint& p : stroke.points) {
            reach = std::max({reach, std::abs(p.x) + stroke.width, std::abs(p.y) + stroke.width});
        }
    }
    return static_cast<float>(reach);
}

SceneBox AroundPoint(float x, float y, float reach) {
    SceneBox box;
    // A square of half side `reach` about the point, since the grids work with boxes.
    box.Add(x - reach, y - reach);
    box.Add(x + reach, y + reach);
    return box;
}

}  // namespace

void PreviewScene::Begin(const DrawingExtents& extents, LayerNaming naming) {
    // Only the first tile sets the origin and the block reaches; later tiles share them, so their
    // coordinates stay comparable.
    if (!begun_) {
        begun_ = true;
        origin_ = {static_cast<double>(extents.ExtMin.x), static_cast<double>(extents.ExtMin.y)};
        for (const BlockFigure& figure : BlockFigures()) blockReach_.push_back(Reach(figure));
    }
    open_ = true;
    // The checkpoint is taken before this tile's square is added, so Abandon restores the union of
    // the earlier tiles only.
    checkpoint_ = {polylines_.size(), vertices_.size(),   inserts_.size(), points_.size(),
                   texts_.size(),     characters_.size(), layers_.size(),  square_};
    // Extents are shifted by the origin, so the first tile's ExtMin becomes (0, 0).
    square_.Add(X(static_cast<double>(extents.ExtMin.x)), Y(static_cast<double>(extents.ExtMin.y)));
    square_.Add(X(static_cast<double>(extents.ExtMax.x)), Y(static_cast<double>(extents.ExtMax.y)));
    naming_ = naming;
}

void PreviewScene::Abandon() {
    // A tile that failed before it began added nothing.
    if (!open_) return;
    polylines_.resize(checkpoint_.polylines);
    polylineBoxes_.resize(checkpoint_.polylines);
    vertices_.resize(checkpoint_.vertices);
    inserts_.resize(checkpoint_.inserts);
    insertBoxes_.resize(checkpoint_.inserts);
    points_.resize(checkpoint_.points);
    texts_.resize(checkpoint_.texts);
    textBoxes_.resize(checkpoint_.texts);
    characters_.resize(checkpoint_.characters);
    // Layers added since the checkpoint leave the map too; otherwise a later tile would get an
    // index past the end of layers_.
    for (std::size_t i = checkpoint_.layers; i < layers_.size(); ++i) {
        layerIndex_.erase(layers_[i].name);
    }
    layers_.resize(checkpoint_.layers);
    // The cached name may be one of the layers just removed.
    lastLayerKnown_ = false;
    square_ = checkpoint_.square;
    // The next tile read gives the origin when this one was the first.
    if (square_.Empty()) {
        begun_ = false;
        blockReach_.clear();
    }
    // Finish rebuilds the grids and bounds from the shortened arrays and marks the tile closed.
    Finish();
}

std::uint16_t PreviewScene::LayerIndex(std::string_view name) {
    // Example: a run of polylines on one layer costs one string compare each instead of a hash
    // lookup.
    if (lastLayerKnown_ && name == lastLayer_) return lastLayerIndex_;
    const auto [found, added] =
        layerIndex_.try_emplace(std::string(name), static_cast<std::uint16_t>(layers_.size()));
    if (added) {
        // The new index is the current size, so at most 65535 layers fit, with indices 0 to 65534.
        if (layers_.size() == std::numeric_limits<std::uint16_t>::max()) {
            throw std::length_error("the drawing has too many layers to preview");
        }
        SceneLayer layer{std::string(name)};
        // The name is matched against the table column for the current naming; with no match the
        // layer keeps SceneLayer's defaults, colour 7 and continuous.
        for (const LayerRow& row : kLayerTable) {
            const std::string_view rowName =
                naming_ == LayerNaming::Standard ? row.standardName : row.descriptiveName;
            if (rowName == name) {
                layer.colour = row.colour;
                layer.linetype = row.linetype;
                break;
            }
        }
        layers_.push_back(std::move(layer));
    }
    lastLayer_ = name;
    lastLayerIndex_ = found->second;
    lastLayerKnown_ = true;
    return lastLayerIndex_;
}

void PreviewScene::Polyline(std::string_view layer, std::span<const PlanePoint> vertices) {
    // Each vertex takes two floats, and `first` is the float count halved, so the float count must
    // stay within uint32.
    if (vertices_.size() + 2 * vertices.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("the drawing is too large to preview");
    }
    const ScenePolyline polyline{static_cast<std::uint32_t>(vertices_.size() / 2),
                                 static_cast<std::uint32_t>(vertices.size()), LayerIndex(layer)};
    SceneBox box;
    for (const PlanePoint& vertex : vertices) {
        const float x = X(vertex.x);
        const float y = Y(vertex.y);
        vertices_.push_back(x);
        vertices_.push_back(y);
        box.Add(x, y);
    }
    polylines_.push_back(polyline);
    polylineBoxes_.push_back(box);
}

void PreviewScene::Insert(std::string_view layer, std::string_view block, PlanePoint at,
                          double symbolScale, std::optional<long double> rotation) {
    const std::span<const BlockFigure> figures = BlockFigures();
    const auto figure = std::find_if(figures.begin(), figures.end(),
                                     [block](const BlockFigure& f) { return f.name == block; });
    // A block the library lacks would be an error in CAD; the preview shows the point.
    if (figure == figures.end()) {
        Point(layer, at);
        return;
    }
    // An absent rotation is stored as 0 degrees.
    const float scale = ToFloat(symbolScale);
    const SceneInsert insert{X(at.x),
                             Y(at.y),
                             scale,
                             ToFloat(static_cast<double>(rotation.value_or(0))),
                             LayerIndex(layer),
                             static_cast<std::uint16_t>(figure - figures.begin())};
    inserts_.push_back(insert);
    // blockReach_ is indexed by the figure's position, since Begin filled it in the same order as
    // BlockFigures().
    insertBoxes_.push_back(AroundPoint(insert.x, insert.y, blockReach_[insert.block] * scale));
}

void PreviewScene::Point(std::string_view layer, PlanePoint at) {
    const ScenePoint point{X(at.x), Y(at.y), LayerIndex(layer)};
    points_.push_back(point);
}

void PreviewScene::Text(std::string_view layer, PlanePoint start, long double height,
                        std::string_view text, long double angle) {
    // Text longer than 65535 bytes is cut so that its length fits the uint16 field.
    text = text.substr(0, std::numeric_limits<std::uint16_t>::max());
    const SceneText entry{X(start.x),
                          Y(start.y),
                          ToFloat(static_cast<double>(height)),
                          ToFloat(static_cast<double>(angle)),
                          static_cast<std::uint32_t>(characters_.size()),
                          static_cast<std::uint16_t>(text.size()),
                          LayerIndex(layer)};
    if (characters_.size() + text.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("the drawing is too large to preview");
    }
    characters_.append(text);
    texts_.push_back(entry);
    // No character is wider than its height plus a little, whichever way the text turns.
    textBoxes_.push_back(AroundPoint(entry.x, entry.y, entry.height * (text.size() + 1)));
}

void PreviewScene::Finish() {
    open_ = false;
    polylineGrid_.Build(polylineBoxes_);
    insertGrid_.Build(insertBoxes_);
    textGrid_.Build(textBoxes_);
    bounds_ = SceneBox();
    for (const SceneBox& box : polylineBoxes_) bounds_.Add(box);
    // Inserts, points and texts add only their anchor point, not their boxes, so Bounds can be
    // smaller than the boxes the grids hold.
    for (const SceneInsert& insert : inserts_) bounds_.Add(insert.x, insert.y);
    for (const ScenePoint& point : points_) bounds_.Add(point.x, point.y);
    for (const SceneText& text : texts_) bounds_.Add(text.x, text.y);
    // The arrays grew by doubling; a large scene gives back what it does not use.
    vertices_.shrink_to_fit();
    polylines_.shrink_to_fit();
    polylineBoxes_.shrink_to_fit();
}

// Capacities are counted rather than sizes, because storage that is reserved but unused is still
// held.
std::size_t PreviewScene::MemoryBytes() const {
    return polylines_.capacity() * sizeof(ScenePolyline) +
           (polylineBoxes_.capacity() + insertBoxes_.capacity() + textBoxes_.capacity()) *
               sizeof(SceneBox) +
           vertices_.capacity() * sizeof(float) + inserts_.capacity() * sizeof(SceneInsert) +
           points_.capacity() * sizeof(ScenePoint) + texts_.capacity() * sizeof(SceneText) +
           characters_.capacity() + polylineGrid_.MemoryBytes() + insertGrid_.MemoryBytes() +
           textGrid_.MemoryBytes();
}

}  // namespace zondar::window
