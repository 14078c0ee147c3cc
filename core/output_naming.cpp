#include "core/output_naming.h"

namespace zondar {

namespace {

bool IsSeparator(char c, PathStyle style) {
    return style == PathStyle::Windows ? (c == '\\' || c == ':') : c == '/';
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

std::string NativeSeparator() {
    return std::string(1, FolderSeparator(ResolvedStyle(PathStyle::Native)));
}

std::string FolderPart(std::string_view path, PathStyle style) {
    style = ResolvedStyle(style);
    const std::size_t last = LastSeparator(path, style);
    if (last == std::string_view::npos) return {};
    const char separator = FolderSeparator(style);
    // A root ("\", "/", "C:\") or a drive ("C:") keeps its final character.
    const bool keepsCharacter =
        path[last] != separator || last == 0 || IsSeparator(path[last - 1], style);
    return std::string(path.substr(0, keepsCharacter ? last + 1 : last));
}

std::string BaseName(std::string_view ntfPath, PathStyle style) {
    style = ResolvedStyle(style);
    const std::size_t last = LastSeparator(ntfPath, style);
    std::string_view name = last == std::string_view::npos ? ntfPath : ntfPath.substr(last + 1);
    if (name.size() <= 4) return {};
    return std::string(name.substr(0, name.size() - 4));
}

std::string BatchOutputPath(std::string_view dxfText, std::string_view ntfPath, PathStyle style) {
    style = ResolvedStyle(style);
    std::string folder = FolderPart(dxfText, style);
    std::string name = BaseName(ntfPath, style) + ".dxf";
    // Without any folder a Windows path starts at the drive's root; elsewhere the root is no
    // place for output nobody asked for, so the name stays relative to the working folder.
    if (folder.empty() && style == PathStyle::Posix) return name;
    return folder + FolderSeparator(style) + name;
}

std::string SingleOutputPath(std::string_view ntfPath) {
    std::string_view stem = ntfPath.size() > 4 ? ntfPath.substr(0, ntfPath.size() - 4) : "";
    return std::string(stem) + ".dxf";
}

std::string AutoOutputText(std::string_view firstNtfPath, PathStyle style) {
    style = ResolvedStyle(style);
    return FolderPart(firstNtfPath, style) + FolderSeparator(style) + "<auto>";
}

}  // namespace zondar
