#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "drawing/drawing_sink.h"
#include "window/scene_grid.h"

namespace zondar::window {

// A layer of the scene: its name as the drawing has it, and how the layer table draws it.
struct SceneLayer {
    std::string name;
    int colour = 7;  // colour index; a layer the table lacks is drawn as CAD programs do
    std::string_view linetype = "CONTINUOUS";
};

// Scene coordinates are metres east and north of the tile's origin, as floats: a tile of
// 5 km keeps a tenth of a millimetre, at half the memory of the drawing's doubles.
struct ScenePolyline {
    std::uint32_t first;  // into Vertices(), two floats a vertex
    std::uint32_t count;
    std::uint16_t layer;
};

struct SceneInsert {
    float x, y;
    float scale;
    float rotation;  // degrees counter-clockwise
    std::uint16_t layer;
    std::uint16_t block;  // into BlockFigures()
};

struct ScenePoint {
    float x, y;
    std::uint16_t layer;
};

struct SceneText {
    float x, y;  // the start of the baseline
    float height;
    float angle;          // degrees counter-clockwise
    std::uint32_t first;  // into Characters()
    std::uint16_t length;
    std::uint16_t layer;
};

// What a preview draws: the entities of one drawing as they reach the DXF writer, kept in
// compact arrays with a grid that finds those in view. Filled through the drawing interface;
// read once Finish has built the grids. Several tiles may follow one another into one scene,
// as into a drawing of several tiles: each adds its square, and all share the first origin.
class PreviewScene : public DrawingSink {
public:
    void Begin(const DrawingExtents& extents, LayerNaming naming) override;
    void Polyline(std::string_view layer, std::span<const PlanePoint> vertices) override;
    void Insert(std::string_view layer, std::string_view block, PlanePoint at, double symbolScale,
                std::optional<long double> rotation) override;
    void Point(std::string_view layer, PlanePoint at) override;
    void Text(std::string_view layer, PlanePoint start, long double height, std::string_view text,
              long double angle) override;
    void Finish() override;
    // Forgets what the tile begun last added, as a tile that failed adds nothing to a drawing.
    void Abandon();

    // The tile's origin in metres of the National Grid.
    PlanePoint Origin() const { return origin_; }
    // The drawing's extents, the union of its tiles' squares, in scene coordinates.
    const SceneBox& Square() const { return square_; }
    // The layers in the order of their first entity.
    const std::vector<SceneLayer>& Layers() const { return layers_; }

    // Everything the entities reach, in scene coordinates.
    const SceneBox& Bounds() const { return bounds_; }

    const std::vector<ScenePolyline>& Polylines() const { return polylines_; }
    const std::vector<SceneBox>& PolylineBoxes() const { return polylineBoxes_; }
    const std::vector<float>& Vertices() const { return vertices_; }
    const std::vector<SceneInsert>& Inserts() const { return inserts_; }
    const std::vector<ScenePoint>& Points() const { return points_; }
    const std::vector<SceneText>& Texts() const { return texts_; }
    std::string_view TextOf(const SceneText& text) const {
        return std::string_view(characters_).substr(text.first, text.length);
    }

    const SceneGrid& PolylineGrid() const { return polylineGrid_; }
    const SceneGrid& InsertGrid() const { return insertGrid_; }
    const SceneGrid& TextGrid() const { return textGrid_; }

    // The bytes the scene holds, for a look at its cost.
    std::size_t MemoryBytes() const;

private:
    std::uint16_t LayerIndex(std::string_view name);
    float X(double x) const { return ToFloat(x - origin_.x); }
    float Y(double y) const { return ToFloat(y - origin_.y); }
    // A damaged tile may put a point beyond any float; it stays far out of sight instead.
    static float ToFloat(double metres) {
        return static_cast<float>(std::clamp(metres, -kFarthest, kFarthest));
    }
    static constexpr double kFarthest = 1e30;

    // What the scene held when the last tile began, for Abandon.
    struct Checkpoint {
        std::size_t polylines = 0, vertices = 0, inserts = 0, points = 0, texts = 0, characters = 0,
                    layers = 0;
        SceneBox square;
    };

    bool begun_ = false;
    bool open_ = false;  // a tile has begun and not finished
    Checkpoint checkpoint_;
    PlanePoint origin_;
    SceneBox square_;
    SceneBox bounds_;
    LayerNaming naming_ = LayerNaming::Standard;
    std::vector<float> blockReach_;  // of each block figure, in block units
    std::vector<SceneLayer> layers_;
    std::unordered_map<std::string, std::uint16_t> layerIndex_;
    std::string lastLayer_;  // most features follow one of the same layer
    std::uint16_t lastLayerIndex_ = 0;
    bool lastLayerKnown_ = false;

    std::vector<ScenePolyline> polylines_;
    std::vector<float> vertices_;
    std::vector<SceneInsert> inserts_;
    std::vector<ScenePoint> points_;
    std::vector<SceneText> texts_;
    std::string characters_;

    // The boxes of the entities, from which Finish builds the grids. Points need none: the
    // drawing's header shows them as nothing.
    std::vector<SceneBox> polylineBoxes_, insertBoxes_, textBoxes_;
    SceneGrid polylineGrid_, insertGrid_, textGrid_;
};

}  // namespace zondar::window
