#pragma once

namespace zondar::window {

// A rectangle of the screen, in the screen's pixels.
struct ScreenRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const ScreenRect&) const = default;
};

// Where a dialog of `width` by `height` opens: centred on the window it belongs to, moved
// inside the work area of that window's screen where it would reach beyond it, and with its
// top left corner inside it when the dialog is larger than the area.
ScreenRect CentredOn(const ScreenRect& owner, int width, int height, const ScreenRect& workArea);

}  // namespace zondar::window
