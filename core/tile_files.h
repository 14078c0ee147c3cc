#pragma once

#include <string_view>

namespace zondar {

// Whether a path names a Land-Line tile as the windows list and take them: a name ending in
// ".ntf" in any letter case, with something before it. Whether it is a file is the caller's
// to check.
bool IsTileName(std::string_view path);

}  // namespace zondar
