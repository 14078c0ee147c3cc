#pragma once

#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/site_box.h"
#include "ui/preview/scene_painter.h"
#include "window/preview_scene.h"
#include "window/preview_view_state.h"
#include "window/scene_view.h"

class QPainter;
class QTimer;

namespace zondar::ui {

// The picture of a scene that the user pans with the mouse and zooms with the wheel. It is
// drawn a slice at a time between the window's other work; until a new picture is complete,
// the last one is shown moved and scaled to the new view.
class PreviewView : public QWidget, private window::PreviewViewDisplay {
    Q_OBJECT
public:
    explicit PreviewView(QWidget* parent = nullptr);
    ~PreviewView() override;

    // Shows `scene`, which the caller keeps, fitted to the view; nullptr shows nothing.
    void SetScene(const window::PreviewScene* scene);
    void SetLayerShown(int layer, bool shown) { state_.SetLayerShown(layer, shown); }
    // Shows the drawing's extents whole.
    void Fit() { state_.Fit(); }
    const window::SceneView& View() const { return state_.View(); }
    void SetView(const window::SceneView& view) { state_.SetView(view); }

    // The view drawn whole into a picture of `size` pixels, showing at least what is shown.
    QImage Picture(QSize size) const;
    // Whether the picture on the screen is complete for the present view.
    bool Drawn() const { return state_.Drawn(); }

    // The box of a site dragged with Shift held, in metres of the National Grid.
    const std::optional<SiteBox>& Box() const { return state_.Box(); }
    void SetBox(const std::optional<SiteBox>& box) { state_.SetBox(box); }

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
    // What the view's state has the window do.
    void DrawPicture() override;
    void DrawNothing() override;
    void DrawOnceSettled(bool keepHalfDrawn) override;
    void Repaint() override { update(); }
    void BoxDrawn(const std::optional<SiteBox>& box) override { emit BoxChanged(box); }
    void PointerAt(std::optional<PlanePoint> grid) override { emit CursorMoved(grid); }
    void Continue();
    void ShowPointer();
    void PaintLast(QPainter& painter);

    window::PreviewViewState state_;
    // The picture being drawn, and the last completed one.
    QImage next_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<ScenePainter> scenePainter_;
    QImage last_;
    QTimer* slices_;
    QTimer* settle_;
};

}  // namespace zondar::ui
