/*
 * Keeps the preview's view apart from any toolkit and tells a PreviewViewDisplay what to draw.
 * Changes of scene, layers, size or view go through Redraw, which starts a picture and records
 * when it began. The window answers with PictureDone or PictureDropped, and the measured time of
 * the last picture decides in MoveTo whether a user move redraws at once or waits for
 * DrawOnceSettled to call SettleEnded. Press, Move and Release either pan from the view at the
 * press or, with Shift, drag a box in National Grid metres, which BoxCorners maps back to pixels.
 */
#include "window/preview_view_state.h"

#include <algorithm>
#include <cmath>

#include "window/site_box_drag.h"

namespace zondar::window {

PreviewViewState::PreviewViewState(PreviewViewDisplay& display, std::function<std::int64_t()> now)
    : display_(display), now_(std::move(now)) {}

void PreviewViewState::SetScene(const PreviewScene* scene) {
    // All pacing state is cleared, so the timings of the previous scene do not decide how the new
    // one is drawn.
    drawing_ = false;
    settling_ = false;
    hasLast_ = false;
    lastDrawing_ = 0;
    scene_ = scene;
    shown_.assign(scene_ != nullptr ? scene_->Layers().size() : 0, true);
    fitted_ = false;
    // Fit sets fitted_ again when there is a scene; with nullptr it only redraws, which draws
    // nothing.
    Fit();
}

void PreviewViewState::SetLayerShown(int layer, bool shown) {
    if (layer < 0 || static_cast<std::size_t>(layer) >= shown_.size()) return;
    shown_[static_cast<std::size_t>(layer)] = shown;
    Redraw();
}

void PreviewViewState::Resize(ViewSize size) {
    size_ = size;
    // A view still fitted is fitted again so the drawing stays whole; after a user move (MoveTo
    // clears fitted_) the view keeps its scale.
    if (fitted_) {
        Fit();
    } else {
        Redraw();
    }
}

void PreviewViewState::Fit() {
    if (scene_ == nullptr) {
        Redraw();
        return;
    }
    fitted_ = true;
    SetView(SceneView::Fitting(scene_->Square(), size_));
}

void PreviewViewState::SetView(const SceneView& view) {
    view_ = view;
    Redraw();
}

void PreviewViewState::Redraw() {
    // A new picture supersedes any pending settle. With no scene or no room, drawing_ stays false,
    // so a later PictureDone is ignored.
    settling_ = false;
    drawing_ = false;
    if (scene_ == nullptr || size_.width <= 0 || size_.height <= 0) {
        display_.DrawNothing();
        return;
    }
    drawing_ = true;
    drawingSince_ = now_();
    drawingView_ = view_;
    display_.DrawPicture();
}

void PreviewViewState::PictureDone() {
    // Only a picture started by Redraw and not since left counts.
    if (!drawing_) return;
    drawing_ = false;
    hasLast_ = true;
    lastView_ = drawingView_;
    // Elapsed time of the picture; e.g. started at 1000 and done at 1055 gives 55 ms, above
    // kQuickPictureMilliseconds, so later moves wait to settle.
    lastDrawing_ = now_() - drawingSince_;
}

void PreviewViewState::PictureDropped() { drawing_ = false; }

void PreviewViewState::SettleEnded() {
    // A Redraw in between clears settling_, so a stale settle draws nothing more.
    if (settling_) Redraw();
}

bool PreviewViewState::ShowsPictureUnderWay() const {
    // Until kShowProgressMilliseconds pass, the window keeps painting the last complete picture.
    return drawing_ && now_() - drawingSince_ >= kShowProgressMilliseconds;
}

PicturePlacement PreviewViewState::LastPicturePlacement(ViewSize lastSize) const {
    // The last picture's top left pixel goes to scene coordinates through the view it was drawn
    // with, then to pixels of the present view. The scale is the ratio of densities; e.g. 2 to 3
    // px/m gives 1.5.
    const PlanePoint corner = lastView_.ToScene({0, 0}, lastSize);
    return {view_.ToPixels(corner.x, corner.y, size_),
            view_.pixelsPerMetre / lastView_.pixelsPerMetre};
}

void PreviewViewState::MoveTo(const SceneView& view) {
    fitted_ = false;
    const std::int64_t drawingFor = drawing_ ? now_() - drawingSince_ : 0;
    // Quick case: both the last picture and the one under way took at most 40 ms so far. E.g.
    // right after SetScene lastDrawing_ is 0, so the first move redraws at once.
    if (lastDrawing_ <= kQuickPictureMilliseconds && drawingFor <= kQuickPictureMilliseconds) {
        SetView(view);
        return;
    }
    // A picture half drawn but already on show, or the only one there is, follows the mouse.
    const bool keepHalfDrawn = drawing_ && (!hasLast_ || drawingFor >= kShowProgressMilliseconds);
    if (keepHalfDrawn) {
        hasLast_ = true;
        lastView_ = drawingView_;
    }
    // The view changes but no picture starts; SettleEnded draws it once the moves pause.
    view_ = view;
    drawing_ = false;
    settling_ = true;
    display_.DrawOnceSettled(keepHalfDrawn);
}

void PreviewViewState::ZoomAbout(ViewPoint at, double factor) {
    // Wheel and Key check for a scene before calling this.
    MoveTo(view_.ZoomedAbout(at, factor, scene_->Square(), size_));
}

// Shift and the left button draw a box, as a CAD program's window selection; the left button
// alone pans.
void PreviewViewState::Press(ViewPoint at, bool shift) {
    // Shift with no scene falls through to a pan press.
    if (shift && scene_ != nullptr) {
        boxFrom_ = GridAt(at);
        return;
    }
    dragFrom_ = at;
    dragView_ = view_;
}

void PreviewViewState::Move(ViewPoint at) {
    // The grid point is reported on every move over a scene, even while panning.
    if (scene_ != nullptr) display_.PointerAt(GridAt(at));
    if (boxFrom_) {
        DragBoxTo(at);
        return;
    }
    if (!dragFrom_ || scene_ == nullptr) return;
    // The offset is the total since the press and is applied to the view at the press, not added
    // to view_.
    MoveTo(dragView_.Dragged(at.x - dragFrom_->x, at.y - dragFrom_->y));
}

void PreviewViewState::Release(ViewPoint at) {
    // The release point finishes a box; a pan needs nothing more, since the last Move already
    // moved the view.
    if (boxFrom_) DragBoxTo(at);
    CancelPress();
}

void PreviewViewState::CancelPress() {
    boxFrom_.reset();
    dragFrom_.reset();
}

void PreviewViewState::Leave() { display_.PointerAt(std::nullopt); }

PreviewPointer PreviewViewState::Pointer() const {
    if (boxFrom_) return PreviewPointer::Cross;
    if (dragFrom_) return PreviewPointer::Grabbing;
    return PreviewPointer::Hand;
}

// The point under the pointer stays where it is.
bool PreviewViewState::Wheel(ViewPoint at, double notches) {
    if (scene_ == nullptr || notches == 0) return false;
    // Notches compound; e.g. 2 notches zoom by kZoomPerNotch squared, and -1 notch by its inverse.
    ZoomAbout(at, std::pow(kZoomPerNotch, notches));
    return true;
}

bool PreviewViewState::Key(PreviewKey key) {
    if (scene_ == nullptr) return false;
    const ViewPoint middle{size_.width / 2, size_.height / 2};
    switch (key) {
        case PreviewKey::ZoomIn:
            ZoomAbout(middle, kZoomPerNotch);
            return true;
        case PreviewKey::ZoomOut:
            ZoomAbout(middle, 1 / kZoomPerNotch);
            return true;
        case PreviewKey::Fit:
            Fit();
            return true;
        case PreviewKey::Escape:
            // Without a box, Escape is left to the window, as WantsEscape says.
            if (!box_) return false;
            SetBox(std::nullopt);
            // Tells the window the box is gone.
            display_.BoxDrawn(box_);
            return true;
        case PreviewKey::Left:
            MoveTo(view_.Stepped(-1, 0, size_));
            return true;
        case PreviewKey::Right:
            MoveTo(view_.Stepped(1, 0, size_));
            return true;
        case PreviewKey::Up:
            MoveTo(view_.Stepped(0, 1, size_));
            return true;
        case PreviewKey::Down:
            MoveTo(view_.Stepped(0, -1, size_));
            return true;
    }
    return false;
}

void PreviewViewState::SetBox(const std::optional<SiteBox>& box) {
    box_ = box;
    display_.Repaint();
}

void PreviewViewState::DragBoxTo(ViewPoint at) {
    if (scene_ == nullptr || !boxFrom_) return;
    // The tolerance passed is one pixel's length in metres, e.g. 0.25 m at 4 px/m.
    box_ = DraggedBox(*boxFrom_, GridAt(at), 1 / view_.pixelsPerMetre);
    display_.Repaint();
    display_.BoxDrawn(box_);
}

std::optional<std::pair<ViewPoint, ViewPoint>> PreviewViewState::BoxCorners() const {
    if (!box_ || scene_ == nullptr) return std::nullopt;
    const PlanePoint origin = scene_->Origin();
    // The box is in grid metres while the view works in metres from the scene's origin, so the
    // origin is taken off first.
    return std::pair{view_.ToPixels(box_->West - origin.x, box_->North - origin.y, size_),
                     view_.ToPixels(box_->East - origin.x, box_->South - origin.y, size_)};
}

PlanePoint PreviewViewState::GridAt(ViewPoint at) const {
    const PlanePoint point = view_.ToScene(at, size_);
    return {scene_->Origin().x + point.x, scene_->Origin().y + point.y};
}

std::optional<SceneView> PreviewViewState::PictureView(ViewSize picture) const {
    if (scene_ == nullptr || size_.width <= 0 || size_.height <= 0) return std::nullopt;
    SceneView view = view_;
    // The smaller ratio keeps the whole present view inside the picture; e.g. 800x600 into
    // 1600x1800 gives min(2, 3) = 2.
    view.pixelsPerMetre *= std::min(picture.width / size_.width, picture.height / size_.height);
    return view;
}

}  // namespace zondar::window
