#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/job_result.h"
#include "core/output_naming.h"
#include "core/site_box.h"
#include "drawing/drawing_sink.h"
#include "window/preview_texts.h"

namespace zondar::window {

// The box of two corners under the pointer, in metres of the National Grid. Each side is
// rounded to the coarsest of a hundredth, a tenth and a whole metre that is no wider than a
// pixel (`metresPerPixel`), since the pointer cannot say more, and is then exactly the value
// its text names to ntf2dxf --box. None while it has no width or no height.
std::optional<SiteBox> DraggedBox(PlanePoint from, PlanePoint to, double metresPerPixel = 0);

// The tiles a box may take: every tile of the job, each once, in the order first met.
std::vector<std::string> JobTiles(const std::vector<std::vector<std::string>>& drawings);

// Where the save dialog proposes the site's drawing: beside the drawing on show, named after
// it with "_site".
std::string SiteDrawingProposal(std::string_view shownDrawing, PathStyle style = PathStyle::Native);

}  // namespace zondar::window
