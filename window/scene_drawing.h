#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "dxf/block_figures.h"
#include "window/contrast.h"
#include "window/preview_scene.h"
#include "window/scene_view.h"

namespace zondar::window {

// Below these sizes in pixels a thing cannot be made out, and is left out or simplified.
inline constexpr double kSmallestLine = 1.0;     // the larger side of a polyline's box
inline constexpr double kSmallestSymbol = 1.0;   // the reach of a symbol from its point
inline constexpr double kSmallestFigure = 4.0;   // a symbol of less reach is drawn as a dot
inline constexpr double kSmallestName = 1.0;     // the height of a name
inline constexpr double kSmallestLetters = 4.0;  // a name lower than this is drawn as a stroke
inline constexpr double kSmallestStep = 1.0;     // vertices closer than this to the last merge
inline constexpr double kLetterWidth = 0.6;      // the average width of a letter over its height
// A painter checks its deadline once every this many entities.
inline constexpr int kEntitiesBetweenChecks = 256;

// The colour of a colour index of the layer table on a white sheet, where 7 is black.
Rgb LayerColour(int index);

// A linetype's dashes and gaps in pixels at `pixelsPerMetre`, dash first, a dot one pixel;
// empty for a continuous line, and for a pattern repeating too fast to be told from one.
std::vector<double> DashPattern(std::string_view linetype, double pixelsPerMetre);

// The symbol figures, in the order of the scene's block numbers.
std::span<const BlockFigure> SymbolFigures();
// The distance from a figure's base point to the farthest point of its strokes, in block
// units.
double FigureReach(const BlockFigure& figure);

// How a symbol shows at a view's scale.
enum class SymbolLook { Hidden, Dot, Figure };
SymbolLook LookOf(const SceneInsert& insert, double pixelsPerMetre);

// What a picture of a view draws, in the order it draws it: the polylines, then the symbols,
// then the names, each kind layer by layer so that a painter changes its pen seldom. Only
// what is on a shown layer, may be in view and is large enough to see is listed.
class SceneDrawList {
public:
    enum class Stage { Polylines, Inserts, Texts, Done };

    // `shown` has one flag a layer of the scene (missing ones are shown).
    SceneDrawList(const PreviewScene& scene, std::vector<bool> shown, SceneView view,
                  ViewSize size);

    // The stage of the entity Next gives; Done when all has been given.
    Stage CurrentStage();
    // The index of the next entity to draw, in the scene's array of the current stage; false
    // once all has been given.
    bool Next(std::uint32_t& index);

    const SceneView& View() const { return view_; }
    ViewSize Size() const { return size_; }

    // The pixels of a polyline, vertices closer than kSmallestStep to the last one merged
    // (the last vertex always kept), into `pixels`.
    void PolylinePixels(std::uint32_t index, std::vector<ViewPoint>& pixels) const;

private:
    void Collect();

    const PreviewScene& scene_;
    std::vector<bool> shown_;
    SceneView view_;
    ViewSize size_;
    SceneBox seen_;
    Stage stage_ = Stage::Polylines;
    bool collected_ = false;
    std::vector<std::uint32_t> todo_;
    std::size_t next_ = 0;
};

}  // namespace zondar::window
