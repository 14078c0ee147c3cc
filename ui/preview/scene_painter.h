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

#include "ui/preview/preview_scene.h"

class QPainter;

namespace zondar::ui {

// The colour of a colour index of the layer table on a white sheet, where 7 is black.
QColor LayerColour(int index);

// Where a picture of the scene is taken from: the scene point at its middle, and its scale.
struct SceneView {
    double centreX = 0;
    double centreY = 0;
    double pixelsPerMetre = 1;

    QPointF ToPixels(double x, double y, QSizeF size) const {
        return {size.width() / 2 + (x - centreX) * pixelsPerMetre,
                size.height() / 2 - (y - centreY) * pixelsPerMetre};
    }
    PlanePoint ToScene(QPointF pixel, QSizeF size) const {
        return {centreX + (pixel.x() - size.width() / 2) / pixelsPerMetre,
                centreY - (pixel.y() - size.height() / 2) / pixelsPerMetre};
    }
    // The part of the scene that a picture of `size` shows.
    SceneBox Seen(QSizeF size) const;
    // The view that shows all of `box` in a picture of `size`, with a margin.
    static SceneView Fitting(const SceneBox& box, QSizeF size);

    bool operator==(const SceneView&) const = default;
};

// Draws a scene as a CAD program shows the drawing on white: polylines in their layer's
// colour and linetype, symbols, and names. It draws a slice at a time, so that a large scene
// never holds up the window, and skips what would be too small to see.
class ScenePainter {
public:
    // `shown` has one flag a layer of the scene; `size` is the picture's in pixels.
    ScenePainter(const PreviewScene& scene, std::vector<bool> shown, SceneView view, QSizeF size);

    // Draws on `painter`, begun on the picture, until all is drawn (true) or `deadline` passes.
    bool Paint(QPainter& painter, const QDeadlineTimer& deadline);
    // Draws all at once.
    void PaintAll(QPainter& painter) { Paint(painter, QDeadlineTimer(QDeadlineTimer::Forever)); }

private:
    enum class Stage { kPolylines, kInserts, kTexts, kDone };

    void Collect();
    void DrawPolyline(QPainter& painter, std::uint32_t index);
    void DrawInsert(QPainter& painter, std::uint32_t index);
    void DrawText(QPainter& painter, std::uint32_t index);
    const QFont& FontOfPixels(int pixels);

    const PreviewScene& scene_;
    std::vector<bool> shown_;
    SceneView view_;
    QSizeF size_;
    SceneBox seen_;

    std::vector<QPen> pens_;  // one a layer, its linetype at this scale
    // Each block's strokes: those of no width in one path, each wide one on its own.
    struct Figure {
        QPainterPath thin;
        std::vector<std::pair<QPainterPath, double>> wide;
        double reach = 0;  // of the farthest point from the base point, in block units
    };
    std::vector<Figure> figures_;
    QHash<int, QFont> fonts_;
    double capHeight_ = 0.7;  // of the names' font, as a share of its pixel size

    Stage stage_ = Stage::kPolylines;
    std::vector<std::uint32_t> todo_;  // the entities of the stage in view, and how far
    std::size_t next_ = 0;
    bool collected_ = false;
    int lastLayer_ = -1;
    QPolygonF line_;  // reused by every polyline
};

}  // namespace zondar::ui
