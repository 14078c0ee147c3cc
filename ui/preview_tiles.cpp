#include "ui/preview_tiles.h"

#include <algorithm>

#include "core/output_naming.h"
#include "ui/output_text.h"

namespace zondar::ui {

QList<PreviewTile> PreviewTilesOf(const std::vector<std::string>& inputs, const std::string& output,
                                  const JobResult& result) {
    const std::vector<std::string> outputs = JobOutputPaths(inputs, output);
    const auto failed = [&result](const std::string& input) {
        return std::any_of(result.Failures.begin(), result.Failures.end(),
                           [&input](const FileFailure& f) { return f.NtfPath == input; });
    };
    std::vector<std::size_t> translated;
    for (std::size_t i = 0; i < inputs.size() && i < outputs.size(); ++i) {
        if (static_cast<int>(translated.size()) == result.FilesTranslated) break;
        if (!failed(inputs[i])) translated.push_back(i);
    }
    QList<PreviewTile> tiles;
    for (std::size_t k = 0; k < translated.size(); ++k) {
        const std::size_t i = translated[k];
        const bool writtenAgain =
            std::any_of(translated.begin() + k + 1, translated.end(),
                        [&](std::size_t later) { return outputs[later] == outputs[i]; });
        if (!writtenAgain) tiles.push_back({FromCorePath(inputs[i]), FromCorePath(outputs[i])});
    }
    return tiles;
}

}  // namespace zondar::ui
