#include "ui/preview_tiles.h"

#include <algorithm>
#include <set>

#include "core/output_naming.h"
#include "ui/output_text.h"

namespace zondar::ui {

// Looked up in sets, so that a batch of thousands of tiles costs no noticeable time.
QList<PreviewTile> PreviewTilesOf(const std::vector<std::string>& inputs, const std::string& output,
                                  const JobResult& result) {
    const std::vector<std::string> outputs = JobOutputPaths(inputs, output);
    std::set<std::string> failed;
    for (const FileMessage& failure : result.Failures) failed.insert(failure.NtfFileName);
    std::vector<std::size_t> translated;
    for (std::size_t i = 0; i < inputs.size() && i < outputs.size(); ++i) {
        if (static_cast<int>(translated.size()) == result.FilesTranslated) break;
        if (!failed.contains(inputs[i])) translated.push_back(i);
    }
    // From the last, so that each drawing is taken from the tile that wrote it last.
    std::set<std::string> taken;
    QList<PreviewTile> tiles;
    for (auto i = translated.rbegin(); i != translated.rend(); ++i) {
        if (taken.insert(outputs[*i]).second) {
            tiles.push_back({{FromCorePath(inputs[*i])}, FromCorePath(outputs[*i])});
        }
    }
    std::reverse(tiles.begin(), tiles.end());
    return tiles;
}

PreviewTile MergedPreviewTile(const std::vector<std::string>& inputs, const std::string& output,
                              const JobResult& result) {
    std::set<std::string> failed;
    for (const FileMessage& failure : result.Failures) failed.insert(failure.NtfFileName);
    PreviewTile drawing{{}, FromCorePath(output)};
    for (const std::string& input : inputs) {
        if (!failed.contains(input)) drawing.ntfPaths << FromCorePath(input);
    }
    return drawing;
}

}  // namespace zondar::ui
