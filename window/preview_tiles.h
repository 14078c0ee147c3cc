#pragma once

#include <string>
#include <vector>

#include "core/job_result.h"

namespace zondar::window {

// A drawing that a job wrote, and the tiles it was translated from, in order: one, or several
// for a drawing of several tiles; and the tiles of its job that failed, which a box saved from
// the preview tries again and names when they fail again, as ntf2dxf --box names them.
struct PreviewTile {
    std::vector<std::string> ntfPaths;
    std::string dxfPath;
    std::vector<std::string> jobFailures = {};

    bool operator==(const PreviewTile&) const = default;
};

// The drawings a job left, in the order of its inputs: the job translates its inputs in turn,
// so those translated are the first FilesTranslated that did not fail. A drawing written
// again by a later input shows only that input's tile.
std::vector<PreviewTile> PreviewTilesOf(const std::vector<std::string>& inputs,
                                        const std::string& output, const JobResult& result);

// The one drawing of a merging job and the tiles that went into it, in order.
PreviewTile MergedPreviewTile(const std::vector<std::string>& inputs, const std::string& output,
                              const JobResult& result);

// Whether a tile was written after the drawing: the preview reads the tiles again, so it then
// shows what the drawing does not hold.
bool ChangedSinceDrawing(const PreviewTile& tile);

}  // namespace zondar::window
