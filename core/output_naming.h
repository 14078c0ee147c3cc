#pragma once

#include <string>
#include <string_view>

namespace zondar {

// Windows paths separate folders with "\" and end a drive with ":"; elsewhere only "/"
// separates and ":" is an ordinary character.
enum class PathStyle { Windows, Posix, Native };

PathStyle ResolvedStyle(PathStyle style);
std::string NativeSeparator();

// The folder of a path: the text before its last separator, or up to and including it when it
// is the first character, follows another separator or a drive colon, or is the drive colon
// itself. Empty when the path has no separator.
std::string FolderPart(std::string_view path, PathStyle style = PathStyle::Native);

// The file name of an NTF path without its last four characters (the extension and its full
// stop); empty for a file name of four characters or fewer.
std::string BaseName(std::string_view ntfPath, PathStyle style = PathStyle::Native);

// The DXF path of one file of a batch: the folder part of the output text, a separator, the
// base name and ".dxf".
std::string BatchOutputPath(std::string_view dxfText, std::string_view ntfPath,
                            PathStyle style = PathStyle::Native);

// The DXF path proposed for a single input: its last four characters replaced by ".dxf".
std::string SingleOutputPath(std::string_view ntfPath);

// The output text of a batch: the folder part of a path, a separator and "<auto>".
std::string AutoOutputText(std::string_view firstNtfPath, PathStyle style = PathStyle::Native);

}  // namespace zondar
