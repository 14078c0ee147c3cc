#include "core/output_naming.h"

#include <filesystem>
#include <map>
#include <system_error>

#include "core/file_identity.h"

namespace zondar {

namespace {

// On Windows "/" separates folders as "\" does, and ":" ends a drive.
bool IsFolderSeparator(char c, PathStyle style) {
    return c == '/' || (style == PathStyle::Windows && c == '\\');
}

bool IsSeparator(char c, PathStyle style) {
    return IsFolderSeparator(c, style) || (style == PathStyle::Windows && c == ':');
}

char FolderSeparator(PathStyle style) { return style == PathStyle::Windows ? '\\' : '/'; }

std::size_t LastSeparator(std::string_view path, PathStyle style) {
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsSeparator(path[i - 1], style)) return i - 1;
    }
    return std::string_view::npos;
}

}  // namespace

PathStyle ResolvedStyle(PathStyle style) {
    if (style != PathStyle::Native) return style;
#ifdef _WIN32
    return PathStyle::Windows;
#else
    return PathStyle::Posix;
#endif
}

std::string Separator(PathStyle style) {
    return std::string(1, FolderSeparator(ResolvedStyle(style)));
}

std::string FolderPart(std::string_view path, PathStyle style) {
    style = ResolvedStyle(style);
    const std::size_t last = LastSeparator(path, style);
    if (last == std::string_view::npos) return {};
    // A root ("\", "/", "C:\", "C:/") or a drive ("C:") keeps its final character.
    const bool keepsCharacter =
        !IsFolderSeparator(path[last], style) || last == 0 || IsSeparator(path[last - 1], style);
    return std::string(path.substr(0, keepsCharacter ? last + 1 : last));
}

std::string BaseName(std::string_view ntfPath, PathStyle style) {
    style = ResolvedStyle(style);
    const std::size_t last = LastSeparator(ntfPath, style);
    std::string_view name = last == std::string_view::npos ? ntfPath : ntfPath.substr(last + 1);
    if (name.size() <= 4) return {};
    return std::string(name.substr(0, name.size() - 4));
}

std::string BatchOutputPath(std::string_view folder, std::string_view ntfPath, PathStyle style) {
    style = ResolvedStyle(style);
    std::string name = BaseName(ntfPath, style) + ".dxf";
    // Without any folder the name stays relative to the working folder, on Windows too: the
    // drive's root is no place for output nobody asked for.
    if (folder.empty()) return name;
    // On Windows a drive alone ("C:") stands for its working folder, and a separator after a
    // root alone ("\" or "/") would start a network path ("\\name"): the name follows directly.
    if (style == PathStyle::Windows &&
        (folder.back() == ':' || (folder.size() == 1 && IsFolderSeparator(folder[0], style)))) {
        return std::string(folder) + name;
    }
    return std::string(folder) + FolderSeparator(style) + name;
}

std::string SingleOutputPath(std::string_view ntfPath) {
    std::string_view stem = ntfPath.size() > 4 ? ntfPath.substr(0, ntfPath.size() - 4) : "";
    return std::string(stem) + ".dxf";
}

std::vector<std::string> JobOutputPaths(const std::vector<std::string>& ntfPaths,
                                        const std::string& output, PathStyle style) {
    style = ResolvedStyle(style);
    if (ntfPaths.size() == 1) {
        return {output.empty() ? SingleOutputPath(ntfPaths.front()) : output};
    }
    return BatchOutputPaths(ntfPaths, output, style);
}

std::vector<std::string> BatchOutputPaths(const std::vector<std::string>& ntfPaths,
                                          const std::string& output, PathStyle style) {
    style = ResolvedStyle(style);
    std::vector<std::string> outputs;
    outputs.reserve(ntfPaths.size());
    for (const std::string& path : ntfPaths) {
        std::string folder = output.empty() ? FolderPart(path, style) : output;
        // Separators at the end of a folder add nothing, but a root keeps its own ("/", "C:").
        while (folder.size() > 1 && IsFolderSeparator(folder.back(), style) &&
               !(style == PathStyle::Windows && folder[folder.size() - 2] == ':')) {
            folder.pop_back();
        }
        outputs.push_back(BatchOutputPath(folder, path, style));
    }
    return outputs;
}

namespace {

// Two spellings of one path are one output.
std::string OutputKey(const std::string& path) {
#ifdef _WIN32
    return PathKey(path);  // and in any letter case, or with "/" for "\"
#else
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path : canonical.string();
#endif
}

}  // namespace

std::vector<OutputGroup> GroupByOutput(const std::vector<std::string>& ntfPaths,
                                       const std::vector<std::string>& outputs) {
    std::vector<OutputGroup> groups;
    std::map<std::string, std::size_t> byKey;
    for (std::size_t i = 0; i < ntfPaths.size() && i < outputs.size(); ++i) {
        auto [it, added] = byKey.emplace(OutputKey(outputs[i]), groups.size());
        if (added) groups.push_back({outputs[i], {}});
        groups[it->second].Inputs.push_back(ntfPaths[i]);
    }
    return groups;
}

}  // namespace zondar
