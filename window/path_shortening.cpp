#include "window/path_shortening.h"

#include <vector>

namespace zondar::window {

std::string ShortenPath(std::string_view path, int width, TextWidth& measure, PathStyle style) {
    if (measure.Width(path) <= width) return std::string(path);
    const std::string_view separators = ResolvedStyle(style) == PathStyle::Windows ? "\\/" : "/";

    // Each separator that ends a name: a root's or a drive's own separator leads the first
    // folder rather than ending it.
    std::vector<std::size_t> ends;
    for (std::size_t i = path.find_first_of(separators); i != std::string_view::npos;
         i = path.find_first_of(separators, i + 1)) {
        const bool afterName =
            i > 0 && separators.find(path[i - 1]) == std::string_view::npos && path[i - 1] != ':';
        if (afterName) ends.push_back(i);
    }
    if (ends.empty()) return std::string(path);  // a name alone: nothing to leave out

    const std::string_view head = path.substr(0, ends.front());
    const char separator = path[ends.front()];
    // Fewer and fewer of the last folders, each try leaving out at least the second one.
    for (std::size_t from = 1; from < ends.size(); ++from) {
        std::string shortened(head);
        shortened += separator;
        shortened += kEllipsis;
        shortened += path.substr(ends[from]);
        if (measure.Width(shortened) <= width) return shortened;
    }
    return std::string(kEllipsis) + std::string(path.substr(ends.back()));
}

}  // namespace zondar::window
