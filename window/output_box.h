#pragma once

#include <string>
#include <string_view>

#include "core/output_naming.h"

namespace zondar::window {

// The name that stands, after a batch's folder, for the drawing each tile writes of its own.
inline constexpr std::string_view kAutoName = "<auto>";

// The output text proposed for one NTF file: its last four characters replaced by ".dxf".
std::string SingleOutputText(std::string_view ntfPath);
// The output text of a batch: the folder part of the first file, a separator and "<auto>".
std::string AutoOutputText(std::string_view firstNtfPath, PathStyle style = PathStyle::Native);
// The output text for a folder chosen for a batch.
std::string FolderOutputText(std::string_view folder, PathStyle style = PathStyle::Native);
// The folder of a batch's output text, as FolderOutputText took it; empty for any other text.
std::string FolderOfOutputText(std::string_view text, PathStyle style = PathStyle::Native);

// Whether the job of several files writes one drawing of them all: its output text names a
// drawing rather than a batch's folder and "<auto>".
bool MergesIntoOneDrawing(std::string_view outputText, int fileCount,
                          PathStyle style = PathStyle::Native);

// What the job takes from the output text: the drawing of one file or of a merge, the folder
// of a batch.
std::string JobOutput(std::string_view outputText, int fileCount,
                      PathStyle style = PathStyle::Native);

// A name confirmed in the save dialog: kept when its last full stop comes after its last
// separator, otherwise ".dxf" is added. Whatever the extension is, it stays.
std::string WithDxfExtension(std::string_view name, PathStyle style = PathStyle::Native);

// What the save dialog proposes for one drawing of `fileCount` tiles: the drawing the output
// text names already, else the folder of the first tile, where the drawing most likely goes.
std::string MergedDrawingProposal(std::string_view outputText, int fileCount,
                                  std::string_view firstNtfPath,
                                  PathStyle style = PathStyle::Native);

}  // namespace zondar::window
