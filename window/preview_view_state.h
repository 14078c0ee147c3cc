#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/site_box.h"
#include "window/preview_scene.h"
#include "window/scene_view.h"

namespace zondar::window {

// How the preview's pictures are paced, in milliseconds. A slice of drawing takes at most
// kSliceMilliseconds, so the window keeps answering the mouse. A scene whose last picture took
// longer than kQuickPictureMilliseconds is drawn again only once the user has not moved the
// view for kSettleMilliseconds; until then the last picture follows the mouse. A picture
// slower than kShowProgressMilliseconds shows as it is drawn rather than keeping the last one.
inline constexpr int kSliceMilliseconds = 30;
inline constexpr int kQuickPictureMilliseconds = 40;
inline constexpr int kSettleMilliseconds = 120;
inline constexpr int kShowProgressMilliseconds = 300;

// The keys of the view, as each window names them: plus and minus zoom about the middle, Home
// fits, Escape takes the box away, the arrows move the drawing.
enum class PreviewKey { ZoomIn, ZoomOut, Fit, Escape, Left, Right, Up, Down };

// The pointer over the view: a hand that may grab, a hand grabbing, a cross drawing a box.
enum class PreviewPointer { Hand, Grabbing, Cross };

// What a window does for its view of the drawing.
class PreviewViewDisplay {
public:
    virtual ~PreviewViewDisplay() = default;
    // Leaves any picture under way and begins one of View() at once, its first slice drawn
    // now; then reports PictureDone once it is complete.
    virtual void DrawPicture() = 0;
    // Leaves any picture under way and draws nothing: there is no scene or no room.
    virtual void DrawNothing() = 0;
    // Leaves any picture under way, keeping it as the last picture when `keepHalfDrawn`, and
    // calls SettleEnded once kSettleMilliseconds pass without another call of this.
    virtual void DrawOnceSettled(bool keepHalfDrawn) = 0;
    // Paints the view again: the box moved, or the last picture moved.
    virtual void Repaint() = 0;
    // The box has been drawn again, or taken away; none while it has no width or height.
    virtual void BoxDrawn(const std::optional<SiteBox>& box) = 0;
    // The point under the pointer in metres of the National Grid; none off the picture.
    virtual void PointerAt(std::optional<PlanePoint> grid) = 0;
};

// Where the last complete picture lands in the view: its top left corner and its scale.
struct PicturePlacement {
    ViewPoint corner;
    double scale = 1;
};

// The view of the preview apart from any toolkit: the scene on show with its shown layers, the
// part of it in sight, the box of a site, and what the pointer, the wheel and the keys do to
// them. A window passes on its events and draws what this says.
class PreviewViewState {
public:
    // `now` gives milliseconds of a steady clock; the windows take the default.
    explicit PreviewViewState(PreviewViewDisplay& display,
                              std::function<std::int64_t()> now = SteadyMilliseconds);

    // Shows `scene`, which the caller keeps, fitted to the view; nullptr shows nothing.
    void SetScene(const PreviewScene* scene);
    const PreviewScene* Scene() const { return scene_; }
    void SetLayerShown(int layer, bool shown);
    const std::vector<bool>& Shown() const { return shown_; }
    // The view's size in pixels; until the user moves it, the view keeps the drawing whole.
    void Resize(ViewSize size);
    ViewSize Size() const { return size_; }
    // Shows the drawing's extents whole.
    void Fit();
    const SceneView& View() const { return view_; }
    void SetView(const SceneView& view);

    // The window's picture begun by DrawPicture is complete; or could not be made.
    void PictureDone();
    void PictureDropped();
    // The pause asked for by DrawOnceSettled has passed.
    void SettleEnded();
    // Whether the picture under way is painted rather than the last complete one.
    bool ShowsPictureUnderWay() const;
    // Where the last complete picture, `lastSize` pixels, lands in the present view.
    PicturePlacement LastPicturePlacement(ViewSize lastSize) const;
    // Whether the picture on the screen is complete for the present view.
    bool Drawn() const { return !drawing_ && !settling_; }

    // The pointer: pressed with the left button (with Shift or not), moved, released, lost to
    // another window, gone off the view.
    void Press(ViewPoint at, bool shift);
    void Move(ViewPoint at);
    void Release(ViewPoint at);
    void CancelPress();
    void Leave();
    PreviewPointer Pointer() const;
    // The wheel turned by `notches` (positive away from the user) over `at`; false when it
    // did nothing.
    bool Wheel(ViewPoint at, double notches);
    // A key pressed; false when the view has no use for it.
    bool Key(PreviewKey key);
    // Whether Escape is the view's: only while there is a box to take away.
    bool WantsEscape() const { return box_.has_value(); }

    // The box of a site dragged with Shift held, in metres of the National Grid: drawn over
    // whatever drawing is shown, since it belongs to the job's tiles rather than to one.
    const std::optional<SiteBox>& Box() const { return box_; }
    void SetBox(const std::optional<SiteBox>& box);
    // The box's north-west and south-east corners in pixels of the view; none without a box
    // or a scene.
    std::optional<std::pair<ViewPoint, ViewPoint>> BoxCorners() const;

    // The National Grid point under the pixel `at`; needs a scene.
    PlanePoint GridAt(ViewPoint at) const;
    // The view drawn whole into a picture of `picture` pixels, showing at least what is shown;
    // none without a scene or a view with room.
    std::optional<SceneView> PictureView(ViewSize picture) const;

    static std::int64_t SteadyMilliseconds() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

private:
    // A new picture for the present view.
    void Redraw();
    // A move by the user: drawn at once when pictures are quick, else once the moves pause.
    void MoveTo(const SceneView& view);
    void ZoomAbout(ViewPoint at, double factor);
    void DragBoxTo(ViewPoint at);

    PreviewViewDisplay& display_;
    std::function<std::int64_t()> now_;
    const PreviewScene* scene_ = nullptr;
    std::vector<bool> shown_;
    ViewSize size_;
    SceneView view_;
    bool fitted_ = false;

    // The picture under way and the last complete one, with the views they show.
    bool drawing_ = false;
    std::int64_t drawingSince_ = 0;
    SceneView drawingView_;
    bool hasLast_ = false;
    SceneView lastView_;
    std::int64_t lastDrawing_ = 0;  // milliseconds the last complete picture took
    bool settling_ = false;

    std::optional<ViewPoint> dragFrom_;
    SceneView dragView_;
    std::optional<PlanePoint> boxFrom_;  // the first corner of a box being dragged
    std::optional<SiteBox> box_;
};

}  // namespace zondar::window
