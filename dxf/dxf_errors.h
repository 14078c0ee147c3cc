#pragma once

#include <string>

#include "drawing/shown_error.h"

namespace zondar {

// The DXF file cannot be created; the message names the file and the system's reason.
class DxfCreateError : public ShownError {
public:
    using ShownError::ShownError;
};

// A write, flush or close of the DXF output failed; the message is the one shown to the user.
class DxfWriteError : public ShownError {
public:
    using ShownError::ShownError;
};

}  // namespace zondar
