/*
 * Turns a PreviewScene and a view into what a painter draws. It supplies the layer table's
 * colours, dash patterns in pixels from the linetype table scaled by $LTSCALE, and how large a
 * symbol shows. SceneDrawList walks the stages in order; for each stage it collects candidates
 * from the scene's grid over the seen box, filters them by shown layer and size in pixels, and
 * stably sorts them by layer. Next then hands out the indexes one by one. PolylinePixels converts
 * a polyline to pixels, merging vertices that are too close together.
 */
#include "window/scene_drawing.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "dxf/block_figures.h"
#include "dxf/prologue_tables.h"

namespace zondar::window {

namespace {

// A linetype repeating faster than this many pixels looks solid.
constexpr double kShortestPattern = 8.0;

// from_chars leaves the value untouched when it fails, so text that is not a number reads as 0.
double Number(std::string_view text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

double LinetypeScale() {
    for (const HeaderVariable& variable : kHeaderVariables) {
        // Without $LTSCALE among the header variables, the scale is 1.
        if (variable.name == "$LTSCALE") return Number(variable.value);
    }
    return 1;
}

std::vector<double> MakeFigureReaches() {
    std::vector<double> reaches;
    for (const BlockFigure& figure : BlockFigures()) reaches.push_back(FigureReach(figure));
    return reaches;
}

}  // namespace

// Indexes 1 to 6 are the first colours of the AutoCAD colour index; 7 and any other index give
// black, which shows on the white sheet.
Rgb LayerColour(int index) {
    switch (index) {
        case 1:
            return {255, 0, 0};
        case 2:
            return {255, 255, 0};
        case 3:
            return {0, 255, 0};
        case 4:
            return {0, 255, 255};
        case 5:
            return {0, 0, 255};
        case 6:
            return {255, 0, 255};
        default:
            return {0, 0, 0};
    }
}

std::vector<double> DashPattern(std::string_view linetype, double pixelsPerMetre) {
    // Read from the header table on the first call and kept for the program's life.
    static const double scale = LinetypeScale();
    for (const LinetypeRow& row : kLinetypeTable) {
        // No row of this name, or one without elements, gives an empty pattern: a continuous line.
        if (row.name != linetype || row.elementCount == 0) continue;
        std::vector<double> pattern;
        double period = 0;
        for (int i = 0; i < row.elementCount; ++i) {
            const double length =
                std::max(1.0, std::abs(Number(row.elements[i])) * scale * pixelsPerMetre);
            pattern.push_back(length);
            period += length;
        }
        // A pattern with an odd count of elements, or one repeating in under 8 px, draws solid.
        // E.g. a dash of 1 and a gap of 0.5 at scale 1 give 4 + 2 = 6 px at 4 px/m (solid), but 8
        // + 4 = 12 px at 8 px/m (dashed).
        if (pattern.size() % 2 == 0 && period >= kShortestPattern) return pattern;
        return {};
    }
    return {};
}

std::span<const BlockFigure> SymbolFigures() { return BlockFigures(); }

double FigureReach(const BlockFigure& figure) {
    double reach = 0;
    for (const BlockStroke& stroke : figure.strokes) {
        for (const PlanePoint& p : stroke.points) {
            reach = std::max({reach, std::abs(p.x), std::abs(p.y)});
        }
    }
    return reach;
}

SymbolLook LookOf(const SceneInsert& insert, double pixelsPerMetre) {
    // Each figure's reach is worked out once, on the first call.
    static const std::vector<double> reaches = MakeFigureReaches();
    // A block number with no figure has reach 0 and is Hidden.
    const double reach = insert.block < reaches.size() ? reaches[insert.block] : 0;
    const double pixels = reach * insert.scale * pixelsPerMetre;
    // E.g. reach 0.5 at scale 2 and 3 px/m is 3 px: visible, but under kSmallestFigure, so a Dot.
    if (pixels < kSmallestSymbol) return SymbolLook::Hidden;
    if (pixels < kSmallestFigure) return SymbolLook::Dot;
    return SymbolLook::Figure;
}

SceneDrawList::SceneDrawList(const PreviewScene& scene, std::vector<bool> shown, SceneView view,
                             ViewSize size)
    : scene_(scene), shown_(std::move(shown)), view_(view), size_(size), seen_(view.Seen(size)) {
    // Missing flags are padded as shown, and extra ones are dropped, so shown_ can be indexed by
    // any layer of the scene.
    shown_.resize(scene_.Layers().size(), true);
}

SceneDrawList::Stage SceneDrawList::CurrentStage() {
    // Collects each stage lazily, once, and moves past any stage with nothing to draw. The
    // increment relies on the enum's order, ending at Done.
    while (stage_ != Stage::Done) {
        if (!collected_) Collect();
        if (next_ < todo_.size()) break;
        stage_ = static_cast<Stage>(static_cast<int>(stage_) + 1);
        collected_ = false;
    }
    // Frees the list once everything has been given.
    if (stage_ == Stage::Done) todo_ = {};
    return stage_;
}

bool SceneDrawList::Next(std::uint32_t& index) {
    if (CurrentStage() == Stage::Done) return false;
    index = todo_[next_++];
    return true;
}

// The entities of the stage that may be in view and large enough to see.
void SceneDrawList::Collect() {
    todo_.clear();
    next_ = 0;
    const double ppm = view_.pixelsPerMetre;
    switch (stage_) {
        case Stage::Polylines:
            // The grid gives candidates near the seen box; polylines are then held to their own
            // box and size. Inserts are kept whatever their size, since LookOf decides how they
            // show, and names are held to their height only.
            scene_.PolylineGrid().Visit(seen_, [&](std::uint32_t i) {
                const SceneBox& box = scene_.PolylineBoxes()[i];
                if (shown_[scene_.Polylines()[i].layer] && box.Intersects(seen_) &&
                    std::max(box.Width(), box.Height()) * ppm >= kSmallestLine) {
                    todo_.push_back(i);
                }
            });
            break;
        case Stage::Inserts:
            scene_.InsertGrid().Visit(seen_, [&](std::uint32_t i) {
                if (shown_[scene_.Inserts()[i].layer]) todo_.push_back(i);
            });
            break;
        case Stage::Texts:
            scene_.TextGrid().Visit(seen_, [&](std::uint32_t i) {
                const SceneText& text = scene_.Texts()[i];
                if (shown_[text.layer] && text.height * ppm >= kSmallestName) todo_.push_back(i);
            });
            break;
        case Stage::Done:
            break;
    }
    const auto layerOf = [this](std::uint32_t i) -> int {
        switch (stage_) {
            case Stage::Polylines:
                return scene_.Polylines()[i].layer;
            case Stage::Inserts:
                return scene_.Inserts()[i].layer;
            default:
                return scene_.Texts()[i].layer;
        }
    };
    // The stable sort keeps the grid's order within a layer.
    std::stable_sort(todo_.begin(), todo_.end(), [&layerOf](std::uint32_t a, std::uint32_t b) {
        return layerOf(a) < layerOf(b);
    });
    collected_ = true;
}

void SceneDrawList::PolylinePixels(std::uint32_t index, std::vector<ViewPoint>& pixels) const {
    const ScenePolyline& polyline = scene_.Polylines()[index];
    const float* xy = scene_.Vertices().data() + 2 * static_cast<std::size_t>(polyline.first);
    pixels.clear();
    for (std::uint32_t i = 0; i < polyline.count; ++i) {
        const ViewPoint point = view_.ToPixels(xy[2 * i], xy[2 * i + 1], size_);
        // A vertex within kSmallestStep of the last kept one on both axes is skipped. The first
        // and last vertices are always kept; e.g. after (10, 10), the point (10.4, 10.6) is
        // dropped unless it is the last.
        if (!pixels.empty() && i + 1 < polyline.count &&
            std::abs(point.x - pixels.back().x) < kSmallestStep &&
            std::abs(point.y - pixels.back().y) < kSmallestStep) {
            continue;
        }
        pixels.push_back(point);
    }
}

}  // namespace zondar::window
