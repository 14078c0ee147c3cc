/*
 * Builds the views from which the scene is drawn: each method returns a changed copy, and all rest
 * on the mapping of ToScene and ToPixels, where scene y runs up while pixel y runs down.
 */
#include "window/scene_view.h"

#include <algorithm>

namespace zondar::window {

namespace {

// The closest zoom, in pixels per metre, and the farthest, as a share of the fitting one.
constexpr double kClosest = 2000;
constexpr double kFarthestShare = 0.02;

}  // namespace

// Two opposite corners suffice, since Add orders them whatever the flip of y.
SceneBox SceneView::Seen(ViewSize size) const {
    SceneBox box;
    const PlanePoint a = ToScene({0, 0}, size);
    const PlanePoint b = ToScene({size.width, size.height}, size);
    box.Add(static_cast<float>(a.x), static_cast<float>(a.y));
    box.Add(static_cast<float>(b.x), static_cast<float>(b.y));
    return box;
}

SceneView SceneView::Fitting(const SceneBox& box, ViewSize size) {
    constexpr double kMargin = 0.95;
    // An empty box gives the default view, centred on the origin at one pixel a metre.
    if (box.Empty()) return {};
    const double width = std::max<double>(box.Width(), 1e-3);
    const double height = std::max<double>(box.Height(), 1e-3);
    return {(box.x0 + static_cast<double>(box.x1)) / 2, (box.y0 + static_cast<double>(box.y1)) / 2,
            kMargin * std::min(size.width / width, size.height / height)};
}

SceneView SceneView::ZoomedAbout(ViewPoint at, double factor, const SceneBox& square,
                                 ViewSize size) const {
    const PlanePoint under = ToScene(at, size);
    const double fitting = Fitting(square, size).pixelsPerMetre;
    SceneView view = *this;
    // A fitting of 10 pixels a metre allows 0.2 to 2000; a fitting of 5000 lifts the closest bound
    // to 5000, so the lower bound never passes the upper.
    view.pixelsPerMetre =
        std::clamp(pixelsPerMetre * factor, fitting * kFarthestShare, std::max(kClosest, fitting));
    // Solves ToScene(at) = under for the centre at the new scale.
    view.centreX = under.x - (at.x - size.width / 2) / view.pixelsPerMetre;
    view.centreY = under.y + (at.y - size.height / 2) / view.pixelsPerMetre;
    return view;
}

SceneView SceneView::Dragged(double dx, double dy) const {
    SceneView view = *this;
    view.centreX -= dx / pixelsPerMetre;
    view.centreY += dy / pixelsPerMetre;
    return view;
}

SceneView SceneView::Stepped(int east, int north, ViewSize size) const {
    SceneView view = *this;
    view.centreX += east * kStepShare * size.width / pixelsPerMetre;
    view.centreY += north * kStepShare * size.height / pixelsPerMetre;
    return view;
}

}  // namespace zondar::window
