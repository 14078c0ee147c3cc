/*
 * Builds and reads the output box's text: one file proposes its own drawing, a batch its first
 * file's folder, a separator and kAutoName, and any other text with several files names one merged
 * drawing. JobOutput turns the text into the job's target; the last two functions serve the save
 * dialog.
 */
#include "window/output_box.h"

namespace zondar::window {

namespace {

std::string AutoEnd(PathStyle style) { return Separator(style) + std::string(kAutoName); }

}  // namespace

std::string SingleOutputText(std::string_view ntfPath) { return SingleOutputPath(ntfPath); }

std::string AutoOutputText(std::string_view firstNtfPath, PathStyle style) {
    return FolderPart(firstNtfPath, style) + AutoEnd(style);
}

std::string FolderOutputText(std::string_view folder, PathStyle style) {
    return std::string(folder) + AutoEnd(style);
}

std::string FolderOfOutputText(std::string_view text, PathStyle style) {
    const std::string end = AutoEnd(style);
    // Text that is only the separator and kAutoName gives empty, as does text not ending in them.
    if (!text.ends_with(end) || text.size() == end.size()) return {};
    return std::string(text.substr(0, text.size() - end.size()));
}

bool MergesIntoOneDrawing(std::string_view outputText, int fileCount, PathStyle style) {
    return fileCount > 1 && !outputText.empty() && !outputText.ends_with(AutoEnd(style));
}

std::string JobOutput(std::string_view outputText, int fileCount, PathStyle style) {
    // Several files that do not merge, an empty text included, take FolderPart of the text; one
    // file or a merge keeps it whole.
    return fileCount > 1 && !MergesIntoOneDrawing(outputText, fileCount, style)
               ? FolderPart(outputText, style)
               : std::string(outputText);
}

std::string WithDxfExtension(std::string_view name, PathStyle style) {
    // A full stop in a folder's name is no extension of the file.
    const std::string_view ends = ResolvedStyle(style) == PathStyle::Windows ? ".\\/:" : "./";
    const std::size_t last = name.find_last_of(ends);
    // Example: "out.v2\plan" on Windows finds the backslash last and gets ".dxf"; "plan.DXF" stays
    // as it is.
    if (last != std::string_view::npos && name[last] == '.') return std::string(name);
    return std::string(name) + ".dxf";
}

std::string MergedDrawingProposal(std::string_view outputText, int fileCount,
                                  std::string_view firstNtfPath, PathStyle style) {
    if (MergesIntoOneDrawing(outputText, fileCount, style)) return std::string(outputText);
    std::string folder = FolderPart(firstNtfPath, style);
    // A folder with its separator at the end opens the dialog inside it, with no name yet.
    const std::string_view ends = ResolvedStyle(style) == PathStyle::Windows ? "\\/:" : "/";
    if (!folder.empty() && ends.find(folder.back()) == std::string_view::npos) {
        folder += Separator(style);
    }
    return folder;
}

}  // namespace zondar::window
