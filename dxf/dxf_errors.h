#pragma once

#include <stdexcept>
#include <string>

namespace zondar {

// The DXF file cannot be created; the message names the file and the system's reason.
class DxfCreateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A write, flush or close of the DXF output failed; the message is the one shown to the user.
class DxfWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace zondar
