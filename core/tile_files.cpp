/*
 * Tells tile names from other paths by a case-blind ".ntf" ending with something before it.
 */
#include "core/tile_files.h"

#include <cctype>

namespace zondar {

bool IsTileName(std::string_view path) {
    constexpr std::string_view kExtension = ".ntf";
    // A path no longer than the extension, such as ".ntf" or "x.NT", is refused before its end is
    // taken.
    if (path.size() <= kExtension.size()) return false;
    const std::string_view end = path.substr(path.size() - kExtension.size());
    for (std::size_t i = 0; i < kExtension.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(end[i])) != kExtension[i]) return false;
    }
    // "/maps/.ntf" is a hidden file's name, not a tile's.
    const char before = path[path.size() - kExtension.size() - 1];
    return before != '/' && before != '\\';
}

}  // namespace zondar
