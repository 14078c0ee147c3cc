#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/stop_request.h"
#include "core/translator.h"
#include "drawing/drawing_sink.h"
#include "window/preview_scene.h"
#include "window/preview_texts.h"
#include "window/preview_tiles.h"

namespace zondar::window {

// What a preview window shows while its tiles are read.
class PreviewReadingDisplay {
public:
    virtual ~PreviewReadingDisplay() = default;
    // The tile about to be read.
    virtual void ShowReading(const std::string& ntfPath) = 0;
    // The messages the translation reported through the window's ShowError since the last
    // call, joined into one, and forgotten.
    virtual std::string TakeErrors() = 0;
};

// The tiles of a drawing read again into one scene, as the drawing holds them: a tile that
// fails adds nothing, and `problems` says why.
struct PreviewReading {
    std::unique_ptr<PreviewScene> scene;  // none when no tile was read, or on a stop
    std::vector<std::string> problems;
    bool stopped = false;
};

// Reads the tiles of `tile` through `translator`, whose display is the window's, with standard
// or descriptive layer names, until `stop` is requested.
PreviewReading ReadPreviewTiles(Translator& translator, const StopRequest& stop,
                                const PreviewTile& tile, bool standard,
                                PreviewReadingDisplay& display);

}  // namespace zondar::window
