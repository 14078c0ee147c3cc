#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/job_result.h"
#include "core/site_box.h"
#include "drawing/drawing_sink.h"

namespace zondar::window {

struct PreviewTile;
struct PreviewReading;

// Everything the preview window says, in both windows. An ampersand marks the letter that,
// with Alt, presses the control.

// The controls and their tips.
inline constexpr std::string_view kFitCaption = "&Fit";
inline constexpr std::string_view kSavePictureCaption = "&Save picture...";
inline constexpr std::string_view kSaveBoxCaption = "Save the bo&x as a drawing...";
inline constexpr std::string_view kDrawingChoiceTip = "The drawing to show";
inline constexpr std::string_view kFitTip = "Show the whole drawing";
inline constexpr std::string_view kSavePictureTip = "Save what the preview shows as a PNG picture";
inline constexpr std::string_view kBoxHint = "Shift+drag to draw a box of the site";
inline constexpr std::string_view kSaveBoxTip =
    "Write the job's tiles that meet the box, cut to it, as one drawing";
inline constexpr std::string_view kLayerListTip = "Untick a layer to hide it";
inline constexpr std::string_view kBoxNoteTip =
    "The box of the site, in metres of the National Grid";
inline constexpr std::string_view kCursorNoteTip =
    "National Grid coordinates under the cursor, in metres";
// The link of the main window that opens the preview.
inline constexpr std::string_view kPreviewLinkCaption = "Preview";
inline constexpr std::string_view kPreviewLinkTip = "Show the drawing the translation wrote";

// The dialogs: the picture's size, where it goes, and where the box's drawing goes.
inline constexpr std::string_view kSavePictureTitle = "Save picture";
inline constexpr std::string_view kPictureWidthCaption = "&Width:";
inline constexpr std::string_view kPictureHeightCaption = "&Height:";
inline constexpr std::string_view kPixelsUnit = "pixels";
inline constexpr std::string_view kKeepProportionsCaption = "&Keep proportions";
inline constexpr std::string_view kPngFilterName = "PNG pictures (*.png)";
inline constexpr std::string_view kPngPattern = "*.png";
inline constexpr std::string_view kSaveBoxTitle = "Save the box as a drawing";
inline constexpr std::string_view kDxfFilterName = "dxf files [*.dxf]";
inline constexpr std::string_view kDxfPattern = "*.dxf";

// The title of a message box of the preview.
inline constexpr std::string_view kPreviewMessageTitle = "ZONDAR";
inline constexpr std::string_view kPreviewStopped = "Preview stopped.";
// A failure that leaves a handler without a message of its own.
inline constexpr std::string_view kPreviewUnexpectedFailure = "Unexpected failure";

// The title of the preview of the drawing named `dxfFileName`.
std::string PreviewTitle(std::string_view dxfFileName);
// While the tile at `ntfPath` is read.
std::string ReadingNote(std::string_view ntfPath);
// Once read: which drawing is shown and from which tiles, what of it could not be shown, and
// whether a tile has changed since the drawing was written; or why nothing can be shown.
std::string ShownNote(const PreviewTile& tile, const PreviewReading& reading, bool changed);
std::string CannotShowNote(const PreviewReading& reading);
// The National Grid point under the pointer, in metres.
std::string CursorNote(PlanePoint grid);
// When a picture cannot be saved.
std::string PictureNotWritten(std::string_view path);

// What the preview says of the box on show.
std::string BoxNote(const SiteBox& box);
// While a box is saved as a drawing.
std::string SavingBoxNote(std::string_view path);
// What the preview says once the box has been saved, or why it has not; the tiles it left
// out are named after it with their messages.
std::string SiteSaveNote(const JobResult& result, const SiteBox& box, std::string_view output);

// A failure that left a handler of the preview, as its message box says it: the failure's own
// message, a full stop added when its last character sorts after the full stop, as the main
// window reports its own.
std::string PreviewFailureNote(std::string_view what);

}  // namespace zondar::window
