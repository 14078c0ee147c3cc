#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/site_box.h"
#include "win/picture.h"
#include "win/scene_painter.h"
#include "win/window_base.h"
#include "window/preview_scene.h"
#include "window/scene_view.h"

namespace zondar::win {

// The picture of a scene that the user pans with the mouse and zooms with the wheel, a child
// window of the preview. It is drawn into a picture in memory a slice at a time between the
// window's other work; until a new picture is complete, the last one is shown moved and
// scaled to the new view.
class PreviewView : public WindowBase {
public:
    PreviewView(HWND parent, int id);
    ~PreviewView() override;

    // Shows `scene`, which the caller keeps, fitted to the view; nullptr shows nothing.
    void SetScene(const window::PreviewScene* scene);
    void SetLayerShown(int layer, bool shown);
    // Shows the drawing's extents whole.
    void Fit();
    const window::SceneView& View() const { return view_; }
    void SetView(const window::SceneView& view);
    // The size of the view in pixels of the screen.
    window::ViewSize Size() const;
    // The pixels of the screen a pixel of the layout at 96 dots per inch takes.
    void SetDpi(int dpi) { dpi_ = dpi; }

    // The view drawn whole into a picture of `width` by `height` pixels, showing at least what
    // is shown; empty when there is no memory for it.
    Picture DrawnPicture(int width, int height) const;
    // Whether the picture on the screen is complete for the present view.
    bool Drawn() const { return !painter_ && !settling_; }

    // The box of a site dragged with Shift held, in metres of the National Grid: drawn over
    // whatever drawing is shown, since it belongs to the job's tiles rather than to one.
    const std::optional<SiteBox>& Box() const { return box_; }
    void SetBox(const std::optional<SiteBox>& box);

    // The point under the pointer in metres of the National Grid; none off the picture.
    std::function<void(std::optional<PlanePoint>)> CursorMoved;
    // The box has been drawn again, or taken away; none while it has no width or height.
    std::function<void(const std::optional<SiteBox>&)> BoxChanged;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Restart();
    void Continue();
    // A move by the user: drawn at once when pictures are quick, else once the moves pause.
    void MoveTo(const window::SceneView& view);
    void ZoomAbout(window::ViewPoint at, double factor);
    void Paint();
    void PaintLast(HDC dc, window::ViewSize size);
    void PaintBox(HDC dc, window::ViewSize size);
    void OnResize();
    void OnButtonDown(LPARAM at, WPARAM keys);
    void OnMouseMove(LPARAM at);
    void OnButtonUp(LPARAM at);
    bool OnKey(WPARAM key);
    void OnWheel(WPARAM wParam, LPARAM lParam);
    PlanePoint GridAt(window::ViewPoint at) const;
    void DragBoxTo(window::ViewPoint at);
    void StopTimers();

    const window::PreviewScene* scene_ = nullptr;
    std::vector<bool> shown_;
    window::SceneView view_;
    bool fitted_ = false;
    int dpi_ = 96;

    // The picture being drawn, and the last completed one with the view it shows.
    Picture next_;
    window::SceneView nextView_;
    std::unique_ptr<ScenePainter> painter_;
    ULONGLONG drawingSince_ = 0;
    Picture last_;
    window::SceneView lastView_;
    ULONGLONG lastDrawing_ = 0;  // milliseconds the last complete picture took
    bool slicing_ = false;
    bool settling_ = false;

    bool tracking_ = false;  // the system tells when the pointer leaves
    std::optional<window::ViewPoint> dragFrom_;
    window::SceneView dragView_;
    std::optional<PlanePoint> boxFrom_;  // the first corner of a box being dragged
    std::optional<SiteBox> box_;
};

}  // namespace zondar::win
