#pragma once

#include <string_view>

namespace zondar {

// The symbol block that a point feature of this four-character code inserts, or an empty
// view when the code has none.
std::string_view SymbolBlockFor(std::string_view featureCode);

}  // namespace zondar
