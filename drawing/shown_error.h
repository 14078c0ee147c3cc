#pragma once

#include <stdexcept>

namespace zondar {

// A failure whose message is written for the user, naming what failed and why, and shown as it
// is. Reading, writing and the translation each raise their own kinds of it; the translation
// reports any of them in one place, and anything else in words of its own.
class ShownError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace zondar
