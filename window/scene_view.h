#pragma once

#include "drawing/drawing_sink.h"
#include "window/scene_grid.h"

namespace zondar::window {

// A point of a picture in pixels, from its top left corner, y down.
struct ViewPoint {
    double x = 0;
    double y = 0;
};

// The size of a picture in pixels.
struct ViewSize {
    double width = 0;
    double height = 0;
};

// How the preview moves: one notch of the wheel or a plus or minus zooms by kZoomPerNotch,
// an arrow key moves the view by kStepShare of its size.
inline constexpr double kZoomPerNotch = 1.25;
inline constexpr double kStepShare = 0.125;

// Where a picture of the scene is taken from: the scene point at its middle, and its scale.
struct SceneView {
    double centreX = 0;
    double centreY = 0;
    double pixelsPerMetre = 1;

    ViewPoint ToPixels(double x, double y, ViewSize size) const {
        return {size.width / 2 + (x - centreX) * pixelsPerMetre,
                size.height / 2 - (y - centreY) * pixelsPerMetre};
    }
    PlanePoint ToScene(ViewPoint pixel, ViewSize size) const {
        return {centreX + (pixel.x - size.width / 2) / pixelsPerMetre,
                centreY - (pixel.y - size.height / 2) / pixelsPerMetre};
    }
    // The part of the scene that a picture of `size` shows.
    SceneBox Seen(ViewSize size) const;
    // The view that shows all of `box` in a picture of `size`, with a margin.
    static SceneView Fitting(const SceneBox& box, ViewSize size);

    // Zoomed by `factor` about the pixel `at`, which keeps showing the same point of the scene;
    // never farther out than a fiftieth of the view fitting `square`, nor closer than 2 mm a
    // pixel unless that fitting view is closer still.
    SceneView ZoomedAbout(ViewPoint at, double factor, const SceneBox& square, ViewSize size) const;
    // Moved with the pointer by `dx`, `dy` pixels, as when the drawing is dragged.
    SceneView Dragged(double dx, double dy) const;
    // Moved by `east` and `north` steps of kStepShare of the picture, as by the arrow keys.
    SceneView Stepped(int east, int north, ViewSize size) const;

    bool operator==(const SceneView&) const = default;
};

}  // namespace zondar::window
