#pragma once

#include <QColor>
#include <QDeadlineTimer>
#include <QFont>
#include <QHash>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QSizeF>
#include <cstdint>
#include <vector>

#include "window/preview_scene.h"
#include "window/scene_drawing.h"
#include "window/scene_view.h"

class QPainter;

namespace zondar::ui {

// The colour of a colour index of the layer table on a white sheet, where 7 is black.
QColor LayerColour(int index);

inline window::ViewPoint ToViewPoint(QPointF point) { return {point.x(), point.y()}; }
inline window::ViewSize ToViewSize(QSizeF size) { return {size.width(), size.height()}; }
inline QPointF ToQPointF(window::ViewPoint point) { return {point.x, point.y}; }

// Draws a scene as a CAD program shows the drawing on white: polylines in their layer's
// colour and linetype, symbols, and names. It draws a slice at a time, so that a large scene
// never holds up the window, and skips what would be too small to see.
class ScenePainter {
public:
    // `shown` has one flag a layer of the scene; `size` is the picture's in pixels.
    ScenePainter(const window::PreviewScene& scene, std::vector<bool> shown, window::SceneView view,
                 QSizeF size);

    // Draws on `painter`, begun on the picture, until all is drawn (true) or `deadline` passes.
    bool Paint(QPainter& painter, const QDeadlineTimer& deadline);
    // Draws all at once.
    void PaintAll(QPainter& painter) { Paint(painter, QDeadlineTimer(QDeadlineTimer::Forever)); }

private:
    void DrawPolyline(QPainter& painter, std::uint32_t index);
    void DrawInsert(QPainter& painter, std::uint32_t index);
    void DrawText(QPainter& painter, std::uint32_t index);
    const QFont& FontOfPixels(int pixels);
    QPointF Pixels(double x, double y) const {
        return ToQPointF(view_.ToPixels(x, y, ToViewSize(size_)));
    }

    const window::PreviewScene& scene_;
    window::SceneView view_;
    QSizeF size_;
    window::SceneDrawList list_;

    std::vector<QPen> pens_;  // one a layer, its linetype at this scale
    // Each block's strokes: those of no width in one path, each wide one on its own.
    struct Figure {
        QPainterPath thin;
        std::vector<std::pair<QPainterPath, double>> wide;
    };
    std::vector<Figure> figures_;
    QHash<int, QFont> fonts_;
    double capHeight_ = 0.7;  // of the names' font, as a share of its pixel size

    window::SceneDrawList::Stage stage_ = window::SceneDrawList::Stage::Done;
    int lastLayer_ = -1;
    std::vector<window::ViewPoint> pixels_;  // reused by every polyline
    QPolygonF line_;
};

}  // namespace zondar::ui
