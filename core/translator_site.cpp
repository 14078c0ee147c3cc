// The job of a site: the tiles that meet a box, in one drawing, whole or cut to the box.
#include "core/tile_selection.h"
#include "core/translator.h"

namespace zondar {

JobResult Translator::RunSite(const TileSelection& selection, const SiteBox& box, bool clip,
                              const std::string& output, bool standard) {
    for (const FileFailure& unread : selection.Unread) display_.ShowError(unread.Message);
    JobResult result;
    if (!selection.Tiles.empty()) {
        ClipTo(clip ? std::optional<SiteBox>(box) : std::nullopt);
        result = RunMerge(selection.Tiles, output, standard);
        ClipTo(std::nullopt);
    }
    // A tile that could not be looked at failed like one that could not be translated.
    result.Failures.insert(result.Failures.begin(), selection.Unread.begin(),
                           selection.Unread.end());
    result.FilesAttempted += static_cast<int>(selection.Unread.size());
    if (selection.Tiles.empty()) {
        result.Failures.push_back({"", NoTileMessage(box)});
        display_.ShowError(result.Failures.back().Message);
    }
    return result;
}

}  // namespace zondar
