// The job of a site: the tiles that meet a box, in one drawing, whole or cut to the box.
#include "core/tile_selection.h"
#include "core/translator.h"

namespace zondar {

JobResult Translator::RunSite(const TileSelection& selection, const SiteBox& box, bool clip,
                              const std::string& output, bool standard) {
    JobResult unread;
    for (const FileMessage& tile : selection.Unread) {
        ReportFailure(unread, tile.NtfFileName, tile.Message);
    }
    JobResult result;
    if (!selection.Tiles.empty()) {
        result = RunMerge(selection.Tiles, output, standard,
                          clip ? std::optional<SiteBox>(box) : std::nullopt);
    }
    // A tile that could not be looked at failed like one that could not be translated.
    result.Failures.insert(result.Failures.begin(), unread.Failures.begin(), unread.Failures.end());
    result.FilesAttempted += static_cast<int>(unread.Failures.size());
    if (selection.Tiles.empty()) ReportFailure(result, "", NoTileMessage(box));
    return result;
}

}  // namespace zondar
