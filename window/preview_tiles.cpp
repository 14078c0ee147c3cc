/*
 * Works out which drawings a finished job left for the preview, and whether a tile is newer than
 * its drawing. PreviewTilesOf pairs each input with its output path from JobOutputPaths. It keeps
 * the first FilesTranslated inputs that are not among the failures, then keeps one tile for each
 * distinct drawing. MergedPreviewTile instead gathers every input that did not fail under the one
 * output. Both attach the names of the job's failed tiles. ChangedSinceDrawing compares the tiles'
 * modification times with the drawing's.
 */
#include "window/preview_tiles.h"

#include <algorithm>
#include <optional>
#include <set>

#include "core/file_identity.h"
#include "core/output_naming.h"

namespace zondar::window {

namespace {

// The failed tiles' names in the order they were reported, leaving out failures that name no tile.
std::vector<std::string> FailedTiles(const JobResult& result) {
    std::vector<std::string> failed;
    for (const FileMessage& failure : result.Failures) {
        if (!failure.NtfFileName.empty()) failed.push_back(failure.NtfFileName);
    }
    return failed;
}

}  // namespace

// Looked up in sets, so that a batch of thousands of tiles costs no noticeable time.
std::vector<PreviewTile> PreviewTilesOf(const std::vector<std::string>& inputs,
                                        const std::string& output, const JobResult& result) {
    const std::vector<std::string> outputs = JobOutputPaths(inputs, output);
    std::set<std::string> failed;
    for (const FileMessage& failure : result.Failures) failed.insert(failure.NtfFileName);
    std::vector<std::size_t> translated;
    for (std::size_t i = 0; i < inputs.size() && i < outputs.size(); ++i) {
        // The job translates in turn, so the walk stops once as many inputs are kept as were
        // translated; e.g. FilesTranslated 2 with inputs a, b (failed), c, d keeps a and c and
        // never reaches d.
        if (static_cast<int>(translated.size()) == result.FilesTranslated) break;
        if (!failed.contains(inputs[i])) translated.push_back(i);
    }
    // From the last, so that each drawing is taken from the tile that wrote it last.
    std::set<std::string> taken;
    std::vector<PreviewTile> tiles;
    for (auto i = translated.rbegin(); i != translated.rend(); ++i) {
        // The insert fails when a later input already took this output; e.g. inputs a and b both
        // writing x.dxf keep only b.
        if (taken.insert(outputs[*i]).second) {
            tiles.push_back({{inputs[*i]}, outputs[*i], FailedTiles(result)});
        }
    }
    // The walk ran from the last input, so this restores input order.
    std::reverse(tiles.begin(), tiles.end());
    return tiles;
}

PreviewTile MergedPreviewTile(const std::vector<std::string>& inputs, const std::string& output,
                              const JobResult& result) {
    std::set<std::string> failed;
    for (const FileMessage& failure : result.Failures) failed.insert(failure.NtfFileName);
    PreviewTile drawing{{}, output, FailedTiles(result)};
    for (const std::string& input : inputs) {
        if (!failed.contains(input)) drawing.ntfPaths.push_back(input);
    }
    return drawing;
}

bool ChangedSinceDrawing(const PreviewTile& tile) {
    const std::optional<long long> drawing = ModifiedTime(tile.dxfPath);
    // A drawing with no modification time counts as unchanged, and so does a tile with none.
    if (!drawing) return false;
    return std::any_of(tile.ntfPaths.begin(), tile.ntfPaths.end(), [&drawing](const auto& ntf) {
        const std::optional<long long> written = ModifiedTime(ntf);
        // Only a strictly later time counts; a tile with the same time as the drawing is
        // unchanged.
        return written && *written > *drawing;
    });
}

}  // namespace zondar::window
