#include "window/path_shortening.h"

#include <vector>

namespace zondar::window {

namespace {

std::string_view SeparatorsOf(PathStyle style) {
    return ResolvedStyle(style) == PathStyle::Windows ? "\\/" : "/";
}

// Each separator that ends a name: a root's or a drive's own separator leads the first folder
// rather than ending it.
std::vector<std::size_t> NameEnds(std::string_view path, std::string_view separators) {
    std::vector<std::size_t> ends;
    for (std::size_t i = path.find_first_of(separators); i != std::string_view::npos;
         i = path.find_first_of(separators, i + 1)) {
        const bool afterName =
            i > 0 && separators.find(path[i - 1]) == std::string_view::npos && path[i - 1] != ':';
        if (afterName) ends.push_back(i);
    }
    return ends;
}

// The names of a path: the first folder with its root, each folder, the file name.
std::vector<std::string_view> NamesOf(std::string_view path, std::string_view separators) {
    const std::vector<std::size_t> ends = NameEnds(path, separators);
    std::vector<std::string_view> names;
    std::size_t start = 0;
    for (const std::size_t end : ends) {
        names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    names.push_back(path.substr(start));
    return names;
}

}  // namespace

std::string ShortenPath(std::string_view path, int width, TextWidth& measure, PathStyle style) {
    if (measure.Width(path) <= width) return std::string(path);
    const std::vector<std::size_t> ends = NameEnds(path, SeparatorsOf(style));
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

std::string ShortenPathAmong(std::string_view path, const std::vector<std::string>& listed,
                             int width, TextWidth& measure, PathStyle style) {
    const std::string plain = ShortenPath(path, width, measure, style);
    if (plain == path) return plain;
    const std::string_view separators = SeparatorsOf(style);
    const std::vector<std::size_t> ends = NameEnds(path, separators);
    const std::vector<std::string_view> names = NamesOf(path, separators);
    // The folder where the first other listed path of the same file name parts from this one.
    std::size_t telling = 0;
    for (const std::string& other : listed) {
        if (other == path) continue;
        const std::vector<std::string_view> otherNames = NamesOf(other, separators);
        if (otherNames.back() != names.back()) continue;
        std::size_t first = 0;
        while (first + 1 < names.size() && first + 1 < otherNames.size() &&
               names[first] == otherNames[first]) {
            ++first;
        }
        // The first folder always shows, and a difference in the last folders is kept as long
        // as any folder is.
        if (first >= 1 && first + 1 < names.size()) {
            telling = first;
            break;
        }
    }
    if (telling == 0) return plain;
    // The telling folder stays whole: only folders after it give way, then those before it.
    const char separator = path[ends.front()];
    for (std::size_t from = telling + 1; from <= ends.size(); ++from) {
        std::string shortened(names.front());
        shortened += separator;
        if (telling > 1) {
            shortened += kEllipsis;
            shortened += separator;
        }
        shortened += names[telling];
        if (from > telling + 1) {
            shortened += separator;
            shortened += kEllipsis;
        }
        shortened += path.substr(ends[from - 1]);
        // Nothing left out is the whole path, which does not fit.
        if (from == telling + 1 && telling == 1) continue;
        if (measure.Width(shortened) <= width) return shortened;
    }
    return plain;
}

}  // namespace zondar::window
