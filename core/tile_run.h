#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/job_result.h"
#include "core/site_box.h"
#include "drawing/drawing_sink.h"

namespace zondar {

class ByteSource;
class DxfWriter;

// One tile, one run: where the tile comes from, where its drawing goes and where its outcome
// is recorded. Everything of a tile lives here or on the stack of its run, so nothing of one
// tile reaches the next.
struct TileRun {
    // The tile's path; for a tile held in memory, the name it goes by in messages.
    std::string NtfFileName{};
    // The tile's text, when it is held in memory rather than read from NtfFileName.
    std::optional<std::string_view> NtfText{};
    // The tile's bytes, when a source hands them out in pieces (a browser's slices of a file).
    ByteSource* NtfSource = nullptr;
    // The path of the drawing the tile writes, if it writes one of its own; no output may
    // replace an input of the job.
    std::string DxfFileName{};
    // The receiver of the tile's drawing stream.
    DrawingSink& Drawing;
    // The writer behind Drawing, when there is one: opened by OpenOutput once the tile has been
    // read, closed once the drawing is finished, abandoned after a failure or a stop.
    DxfWriter* Output = nullptr;
    std::function<void()> OpenOutput{};
    LayerNaming Naming = LayerNaming::Standard;
    // The box the tile's drawing is cut to, if any.
    std::optional<SiteBox> Clip{};
    // Where the tile's failures and warnings are recorded.
    JobResult& Outcome;
};

enum class TileOutcome { Translated, Failed, Stopped };

}  // namespace zondar
