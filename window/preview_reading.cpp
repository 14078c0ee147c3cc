/*
 * Reads each NTF file of a tile into one scene. A file that fails is rolled back and its messages
 * kept as a problem. A failure that comes with a stop request ends the reading without a scene,
 * and otherwise the scene is kept only if at least one file was read.
 */
#include "window/preview_reading.h"

namespace zondar::window {

PreviewReading ReadPreviewTiles(Translator& translator, const StopRequest& stop,
                                const PreviewTile& tile, bool standard,
                                PreviewReadingDisplay& display) {
    PreviewReading reading;
    auto scene = std::make_unique<PreviewScene>();
    int read = 0;
    for (const std::string& path : tile.ntfPaths) {
        display.ShowReading(path);
        // Discards older messages, so the ones taken after a failure belong to this file alone.
        display.TakeErrors();
        if (translator.TranslateInto(path, standard, *scene)) {
            ++read;
            continue;
        }
        if (stop.Requested()) {
            reading.stopped = true;
            return reading;
        }
        scene->Abandon();
        const std::string message = display.TakeErrors();
        reading.problems.push_back(tile.ntfPaths.size() > 1 ? path + ": " + message : message);
    }
    if (read > 0) reading.scene = std::move(scene);
    return reading;
}

}  // namespace zondar::window
