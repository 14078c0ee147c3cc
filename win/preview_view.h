#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "core/site_box.h"
#include "win/picture.h"
#include "win/scene_painter.h"
#include "win/window_base.h"
#include "window/preview_scene.h"
#include "window/preview_view_state.h"
#include "window/scene_view.h"

namespace zondar::win {

// The picture of a scene that the user pans with the mouse and zooms with the wheel, a child
// window of the preview. It is drawn into a picture in memory a slice at a time between the
// window's other work; until a new picture is complete, the last one is shown moved and
// scaled to the new view.
class PreviewView : public WindowBase, private window::PreviewViewDisplay {
public:
    PreviewView(HWND parent, int id);
    ~PreviewView() override;

    // Shows `scene`, which the caller keeps, fitted to the view; nullptr shows nothing.
    void SetScene(const window::PreviewScene* scene);
    void SetLayerShown(int layer, bool shown) { state_.SetLayerShown(layer, shown); }
    // Shows the drawing's extents whole.
    void Fit() { state_.Fit(); }
    const window::SceneView& View() const { return state_.View(); }
    void SetView(const window::SceneView& view) { state_.SetView(view); }
    // The size of the view in pixels of the screen.
    window::ViewSize Size() const;
    // The pixels of the screen a pixel of the layout at 96 dots per inch takes.
    void SetDpi(int dpi) { dpi_ = dpi; }

    // The view drawn whole into a picture of `width` by `height` pixels, showing at least what
    // is shown; empty when there is no memory for it.
    Picture DrawnPicture(int width, int height) const;
    // Whether the picture on the screen is complete for the present view.
    bool Drawn() const { return state_.Drawn(); }

    // The box of a site dragged with Shift held, in metres of the National Grid.
    const std::optional<SiteBox>& Box() const { return state_.Box(); }
    void SetBox(const std::optional<SiteBox>& box) { state_.SetBox(box); }

    // The point under the pointer in metres of the National Grid; none off the picture.
    std::function<void(std::optional<PlanePoint>)> CursorMoved;
    // The box has been drawn again, or taken away; none while it has no width or height.
    std::function<void(const std::optional<SiteBox>&)> BoxChanged;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // What the view's state has the window do.
    void DrawPicture() override;
    void DrawNothing() override;
    void DrawOnceSettled(bool keepHalfDrawn) override;
    void Repaint() override { InvalidateRect(window_, nullptr, FALSE); }
    void BoxDrawn(const std::optional<SiteBox>& box) override {
        if (BoxChanged) BoxChanged(box);
    }
    void PointerAt(std::optional<PlanePoint> grid) override {
        if (CursorMoved) CursorMoved(grid);
    }
    void Continue();
    void Paint();
    void PaintLast(HDC dc, window::ViewSize size);
    void PaintBox(HDC dc);
    void OnMouseMove(LPARAM at);
    void StopTimers();

    window::PreviewViewState state_;
    int dpi_ = 96;
    // The picture being drawn, and the last completed one.
    Picture next_;
    std::unique_ptr<ScenePainter> painter_;
    Picture last_;
    bool slicing_ = false;
    bool tracking_ = false;  // the system tells when the pointer leaves
};

}  // namespace zondar::win
