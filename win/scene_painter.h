#pragma once

#include <map>
#include <utility>
#include <vector>

#include "platform/windows_system.h"
#include "window/scene_drawing.h"

namespace zondar::win {

// Draws a scene with GDI as a CAD program shows the drawing on white: the polylines in their
// layer's colour and linetype, the symbols, and the names, in the order SceneDrawList gives.
// It draws a slice at a time, so that a large scene never holds up the window, and leaves out
// what would be too small to see.
class ScenePainter {
public:
    // `shown` has one flag a layer of the scene; `size` is the picture's, in pixels.
    ScenePainter(const window::PreviewScene& scene, std::vector<bool> shown,
                 const window::SceneView& view, window::ViewSize size);
    ~ScenePainter();
    ScenePainter(const ScenePainter&) = delete;
    ScenePainter& operator=(const ScenePainter&) = delete;

    // Draws on `dc` until all is drawn (true) or the tick count reaches `deadline`.
    bool Paint(HDC dc, ULONGLONG deadline);
    // Draws all at once.
    void PaintAll(HDC dc) { Paint(dc, ~ULONGLONG{0}); }

private:
    void DrawPolyline(HDC dc, std::uint32_t index);
    void DrawInsert(HDC dc, std::uint32_t index);
    void DrawText(HDC dc, std::uint32_t index);
    void UsePen(HDC dc, HPEN pen);
    HPEN WidePen(int layer, int width);
    HFONT FontOf(HDC dc, int pixels, int tenthsOfDegrees);
    void DeleteFonts(HDC dc);

    const window::PreviewScene& scene_;
    window::SceneDrawList list_;
    double pixelsPerMetre_;
    std::vector<COLORREF> colours_;  // one a layer
    std::vector<HPEN> linePens_;     // one a layer, its linetype at this scale
    std::vector<HPEN> solidPens_;    // one a layer, for symbols and the strokes of small names
    std::map<std::pair<int, int>, HPEN> widePens_;
    std::map<std::pair<int, int>, HFONT> fonts_;  // by pixel size and angle
    double capHeight_ = 0.7;  // of the names' font, as a share of its pixel size
    HPEN pen_ = nullptr;      // the pen selected now
    std::vector<window::ViewPoint> pixels_;
    std::vector<POINT> points_;
};

}  // namespace zondar::win
