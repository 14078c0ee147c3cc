#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/job_result.h"
#include "core/output_naming.h"
#include "core/site_box.h"
#include "drawing/drawing_sink.h"

namespace zondar::window {

// The box a user drags over the preview, to save the site it holds as a drawing of its own.
inline constexpr std::string_view kSaveBoxCaption = "Save the bo&x as a drawing...";
inline constexpr std::string_view kSaveBoxTitle = "Save the box as a drawing";
inline constexpr std::string_view kBoxHint = "Shift+drag to draw a box of the site";

// The box of two corners under the pointer, in metres of the National Grid. Each side is
// rounded to the coarsest of a hundredth, a tenth and a whole metre that is no wider than a
// pixel (`metresPerPixel`), since the pointer cannot say more, and is then exactly the value
// its text names to ntf2dxf --box. None while it has no width or no height.
std::optional<SiteBox> DraggedBox(PlanePoint from, PlanePoint to, double metresPerPixel = 0);

// What the preview says of the box on show.
std::string BoxNote(const SiteBox& box);

// The tiles a box may take: every tile of the job, each once, in the order first met.
std::vector<std::string> JobTiles(const std::vector<std::vector<std::string>>& drawings);

// Where the save dialog proposes the site's drawing: beside the drawing on show, named after
// it with "_site".
std::string SiteDrawingProposal(std::string_view shownDrawing, PathStyle style = PathStyle::Native);

// What the preview says once the box has been saved, or why it has not; the failures of
// single tiles are named after it.
std::string SiteSaveNote(const JobResult& result, const SiteBox& box, std::string_view output);

}  // namespace zondar::window
