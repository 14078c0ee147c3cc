#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "core/site_box.h"
#include "ui/preview/scene_painter.h"
#include "window/preview_scene.h"
#include "window/scene_view.h"

class QPainter;
class QTimer;

namespace zondar::ui {

// The picture of a scene that the user pans with the mouse and zooms with the wheel. It is
// drawn a slice at a time between the window's other work; until a new picture is complete,
// the last one is shown moved and scaled to the new view.
class PreviewView : public QWidget {
    Q_OBJECT
public:
    explicit PreviewView(QWidget* parent = nullptr);
    ~PreviewView() override;

    // Shows `scene`, which the caller keeps, fitted to the view; nullptr shows nothing.
    void SetScene(const window::PreviewScene* scene);
    void SetLayerShown(int layer, bool shown);
    // Shows the drawing's extents whole.
    void Fit();
    const window::SceneView& View() const { return view_; }
    void SetView(const window::SceneView& view);

    // The view drawn whole into a picture of `size` pixels, showing at least what is shown.
    QImage Picture(QSize size) const;
    // Whether the picture on the screen is complete for the present view.
    bool Drawn() const;

    // The box of a site dragged with Shift held, in metres of the National Grid: drawn over
    // whatever drawing is shown, since it belongs to the job's tiles rather than to one.
    const std::optional<SiteBox>& Box() const { return box_; }
    void SetBox(const std::optional<SiteBox>& box);

signals:
    // The point under the cursor in metres of the National Grid; none off the picture.
    void CursorMoved(std::optional<PlanePoint> grid);
    // The box has been drawn again, or taken away; none while it has no width or height.
    void BoxChanged(const std::optional<SiteBox>& box);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Restart();
    void Continue();
    // A move by the user: drawn at once when pictures are quick, else once the moves pause.
    void MoveTo(const window::SceneView& view);
    void ZoomAbout(QPointF at, double factor);
    void ReportCursor(QPointF at);
    PlanePoint GridAt(QPointF at) const;
    void DragBoxTo(QPointF at);
    void PaintLast(QPainter& painter);

    const window::PreviewScene* scene_ = nullptr;
    std::vector<bool> shown_;
    window::SceneView view_;
    bool fitted_ = false;

    // The picture being drawn, and the last completed one with the view and size it shows.
    QImage next_;
    window::SceneView nextView_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<ScenePainter> scenePainter_;
    QElapsedTimer drawingFor_;
    QImage last_;
    window::SceneView lastView_;
    qint64 lastDrawing_ = 0;  // milliseconds the last complete picture took
    QTimer* slices_;
    QTimer* settle_;

    std::optional<QPointF> dragFrom_;
    window::SceneView dragView_;
    std::optional<PlanePoint> boxFrom_;  // the first corner of a box being dragged
    std::optional<SiteBox> box_;
};

}  // namespace zondar::ui
