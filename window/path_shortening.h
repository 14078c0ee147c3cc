#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/output_naming.h"

namespace zondar::window {

// The width of a text as the window draws it, in its own font and units: the window provides
// it, so the shortening fits what the user sees rather than the drawing's text table.
class TextWidth {
public:
    virtual ~TextWidth() = default;
    virtual int Width(std::string_view utf8) = 0;
};

// The ellipsis put where folders were left out.
inline constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// A path shortened in the middle to fit `width`: the first folder, an ellipsis and as many of
// the last folders as fit before the file name, which always stays
// ("/tmp/…/received from supplier/tq3080sw.ntf"). The path itself when it fits; an ellipsis
// and the file name when even the first folder does not fit beside them.
std::string ShortenPath(std::string_view path, int width, TextWidth& measure,
                        PathStyle style = PathStyle::Native);

// As ShortenPath, for a path shown among `listed` others: where another listed path of the same
// file name differs from it first in a folder that the shortening would leave out, that folder
// stays, between ellipses ("/maps/…/2023/…/tq3080sw.ntf"), so that the two never read the same.
std::string ShortenPathAmong(std::string_view path, const std::vector<std::string>& listed,
                             int width, TextWidth& measure, PathStyle style = PathStyle::Native);

}  // namespace zondar::window
