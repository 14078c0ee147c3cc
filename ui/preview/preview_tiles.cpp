/*
 * Converts preview tiles between the window layer's form, with std::string paths, and the Qt form,
 * with QString paths, through FromCorePath and ToCorePath. It also wraps the window layer's
 * tile-finding functions, so that the interface receives Qt tiles in the order the window layer
 * gives them.
 */
#include "ui/preview/preview_tiles.h"

#include "ui/forms/output_text.h"

namespace zondar::ui {

PreviewTile FromWindowTile(const window::PreviewTile& tile) {
    PreviewTile shown{{}, FromCorePath(tile.dxfPath)};
    for (const std::string& path : tile.ntfPaths) shown.ntfPaths << FromCorePath(path);
    for (const std::string& path : tile.jobFailures) shown.jobFailures << FromCorePath(path);
    return shown;
}

window::PreviewTile ToWindowTile(const PreviewTile& tile) {
    // Positional initialisation: the fields follow window::PreviewTile's order of tile paths,
    // drawing path, then failures.
    return {ToCorePaths(tile.ntfPaths), ToCorePath(tile.dxfPath), ToCorePaths(tile.jobFailures)};
}

QList<PreviewTile> PreviewTilesOf(const std::vector<std::string>& inputs, const std::string& output,
                                  const JobResult& result) {
    QList<PreviewTile> tiles;
    for (const window::PreviewTile& tile : window::PreviewTilesOf(inputs, output, result)) {
        tiles << FromWindowTile(tile);
    }
    return tiles;
}

PreviewTile MergedPreviewTile(const std::vector<std::string>& inputs, const std::string& output,
                              const JobResult& result) {
    return FromWindowTile(window::MergedPreviewTile(inputs, output, result));
}

}  // namespace zondar::ui
