#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zondar {

// Windows paths separate folders with "\" or "/" and end a drive with ":"; elsewhere only "/"
// separates and ":" is an ordinary character.
enum class PathStyle { Windows, Posix, Native };

PathStyle ResolvedStyle(PathStyle style);
std::string Separator(PathStyle style = PathStyle::Native);

// The folder of a path: the text before its last separator, or up to and including it when it
// is the first character, follows another separator or a drive colon, or is the drive colon
// itself. Empty when the path has no separator.
std::string FolderPart(std::string_view path, PathStyle style = PathStyle::Native);

// The file name of an NTF path without its last four characters (the extension and its full
// stop); empty for a file name of four characters or fewer.
std::string BaseName(std::string_view ntfPath, PathStyle style = PathStyle::Native);

// The DXF path of one file of a batch: the output folder, a separator, the base name and
// ".dxf". Without a folder, the name alone (beside the input when the folder was the input's);
// on Windows, after a drive alone ("C:") or a root alone ("\", "/"), no separator is added.
std::string BatchOutputPath(std::string_view folder, std::string_view ntfPath,
                            PathStyle style = PathStyle::Native);

// The DXF path proposed for a single input: its last four characters replaced by ".dxf".
std::string SingleOutputPath(std::string_view ntfPath);

// The drawing each input of a job writes. One input: `output` itself, or without one the input
// with ".dxf" for its last four characters. Several: `output` is the folder of their drawings,
// or without one each goes beside its input; separators at the end of the folder are dropped,
// except a root's own ("/", "C:\").
std::vector<std::string> JobOutputPaths(const std::vector<std::string>& ntfPaths,
                                        const std::string& output,
                                        PathStyle style = PathStyle::Native);

// The drawings of inputs that go into one folder, however many they are: each in the folder
// `output`, or without one beside its input, as JobOutputPaths names those of several.
std::vector<std::string> BatchOutputPaths(const std::vector<std::string>& ntfPaths,
                                          const std::string& output,
                                          PathStyle style = PathStyle::Native);

// Inputs that would write the same drawing, in the order given; the later replaces the earlier.
struct OutputGroup {
    std::string Output;
    std::vector<std::string> Inputs;
};

// Groups the inputs by the drawing each writes (outputs[i] of ntfPaths[i]), in order of first
// appearance. Two spellings of one path are one drawing.
std::vector<OutputGroup> GroupByOutput(const std::vector<std::string>& ntfPaths,
                                       const std::vector<std::string>& outputs);

}  // namespace zondar
