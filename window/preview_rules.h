#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/output_naming.h"
#include "window/contrast.h"
#include "window/path_shortening.h"
#include "window/preview_scene.h"
#include "window/scene_view.h"

namespace zondar::window {

// The box of a site is drawn dashed in this colour, which stands apart from every colour a
// layer is drawn in and from the white sheet (window/tests/preview_rules_test.cpp measures
// it); its line is kBoxWidth pixels at 96 dots per inch, its dashes four widths, its gaps two,
// over a white line kBoxHaloWidth wide that parts it from the lines beneath.
inline constexpr Rgb kBoxColour{0, 136, 255};
inline constexpr int kBoxWidth = 2;
inline constexpr int kBoxHaloWidth = 4;

// The layer list: the scene's layers by name, as indices into its layers.
std::vector<int> LayerListOrder(const std::vector<SceneLayer>& layers);

// What the preview's controls offer: while a drawing is read or a box saved, nothing that
// would start another; the box is saved only while there is one; the drawings are chosen
// from a list only when a job wrote more than one.
struct PreviewControls {
    bool chooseDrawingShown = false;
    bool chooseDrawing = false;
    bool fit = false;
    bool savePicture = false;
    bool saveBox = false;
    bool progressShown = false;
};
PreviewControls ControlsOf(int drawings, bool busy, bool box);
// The tip of the button that saves the box: how to draw one while there is none.
std::string_view SaveBoxTip(bool box);

// The size of the preview when it is first shown, in pixels of the layout at 96 dots per
// inch: 900 by 640, and never more than nine tenths of the screen's room (`available`), which
// a scaled screen makes small.
ViewSize FirstPreviewSize(ViewSize available);

// Where the picture of the drawing `shownDrawing` is proposed: in the folder a picture was
// last saved to (`lastFolder`), else beside the drawing, named after it with ".png".
std::string PictureProposal(std::string_view shownDrawing, std::string_view lastFolder,
                            PathStyle style = PathStyle::Native);
// The name chosen for a picture, with ".png" added unless it ends so in any letter case.
std::string WithPngExtension(std::string_view path);

// A text shortened in the middle to fit `width` as `measure` reckons it: its start and its
// end stay, an ellipsis between them (the end of a status line names the tiles, its start
// the drawing). The text itself when it fits.
std::string ShortenedInMiddle(std::string_view text, int width, TextWidth& measure);

}  // namespace zondar::window
